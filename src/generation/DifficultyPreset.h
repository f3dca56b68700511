#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <vector>

namespace bw {

enum class FiguresGenerationRuleType : std::int32_t
{
    FindBestFigure = 0,
    PuzzleSolver = 1,
};

// A special generator that may contribute to a tray, with its chance in percent.
struct FiguresGenerationRule
{
    FiguresGenerationRuleType type = FiguresGenerationRuleType::FindBestFigure;
    int chance = 100;
};

// The rules in force up to a score (inclusive).
struct FiguresGenerationRules
{
    int score = 0;
    std::vector<FiguresGenerationRule> rulesList;
    int fitOnFieldFiguresCount = 2;
};

// The rule sets chosen for a range of progress sums (both ends inclusive).
struct DifficultyPreset
{
    int from = -1;
    int to = 1;
    int collectItemAppearChanceDelta = 0;
    std::vector<FiguresGenerationRules> generationRules;
};

// A rule's "type" is its number or its member name ("PuzzleSolver").
void from_json(const nlohmann::json& json, FiguresGenerationRule& rule);
void from_json(const nlohmann::json& json, FiguresGenerationRules& rules);
void from_json(const nlohmann::json& json, DifficultyPreset& preset);

} // namespace bw
