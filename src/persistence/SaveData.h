#pragma once

#include "board/RectType.h"
#include "persistence/FigureSave.h"
#include "persistence/HistoryItem.h"

#include <map>
#include <string>
#include <vector>

namespace bw {

// The state of one mode's game in progress, stored as one JSON text under its key in the preference store, so
// that an interrupted game resumes where it stopped. Also keeps the last finished classic games. The public
// members are the stored members, named as stored; changing them does not store anything until Save().
class SaveData
{
public:
    // While a hold lives, Save() stores nothing. A turn holds the record from its first attached cell to its
    // clear, so that no other step (a pop-up crediting its points, a win check) stores a field with a full line not
    // yet cleared and a score without the turn's points; then it releases the hold and stores the whole turn
    // itself. A hold dropped with its stopped sequence leaves stored what was stored before the turn, still whole.
    class Hold
    {
    public:
        explicit Hold(SaveData& record);
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold();
        void Release();

    private:
        SaveData* m_record;
    };

    // A new record (no game in progress) for the store key `path`.
    explicit SaveData(std::string path);

    // The record stored under `path`, migrated and stored again. A missing or empty text gives a new record; a
    // text that cannot be read is kept under `path` + "_Unreadable", logged, and also gives a new record.
    static SaveData Load(const std::string& path);

    // Writes the whole record under Path(), replacing the previous text; nothing while a Hold lives.
    void Save() const;
    // Ends the game in progress (History survives) and stores the record.
    void Clear();
    // Appends the current game to History, then drops the oldest items beyond `capacity`. Does not store.
    void SaveHistoryItem(int capacity);
    // Moves the former tray format (FigureConfigs, FigureColors) into FiguresInContainer, then stores.
    void Migrate();

    // No game in progress: both field sizes are 0.
    bool IsClear() const { return SizeX == 0 && SizeY == 0; }
    const std::string& Path() const { return m_path; }

    // The stored form: one compact JSON object.
    std::string ToJson() const;
    // Reads a stored text into a record for `path`; members the text lacks keep their new values. Throws
    // JsonReadError (or nlohmann::json::parse_error) for a text that is not such an object.
    static SaveData FromJson(std::string path, const std::string& text);

    int SizeX = 0;
    int SizeY = 0;
    // Cell (x, y) at index x + y * SizeX: the RectType number of its item, -1 for an empty cell.
    std::vector<int> Field;
    // Former tray format, read only by Migrate and empty afterwards.
    std::vector<int> FigureConfigs;
    std::vector<int> FigureColors;
    // The tray, one entry per tray position.
    std::vector<FigureSave> FiguresInContainer;
    int Score = 0;
    int CurrentTurn = 0;
    int PredefinedFiguresUsedCount = 0;
    int LastCollapseTurn = 0;
    int CurrentComboNumber = 0;
    bool IsNewBestScore = false;
    int BestScoreOnStart = 0;
    std::map<RectType, int> CollectedGems;
    int UsedSecondChancesCount = 0;
    int LastProcessedLevel = -1;
    int PuzzleCount = 0;
    int PuzzleSolvedCount = 0;
    int ComboCount = 0;
    int MaxCollapsedLines = 0;
    // The last finished classic games, oldest first.
    std::vector<HistoryItem> History;

private:
    // Holds belong to one record object: copying a record neither copies nor replaces them.
    struct HoldCount
    {
        int Value = 0;

        HoldCount() = default;
        HoldCount(const HoldCount&) {}
        HoldCount& operator=(const HoldCount&) { return *this; }
    };

    std::string m_path;
    HoldCount m_holds;
};

} // namespace bw
