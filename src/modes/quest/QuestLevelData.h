#pragma once

#include "board/RectType.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace bw {

enum class QuestLevelType : std::int32_t
{
    Score = 0,
    Gems = 1,
};

// The definition of one quest level as authored.
struct QuestLevelData
{
    struct PredefinedFigure
    {
        int id = 0;
    };

    struct GemCount
    {
        RectType gem = RectType::GemBlue;
        int count = 0;

        bool operator==(const GemCount&) const = default;
    };

    int FieldSizeX = 8;
    int FieldSizeY = 8;
    // One entry per cell, cell (x, y) at x + y * FieldSizeX: a cell kind, or -1 for an empty cell. Empty for an
    // empty field.
    std::vector<int> Field;
    std::vector<PredefinedFigure> PredefinedFigures;
    QuestLevelType LevelType = QuestLevelType::Score;
    int TargetScore = 200;
    std::vector<GemCount> Gems;
    bool AddGemsInFigures = true;
    int AddGemInFigureChance = 50;
    bool UseCustomFiguresWeightsList = false;
    // A JSON list of weight groups, in the form of the catalogue's weight tables.
    std::string CustomWeightsList;
};

void from_json(const nlohmann::json& json, QuestLevelData::PredefinedFigure& figure);
void from_json(const nlohmann::json& json, QuestLevelData::GemCount& gemCount);
void from_json(const nlohmann::json& json, QuestLevelData& data);

} // namespace bw
