#include "SimRecords.h"

#include <nlohmann/json.hpp>

namespace bw::sim {

void to_json(nlohmann::json& json, const RequestRecord& record)
{
    json = {{"asked", record.asked}, {"produced", record.produced}, {"seconds", record.seconds},
        {"fieldWeight", record.fieldWeight}, {"revive", record.revive}, {"forcedPuzzle", record.forcedPuzzle},
        {"configurationError", record.configurationError}, {"way", record.way}, {"capacityWay", record.capacityWay}};
}

void from_json(const nlohmann::json& json, RequestRecord& record)
{
    json.at("asked").get_to(record.asked);
    json.at("produced").get_to(record.produced);
    json.at("seconds").get_to(record.seconds);
    json.at("fieldWeight").get_to(record.fieldWeight);
    json.at("revive").get_to(record.revive);
    json.at("forcedPuzzle").get_to(record.forcedPuzzle);
    json.at("configurationError").get_to(record.configurationError);
    json.at("way").get_to(record.way);
    json.at("capacityWay").get_to(record.capacityWay);
}

void to_json(nlohmann::json& json, const GameRecord& record)
{
    json = {{"gameInCareer", record.gameInCareer}, {"score", record.score},
        {"drops", record.drops}, {"clears", record.clears}, {"linesCleared", record.linesCleared},
        {"combos", record.combos}, {"longestComboChain", record.longestComboChain}, {"puzzles", record.puzzles},
        {"puzzlesSolved", record.puzzlesSolved}, {"revives", record.revives}, {"capped", record.capped},
        {"levelAtStart", record.levelAtStart},
        {"requests", record.requests}, {"errors", record.errors}, {"warnings", record.warnings}};
}

void from_json(const nlohmann::json& json, GameRecord& record)
{
    json.at("gameInCareer").get_to(record.gameInCareer);
    json.at("score").get_to(record.score);
    json.at("drops").get_to(record.drops);
    json.at("clears").get_to(record.clears);
    json.at("linesCleared").get_to(record.linesCleared);
    json.at("combos").get_to(record.combos);
    json.at("longestComboChain").get_to(record.longestComboChain);
    json.at("puzzles").get_to(record.puzzles);
    json.at("puzzlesSolved").get_to(record.puzzlesSolved);
    json.at("revives").get_to(record.revives);
    json.at("capped").get_to(record.capped);
    json.at("levelAtStart").get_to(record.levelAtStart);
    json.at("requests").get_to(record.requests);
    json.at("errors").get_to(record.errors);
    json.at("warnings").get_to(record.warnings);
}

} // namespace bw::sim
