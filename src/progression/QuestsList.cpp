/*
 * Holds the quests and their level bundles, looks them up by ID and chooses which quest follows.
 * After loading from JSON, Initialize must run to put the multipliers on the levels and build the
 * order of IDs that GetNextQuest walks. Without that order GetNextQuest falls back to the first
 * quest. The lookups return pointers into the lists, valid only while those lists stay unchanged.
 */
#include "progression/QuestsList.h"

#include "engine/Log.h"
#include "persistence/UserData.h"
#include "publisher/Vormel.h"
#include "services/ConfigJson.h"

#include <algorithm>

namespace bw {

void QuestsList::Initialize()
{
    const int scoreMultiplier = ScoreMultiplier();
    const int gemsMultiplier = GemsMultiplier();
    for (QuestLevelsBundleConfig& bundle : levelBundles)
    {
        for (QuestLevelConfig& level : bundle.Levels())
            level.SetMultipliers(scoreMultiplier, gemsMultiplier);
    }
    // Cleared first so that a repeated call does not list the quests twice.
    m_currentQuestsOrder.clear();
    for (const QuestConfig& quest : quests)
        m_currentQuestsOrder.push_back(quest.questID);
}

const QuestConfig* QuestsList::GetByID(int id) const
{
    const auto found = std::find_if(quests.begin(), quests.end(), [id](const QuestConfig& q) { return q.questID == id; });
    if (found != quests.end())
        return &*found;
    Log::Error("There is no quest with id = {0}", id);
    return nullptr;
}

// Null stands for an unknown quest, a missing bundle or an index out of range; QuestProgress takes
// it as the sign that the last level is done.
const QuestLevelConfig* QuestsList::GetQuestLevel(int questID, int levelIndex) const
{
    const QuestConfig* quest = GetByID(questID);
    if (quest == nullptr)
        return nullptr;
    const auto bundle = std::find_if(levelBundles.begin(), levelBundles.end(),
        [quest](const QuestLevelsBundleConfig& candidate) { return candidate.id == quest->levelsBundleID; });
    if (bundle == levelBundles.end())
        return nullptr;
    const auto& levels = bundle->Levels();
    if (levelIndex < 0 || static_cast<std::size_t>(levelIndex) >= levels.size())
        return nullptr;
    return &levels[static_cast<std::size_t>(levelIndex)];
}

const QuestConfig& QuestsList::GetNextQuest(const UserData& userData) const
{
    // An ID that is not in the order yields the order's size, which the search below uses as its
    // test.
    const auto positionOf = [this](int id) {
        return std::find(m_currentQuestsOrder.begin(), m_currentQuestsOrder.end(), id) - m_currentQuestsOrder.begin();
    };
    const auto order = static_cast<std::ptrdiff_t>(m_currentQuestsOrder.size());
    // Searches backwards for the latest passed quest that is still listed, skipping removed ones.
    // If there is none, the first quest is returned, so the list must not be empty.
    const auto last = std::find_if(userData.PassedQuests.rbegin(), userData.PassedQuests.rend(),
        [&](int id) { return positionOf(id) < order; });
    if (last == userData.PassedQuests.rend())
        return quests.front();

    const int lastID = *last;
    const std::ptrdiff_t start = positionOf(lastID);
    const QuestConfig* unstarted = nullptr;
    const QuestConfig* unfinished = nullptr;
    // Visits the other quests once, wrapping around: with 5 quests and start 3 the positions are
    // 4, 0, 1, 2. The first match of each kind is kept.
    for (std::ptrdiff_t step = 1; step < order; ++step)
    {
        const QuestConfig* quest = GetByID(m_currentQuestsOrder[static_cast<std::size_t>((start + step) % order)]);
        if (quest == nullptr)
            continue;
        // No entry means no level was won yet. The best level is a zero-based index, so of 10
        // levels a best of 9 is complete and 8 is unfinished.
        const auto maxLevel = userData.QuestMaxLevels.find(quest->questID);
        if (maxLevel == userData.QuestMaxLevels.end())
        {
            if (unstarted == nullptr)
                unstarted = quest;
        }
        else if (maxLevel->second < quest->LevelsCount() - 1 && unfinished == nullptr)
        {
            unfinished = quest;
        }
    }
    // Quests never won come before unfinished ones, even if an unfinished one is nearer in the
    // order.
    if (unstarted != nullptr && unstarted->questID != lastID)
        return *unstarted;
    if (unfinished != nullptr && unfinished->questID != lastID)
        return *unfinished;
    // With the others complete, the order simply repeats; a single quest follows itself, as (0 +
    // 1) % 1 is 0.
    const QuestConfig* next = GetByID(m_currentQuestsOrder[static_cast<std::size_t>((start + 1) % order)]);
    return next != nullptr ? *next : quests.front();
}

int QuestsList::ScoreMultiplier() const
{
    return Vormel::gameConfig().questScoreMultiplier;
}

int QuestsList::GemsMultiplier() const
{
    return Vormel::gameConfig().questGemsMultiplier;
}

void from_json(const nlohmann::json& json, QuestsList& list)
{
    ReadField(json, "quests", list.quests);
    ReadField(json, "levelBundles", list.levelBundles);
}

} // namespace bw
