/*
 * Applies a finished level to the user record, which is saved after a loss too, as the difficulty
 * memory changes either way.
 */
#include "progression/QuestProgress.h"

#include "persistence/UserData.h"
#include "services/Analytics.h"
#include "services/GameConfig.h"

#include <algorithm>

namespace bw {

void QuestProgress::ApplyLevelEnd(UserData& userData, const GameConfig& gameConfig, bool isWin)
{
    gameConfig.questDifficultyProgressConfig.RecordResult(userData.QuestProgressMemory, isWin);
    if (isWin)
    {
        const int questID = userData.CurrentQuestID;
        // Stores the zero-based index just won, before it advances: winning index 4 records 4 and
        // moves on to 5. Replaying a quest cannot lower it.
        const auto [entry, created] = userData.QuestMaxLevels.try_emplace(questID, userData.CurrentQuestLevelIndex);
        if (!created)
            entry->second = std::max(entry->second, userData.CurrentQuestLevelIndex);
        ++userData.CurrentQuestLevelIndex;
        if (gameConfig.questsList.GetQuestLevel(questID, userData.CurrentQuestLevelIndex) == nullptr)
            Analytics::TrackQuestFinished(questID);
    }
    userData.Save();
}

} // namespace bw
