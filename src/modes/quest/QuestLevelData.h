#pragma once

#include "board/PredefinedFigure.h"
#include "board/RectType.h"
#include "modes/quest/QuestLevelType.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace bw {

// The definition of one quest level as authored.
struct QuestLevelData
{
    // A figure of the catalogue dealt at the start of the level.
    using PredefinedFigure = ::bw::PredefinedFigure;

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
    // Dealt first, in this order.
    std::vector<PredefinedFigure> PredefinedFigures;
    QuestLevelType LevelType = QuestLevelType::Score;
    // The goal of a score level before scaling; read the scaled goal from the level's config.
    int TargetScore = 200;
    // The goals of a gem level before scaling, each gem kind at most once: collected gems are counted per kind.
    std::vector<GemCount> Gems;
    bool AddGemsInFigures = true;
    // Percent chance that a newly dealt figure of more than one cell carries a gem.
    int AddGemInFigureChance = 50;
    bool UseCustomFiguresWeightsList = false;
    // A JSON list of weight groups, in the form of the catalogue's weight tables.
    std::string CustomWeightsList;

    // The gem chance means something only where figures may carry gems.
    bool ShowAddGemInFigureChance() const { return LevelType == QuestLevelType::Gems && AddGemsInFigures; }

    bool operator==(const QuestLevelData&) const = default;
};

void from_json(const nlohmann::json& json, QuestLevelData::GemCount& gemCount);
void from_json(const nlohmann::json& json, QuestLevelData& data);

} // namespace bw
