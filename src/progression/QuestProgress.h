#pragma once

namespace bw {

class GameConfig;
class UserData;

// The quest rules that change the user record when a level of the current quest ends.
class QuestProgress
{
public:
    // Records the outcome in the difficulty memory; a win also raises the quest's best level and moves the quest on
    // to its next level (tracking the quest as finished after its last one). Saves the user record.
    static void ApplyLevelEnd(UserData& userData, const GameConfig& gameConfig, bool isWin);
};

} // namespace bw
