/*
 * Keeps one mode's game as a JSON text in the preference store. Load reads the text, turns it into
 * a record with FromJson and finishes with Migrate; from then on callers change the members and
 * Save writes the entire record. Living holds are counted in the record and silence Save,
 * including the calls inside Clear and Migrate. A new stored member needs a line in both ToJson
 * and FromJson, and one in Clear if it belongs to a single game.
 */
#include "persistence/SaveData.h"

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "persistence/UnreadableText.h"
#include "services/ConfigJson.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace bw {

namespace {

using Json = nlohmann::json;

// Kinds are stored by name; a number that names no kind is stored as its decimal text.
std::string GemKeyName(RectType kind)
{
    const std::string_view name = RectTypeName(kind);
    return name.empty() ? std::to_string(static_cast<std::int32_t>(kind)) : std::string(name);
}

// Reverses GemKeyName: names are tried first, then a decimal number that must use up the entire
// key, so "12x" and an empty key give nothing. A number that names no kind is still accepted,
// which lets it survive a load and save.
std::optional<RectType> ParseGemKey(std::string_view key)
{
    if (const std::optional<RectType> kind = RectTypeFromName(key))
        return kind;
    std::int32_t number = 0;
    const char* end = key.data() + key.size();
    const auto [last, error] = std::from_chars(key.data(), end, number);
    if (key.empty() || error != std::errc() || last != end)
        return std::nullopt;
    return static_cast<RectType>(number);
}

Json GemsToJson(const std::map<RectType, int>& gems)
{
    Json json = Json::object();
    for (const auto& [kind, count] : gems)
        json[GemKeyName(kind)] = count;
    return json;
}

std::map<RectType, int> GemsFromJson(const Json& json)
{
    ConfigJson::RequireObject(json);
    std::map<RectType, int> gems;
    for (const auto& [name, count] : json.items())
    {
        const std::optional<RectType> kind = ParseGemKey(name);
        // An unknown key fails the entire record instead of being skipped, so no collected gems
        // vanish silently.
        if (!kind)
            throw JsonReadError(name, "not a kind of cell item");
        try
        {
            gems[*kind] = ConfigJson::ReadInt(count);
        }
        catch (const std::exception& error)
        {
            ConfigJson::Rethrow(name, error);
        }
    }
    return gems;
}

} // namespace

SaveData::SaveData(std::string path)
    : m_path(std::move(path))
{
}

SaveData SaveData::Load(const std::string& path)
{
    const std::string text = Engine::Current().Preferences().GetString(path);
    SaveData record(path);
    if (text.empty())
    {
        record.Save();
    }
    else
    {
        try
        {
            // When FromJson throws, the assignment does not happen and `record` is still the new
            // one made above.
            record = FromJson(path, text);
        }
        catch (const std::exception& error)
        {
            // Has to come before Migrate, whose save replaces the text under `path`.
            KeepUnreadableText(Engine::Current().Preferences(), path, text, error.what());
        }
    }
    record.Migrate();
    return record;
}

// A count instead of a flag lets holds overlap: Save works again once the last one is released.
// The hold keeps a plain pointer, so the record must outlive it and stay at its address.
SaveData::Hold::Hold(SaveData& record)
    : m_record(&record)
{
    ++m_record->m_holds.Value;
}

SaveData::Hold::~Hold()
{
    Release();
}

void SaveData::Hold::Release()
{
    // The exchange empties the pointer, so a second Release, or the destructor after an explicit
    // one, does not lower the count again.
    if (SaveData* record = std::exchange(m_record, nullptr))
        --record->m_holds.Value;
}

void SaveData::Save() const
{
    // A skipped save is not made up for later; whoever releases the last hold has to call Save.
    if (m_holds.Value > 0)
        return;
    Engine::Current().Preferences().SetString(m_path, ToJson());
}

// Call SaveHistoryItem first if the game is to be remembered, as the counters it copies are reset
// here. The zeroed sizes are what makes IsClear true.
void SaveData::Clear()
{
    SizeX = 0;
    SizeY = 0;
    Field.clear();
    FigureConfigs.clear();
    FigureColors.clear();
    CollectedGems.clear();
    FiguresInContainer.clear();
    Score = 0;
    CurrentTurn = 0;
    BestScoreOnStart = 0;
    LastCollapseTurn = 0;
    CurrentComboNumber = 0;
    PredefinedFiguresUsedCount = 0;
    UsedSecondChancesCount = 0;
    PuzzleCount = 0;
    PuzzleSolvedCount = 0;
    ComboCount = 0;
    MaxCollapsedLines = 0;
    IsNewBestScore = false;
    LastProcessedLevel = -1;
    Save();
}

void SaveData::SaveHistoryItem(int capacity)
{
    // Three steps of CurrentTurn make one history turn, counted from 1: 0 to 2 give 1, 3 to 5 give
    // 2.
    History.push_back({
        .score = Score,
        .turn = CurrentTurn / 3 + 1,
        .puzzleCount = PuzzleCount,
        .comboCount = ComboCount,
        .maxCollapsedLines = MaxCollapsedLines,
        .puzzleSolvedCount = PuzzleSolvedCount,
    });
    // A negative capacity counts as 0, which empties History along with the item just added. With
    // capacity 2 and 3 items, the erase below drops the first.
    const std::size_t kept = capacity > 0 ? static_cast<std::size_t>(capacity) : 0;
    if (History.size() > kept)
        History.erase(History.begin(), History.end() - static_cast<std::ptrdiff_t>(kept));
}

void SaveData::Migrate()
{
    for (std::size_t i = 0; i < FigureConfigs.size(); ++i)
    {
        // Appended before the checks, so an empty or colourless entry still takes up its position
        // and later figures keep theirs: FigureConfigs {7, -1} with FigureColors {2, -1} gives
        // figure 7 in colour 2, then an empty position.
        FigureSave& figure = FiguresInContainer.emplace_back();
        if (FigureConfigs[i] == -1)
            continue;
        // A figure cannot be restored without its colour; its position stays empty instead.
        if (i >= FigureColors.size())
        {
            Log::Error("Saved figure {0} in {1} has no colour; its tray position stays empty", FigureConfigs[i],
                m_path);
            continue;
        }
        figure.id = FigureConfigs[i];
        figure.color = FigureColors[i];
    }
    // Load runs Migrate each time; with these lists emptied, the next run does not append the same
    // figures again.
    FigureConfigs.clear();
    FigureColors.clear();
    Save();
}

std::string SaveData::ToJson() const
{
    const Json json = {
        {"m_path", m_path},
        {"SizeX", SizeX},
        {"SizeY", SizeY},
        {"Field", Field},
        {"FigureConfigs", FigureConfigs},
        {"FigureColors", FigureColors},
        {"FiguresInContainer", FiguresInContainer},
        {"Score", Score},
        {"CurrentTurn", CurrentTurn},
        {"PredefinedFiguresUsedCount", PredefinedFiguresUsedCount},
        {"LastCollapseTurn", LastCollapseTurn},
        {"CurrentComboNumber", CurrentComboNumber},
        {"IsNewBestScore", IsNewBestScore},
        {"BestScoreOnStart", BestScoreOnStart},
        {"CollectedGems", GemsToJson(CollectedGems)},
        {"UsedSecondChancesCount", UsedSecondChancesCount},
        {"LastProcessedLevel", LastProcessedLevel},
        {"PuzzleCount", PuzzleCount},
        {"PuzzleSolvedCount", PuzzleSolvedCount},
        {"ComboCount", ComboCount},
        {"MaxCollapsedLines", MaxCollapsedLines},
        {"History", History},
        {"IsClear", IsClear()},
    };
    return json.dump();
}

SaveData SaveData::FromJson(std::string path, const std::string& text)
{
    // Malformed text throws here, while valid JSON of another shape, such as an array, is turned
    // down by the next check before a field is read.
    const Json json = Json::parse(text);
    ConfigJson::RequireObject(json);
    // The key the record was read from is where it belongs: a stored "m_path" naming another key would make the
    // next save overwrite that other mode's record. "IsClear" follows from the sizes.
    SaveData record(std::move(path));
    ReadField(json, "SizeX", record.SizeX);
    ReadField(json, "SizeY", record.SizeY);
    ReadField(json, "Field", record.Field);
    ReadField(json, "FigureConfigs", record.FigureConfigs);
    ReadField(json, "FigureColors", record.FigureColors);
    ReadField(json, "FiguresInContainer", record.FiguresInContainer);
    ReadField(json, "Score", record.Score);
    ReadField(json, "CurrentTurn", record.CurrentTurn);
    ReadField(json, "PredefinedFiguresUsedCount", record.PredefinedFiguresUsedCount);
    ReadField(json, "LastCollapseTurn", record.LastCollapseTurn);
    ReadField(json, "CurrentComboNumber", record.CurrentComboNumber);
    ReadField(json, "IsNewBestScore", record.IsNewBestScore);
    ReadField(json, "BestScoreOnStart", record.BestScoreOnStart);
    // The gems need a reader of their own because their map is stored as an object keyed by kind
    // names.
    ReadFieldWith(json, "CollectedGems", record.CollectedGems, GemsFromJson);
    ReadField(json, "UsedSecondChancesCount", record.UsedSecondChancesCount);
    ReadField(json, "LastProcessedLevel", record.LastProcessedLevel);
    ReadField(json, "PuzzleCount", record.PuzzleCount);
    ReadField(json, "PuzzleSolvedCount", record.PuzzleSolvedCount);
    ReadField(json, "ComboCount", record.ComboCount);
    ReadField(json, "MaxCollapsedLines", record.MaxCollapsedLines);
    ReadField(json, "History", record.History);
    return record;
}

} // namespace bw
