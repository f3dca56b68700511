#pragma once

#include "modes/quest/QuestConfig.h"
#include "modes/quest/QuestLevelsBundleConfig.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace bw {

class UserData;

// Every quest in succession order and every level bundle.
class QuestsList
{
public:
    std::vector<QuestConfig> quests;
    std::vector<QuestLevelsBundleConfig> levelBundles;

    // Run once at start: scales the goals of every level by the remote multipliers and builds the succession order.
    void Initialize();

    // The first quest with that ID; none, with an error line, when there is none.
    const QuestConfig* GetByID(int id) const;
    // The level of the quest's bundle at that index; none when the quest, its bundle or the index is missing.
    const QuestLevelConfig* GetQuestLevel(int questID, int levelIndex) const;
    // The quest that follows the last passed one: the first never started, else the first left unfinished, else
    // simply the next in order; the first quest when nothing has been passed. The list must not be empty.
    const QuestConfig& GetNextQuest(const UserData& userData) const;

    // The remote multipliers, read at every call; the goals were scaled with the values in force at start.
    int ScoreMultiplier() const;
    int GemsMultiplier() const;

    // Read from {"quests": [...], "levelBundles": [...]}.
    friend void from_json(const nlohmann::json& json, QuestsList& list);

private:
    std::vector<int> m_currentQuestsOrder;
};

} // namespace bw
