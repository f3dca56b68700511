#pragma once

#include "board/Vec2Int.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/NodeRef.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bw {

class Button;
class Engine;
class FieldState;
class FiguresContainer;
class Routine;
struct FigureConfig;

// Plays the game as a player would, through the engine's pointer: it presses a tray figure, drags it over several
// frames onto the chosen cells and lets go, it answers popups by clicking their buttons, and in the main menu it
// starts classic games or, once those are played, the current quest's levels from the quest map. It plays the
// tutorial too, since it only drops onto slots that take the drop. It counts finished classic games and quest
// levels and asks the application to quit once both numbers it was given are reached.
class Autoplay : public Component
{
public:
    struct Options
    {
        // Finished games after which the application quits; 0 plays on until stopped.
        int Games = 0;
        // Finished quest levels to play from the menu after the classic games.
        int QuestLevels = 0;
        // Seeds the engine's global generator when given, for repeatable runs.
        std::optional<std::uint64_t> Seed;
        // Game time without progress (a figure placed, a game finished) after which the bot gives up and quits, so
        // that a run never hangs.
        float IdleLimitSeconds = 180.0f;
    };

    // One drop: the tray position of the figure, the field position of its cell (0, 0) and what it does.
    struct Move
    {
        int TrayIndex = -1;
        Vec2Int Position;
        int LinesCleared = 0;
        // Sides between filled and empty cells once the cleared lines are gone.
        int EdgesAfter = 0;
    };

    struct FinishedGame
    {
        int Score = 0;
        // Figures placed in the game.
        int Turns = 0;
    };

    struct FinishedQuestLevel
    {
        int QuestID = 0;
        int LevelIndex = 0;
        bool IsWin = false;
        int Score = 0;
    };

    // Frames the pointer takes from the tray to the target, the most corrections it makes there, and the most
    // frames it waits for the game to take or return the figure.
    static constexpr int DRAG_FRAMES = 8;
    static constexpr int SETTLE_ATTEMPTS = 5;
    static constexpr int DROP_WAIT_FRAMES = 120;
    // Frames a popup button must have been clickable before the bot clicks it, as a player needs to see it.
    static constexpr int POPUP_READ_FRAMES = 10;
    // The node, a child of the panel manager's node or of its parent, that holds the open popups.
    static constexpr const char* POPUP_ROOT = "Popups";

    explicit Autoplay(Options options);

    // The bot on a node of the engine's persistent scene, which lives as long as the engine.
    static Autoplay& Attach(Engine& engine, Options options);

    // The greedy choice: the drop that clears the most lines, then the one that leaves the field least ragged;
    // ties go to the first tray position and the first position column by column. Tray entries may be none;
    // acceptsDrop tells per cell (x + y * width) whether its slot takes a drop. None when nothing fits.
    static std::optional<Move> ChooseMove(const FieldState& field, const std::vector<const FigureConfig*>& tray,
        const std::vector<bool>& acceptsDrop);

    const std::vector<FinishedGame>& Games() const { return m_games; }
    const std::vector<FinishedQuestLevel>& QuestLevels() const { return m_questLevels; }
    // The bot has played the games it was given, or gave up.
    bool IsFinished() const { return m_finished; }
    // One line per finished game ("Game 1: score 812, turns 64") and quest level ("Quest 10 level 1: won, score
    // 40"), then the frame-time statistics.
    std::string Report() const;

protected:
    void Start() override;

private:
    // What the bot will drag: the figure, the cell each of its items must cover, and where it grabs it.
    struct Drag
    {
        NodeRef FigureNode;
        std::vector<Vec2Int> Cells;
        Vec2 GrabPoint;
    };

    enum class Action : int
    {
        Wait = 0,
        ClickButton = 1,
        DragFigure = 2,
    };

    Routine Play();
    Action ChooseAction();
    Routine CarryFigure();
    Routine PressButton();

    std::optional<Drag> PlanDrag(const FiguresContainer& tray) const;
    // The way out of the open popup, if any.
    Button* PopupButton() const;
    // In the menu: the next step towards a classic game, or towards a quest level once the classic games are played.
    Button* MenuButton() const;
    // The button once it has been clickable for POPUP_READ_FRAMES looks in a row.
    Button* AfterReading(Button* button);
    bool WantsQuestLevel() const;
    void RecordFinishedGame();
    void RecordFinishedQuestLevel();
    void StopWhenDone();
    void Stop(bool gaveUp);
    void NoteProgress();

    Options m_options;
    std::vector<FinishedGame> m_games;
    std::vector<FinishedQuestLevel> m_questLevels;
    NodeRef m_recordedResultPanel;
    NodeRef m_recordedQuestResultPanel;
    NodeRef m_candidateButton;
    NodeRef m_button;
    std::optional<Drag> m_drag;
    int m_candidateButtonFrames = 0;
    int m_turnsInGame = 0;
    double m_lastProgressTime = 0.0;
    bool m_finished = false;
};

} // namespace bw
