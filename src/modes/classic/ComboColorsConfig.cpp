#include "modes/classic/ComboColorsConfig.h"

#include "services/ConfigJson.h"

namespace bw {

void from_json(const nlohmann::json& json, ComboColorsConfig& config)
{
    ReadField(json, "colors", config.colors);
}

} // namespace bw
