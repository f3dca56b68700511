#pragma once

#include "engine/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

namespace bw {

// The palette of the quest pictures: tiles name their colour by ID.
class QuestPicturesColorsConfig
{
public:
    struct IDColor
    {
        int id = 0;
        Color color;
    };

    // Where two entries share an ID the first one counts; none when no entry has the ID.
    std::optional<Color> GetColor(int id) const;
    // The ID of the first entry with the same 8-bit red, green and blue; alpha is ignored.
    std::optional<int> GetID(const Color& color) const;

    // Read from {"m_colors": [{"id": 1, "color": {"r": 1, "g": 0.5, "b": 0, "a": 1}}, ...]}.
    friend void from_json(const nlohmann::json& json, QuestPicturesColorsConfig& config);

private:
    std::vector<IDColor> m_colors;
};

void from_json(const nlohmann::json& json, QuestPicturesColorsConfig::IDColor& entry);

} // namespace bw
