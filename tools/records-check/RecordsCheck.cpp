/*
 * Loads the stored records of a data folder, tests them against the rules of the game and gathers
 * each finding as a line of text. CheckStores has to run first: it fills the user, classic and
 * quest records that the best-score check and the comparison with a resumed game read afterwards.
 * Inside it, the raw files are parsed before the game's stores open them, and the user record is
 * read before the games because the score rule depends on it. A finding seldom stops the run; a
 * step ends early only where what follows would have nothing sound to work on. Summary then turns
 * the collected values and findings into one line of JSON.
 */
#include "RecordsCheck.h"

#include "app/GameLauncher.h"
#include "board/FigureConfig.h"
#include "board/FiguresConfig.h"
#include "board/FiguresContainer.h"
#include "board/RectTypeExt.h"
#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/SecureStore.h"
#include "persistence/UserData.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <string_view>
#include <system_error>
#include <utility>

namespace bw {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* PREFERENCES_FILE = "preferences.json";
constexpr const char* SECURE_FILE = "secure.json";
constexpr const char* SECURE_KEY_FILE = "secure.key";
constexpr const char* TRACKING_FILE = "analytics.jsonl";
constexpr const char* CLASSIC_KEY = GameLauncher::ENDLESS_MODE_SAVE_KEY;
constexpr const char* QUEST_KEY = GameLauncher::QUEST_MODE_SAVE_KEY;
constexpr const char* UNREADABLE_SUFFIX = "_Unreadable";
constexpr std::string_view KEPT_ASIDE_MARK = ".corrupt-";
// Marks both an empty field cell and a tray position without a figure.
constexpr int EMPTY_CELL = -1;
constexpr int CLASSIC_SIDE = 8;

bool IsKnownKind(int kind)
{
    return kind == EMPTY_CELL || RectTypeExt::IsOrdinary(kind) || RectTypeExt::IsGem(kind) || RectTypeExt::IsSpecial(kind);
}

int FilledCells(const SaveData& record)
{
    return static_cast<int>(std::count_if(record.Field.begin(), record.Field.end(), [](int kind) { return kind != EMPTY_CELL; }));
}

bool HasFigures(const SaveData& record)
{
    return std::any_of(record.FiguresInContainer.begin(), record.FiguresInContainer.end(),
        [](const FigureSave& figure) { return figure.id != EMPTY_CELL; });
}

// Joins the messages above Info level with " | " so that they fit into a single problem text.
std::string LogLines(const LogCapture& capture)
{
    std::string lines;
    for (const LogRecord& record : capture.Records())
        if (record.Level != LogLevel::Info)
            lines += (lines.empty() ? "" : " | ") + record.Message;
    return lines;
}

} // namespace

// Only the address of the figures is kept, so the configuration must outlive this object.
RecordsCheck::RecordsCheck(fs::path dataDirectory, const FiguresConfig& figures)
    : m_dataDirectory(std::move(dataDirectory)), m_figures(&figures)
{
}

// Defaulted here rather than in the header, where UserData is only declared: unique_ptr needs the
// complete type to delete it.
RecordsCheck::~RecordsCheck() = default;

// Recording a problem turns "ok" false in the summary but does not stop anything; the caller
// decides whether to go on.
void RecordsCheck::Problem(std::string text)
{
    m_problems.push_back(std::move(text));
}

void RecordsCheck::CheckFolder()
{
    std::error_code error;
    int temporaries = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_dataDirectory, error))
    {
        const std::string name = entry.path().filename().string();
        if (name.find(KEPT_ASIDE_MARK) != std::string::npos)
            Problem("the game kept aside a bad file: " + name);
        // Leftover temporary files are counted for the summary but are not a problem. Both parts
        // must match: a leading dot and ".tmp-" somewhere in the name.
        if (name.starts_with(".") && name.find(".tmp-") != std::string::npos)
            ++temporaries;
    }
    // When the folder can't be opened the iterator starts at its end, so the loop is skipped and
    // the error is reported here.
    if (error)
        Problem("cannot list " + m_dataDirectory.string() + ": " + error.message());
    m_summary["temporaries"] = temporaries;
}

// An empty result tells CheckStores to stop before the stores open the file. The problem text
// includes the byte count, which helps to tell an empty or truncated file from a garbled one.
std::optional<Json> RecordsCheck::ParseStoreFile(const fs::path& file)
{
    const std::optional<std::string> text = AtomicFile::Read(file);
    if (!text)
        return std::nullopt;
    try
    {
        Json root = Json::parse(*text);
        if (!root.is_object())
            Problem(file.filename().string() + " is not a JSON object");
        return root;
    }
    catch (const std::exception& error)
    {
        Problem(fmt::format("{0} does not parse ({1} bytes): {2}", file.filename().string(), text->size(), error.what()));
        return std::nullopt;
    }
}

// Walks the log by its newlines. A missing log is no problem and leaves "trackingLines" out of the
// summary.
void RecordsCheck::CheckTrackingLog()
{
    const std::optional<std::string> text = AtomicFile::Read(m_dataDirectory / TRACKING_FILE);
    if (!text)
        return;
    int lines = 0;
    std::size_t start = 0;
    while (start < text->size())
    {
        const std::size_t end = text->find('\n', start);
        // A record counts as whole only with its newline. Text made of two complete lines and the
        // start of a third is reported as cut short after 2 whole lines.
        if (end == std::string::npos)
        {
            Problem(fmt::format("{0} ends in a line cut short after {1} whole lines", TRACKING_FILE, lines));
            break;
        }
        // With exceptions turned off, a bad line gives a discarded value, which is not an object.
        // It is therefore reported like any other wrong record and the walk continues.
        const Json line = Json::parse(text->substr(start, end - start), nullptr, false);
        if (!line.is_object() || !line.contains("operation"))
            Problem(fmt::format("line {0} of {1} is not a tracking record", lines + 1, TRACKING_FILE));
        // Bad lines are counted too, so lines + 1 above stays the true line number in the file.
        ++lines;
        start = end + 1;
    }
    m_summary["trackingLines"] = lines;
}

void RecordsCheck::CheckStores()
{
    CheckFolder();
    CheckTrackingLog();
    const fs::path preferencesFile = m_dataDirectory / PREFERENCES_FILE;
    const fs::path secureFile = m_dataDirectory / SECURE_FILE;
    const fs::path keyFile = m_dataDirectory / SECURE_KEY_FILE;
    // A parse failure here would make the stores below keep the file aside, which is the evidence: stop first.
    const bool preferencesExist = fs::exists(preferencesFile);
    const bool secureExists = fs::exists(secureFile);
    if ((preferencesExist && !ParseStoreFile(preferencesFile)) || (secureExists && !ParseStoreFile(secureFile)))
        return;
    // Checked before SecureStore is constructed, so the store is never opened here without its key
    // file.
    if (secureExists && !fs::exists(keyFile))
    {
        Problem("secure.json exists without secure.key");
        return;
    }
    // A folder with neither store is a valid fresh state: it is noted in the summary, not reported
    // as a problem.
    if (!preferencesExist && !secureExists)
    {
        m_summary["records"] = "none yet";
        return;
    }

    // Must exist before the stores are constructed, since their complaints while loading are
    // counted below.
    LogCapture capture;
    PreferenceStore preferences(preferencesFile);
    std::optional<SecureStore> secure;
    if (secureExists)
        secure.emplace(secureFile, keyFile);
    if (capture.Count(LogLevel::Error) + capture.Count(LogLevel::Warning) > 0)
        Problem("the stores complained while loading: " + LogLines(capture));
    if (secure && secure->RejectedEntry(UserData::KEY))
        Problem("the user record failed its integrity check");

    // Without a secure store the text is empty, so ReadUserRecord leaves m_user null and the
    // checks that need it are skipped or fall back to defaults.
    const std::string userText = secure ? secure->GetString(UserData::KEY) : std::string();
    ReadUserRecord(userText, preferences.GetString(UserData::COPY_KEY));
    m_classic = ReadModeRecord(CLASSIC_KEY, preferences.GetString(CLASSIC_KEY));
    m_quest = ReadModeRecord(QUEST_KEY, preferences.GetString(QUEST_KEY));
    // The suffixed keys are looked up in both stores, whichever one normally holds the record.
    for (const char* key : {UserData::KEY, UserData::COPY_KEY, CLASSIC_KEY, QUEST_KEY})
    {
        const std::string unreadable = std::string(key) + UNREADABLE_SUFFIX;
        if (preferences.HasKey(unreadable) || (secure && secure->HasKey(unreadable)))
            Problem("the game found an unreadable record and kept it as " + unreadable);
    }
    if (m_classic)
        CheckGame("classic", *m_classic, true);
    if (m_quest)
        CheckGame("quest", *m_quest, false);
}

// Reads the copy only to see whether it parses; its result is dropped and never stands in for the
// main record. Each text has its own try block, so a bad copy does not keep the main record from
// being read.
void RecordsCheck::ReadUserRecord(const std::string& text, const std::string& copyText)
{
    try
    {
        if (!copyText.empty())
            UserData::FromJson(copyText);
    }
    catch (const std::exception& error)
    {
        Problem(std::string("the user record copy does not read: ") + error.what());
    }
    if (text.empty())
        return;
    try
    {
        // If FromJson throws, the assignment never happens and m_user stays null, which the later
        // checks test for.
        m_user = UserData::FromJson(text);
        m_summary["best"] = m_user->BestEndlessModeScore.Value();
        m_summary["classicGames"] = m_user->EndlessModeGamesCounter;
        m_summary["turns"] = m_user->TotalTurnsCounter;
        m_summary["menuUnlocked"] = m_user->IsMenuUnlocked;
        m_summary["tutorialPassed"] = m_user->IsFirstTutorialPassed();
    }
    catch (const std::exception& error)
    {
        Problem(std::string("the user record does not read: ") + error.what());
    }
}

// Empty text means that nothing was saved and gives an empty result without a problem. Text that
// does not read gives the same result but with a problem, so callers see no game in both cases.
std::optional<SaveData> RecordsCheck::ReadModeRecord(const std::string& key, const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    try
    {
        return SaveData::FromJson(key, text);
    }
    catch (const std::exception& error)
    {
        Problem(fmt::format("the record {0} does not read: {1}", key, error.what()));
        return std::nullopt;
    }
}

void RecordsCheck::CheckGame(const std::string& name, const SaveData& record, bool classic)
{
    // Refers to the entry inside m_summary, the same one to which CheckTray later adds
    // "trayFigures".
    Json& summary = m_summary[name];
    summary["inProgress"] = !record.IsClear();
    summary["score"] = record.Score;
    summary["turn"] = record.CurrentTurn;
    // A clear record holds no game, so its field and tray are not judged and the summary keeps
    // just the three values above.
    if (record.IsClear())
        return;
    if (record.SizeX <= 0 || record.SizeY <= 0 || (classic && (record.SizeX != CLASSIC_SIDE || record.SizeY != CLASSIC_SIDE)))
        Problem(fmt::format("{0}: the field is {1} by {2}", name, record.SizeX, record.SizeY));
    // An 8 by 8 field needs exactly 64 cells. On a mismatch the check ends here, because
    // CheckFullLines computes indices from the sizes and would read past the end of a shorter
    // field.
    if (record.Field.size() != static_cast<std::size_t>(record.SizeX) * static_cast<std::size_t>(std::max(record.SizeY, 0)))
    {
        Problem(fmt::format("{0}: {1} field cells for a {2} by {3} field", name, record.Field.size(), record.SizeX, record.SizeY));
        return;
    }
    for (std::size_t index = 0; index < record.Field.size(); ++index)
        if (!IsKnownKind(record.Field[index]))
            Problem(fmt::format("{0}: cell {1} holds the unknown kind {2}", name, index, record.Field[index]));
    summary["filled"] = FilledCells(record);
    CheckTray(name, record);
    CheckFullLines(name, record);
    if (record.Score < 0)
        Problem(fmt::format("{0}: negative score {1}", name, record.Score));
    // The score rule below is for classic games and needs the user record to tell whether the
    // tutorial is over.
    if (!classic || m_user == nullptr)
        return;
    // Every cell on a classic field was placed there by a drop that paid one point for it.
    if (m_user->IsFirstTutorialPassed() && record.Score < FilledCells(record))
        Problem(fmt::format("classic: the score {0} is below the {1} filled cells", record.Score, FilledCells(record)));
}

// An empty tray is accepted; otherwise it must have exactly TRAY_SIZE positions, some of which may
// hold no figure.
void RecordsCheck::CheckTray(const std::string& name, const SaveData& record)
{
    const auto& tray = record.FiguresInContainer;
    if (!tray.empty() && tray.size() != static_cast<std::size_t>(FiguresContainer::TRAY_SIZE))
        Problem(fmt::format("{0}: the tray has {1} positions", name, tray.size()));
    for (const FigureSave& figure : tray)
    {
        if (figure.id == EMPTY_CELL)
            continue;
        const FigureConfig* shape = m_figures->GetByID(figure.id);
        if (shape == nullptr)
            Problem(fmt::format("{0}: the tray holds the unknown figure {1}", name, figure.id));
        if (!RectTypeExt::IsOrdinary(figure.color))
            Problem(fmt::format("{0}: figure {1} has the colour {2}", name, figure.id, figure.color));
        // The cast to int keeps the comparison signed, so a negative index passes instead of
        // turning into a huge number. For a shape of 4 cells, index 3 passes and 4 is reported. An
        // unknown figure has no cells to compare with and was reported above.
        if (shape != nullptr && figure.changedItemIndex >= static_cast<int>(shape->cells.size()))
            Problem(fmt::format("{0}: figure {1} changes its cell {2}", name, figure.id, figure.changedItemIndex));
    }
    m_summary[name]["trayFigures"] = std::count_if(tray.begin(), tray.end(), [](const FigureSave& f) { return f.id != EMPTY_CELL; });
}

// A row or column with no empty cell should already have been cleared, so finding one in a stored
// game is a problem. Relies on CheckGame having matched the field length to its sizes.
void RecordsCheck::CheckFullLines(const std::string& name, const SaveData& record)
{
    // Cells are stored row by row: on a field 8 wide, x = 3 and y = 2 is index 3 + 2 * 8 = 19.
    const auto filled = [&record](int x, int y) { return record.Field[static_cast<std::size_t>(x + y * record.SizeX)] != EMPTY_CELL; };
    for (int y = 0; y < record.SizeY; ++y)
    {
        bool full = true;
        // The scan of a row ends at its first empty cell; the column scan below does the same.
        for (int x = 0; x < record.SizeX && full; ++x)
            full = filled(x, y);
        if (full)
            Problem(fmt::format("{0}: row {1} is full but was not cleared", name, y));
    }
    for (int x = 0; x < record.SizeX; ++x)
    {
        bool full = true;
        for (int y = 0; y < record.SizeY && full; ++y)
            full = filled(x, y);
        if (full)
            Problem(fmt::format("{0}: column {1} is full but was not cleared", name, x));
    }
}

// Without a user record the best score counts as 0, so an expected best above 0 is reported as a
// drop. An equal score passes.
void RecordsCheck::CheckBestScore(int previousBest)
{
    const int best = m_user != nullptr ? m_user->BestEndlessModeScore.Value() : 0;
    if (best < previousBest)
        Problem(fmt::format("the best score went down from {0} to {1}", previousBest, best));
}

void RecordsCheck::CompareWithResumed(const std::string& dumpText)
{
    Json shown;
    try
    {
        shown = Json::parse(dumpText);
    }
    catch (const std::exception& error)
    {
        Problem(std::string("the state dump does not parse: ") + error.what());
        return;
    }
    // A dump object without "panel" reads as an empty name, which matches neither expected panel
    // and is reported below.
    const std::string panel = shown.value("panel", "");
    m_summary["resumed"] = panel;
    // Decides what the restart should have shown: no panel when the menu is unlocked, the classic
    // game otherwise. A missing user record counts as a locked menu.
    const bool menu = m_user != nullptr && m_user->IsMenuUnlocked;
    if (menu)
    {
        if (panel != "none")
            Problem("the menu is unlocked but the game resumed into " + panel);
        return;
    }
    if (panel != "EndlessModePanel")
    {
        Problem("the menu is locked but no classic game was shown after the restart");
        return;
    }
    // The tutorial deals its own field and figures.
    if (m_user != nullptr && m_user->IsFirstTutorialPassed())
        CompareClassicGame(shown);
}

// Dereferences m_user without a test, so it may be called only when the user record was read, as
// CompareWithResumed ensures.
void RecordsCheck::CompareClassicGame(const Json& shown)
{
    const bool inProgress = m_classic && !m_classic->IsClear();
    const std::vector<int> field = shown.value("field", std::vector<int>{});
    // A missing score reads as -1, which differs from the 0 expected of a new game.
    const int score = shown.value("score", -1);
    const std::string scoreText = shown.value("scoreText", "");
    // With no game in progress the resumed game must look new: 64 empty cells and a score of 0.
    const std::vector<int> expectedField =
        inProgress ? m_classic->Field : std::vector<int>(CLASSIC_SIDE * CLASSIC_SIDE, EMPTY_CELL);
    const int expectedScore = inProgress ? m_classic->Score : 0;
    if (field != expectedField)
        Problem(fmt::format("the resumed field differs from the record: shown {0}, stored {1}", Json(field).dump(),
            Json(expectedField).dump()));
    // The number and the text on screen are compared separately, so a label that lags behind the
    // score is caught too.
    if (score != expectedScore || scoreText != std::to_string(expectedScore))
        Problem(fmt::format("the resumed score shows {0} (\"{1}\"), the record holds {2}", score, scoreText, expectedScore));
    // The stored score may hold points of pop-ups that had not raised the best score yet; the resumed game has.
    const int storedBest = m_user->BestEndlessModeScore.Value();
    const std::string bestText = shown.value("bestText", "");
    // With a stored best of 120 and a stored score of 150, the text must be "150".
    if (bestText != std::to_string(std::max(storedBest, expectedScore)))
        Problem(fmt::format("the resumed best score shows \"{0}\" for a stored best of {1} and a score of {2}", bestText,
            storedBest, expectedScore));

    std::vector<FigureSave> tray;
    // Only the figure and its colour are taken from the dump, as these are the two values compared
    // below.
    for (const Json& figure : shown.value("tray", Json::array()))
        tray.push_back(FigureSave{figure.value("id", EMPTY_CELL), figure.value("color", EMPTY_CELL)});
    const bool anyShown = std::any_of(tray.begin(), tray.end(), [](const FigureSave& f) { return f.id != EMPTY_CELL; });
    if (!anyShown)
        Problem("the resumed game shows an empty tray");
    // A stored empty tray is dealt anew on resume; a stored tray must come back as it was.
    if (!inProgress || !HasFigures(*m_classic))
        return;
    const auto& stored = m_classic->FiguresInContainer;
    for (std::size_t i = 0; i < stored.size(); ++i)
    {
        // If the dump lists fewer positions than the record, a default FigureSave stands in, which
        // avoids reading past the end of the shown tray.
        const FigureSave shownFigure = i < tray.size() ? tray[i] : FigureSave{};
        if (shownFigure.id != stored[i].id || shownFigure.color != stored[i].color)
            Problem(fmt::format("tray position {0} shows figure {1} colour {2}, the record holds figure {3} colour {4}",
                i, shownFigure.id, shownFigure.color, stored[i].id, stored[i].color));
    }
}

std::string RecordsCheck::Summary() const
{
    // Works on a copy, so the verdict is taken afresh on each call and m_summary keeps only the
    // gathered values.
    Json summary = m_summary;
    summary["ok"] = m_problems.empty();
    summary["problems"] = m_problems;
    return summary.dump();
}

} // namespace bw
