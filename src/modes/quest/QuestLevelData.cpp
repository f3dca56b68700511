/*
 * Fills a level record and its gem goals from JSON objects whose keys are spelled exactly like the
 * fields they set. The GemCount overload handles one entry of the Gems list.
 */
#include "modes/quest/QuestLevelData.h"

#include "services/ConfigJson.h"

namespace bw {

void from_json(const nlohmann::json& json, QuestLevelData::GemCount& gemCount)
{
    ReadField(json, "gem", gemCount.gem);
    ReadField(json, "count", gemCount.count);
}

void from_json(const nlohmann::json& json, QuestLevelData& data)
{
    ReadField(json, "FieldSizeX", data.FieldSizeX);
    ReadField(json, "FieldSizeY", data.FieldSizeY);
    ReadField(json, "Field", data.Field);
    ReadField(json, "PredefinedFigures", data.PredefinedFigures);
    // The authored value is the number of the enum: 0 for a score level, 1 for a gem level.
    ReadField(json, "LevelType", data.LevelType);
    ReadField(json, "TargetScore", data.TargetScore);
    ReadField(json, "Gems", data.Gems);
    ReadField(json, "AddGemsInFigures", data.AddGemsInFigures);
    ReadField(json, "AddGemInFigureChance", data.AddGemInFigureChance);
    ReadField(json, "UseCustomFiguresWeightsList", data.UseCustomFiguresWeightsList);
    ReadField(json, "CustomWeightsList", data.CustomWeightsList);
}

} // namespace bw
