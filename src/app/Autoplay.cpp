/*
 * Plays the game through simulated pointer input. A routine looks at the screen once, chooses one
 * action and carries it out to the end before it looks again. The choosing step leaves its target
 * in m_button or m_drag, which the pressing and carrying routines then read, so they depend on
 * that order. Finished games and quest levels are recorded from their result popups, and those
 * counts, or too long a time without progress, end the run. Nodes are held as references and
 * looked up again after a wait, since the game may destroy them between frames.
 */
#include "app/Autoplay.h"

#include "app/GameLauncher.h"
#include "app/ServiceLocator.h"
#include "app/UIManager.h"
#include "app/UIPanel.h"
#include "board/FieldItem.h"
#include "board/FieldMatrix.h"
#include "board/FieldSlot.h"
#include "board/FieldState.h"
#include "board/Figure.h"
#include "board/FigureConfig.h"
#include "board/FiguresContainer.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/FrameStats.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "menu/HomeSubpanel.h"
#include "menu/MainPanel.h"
#include "menu/MainPanelTabButton.h"
#include "menu/MainPanelTabGroup.h"
#include "menu/QuestSubpanel.h"
#include "modes/classic/EndlessModeResultPanel.h"
#include "modes/quest/QuestModeResultPanelData.h"
#include "persistence/UserData.h"
#include "persistence/SaveData.h"
#include "services/GameConfig.h"

#include <fmt/format.h>

#include <cmath>

namespace bw {

namespace {

// A one-cell shape, built once, with which AfterDrop copies the surviving cells one at a time.
const FigureConfig& OneCell()
{
    static const FigureConfig cell = [] {
        FigureConfig shape;
        shape.cells = {{0, 0}};
        return shape;
    }();
    return cell;
}

bool IsFull(std::int32_t line, std::int32_t full)
{
    return line == full;
}

// The field after the drop with its full rows and columns cleared together, as the game clears them.
FieldState AfterDrop(const FieldState& field, const FigureConfig& figure, Vec2Int position, int& linesCleared)
{
    FieldState placed = field;
    placed.PlaceFigureToBitmap(figure, position.x, position.y);
    // Both sets of lines are read before anything is removed. Clearing rows first would open a gap
    // in a full column that crosses one of them. A drop that completes one row and one column
    // counts as two lines.
    const auto rows = placed.HorizontalLines();
    const auto columns = placed.VerticalLines();
    linesCleared = 0;
    for (const std::int32_t row : rows)
        linesCleared += IsFull(row, placed.HorizontalLineFull()) ? 1 : 0;
    for (const std::int32_t column : columns)
        linesCleared += IsFull(column, placed.VerticalLineFull()) ? 1 : 0;

    // The result is built up from an empty field: a cell is copied only if neither its row nor its
    // column is full.
    FieldState cleared(field.SizeX(), field.SizeY());
    for (int y = 0; y < field.SizeY(); ++y)
    {
        if (IsFull(rows[static_cast<std::size_t>(y)], placed.HorizontalLineFull()))
            continue;
        for (int x = 0; x < field.SizeX(); ++x)
        {
            if (!placed.IsCellEmpty(x, y) && !IsFull(columns[static_cast<std::size_t>(x)], placed.VerticalLineFull()))
                cleared.PlaceFigureToBitmap(OneCell(), x, y);
        }
    }
    return cleared;
}

bool AcceptsFigure(const std::vector<bool>& acceptsDrop, int sizeX, const FigureConfig& figure, Vec2Int position)
{
    for (const Vec2Int& cell : figure.cells)
    {
        // The index runs row by row, in the order PlanDrag fills the list. On a field 8 wide,
        // position (3, 2) with cell (1, 0) gives 4 + 2 * 8 = 20. A negative index turns into a
        // huge one and is refused, but an x beyond the row's end would land in the next row, so
        // the caller has to keep the figure inside the field.
        const auto index = static_cast<std::size_t>(position.x + cell.x + (position.y + cell.y) * sizeX);
        if (index >= acceptsDrop.size() || !acceptsDrop[index])
            return false;
    }
    return true;
}

// Lines cleared come first, and fewer edges break a tie: one line with 20 edges beats no line with
// 6. On a full tie the earlier candidate stays, so the scan order in ChooseMove settles it.
bool IsBetter(const Autoplay::Move& candidate, const std::optional<Autoplay::Move>& best)
{
    if (!best)
        return true;
    if (candidate.LinesCleared != best->LinesCleared)
        return candidate.LinesCleared > best->LinesCleared;
    return candidate.EdgesAfter < best->EdgesAfter;
}

Vec2 RectCentre(const RectTransform& rect)
{
    const auto corners = rect.WorldCorners();
    return Lerp(corners[0], corners[2], 0.5f);
}

// Whether a press at the point reaches the node, as the event system would deliver it.
bool IsHitAt(const Node& node, Vec2 world)
{
    const Node* hit = Engine::Current().Events().RaycastTop(Screen::WorldToScreen(world));
    return hit != nullptr && hit->IsDescendantOf(node);
}

// Gives null both when the node is gone and when it is still reachable but already marked
// destroyed, so callers need one test after each wait.
Figure* FigureOf(const NodeRef& ref)
{
    Node* node = ref.Get();
    return node != nullptr && !node->IsDestroyed() ? node->GetComponent<Figure>() : nullptr;
}

// A figure resting in the tray, done growing in, that the player may take.
bool IsReady(const Figure& figure, const FiguresContainer& tray)
{
    return figure.GetNode().ActiveInHierarchy() && figure.Interactable() && !figure.IsMoving()
        && std::abs(figure.Transform().LocalScale().x - tray.ScaleInContainer) < 1e-3f;
}

template <class T>
std::vector<T*> LoadedComponents()
{
    SceneManager& scenes = Engine::Current().Scenes();
    std::vector<T*> components;
    for (std::size_t i = 0; i < scenes.LoadedCount(); ++i)
        scenes.LoadedAt(i).Root().GetComponentsInChildren(components);
    return components;
}

// The tray of the game panel on screen, classic or quest; a panel that is being replaced may still exist beside it.
FiguresContainer* ActiveTray()
{
    for (FiguresContainer* tray : LoadedComponents<FiguresContainer>())
        if (tray->IsInitialized() && tray->GetNode().ActiveInHierarchy())
            return tray;
    return nullptr;
}

MainPanel* ActiveMenu()
{
    for (MainPanel* menu : LoadedComponents<MainPanel>())
        if (menu->PanelRoot().ActiveInHierarchy())
            return menu;
    return nullptr;
}

// The popup root is looked for below the UI manager first and then among the children of its
// parent. Callers take null, as before the manager exists, to mean that no popup is open.
Node* PopupRoot()
{
    if (!UIManager::HasInstance())
        return nullptr;
    Node& manager = UIManager::I().GetNode();
    if (Node* popups = manager.Find(Autoplay::POPUP_ROOT))
        return popups;
    return manager.Parent() != nullptr ? manager.Parent()->Find(Autoplay::POPUP_ROOT) : nullptr;
}

// An enabled button is not enough: the topmost hit at its centre must belong to it, so a button
// covered by something else is passed over.
bool IsClickable(const Button& button)
{
    return button.IsActiveAndEnabled() && button.IsInteractable() && IsHitAt(button.GetNode(), RectCentre(button.Transform()));
}

Button* IfClickable(Button& button)
{
    return IsClickable(button) ? &button : nullptr;
}

// Popups put their main action first and the way out last; the bot takes the way out, which never leaves the game
// (a store page, for one).
Button* LastClickableButton(const Node& popupRoot)
{
    std::vector<Button*> buttons;
    popupRoot.GetComponentsInChildren(buttons);
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
        if (IsClickable(**it))
            return *it;
    return nullptr;
}

// The menu's way to the page with the given index: its tab button.
Button* TabButtonTo(const MainPanel& menu, int index)
{
    std::vector<MainPanelTabButton*> tabs;
    menu.GetNode().GetComponentsInChildren(tabs);
    for (MainPanelTabButton* tab : tabs)
        if (tab->Index == index)
            return IfClickable(tab->TabButton());
    return nullptr;
}

// On the quest map, its play button; elsewhere in the menu, the way to the map.
Button* QuestLevelButton(const MainPanel& menu)
{
    if (menu.TabGroup().CurrentIndex() != QuestSubpanel::INDEX)
        return TabButtonTo(menu, QuestSubpanel::INDEX);
    auto* map = menu.GetNode().GetComponentInChildren<QuestSubpanel>();
    // While the reveal is running no button is offered, and the bot waits and looks again.
    return map != nullptr && !map->IsRevealRunning() ? IfClickable(map->PlayButton()) : nullptr;
}

Button* ClassicStartButton(const MainPanel& menu)
{
    if (menu.TabGroup().CurrentIndex() != HomeSubpanel::INDEX)
        return TabButtonTo(menu, HomeSubpanel::INDEX);
    auto* home = menu.GetNode().GetComponentInChildren<HomeSubpanel>();
    return home != nullptr ? IfClickable(home->StartButton()) : nullptr;
}

// A quest whose levels are all won stays current, with nothing to play, until its time is up.
bool CurrentQuestHasLevelToPlay()
{
    const UserData& user = GameLauncher::UserData();
    const QuestsList& quests = ServiceLocator::I().Resolve<GameConfig>().questsList;
    return user.CurrentQuestID != -1 && quests.GetQuestLevel(user.CurrentQuestID, user.CurrentQuestLevelIndex) != nullptr;
}

Vec2 SlotCentre(const FieldMatrix& field, Vec2Int cell)
{
    return RectCentre(field(cell.x, cell.y)->Transform());
}

// Item i is compared with cell i, which holds because PlanDrag stores one cell per item in the
// order of Items().
bool IsOnTarget(const Figure& figure, const std::vector<Vec2Int>& cells, const FieldMatrix& field)
{
    const auto& items = figure.Items();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i]->Slot != field(cells[i].x, cells[i].y))
            return false;
    return true;
}

void PointerPress(Vec2 world)
{
    Engine::Current().Pointer().Press(Screen::WorldToScreen(world));
}

void PointerMove(Vec2 world)
{
    Engine::Current().Pointer().MoveTo(Screen::WorldToScreen(world));
}

void PointerRelease(Vec2 world)
{
    Engine::Current().Pointer().Release(Screen::WorldToScreen(world));
}

} // namespace

Autoplay::Autoplay(Options options) : m_options(options)
{
}

Autoplay& Autoplay::Attach(Engine& engine, Options options)
{
    // The seed is set before the bot exists, so its whole run draws from the seeded sequence;
    // without a seed the generator is left as it is.
    if (options.Seed)
        Random::InitState(*options.Seed);
    // The node belongs to the persistent scene because the routine has to keep running while the
    // game moves between menu and play.
    Node& node = engine.Scenes().Persistent().Root().CreateChild("Autoplay");
    return node.AddComponent<Autoplay>(options);
}

std::string Autoplay::Report() const
{
    std::string report;
    for (std::size_t i = 0; i < m_games.size(); ++i)
        report += fmt::format("Game {0}: score {1}, turns {2}\n", i + 1, m_games[i].Score, m_games[i].Turns);
    // Level indices count from zero and are printed from one, so a level recorded without panel
    // data, as -1 and -1, shows as "Quest -1 level 0".
    for (const FinishedQuestLevel& level : m_questLevels)
        report += fmt::format("Quest {0} level {1}: {2}, score {3}\n", level.QuestID, level.LevelIndex + 1,
            level.IsWin ? "won" : "lost", level.Score);
    report += fmt::format("Frame times: {0}\n", FrameStats::Report());
    return report;
}

void Autoplay::Start()
{
    // The idle clock starts here, so the time the application took to get this far does not count
    // against the limit.
    NoteProgress();
    StartRoutine(Play());
}

void Autoplay::NoteProgress()
{
    m_lastProgressTime = Time::TimeSinceStart();
}

Routine Autoplay::Play()
{
    while (!m_finished)
    {
        // Waiting a frame before each look lets the game advance and keeps a run of Wait results
        // from looping within a single frame.
        co_await NextFrame();
        switch (ChooseAction())
        {
        case Action::ClickButton:
            co_await PressButton();
            break;
        case Action::DragFigure:
            co_await CarryFigure();
            break;
        case Action::Wait:
            break;
        }
    }
}

// Looks at the screen once: the game that ended, a popup to answer, a figure to drop, or nothing for now.
Autoplay::Action Autoplay::ChooseAction()
{
    const FiguresContainer* tray = ActiveTray();
    // A change of turn counts as progress. A clear record is ignored, so after the game ends
    // m_turnsInGame still holds its last count for RecordFinishedGame: 37 turns stay 37.
    if (tray != nullptr && !tray->SaveData().IsClear() && tray->SaveData().CurrentTurn != m_turnsInGame)
    {
        m_turnsInGame = tray->SaveData().CurrentTurn;
        NoteProgress();
    }
    RecordFinishedGame();
    RecordFinishedQuestLevel();
    // Either recording call may have reached the target and stopped the run, in which case nothing
    // more should be pressed.
    if (m_finished)
        return Action::Wait;
    // A clickable popup button comes before any figure, and a figure before the menu, so no drag
    // is planned while a popup can still be answered.
    Button* candidate = PopupButton();
    if (candidate == nullptr && tray != nullptr)
    {
        m_drag = PlanDrag(*tray);
        if (m_drag)
            return Action::DragFigure;
    }
    if (candidate == nullptr)
        candidate = MenuButton();
    // This is called even without a candidate, because a null one resets the reading count.
    if (Button* button = AfterReading(candidate))
    {
        m_button = button->GetNode().Ref();
        return Action::ClickButton;
    }
    // Only a new turn or a recorded result moves the clock; clicks do not. A bot that goes round
    // in menus therefore also runs into the limit, at the next look that finds nothing to do.
    if (Time::TimeSinceStart() - m_lastProgressTime > static_cast<double>(m_options.IdleLimitSeconds))
    {
        Log::Error("Autoplay made no progress for {0} s and stops", m_options.IdleLimitSeconds);
        Stop(true);
    }
    return Action::Wait;
}

// Each result popup closes one game; the bot records it once, before it answers the popup.
void Autoplay::RecordFinishedGame()
{
    Node* popups = PopupRoot();
    const auto* result = popups != nullptr ? popups->GetComponentInChildren<EndlessModeResultPanel>() : nullptr;
    // The popup stays up for several looks, and the stored reference keeps it from being counted
    // twice. A panel whose data is not set yet is left unrecorded and tried again at the next
    // look.
    if (result == nullptr || result->Data == nullptr || m_recordedResultPanel.Refers(result->GetNode()))
        return;
    m_recordedResultPanel = result->GetNode().Ref();
    m_games.push_back({result->Data->Score, m_turnsInGame});
    NoteProgress();
    StopWhenDone();
}

void Autoplay::RecordFinishedQuestLevel()
{
    Node* popups = PopupRoot();
    // The search goes by the type of data the panel carries, so any panel class built on it is
    // found, whether the level was won or lost.
    const auto* result = popups != nullptr ? popups->GetComponentInChildren<UIPanelOf<QuestModeResultPanelData>>() : nullptr;
    if (result == nullptr || result->Data == nullptr || m_recordedQuestResultPanel.Refers(result->GetNode()))
        return;
    m_recordedQuestResultPanel = result->GetNode().Ref();
    const QuestModeResultPanelData& data = *result->Data;
    const int questID = data.PanelData ? data.PanelData->QuestID : -1;
    const int levelIndex = data.PanelData ? data.PanelData->LevelIndex : -1;
    m_questLevels.push_back({questID, levelIndex, data.IsWin, data.Score});
    NoteProgress();
    StopWhenDone();
}

// Both targets must be met, and a target of zero is met from the start: with 2 games and 0 quest
// levels the run stops at the second game. With both at zero there is no target, and only the idle
// limit ends the run.
void Autoplay::StopWhenDone()
{
    const bool counting = m_options.Games > 0 || m_options.QuestLevels > 0;
    if (counting && static_cast<int>(m_games.size()) >= m_options.Games
        && static_cast<int>(m_questLevels.size()) >= m_options.QuestLevels)
        Stop(false);
}

void Autoplay::Stop(bool gaveUp)
{
    // The flag ends the loop in Play and makes a look already under way return Wait.
    m_finished = true;
    if (gaveUp)
        Log::Warning("Autoplay gave up after {0} finished games", m_games.size());
    Application::Quit();
}

Button* Autoplay::PopupButton() const
{
    const Node* popups = PopupRoot();
    return popups != nullptr ? LastClickableButton(*popups) : nullptr;
}

// Classic games come first: with 2 games and 1 quest level, the menu leads to the quest map only
// after the second game is recorded. If the current quest has no level to play, the bot goes on
// with classic games.
bool Autoplay::WantsQuestLevel() const
{
    return static_cast<int>(m_games.size()) >= m_options.Games
        && static_cast<int>(m_questLevels.size()) < m_options.QuestLevels && CurrentQuestHasLevelToPlay();
}

Button* Autoplay::MenuButton() const
{
    const MainPanel* menu = ActiveMenu();
    if (menu == nullptr)
        return nullptr;
    return WantsQuestLevel() ? QuestLevelButton(*menu) : ClassicStartButton(*menu);
}

// A button is released for pressing only after it has been the candidate for POPUP_READ_FRAMES
// looks. If that were 3, the first two looks would give null and the third the button; a different
// candidate starts the count again.
Button* Autoplay::AfterReading(Button* button)
{
    if (button == nullptr)
    {
        m_candidateButton = {};
        return nullptr;
    }
    if (!m_candidateButton.Refers(button->GetNode()))
    {
        m_candidateButton = button->GetNode().Ref();
        m_candidateButtonFrames = 0;
    }
    return ++m_candidateButtonFrames >= POPUP_READ_FRAMES ? button : nullptr;
}

Routine Autoplay::PressButton()
{
    const Node* node = m_button.Get();
    if (node == nullptr)
        co_return;
    // The point is taken once and used for both events, because the node may no longer exist by
    // the time of the release.
    const Vec2 point = RectCentre(node->Transform());
    PointerPress(point);
    // Press and release fall in separate frames, so the game sees the button held before it is let
    // go.
    co_await NextFrame();
    PointerRelease(point);
    co_await NextFrame();
    // Forgetting the candidate makes the same button go through the full reading count before it
    // can be pressed again.
    m_candidateButton = {};
}

std::optional<Autoplay::Drag> Autoplay::PlanDrag(const FiguresContainer& tray) const
{
    // A figure that is still selected belongs to a drag that has not ended, so no second one is
    // planned.
    if (Figure::SelectedFigure() != nullptr)
        return std::nullopt;
    const FieldMatrix& field = tray.FieldMatrix();
    // A figure that is missing or not ready leaves a null at its own place, so the index in the
    // chosen move is still its index in the tray.
    std::vector<const FigureConfig*> shapes(FiguresContainer::TRAY_SIZE, nullptr);
    for (int i = 0; i < FiguresContainer::TRAY_SIZE; ++i)
    {
        const Figure* figure = tray.GetFigure(i);
        if (figure != nullptr && IsReady(*figure, tray))
            shapes[static_cast<std::size_t>(i)] = &figure->CurrentConfig();
    }
    FieldState state(field.SizeX(), field.SizeY());
    state.CopyFrom(field);
    std::vector<bool> acceptsDrop;
    for (int y = 0; y < field.SizeY(); ++y)
    {
        for (int x = 0; x < field.SizeX(); ++x)
        {
            const FieldSlot* slot = field(x, y);
            // The occupancy bitmap does not tell whether a slot can be used, so this list adds
            // that: the slot must exist, be empty and be interactable.
            acceptsDrop.push_back(slot != nullptr && slot->IsEmpty() && slot->Interactable());
        }
    }
    const std::optional<Move> move = ChooseMove(state, shapes, acceptsDrop);
    if (!move)
        return std::nullopt;
    Figure& figure = *tray.GetFigure(move->TrayIndex);
    Drag drag{figure.GetNode().Ref(), {}, RectCentre(figure.Transform())};
    // Each item's target is the move's position plus its own place in the figure: position (3, 2)
    // and item (1, 0) give cell (4, 2).
    for (const FieldItem* item : figure.Items())
        drag.Cells.push_back({move->Position.x + item->CoordInFigure.x, move->Position.y + item->CoordInFigure.y});
    // If something covers the figure, a press would go elsewhere, so this look plans nothing and a
    // later one tries again.
    if (!IsHitAt(figure.GetNode(), drag.GrabPoint))
        return std::nullopt;
    return drag;
}

// Presses the figure, carries it so that its first item comes over its target in DRAG_FRAMES frames, corrects
// what the move left over, and lets go. The figure follows the finger scaled by the move speed.
Routine Autoplay::CarryFigure()
{
    // The reference stays good across the waits because Play does not choose again, and so does
    // not replace m_drag, until this routine ends.
    const Drag& drag = *m_drag;
    const FiguresContainer* tray = ActiveTray();
    if (tray == nullptr)
        co_return;
    const FieldMatrix& field = tray->FieldMatrix();
    const float configuredSpeed = tray->GameConfig().FiguresMoveSpeed();
    // The speed is used as a divisor, so zero or a negative value falls back to 1.
    const float speed = configuredSpeed > 0.0f ? configuredSpeed : 1.0f;
    // Only the first item is aimed at its slot; the others keep their places relative to it.
    const Vec2 goal = SlotCentre(field, drag.Cells.front());

    Vec2 pointer = drag.GrabPoint;
    PointerPress(pointer);
    co_await NextFrame();
    const Figure* figure = FigureOf(drag.FigureNode);
    // If the press did not set the figure moving, the pointer is released before giving up, so
    // that it is not left held down.
    if (figure == nullptr || !figure->IsMoving())
    {
        PointerRelease(pointer);
        co_return;
    }
    const Vec2 start = pointer;
    // The remaining distance is measured after the press, so any shift of the figure on being
    // picked up is included. At speed 1.5 a figure 300 units from its goal needs a pointer move of
    // 200.
    const Vec2 end = pointer + (goal - figure->Items().front()->Transform().WorldPosition()) / speed;
    for (int frame = 1; frame <= DRAG_FRAMES; ++frame)
    {
        // The fraction reaches exactly 1 in the last frame, so the pointer finishes at the end
        // point without accumulated rounding.
        pointer = Lerp(start, end, static_cast<float>(frame) / static_cast<float>(DRAG_FRAMES));
        PointerMove(pointer);
        co_await NextFrame();
    }
    for (int attempt = 0; attempt < SETTLE_ATTEMPTS; ++attempt)
    {
        // The figure follows a pointer sample one frame after it is handled, and the bot looks before it moves.
        co_await NextFrame();
        co_await NextFrame();
        figure = FigureOf(drag.FigureNode);
        // Arrival is judged by the slots the items report, not by distance, so a small offset
        // needs no further correction. When the attempts run out, the figure is released where it
        // is.
        if (figure == nullptr || IsOnTarget(*figure, drag.Cells, field))
            break;
        pointer = pointer + (goal - figure->Items().front()->Transform().WorldPosition()) / speed;
        PointerMove(pointer);
    }
    PointerRelease(pointer);
    // The wait lets the drop finish before the next look, and its frame limit keeps a figure that
    // never settles from holding up the bot.
    for (int frame = 0; frame < DROP_WAIT_FRAMES; ++frame)
    {
        co_await NextFrame();
        figure = FigureOf(drag.FigureNode);
        if (figure == nullptr || !figure->IsMoving())
            break;
    }
}

// Tries every usable figure at every position and keeps the best. The result is empty when nothing
// fits, and PlanDrag then plans no drag.
std::optional<Autoplay::Move> Autoplay::ChooseMove(const FieldState& field,
    const std::vector<const FigureConfig*>& tray, const std::vector<bool>& acceptsDrop)
{
    std::optional<Move> best;
    for (std::size_t trayIndex = 0; trayIndex < tray.size(); ++trayIndex)
    {
        const FigureConfig* figure = tray[trayIndex];
        if (figure == nullptr)
            continue;
        // The last start still leaves room for the whole figure: one 3 wide on a field 8 wide is
        // tried at x from 0 to 5.
        for (int x = 0; x + figure->SizeX() <= field.SizeX(); ++x)
        {
            for (int y = 0; y + figure->SizeY() <= field.SizeY(); ++y)
            {
                if (!field.CanPlaceInPosition(*figure, x, y) || !AcceptsFigure(acceptsDrop, field.SizeX(), *figure, {x, y}))
                    continue;
                Move candidate{static_cast<int>(trayIndex), {x, y}, 0, 0};
                // AfterDrop fills in LinesCleared through its reference argument while its result
                // gives the edges, so the candidate is complete only after this line and must not
                // be compared earlier.
                candidate.EdgesAfter = AfterDrop(field, *figure, {x, y}, candidate.LinesCleared).GetEdgesCount();
                if (IsBetter(candidate, best))
                    best = candidate;
            }
        }
    }
    return best;
}

} // namespace bw
