/*
 * Loads and stores the player record as one JSON object, driven by a table with one entry per
 * stored member. Each entry holds functions that write and read its member as JSON and as flat
 * text, with the overload chosen by the member's type. ToJson and FromJson walk that table. Load
 * tries the secure store, then the plain copy, then a new record, and hands the result to Migrate.
 * The readers report bad input by throwing, which ReadOrKeepAside turns into a null record.
 */
#include "persistence/UserData.h"

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/SecureStore.h"
#include "persistence/PackedDateTime.h"
#include "persistence/UnreadableText.h"
#include "services/ConfigJson.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <numeric>
#include <utility>

namespace bw {

namespace {

using Json = nlohmann::json;

// The whole text must be the decimal integer, within the type's range.
template <class Integer>
Integer ParseDecimal(std::string_view text)
{
    Integer value = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no spaces, takes no plus sign and stops at the first character that is not
    // a digit. For "12a" it succeeds with last at the "a", so only the comparison with end catches
    // the leftover.
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || last != end)
        throw std::invalid_argument(fmt::format("\"{0}\" is not a whole number of {1} bits", text,
            std::numeric_limits<Integer>::digits + 1));
    return value;
}

// Integers are read from the token's text, so a number written as a string reads as well.
template <class Integer>
Integer ReadInteger(const Json& json)
{
    // The token is dumped and parsed again because get would narrow silently: 3000000000 read as
    // int is out of range here and throws. A number such as 1.0 or 1e3 is held as floating point
    // and ends in the error below.
    if (json.is_number_integer())
        return ParseDecimal<Integer>(json.dump());
    if (json.is_string())
        return ParseDecimal<Integer>(json.get_ref<const std::string&>());
    throw std::invalid_argument(fmt::format("expected a whole number, found {0}", json.dump()));
}

template <class Value>
void ReadExact(const Json& json, Value& value, bool isExpectedType, std::string_view expected)
{
    if (!isExpectedType)
        throw std::invalid_argument(fmt::format("expected {0}, found {1}", expected, json.dump()));
    value = json.get<Value>();
}

// The stored JSON form of each kind of property.
template <class Value>
Json ToStoredJson(const Value& value)
{
    return Json(value);
}

Json ToStoredJson(const ObservableProperty<int>& score)
{
    return {{"Value", score.Value()}, {"HasValue", true}};
}

// The library would write a map with integer keys as an array of pairs. Turning the keys into text
// gives an object instead, so {3: 7} is stored as {"3":7}.
template <class Value>
Json ToStoredJson(const std::map<int, Value>& map)
{
    Json json = Json::object();
    for (const auto& [key, value] : map)
        json[std::to_string(key)] = value;
    return json;
}

void FromStoredJson(const Json& json, int& value)
{
    value = ReadInteger<int>(json);
}

void FromStoredJson(const Json& json, std::int64_t& value)
{
    value = ReadInteger<std::int64_t>(json);
}

void FromStoredJson(const Json& json, bool& value)
{
    ReadExact(json, value, json.is_boolean(), "true or false");
}

void FromStoredJson(const Json& json, std::string& value)
{
    ReadExact(json, value, json.is_string(), "a text");
}

void FromStoredJson(const Json& json, ObservableProperty<int>& score)
{
    ConfigJson::RequireObject(json);
    // HasValue is not read back. SetValue comes last, so an exception on the way leaves the score
    // as it was.
    int value = score.Value();
    ReadFieldWith(json, "Value", value, ReadInteger<int>);
    score.SetValue(value);
}

void FromStoredJson(const Json& json, std::vector<int>& list)
{
    ConfigJson::RequireArray(json);
    // Items gather in a local list that replaces the property only at the end, so a bad item
    // cannot leave it half filled.
    std::vector<int> items;
    for (std::size_t i = 0; i < json.size(); ++i)
    {
        try
        {
            items.push_back(ReadInteger<int>(json[i]));
        }
        catch (const std::exception& error)
        {
            ConfigJson::Rethrow("[" + std::to_string(i) + "]", error);
        }
    }
    list = std::move(items);
}

template <class Value>
void FromStoredJson(const Json& json, std::map<int, Value>& map)
{
    ConfigJson::RequireObject(json);
    // Two spellings of one number share an entry: {"07":1,"7":2} gives 7 the value 2, because
    // members are visited in text order and the later one overwrites. A key that is no integer
    // fails the whole map.
    std::map<int, Value> entries;
    for (const auto& [key, value] : json.items())
    {
        try
        {
            entries[ParseDecimal<int>(key)] = ReadInteger<Value>(value);
        }
        catch (const std::exception& error)
        {
            ConfigJson::Rethrow(key, error);
        }
    }
    map = std::move(entries);
}

// The flat form's text: integers and the best score as decimal integers, everything else as its JSON text.
template <class Value>
std::string ToStoredText(const Value& value)
{
    // Dumping keeps the quotes of a string: abc becomes "abc", quotes included, and FromStoredText
    // needs them to parse it back.
    return ToStoredJson(value).dump();
}

std::string ToStoredText(const ObservableProperty<int>& score)
{
    return std::to_string(score.Value());
}

// Serves the types without an overload of their own below: bool, string, lists and maps. Text that
// is not valid JSON throws in parse, before the property is touched.
template <class Value>
void FromStoredText(std::string_view text, Value& value)
{
    FromStoredJson(Json::parse(text), value);
}

void FromStoredText(std::string_view text, int& value)
{
    value = ParseDecimal<int>(text);
}

void FromStoredText(std::string_view text, std::int64_t& value)
{
    value = ParseDecimal<std::int64_t>(text);
}

void FromStoredText(std::string_view text, ObservableProperty<int>& score)
{
    score.SetValue(ParseDecimal<int>(text));
}

// The lambdas capture the pointer to member, not a record, so one entry serves every UserData
// instance. The member's type settles at compile time which overloads run.
template <class Value>
UserDataProperty Stored(std::string name, Value UserData::*member,
    std::optional<UserDataPropertyAttribute> attribute = std::nullopt)
{
    return {
        .Name = std::move(name),
        .Attribute = std::move(attribute),
        .Write = [member](const UserData& record) { return ToStoredJson(record.*member); },
        .Read = [member](UserData& record, const Json& json) { FromStoredJson(json, record.*member); },
        .PropertyToString = [member](const UserData& record) { return ToStoredText(record.*member); },
        .StringToProperty = [member](UserData& record, std::string_view text) { FromStoredText(text, record.*member); },
    };
}

UserDataPropertyAttribute Flat(std::string collection, std::string key)
{
    return {std::move(collection), std::move(key)};
}

// A member is kept across runs only if it has an entry here. The first argument is its name in
// stored records: after a rename, old records no longer match and the member falls back to its
// default. Entries without Flat live in the JSON alone.
std::vector<UserDataProperty> MakeProperties()
{
    return {
        Stored("CreatedAtLong", &UserData::CreatedAtLong, Flat("common", "createdAt")),
        Stored("TotalTurnsCounter", &UserData::TotalTurnsCounter, Flat("common", "turns")),
        Stored("EndlessModeGamesCounter", &UserData::EndlessModeGamesCounter, Flat("common", "gamesCount")),
        Stored("AddFieldCoinTurn", &UserData::AddFieldCoinTurn, Flat("common", "afcTurn")),
        Stored("EndlessModeLosesCount", &UserData::EndlessModeLosesCount),
        Stored("IsMenuUnlocked", &UserData::IsMenuUnlocked),
        Stored("BestEndlessModeScore", &UserData::BestEndlessModeScore, Flat("common", "bemScore")),
        Stored("StarsCount", &UserData::StarsCount, Flat("stars", "count")),
        Stored("EndlessModeLevel", &UserData::EndlessModeLevel),
        Stored("StarsChestTargetValue", &UserData::StarsChestTargetValue),
        Stored("FirstTutorialStep", &UserData::FirstTutorialStep, Flat("common", "tutStep")),
        Stored("CurrentQuestID", &UserData::CurrentQuestID, Flat("quest", "id")),
        Stored("CurrentQuestLevelIndex", &UserData::CurrentQuestLevelIndex, Flat("quest", "level")),
        Stored("QuestMapLastProcessedLevelIndex", &UserData::QuestMapLastProcessedLevelIndex,
            Flat("quest", "lastMapProcLevel")),
        Stored("PassedQuests", &UserData::PassedQuests, Flat("quest", "passed")),
        Stored("CurrentQuestExpireTimeLong", &UserData::CurrentQuestExpireTimeLong, Flat("quest", "expireTime")),
        Stored("QuestMaxLevels", &UserData::QuestMaxLevels, Flat("quest", "maxLevels")),
        Stored("AddTimeToQuestCount", &UserData::AddTimeToQuestCount, Flat("quest", "addTimeCount")),
        Stored("QuestFailsCount", &UserData::QuestFailsCount, Flat("quest", "fails")),
        Stored("MaxLevelOnStartQuest", &UserData::MaxLevelOnStartQuest, Flat("quest", "maxLevelOnStart")),
        Stored("LastQuestStartTimes", &UserData::LastQuestStartTimes, Flat("quest", "lastStart")),
        Stored("QuestCellsOrder", &UserData::QuestCellsOrder),
        Stored("IsCameraShakeEnabled", &UserData::IsCameraShakeEnabled),
        Stored("LastSaveTimeLong", &UserData::LastSaveTimeLong, Flat("saveTime", "t")),
        Stored("QuestProgressMemory", &UserData::QuestProgressMemory, Flat("quest", "memory")),
        Stored("BuildVersion", &UserData::BuildVersion, Flat("system", "buildVersion")),
    };
}

// The record read from `text`, or null (with the text kept aside) when it cannot be read.
template <class Store>
std::unique_ptr<UserData> ReadOrKeepAside(Store& store, std::string_view key, const std::string& text)
{
    try
    {
        // FromJson fills a record of its own, so one that fails halfway is dropped whole.
        return UserData::FromJson(text);
    }
    catch (const std::exception& error)
    {
        KeepUnreadableText(store, key, text, error.what());
        return nullptr;
    }
}

// The stored record, else the copy; null when there is neither (a first start) or neither can be read.
std::unique_ptr<UserData> ReadStoredRecord()
{
    SecureStore& secure = Engine::Current().Secure();
    const std::string text = secure.GetString(UserData::KEY);
    if (!text.empty())
    {
        if (std::unique_ptr<UserData> record = ReadOrKeepAside(secure, UserData::KEY, text))
            return record;
    }
    else if (const std::optional<std::string> rejected = secure.RejectedEntry(UserData::KEY))
    {
        // The next save replaces the entry that failed its MAC: keep it first.
        KeepUnreadableText(secure, UserData::KEY, *rejected, "its MAC does not match");
    }
    const std::string copy = UserData::ReadCopy();
    if (copy.empty())
        return nullptr;
    std::unique_ptr<UserData> record = ReadOrKeepAside(Engine::Current().Preferences(), UserData::COPY_KEY, copy);
    if (record)
    {
        Log::Warning("{0} could not be had from the secure store; restored from {1}", UserData::KEY,
            UserData::COPY_KEY);
        // Writes the restored record back to the secure store, so the next start finds it there.
        // This has to follow the keeping aside above, since it replaces the entry under KEY.
        record->Save();
    }
    return record;
}

} // namespace

std::unique_ptr<UserData> UserData::Load(const GameConfig& gameConfig)
{
    std::unique_ptr<UserData> record = ReadStoredRecord();
    // Noted before a new record takes the place of the null. Load does not save again after
    // Migrate, so a change made there needs its own Save to last.
    const bool isNewUser = record == nullptr;
    if (isNewUser)
    {
        record = std::make_unique<UserData>();
        record->Save();
    }
    record->Migrate(isNewUser, gameConfig);
    return record;
}

void UserData::Save() const
{
    const std::string text = ToJson();
    Engine::Current().Secure().SetString(KEY, text);
    SaveCopy(text);
}

void UserData::SaveCopy(const std::string& text)
{
    Engine::Current().Preferences().SetString(COPY_KEY, text);
}

std::string UserData::ReadCopy()
{
    return Engine::Current().Preferences().GetString(COPY_KEY);
}

// Looks only at the secure store, so it can be false while a copy that Load would restore exists.
// It does not tell whether the entry can be read.
bool UserData::HasLocalUserData()
{
    return Engine::Current().Secure().HasKey(KEY);
}

// The text is not parsed here and the live record does not change. Pass only text that FromJson
// accepts, since it replaces the copy too; a later Save of the live record overwrites it.
void UserData::SetUserDataJson(const std::string& json)
{
    Engine::Current().Secure().SetString(KEY, json);
    SaveCopy(json);
}

void UserData::Migrate([[maybe_unused]] bool isNewUser, [[maybe_unused]] const GameConfig& gameConfig)
{
}

// Levels are indexes from 0, hence the plus one: {1: 4, 2: 0} gives 5 + 1 = 6, and an empty map
// gives 0.
int UserData::GetTotalMaxQuestLevel() const
{
    // Summed wide: stored levels are outside input and must not overflow.
    const std::int64_t total = std::accumulate(QuestMaxLevels.begin(), QuestMaxLevels.end(), std::int64_t{0},
        [](std::int64_t sum, const auto& entry) { return sum + entry.second + 1; });
    return static_cast<int>(std::clamp<std::int64_t>(total, std::numeric_limits<int>::min(),
        std::numeric_limits<int>::max()));
}

void UserData::Dispose()
{
    m_subscriptions.Clear();
}

std::chrono::system_clock::time_point UserData::CurrentQuestExpireTime() const
{
    return PackedDateTime::Unpack(CurrentQuestExpireTimeLong);
}

void UserData::SetCurrentQuestExpireTime(std::chrono::system_clock::time_point localTime)
{
    CurrentQuestExpireTimeLong = PackedDateTime::Pack(localTime);
}

std::string UserData::ToJson() const
{
    Json json = Json::object();
    // The JSON object sorts its members by name, so the order of the table does not show in the
    // text.
    for (const UserDataProperty& property : Properties())
        json[property.Name] = property.Write(*this);
    return json.dump();
}

std::unique_ptr<UserData> UserData::FromJson(const std::string& text)
{
    const Json json = Json::parse(text);
    ConfigJson::RequireObject(json);
    auto record = std::make_unique<UserData>();
    // Members of the text that the table does not name are ignored, and are gone after the next
    // Save.
    for (const UserDataProperty& property : Properties())
    {
        const auto member = json.find(property.Name);
        if (member == json.end())
            continue;
        try
        {
            property.Read(*record, *member);
        }
        catch (const std::exception& error)
        {
            ConfigJson::Rethrow(property.Name, error);
        }
    }
    return record;
}

const std::vector<UserDataProperty>& UserData::Properties()
{
    // Built on first use and kept for the process, so the returned reference stays valid.
    static const std::vector<UserDataProperty> properties = MakeProperties();
    return properties;
}

} // namespace bw
