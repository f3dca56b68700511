/*
 * Picks a combo's colour by wrapping its number round the configured list, and refuses a
 * configuration whose list is empty.
 */
#include "modes/classic/ComboColorsConfig.h"

#include "services/ConfigJson.h"

namespace bw {

std::optional<Color> ComboColorsConfig::ForCombo(int comboNumber) const
{
    if (colors.empty())
        return std::nullopt;
    const int count = static_cast<int>(colors.size());
    // The second modulo lifts a negative remainder: with 3 colours combo 4 gives index 0 and combo
    // 0 gives 2.
    const int index = ((comboNumber - 1) % count + count) % count;
    return colors[static_cast<std::size_t>(index)];
}

void from_json(const nlohmann::json& json, ComboColorsConfig& config)
{
    ReadField(json, "colors", config.colors);
    if (config.colors.empty())
        throw JsonReadError("colors", "expected at least one colour");
}

} // namespace bw
