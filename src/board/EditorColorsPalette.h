#pragma once

#include "board/RectType.h"
#include "engine/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace bw {

// The colour that stands for a cell kind in pictures from which level layouts are made.
struct RectColor
{
    RectType type = RectType::OrdinaryBlue;
    Color color = Color::White();
};

// A design-time palette for level-authoring tools; the game itself does not use it.
struct EditorColorsPalette
{
    std::vector<RectColor> colors;

    // The kind of the first entry whose red, green and blue match as 0-255 values (alpha ignored); -1 for none.
    int GetRect(const Color& color) const;
};

// Read from {"colors": [{"type": 5, "color": {"r": 0.91, "g": 0.29, "b": 0.37}}, ...]}.
void from_json(const nlohmann::json& json, RectColor& rectColor);
void from_json(const nlohmann::json& json, EditorColorsPalette& palette);

} // namespace bw
