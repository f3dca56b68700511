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

// A special generator that may contribute to a tray, with its chance in percent: 100 always applies.
struct FiguresGenerationRule
{
    FiguresGenerationRuleType type = FiguresGenerationRuleType::FindBestFigure;
    int chance = 100;
};

// The rules in force up to a score (inclusive).
struct FiguresGenerationRules
{
    int score = 0;
    // Tried in order; the first whose chance comes up is the only one applied.
    std::vector<FiguresGenerationRule> rulesList;
    // How many figures of the tray are drawn among those that fit now.
    int fitOnFieldFiguresCount = 2;
};

// The rule sets chosen for a range of progress sums (both ends inclusive).
struct DifficultyPreset
{
    int from = -1;
    int to = 1;
    // Percentage points added to a quest level's chance of putting a gem into a new figure.
    int collectItemAppearChanceDelta = 0;
    // Rising by score.
    std::vector<FiguresGenerationRules> generationRules;

    // The first rule set whose score is at least currentScore, the last once the score has passed them all; none
    // when there is no rule set.
    const FiguresGenerationRules* GetRules(int currentScore) const;
    // The fitting-figure count of GetRules, 0 when there is no rule set.
    int GetFitOnFieldFiguresCount(int currentScore) const;
};

// A rule's "type" is its number or its member name ("PuzzleSolver").
void from_json(const nlohmann::json& json, FiguresGenerationRule& rule);
void from_json(const nlohmann::json& json, FiguresGenerationRules& rules);
void from_json(const nlohmann::json& json, DifficultyPreset& preset);

} // namespace bw
