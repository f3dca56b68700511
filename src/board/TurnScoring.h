#pragma once

#include "board/EndlessModeScoreConfig.h"
#include "board/QuestModeScoreConfig.h"

#include <optional>
#include <vector>

namespace bw {

// The counters of a game in progress that the turn rules read and change. The mode's save record holds them under
// the same names; Of and WriteTo copy them from and to such a record.
struct TurnCounters
{
    // Figures placed in this game; the controller counts a drop when its items attach.
    int CurrentTurn = 0;
    // CurrentTurn of the last drop that cleared something.
    int LastCollapseTurn = 0;
    int CurrentComboNumber = 0;
    // Classic statistics: drops that cleared two or more lines, and the most lines one drop cleared.
    int ComboCount = 0;
    int MaxCollapsedLines = 0;

    template <class Record>
    static TurnCounters Of(const Record& record)
    {
        return {record.CurrentTurn, record.LastCollapseTurn, record.CurrentComboNumber, record.ComboCount,
            record.MaxCollapsedLines};
    }

    template <class Record>
    void WriteTo(Record& record) const
    {
        record.CurrentTurn = CurrentTurn;
        record.LastCollapseTurn = LastCollapseTurn;
        record.CurrentComboNumber = CurrentComboNumber;
        record.ComboCount = ComboCount;
        record.MaxCollapsedLines = MaxCollapsedLines;
    }

    bool operator==(const TurnCounters&) const = default;
};

// How the clear step of one drop scored, and what the controller announces for it.
struct CollapseScore
{
    bool Cleared = false;
    // The line points: the classic mode credits them when the score popup ends, the quest mode at once.
    int Points = 0;
    // The combo number before this clear, which pitches the clear sound.
    int CollapseSoundCombo = 0;
    // The combo number after this clear.
    int ComboNumber = 0;
    bool ShowComboPopup = false;
    bool ShowMultiLinePicture = false;
    // Classic only: the points of the clean-field sequence, when this drop emptied the field late enough.
    std::optional<int> CleanFieldBonus;
};

// The scoring rules of a turn, shared by both game controllers. Pure: no nodes, no clock, no storage.
namespace TurnScoring {

// Every placed cell scores one point, credited as soon as the figure has settled.
int PlacementPoints(int figureCellsCount);

// The base points of clearing `lines` lines at once: entry lines - 1, the last entry for larger counts, 0 for no
// line. An empty table logs an error and scores 0.
int LineScore(const std::vector<int>& scoreForLine, int lines);

// The clear step of a classic drop, after the field has cleared `cells` distinct cells in `lines` rows and columns;
// fieldEmpty tells whether the field is empty now. Updates the counters and returns the points.
CollapseScore ScoreClassicCollapse(
    const EndlessModeScoreConfig& table, TurnCounters& counters, int cells, int lines, bool fieldEmpty);

// The clear step of a quest drop: the combo counts up but does not multiply, and there is no clean-field bonus.
CollapseScore ScoreQuestCollapse(const QuestModeScoreConfig& table, TurnCounters& counters, int cells, int lines);

} // namespace TurnScoring

} // namespace bw
