#pragma once

#include "engine/Observable.h"
#include "persistence/UserDataProperty.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bw {

class GameConfig;

// The player's long-lived record: progress across games, the quest progression, the tutorial step and a few
// settings. One instance lives for the whole process; whoever changes it calls Save() right after. It is stored
// as one JSON text in the tamper-resistant store, with a plain copy in the preference store.
class UserData
{
public:
    static constexpr const char* KEY = "UserData";
    static constexpr const char* COPY_KEY = "UserData_Copy";

    // A new record.
    UserData() = default;
    UserData(const UserData&) = delete;
    UserData& operator=(const UserData&) = delete;

    // The stored record. A missing one gives a new record, stored at once. A stored text that cannot be read
    // (or one that failed its integrity check, which reads as missing) gives way to the copy when that can be
    // read, else to a new record; an unreadable text is kept under its key + "_Unreadable" first.
    static std::unique_ptr<UserData> Load(const GameConfig& gameConfig);
    // Writes the record under KEY in the tamper-resistant store, then the same text as the copy.
    void Save() const;
    static void SaveCopy(const std::string& text);
    static std::string ReadCopy();
    static bool HasLocalUserData();
    // Stores the given text as the record, in both stores; it is read at the next Load.
    static void SetUserDataJson(const std::string& json);
    // Brings a record stored by an older build up to date; this version of the record needs no change.
    void Migrate(bool isNewUser, const GameConfig& gameConfig);

    // The sum over QuestMaxLevels of (level + 1).
    int GetTotalMaxQuestLevel() const;
    // Ends the subscriptions held in Subscriptions().
    void Dispose();
    DisposableCollection& Subscriptions() { return m_subscriptions; }

    std::chrono::system_clock::time_point CurrentQuestExpireTime() const;
    void SetCurrentQuestExpireTime(std::chrono::system_clock::time_point localTime);
    bool IsFirstTutorialPassed() const { return FirstTutorialStep == -1; }

    // The stored form: one compact JSON object, one member per stored property.
    std::string ToJson() const;
    // Members the text lacks keep their new-record values. Throws JsonReadError (or nlohmann::json::parse_error)
    // for a text that is not such an object.
    static std::unique_ptr<UserData> FromJson(const std::string& text);
    // Every stored property, with its place in the flat form where it has one.
    static const std::vector<UserDataProperty>& Properties();

    std::int64_t CreatedAtLong = 0;
    int TotalTurnsCounter = 0;
    int EndlessModeGamesCounter = 0;
    int AddFieldCoinTurn = -1;
    int EndlessModeLosesCount = 0;
    bool IsMenuUnlocked = false;
    ObservableProperty<int> BestEndlessModeScore;
    int StarsCount = 0;
    int EndlessModeLevel = 1;
    int StarsChestTargetValue = 0;
    // -1 once the first tutorial is passed.
    int FirstTutorialStep = 0;
    // -1 before the first quest.
    int CurrentQuestID = -1;
    int CurrentQuestLevelIndex = 0;
    int QuestMapLastProcessedLevelIndex = 0;
    // IDs of ended quests, oldest first.
    std::vector<int> PassedQuests;
    // A packed date-time (PackedDateTime); read and written through CurrentQuestExpireTime.
    std::int64_t CurrentQuestExpireTimeLong = 0;
    // Per quest ID, the highest level index won in it.
    std::map<int, int> QuestMaxLevels;
    int AddTimeToQuestCount = 0;
    int QuestFailsCount = 0;
    int MaxLevelOnStartQuest = -1;
    // Per quest ID, the packed date-time of its latest start.
    std::map<int, std::int64_t> LastQuestStartTimes;
    std::vector<int> QuestCellsOrder;
    bool IsCameraShakeEnabled = true;
    std::int64_t LastSaveTimeLong = 0;
    std::vector<int> QuestProgressMemory;
    std::string BuildVersion;

    Event<> EventNewQuestStarted;

private:
    DisposableCollection m_subscriptions;
};

} // namespace bw
