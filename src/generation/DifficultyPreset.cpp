/*
 * Reads score-dependent generation rules from JSON and looks up the ones for the current score.
 * Reading descends from preset to rule sets to single rules through ReadField, and the lookup then
 * relies on the order in which the sets were listed.
 */
#include "generation/DifficultyPreset.h"

#include "services/ConfigJson.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace bw {

namespace {

// Names must match exactly, including case, and an unknown one throws std::invalid_argument.
// Values that are not strings go to ReadValue instead.
FiguresGenerationRuleType ReadRuleType(const nlohmann::json& json)
{
    if (!json.is_string())
        return ReadValue<FiguresGenerationRuleType>(json);
    const auto& name = json.get_ref<const std::string&>();
    if (name == "FindBestFigure")
        return FiguresGenerationRuleType::FindBestFigure;
    if (name == "PuzzleSolver")
        return FiguresGenerationRuleType::PuzzleSolver;
    throw std::invalid_argument(fmt::format("unknown rule type '{0}'", name));
}

} // namespace

const FiguresGenerationRules* DifficultyPreset::GetRules(int currentScore) const
{
    if (generationRules.empty())
        return nullptr;
    // With sets at 100 and 300, a score of 100 takes the first, 101 the second, and 500 runs past
    // both to the last. The returned pointer refers into generationRules, so it must not be kept
    // across a change to that vector.
    const auto found = std::find_if(generationRules.begin(), generationRules.end(),
        [currentScore](const FiguresGenerationRules& rules) { return rules.score >= currentScore; });
    return found == generationRules.end() ? &generationRules.back() : &*found;
}

int DifficultyPreset::GetFitOnFieldFiguresCount(int currentScore) const
{
    const FiguresGenerationRules* rules = GetRules(currentScore);
    return rules == nullptr ? 0 : rules->fitOnFieldFiguresCount;
}

void from_json(const nlohmann::json& json, FiguresGenerationRule& rule)
{
    ReadFieldWith(json, "type", rule.type, ReadRuleType);
    ReadField(json, "chance", rule.chance);
}

void from_json(const nlohmann::json& json, FiguresGenerationRules& rules)
{
    ReadField(json, "score", rules.score);
    ReadField(json, "rulesList", rules.rulesList);
    ReadField(json, "fitOnFieldFiguresCount", rules.fitOnFieldFiguresCount);
}

void from_json(const nlohmann::json& json, DifficultyPreset& preset)
{
    ReadField(json, "from", preset.from);
    ReadField(json, "to", preset.to);
    ReadField(json, "collectItemAppearChanceDelta", preset.collectItemAppearChanceDelta);
    ReadField(json, "generationRules", preset.generationRules);
}

} // namespace bw
