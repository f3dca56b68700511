#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace bw::sim {

// One request to the flow.
struct RequestRecord
{
    // The generator the flow chose, and the one whose rule produced the set (the chosen one or a fallback).
    std::string asked;
    std::string produced;
    double seconds = 0.0;
    double fieldWeight = 0.0;
    bool revive = false;
    bool forcedPuzzle = false;
    bool configurationError = false;
    // The adaptive flow's way (0 when not chosen by way) and capacity way (way 1 only).
    int way = 0;
    std::string capacityWay;
};

// One finished game.
struct GameRecord
{
    // 1 for the first game of its player.
    int gameInCareer = 0;
    int score = 0;
    int drops = 0;
    int clears = 0;
    int linesCleared = 0;
    // Drops that cleared two or more lines, as the game counts its combos.
    int combos = 0;
    int longestComboChain = 0;
    int puzzles = 0;
    int puzzlesSolved = 0;
    int revives = 0;
    bool capped = false;
    // The adaptive flow's rating when the game began; 0 for the older flow.
    int levelAtStart = 0;
    std::vector<RequestRecord> requests;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

void to_json(nlohmann::json& json, const RequestRecord& record);
void from_json(const nlohmann::json& json, RequestRecord& record);
void to_json(nlohmann::json& json, const GameRecord& record);
void from_json(const nlohmann::json& json, GameRecord& record);

} // namespace bw::sim
