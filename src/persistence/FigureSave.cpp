/*
 * Converts one tray position to and from JSON, using the same four names in both directions so
 * that a written figure reads back equal.
 */
#include "persistence/FigureSave.h"

#include "services/ConfigJson.h"

namespace bw {

void to_json(nlohmann::json& json, const FigureSave& figure)
{
    // The kind is stored as its number, so renumbering RectType would change what existing saves
    // mean.
    json = {
        {"id", figure.id},
        {"color", figure.color},
        {"changedItemIndex", figure.changedItemIndex},
        {"changedItemType", static_cast<int>(figure.changedItemType)},
    };
}

void from_json(const nlohmann::json& json, FigureSave& figure)
{
    ReadField(json, "id", figure.id);
    ReadField(json, "color", figure.color);
    ReadField(json, "changedItemIndex", figure.changedItemIndex);
    ReadField(json, "changedItemType", figure.changedItemType);
}

} // namespace bw
