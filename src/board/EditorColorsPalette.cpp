/*
 * Turns a picture colour into a cell kind by searching a palette read from JSON, comparing
 * channels as rounded 0-255 values.
 */
#include "board/EditorColorsPalette.h"

#include "services/ConfigJson.h"

#include <algorithm>
#include <cmath>

namespace bw {

namespace {

// Rounding absorbs the small differences between float colours: 0.29 and 74 / 255 (about 0.2902)
// both give 74.
long Channel(float value)
{
    return std::lround(value * 255.0f);
}

bool SameRgb(const Color& first, const Color& second)
{
    return Channel(first.r) == Channel(second.r) && Channel(first.g) == Channel(second.g) && Channel(first.b) == Channel(second.b);
}

} // namespace

int EditorColorsPalette::GetRect(const Color& color) const
{
    const auto found = std::find_if(colors.begin(), colors.end(), [&color](const RectColor& entry) { return SameRgb(entry.color, color); });
    return found != colors.end() ? static_cast<int>(found->type) : NO_RECT_TYPE;
}

void from_json(const nlohmann::json& json, RectColor& rectColor)
{
    ReadField(json, "type", rectColor.type);
    ReadField(json, "color", rectColor.color);
}

void from_json(const nlohmann::json& json, EditorColorsPalette& palette)
{
    ReadField(json, "colors", palette.colors);
}

} // namespace bw
