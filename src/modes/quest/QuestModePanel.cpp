/*
 * Runs one quest level from opening to result. Show settles which level and saved record to use,
 * then builds the field and deals or restores the figures. Turn takes a placed figure through
 * points, line collapse and a fresh deal once the tray is empty. CheckGameFinished decides between
 * going on, a win, a revive offer and a loss, and Finish closes the level. The methods share the
 * quest save record, where score, counters and collected gems live, so the order of writing,
 * checking and clearing it matters. Two flags and a count of running score effects keep the
 * endings from overlapping.
 */
#include "modes/quest/QuestModePanel.h"

#include "app/FlexibleGridLayout.h"
#include "app/GameLauncher.h"
#include "app/ServiceLocator.h"
#include "app/UIManager.h"
#include "board/FieldItem.h"
#include "board/FieldItemsProvider.h"
#include "board/FieldMatrix.h"
#include "board/FieldSlot.h"
#include "board/Figure.h"
#include "board/FiguresContainer.h"
#include "board/RectTypeExt.h"
#include "board/TurnScoring.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "generation/BaseGenerator.h"
#include "generation/FindBestFigureGenerator.h"
#include "generation/FitOnFieldFigureGenerator.h"
#include "generation/PuzzleSolverGenerator.h"
#include "generation/RandomFigureGenerator.h"
#include "modes/classic/ScoreDeltaEffect.h"
#include "modes/classic/SecondChancePanel.h"
#include "modes/classic/SecondChancePanelData.h"
#include "modes/quest/QuestLevelConfig.h"
#include "modes/quest/QuestModeGemsGoalView.h"
#include "modes/quest/QuestModeGoalPanel.h"
#include "modes/quest/QuestModeGoalPanelData.h"
#include "modes/quest/QuestModePanelHeader.h"
#include "modes/quest/QuestModeResultPanelData.h"
#include "persistence/SaveData.h"
#include "persistence/UserData.h"
#include "progression/QuestProgress.h"
#include "publisher/Vormel.h"
#include "services/Analytics.h"
#include "services/GameConfig.h"
#include "services/RateUsHelper.h"
#include "services/VibrationsManager.h"
#include "services/sound/SoundManagerExt.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace bw {

using GameFieldParts::StretchedChild;

namespace {

// k times the last figure moves to the front, k drawn from 0 to 2.
void RotateOrder(std::vector<const FigureConfig*>& figures)
{
    // With figures A, B, C, k = 1 gives C, A, B and k = 2 gives B, C, A, so the cyclic order stays
    // and just the starting figure changes.
    const int k = Random::Range(0, 3);
    // The empty test guards rbegin() + 1, which would step past the end of an empty list.
    for (int i = 0; i < k && !figures.empty(); ++i)
        std::rotate(figures.rbegin(), figures.rbegin() + 1, figures.rend());
}

void TrackLevelResult(int questID, int levelIndex, int value, bool isWin)
{
    if (isWin)
        Analytics::TrackQuestLevelCompleted(questID, levelIndex, value);
    else
        Analytics::TrackQuestLevelFailed(questID, levelIndex, value);
}

} // namespace

QuestModePanel::QuestModePanel(const Parts& parts)
    : m_header(parts.Header)
    , m_board(parts.Board)
    , m_layout(parts.Board.Layout)
    , m_figuresContainer(parts.FiguresContainer)
    , m_fxRoot(parts.Board.FxRoot)
    , m_scoreEffectsRoot(parts.ScoreEffectsRoot)
    , m_effectsRoot(parts.EffectsRoot)
    , m_endGameRaycastBlock(parts.EndGameRaycastBlock)
    , m_noMoreMovesRoot(parts.NoMoreMovesRoot)
{
}

QuestModePanel::~QuestModePanel() = default;

Node& QuestModePanel::Build(Node& parent)
{
    Node& root = StretchedChild(parent, "QuestModePanel");
    const auto& itemsProvider = root.AddComponent<FieldItemsProvider>();
    // Made first for the tray, moved on top of the screen below.
    Node& dragRoot = StretchedChild(root, "DragRoot");
    // The nodes are gathered here because the panel component copies these pointers in its
    // constructor; parts must be complete before AddComponent runs.
    Parts parts;
    parts.Board = GameFieldParts::MakeField(root);
    parts.FiguresContainer = &FiguresContainer::Build(root, dragRoot, itemsProvider);
    parts.EffectsRoot = &StretchedChild(root, "Effects");
    parts.ScoreEffectsRoot = &StretchedChild(*parts.EffectsRoot, "ScoreEffects");
    // Gems fly from the field over everything to the header.
    Node& flyingGems = StretchedChild(*parts.EffectsRoot, "FlyingGems");
    parts.Header = &QuestModePanelHeader::Build(root, flyingGems);
    parts.NoMoreMovesRoot = &GameFieldParts::MakeNoMoreMovesBanner(root);
    // The order of these two moves counts: the effects go last first, then the drag root, so a
    // dragged figure ends up above the effects.
    parts.EffectsRoot->SetAsLastSibling();
    dragRoot.SetAsLastSibling();
    // Made after the two moves above, so that neither of them puts its node in front of the block.
    parts.EndGameRaycastBlock = &GameFieldParts::MakeRaycastBlock(root);
    root.AddComponent<QuestModePanel>(parts);
    return root;
}

UserData& QuestModePanel::User() const
{
    return GameLauncher::UserData();
}

// Within the class the plain name SaveData means this method, which is why the type is written
// bw::SaveData throughout.
bw::SaveData& QuestModePanel::SaveData()
{
    return GameLauncher::QuestModeSaveData();
}

Node& QuestModePanel::EffectsRoot()
{
    return *m_effectsRoot;
}

const DifficultyPreset* QuestModePanel::GetDifficultyPreset() const
{
    return m_difficultyPreset;
}

// Follows Data->Config without a test, so it may be called only once Show has found a level.
const QuestLevelData& QuestModePanel::Level() const
{
    return Data->Config->Data();
}

// This and the next getters are const and so read the record through GameLauncher, as SaveData()
// is not const.
int QuestModePanel::CurrentTurn() const
{
    return GameLauncher::QuestModeSaveData().CurrentTurn;
}

int QuestModePanel::LastCollapseTurn() const
{
    return GameLauncher::QuestModeSaveData().LastCollapseTurn;
}

int QuestModePanel::CurrentComboNumber() const
{
    return GameLauncher::QuestModeSaveData().CurrentComboNumber;
}

int QuestModePanel::SizeX() const
{
    return Level().FieldSizeX;
}

int QuestModePanel::SizeY() const
{
    return Level().FieldSizeY;
}

GameFieldParts::CollapseFxTarget QuestModePanel::CollapseFxTarget(float speedMultiplier)
{
    return {m_fxRoot, this, speedMultiplier};
}

void QuestModePanel::Show(const std::shared_ptr<UIPanelData>& data)
{
    UIPanelOf<QuestModePanelData>::Show(data);
    ServiceLocator& registry = ServiceLocator::I();
    m_gameConfig = &registry.Resolve<GameConfig>();
    // A config supplied by the opener wins; the quest and level numbers are looked up only when
    // there is none.
    if (Data && Data->Config == nullptr)
        Data->Config = m_gameConfig->questsList.GetQuestLevel(Data->QuestID, Data->LevelIndex);
    // The tests rely on their order: Level() follows Data->Config, so both must be known to be set
    // before the field sizes are read.
    if (!Data || Data->Config == nullptr || Level().FieldSizeX < 1 || Level().FieldSizeY < 1)
    {
        Log::Error("The quest level panel was opened without a playable level");
        return;
    }
    // The panel is registered only after the level has proved playable; Hide takes the
    // registration back.
    registry.BindAs<IGamePanel>(*this);

    bw::SaveData& record = SaveData();
    if (!record.IsClear() && (record.SizeX != SizeX() || record.SizeY != SizeY()))
    {
        // A record of another field size cannot be laid on this level's field.
        Log::Error("The quest record of a {0} by {1} field does not fit the level; the level starts anew",
            record.SizeX, record.SizeY);
        // Done before wasClear is read, so a record that does not fit takes the same path as a
        // level opened for the first time.
        record.Clear();
    }
    // Remembered now because the steps below write to the record; StartLevel still has to know
    // whether this is a new start or a resumed one.
    const bool wasClear = record.IsClear();
    if (wasClear)
        Analytics::TrackQuestLevelStarted(Data->QuestID, Data->LevelIndex);
    m_noMoreMovesRoot->SetActive(false);
    m_endGameRaycastBlock->SetActive(false);
    // Chosen once for the whole level from the player's quest progress; DealByRules then picks its
    // rules within this preset by score.
    m_difficultyPreset = m_gameConfig->questDifficultyProgressConfig.GetPreset(User().QuestProgressMemory);
    const std::vector<WeightsGroup> weights = FigureWeights();
    // Has to come before BuildField, which hands the record to the tray and the field matrix;
    // otherwise they would take in gems the level has no use for.
    CheckSaveData();
    MakeGenerators(weights);
    BuildField();
    StartLevel(wasClear);
    Vormel::showBanner();

    auto goal = std::make_shared<QuestModeGoalPanelData>();
    goal->LevelConfig = Data->Config;
    goal->GemsGoalView = &m_header->GemsGoalView();
    goal->ScoreGoalView = &m_header->ScoreGoalView();
    goal->Owner = GetNode().Ref();
    UIManager::I().ShowPopup<QuestModeGoalPanel>(std::move(goal));
    // A resumed record may already meet the goal or leave no room for its figures. Without this
    // check the level would sit there, since the other checks follow a move, a booster or a
    // collapse.
    CheckGameFinished(true);
}

void QuestModePanel::Hide()
{
    // Routines stop before the header is taken down, because a turn or an ending in progress would
    // go on to use it.
    GetNode().StopAllRoutines();
    Vormel::hideBanner();
    m_header->DeInitialize();
    ServiceLocator::I().UnbindAs<IGamePanel>(*this);
    UIPanelOf<QuestModePanelData>::Hide();
}

std::vector<WeightsGroup> QuestModePanel::FigureWeights() const
{
    const QuestLevelData& level = Level();
    // The flag alone is not enough: with an empty list the level falls through to the quest-mode
    // weights, as it does when parsing fails.
    if (level.UseCustomFiguresWeightsList && !level.CustomWeightsList.empty())
    {
        try
        {
            // Both the parsing and the conversion to weight groups can throw, so malformed text
            // and well-formed text of the wrong shape end in the same fallback.
            return nlohmann::json::parse(level.CustomWeightsList).get<std::vector<WeightsGroup>>();
        }
        catch (const std::exception& error)
        {
            // The level is played with the quest-mode weights rather than left half set up.
            Log::Error("Error while deserializing json! See error text below");
            Log::Error("{0}", error.what());
        }
    }
    return m_gameConfig->figuresConfig.QuestModeWeights();
}

// Only the random and the fitting generators draw by the level's weights; the other two are given
// the config alone.
void QuestModePanel::MakeGenerators(const std::vector<WeightsGroup>& weights)
{
    m_figureGenerator = std::make_unique<RandomFigureGenerator>(*m_gameConfig, weights);
    m_fitOnFieldFigureGenerator = std::make_unique<FitOnFieldFigureGenerator>(*m_gameConfig, weights);
    m_findBestFigureGenerator = std::make_unique<FindBestFigureGenerator>(*m_gameConfig);
    m_puzzleSolverGenerator = std::make_unique<PuzzleSolverGenerator>(*m_gameConfig);
}

void QuestModePanel::BuildField()
{
    bw::SaveData& record = SaveData();
    GameFieldParts::FitBoard(m_board, SizeX(), SizeY());
    m_layout->Initialize(SizeX(), SizeY());
    m_layout->Recalculate();
    // The matrix must exist before the tray and the slots below, which are given a reference to
    // it. A new one is made for each opening, in the size of the level.
    m_fieldMatrix = std::make_unique<::bw::FieldMatrix>(SizeX(), SizeY());
    m_header->Initialize(*this);
    m_figuresContainer->Initialize(this, *m_gameConfig, record, *m_fieldMatrix, *m_layout, false);
    m_slots = GameFieldParts::CreateSlots(*m_layout, *m_fieldMatrix, m_gameConfig->GetCurrentSetting().emptyFieldRect);
    // The record is loaded last, when the header, the tray and the slots are already in place.
    m_fieldMatrix->Initialize(record, true, true);
}

// Either resumes the saved field and figures, or sets up the level's starting field, and deals
// when there are no figures to resume with.
void QuestModePanel::StartLevel(bool wasClear)
{
    bw::SaveData& record = SaveData();
    if (!wasClear)
    {
        m_figuresContainer->RestoreFieldFromSave(false, true);
        // A resumed record with figures is complete and needs no deal. One with an empty tray goes
        // on to the deal below, or the player would have nothing to place.
        if (!m_figuresContainer->IsEmpty())
            return;
    }
    else if (const std::vector<int>& field = Level().Field; !field.empty())
    {
        // The list must have one entry per cell: a field of 8 by 8 needs 64. A list of another
        // length is refused as a whole rather than laid out in part.
        const auto cells = static_cast<std::size_t>(SizeX() * SizeY());
        if (field.size() == cells)
        {
            // The starting field goes through the record, so a new level is laid out by the same
            // restoring call as a resumed one.
            record.Field = field;
            m_figuresContainer->RestoreFieldFromSave(false, true);
        }
        else
        {
            Log::Error("The level's field has {0} cells instead of {1}; the level starts on an empty field",
                field.size(), cells);
        }
    }
    GenerateNewFigures();
    // Stores the dealt figures together with the count of predefined ones used, so that reopening
    // the level does not deal them again.
    record.Save();
}

// A level without a gem list has no goal gems, so the answer is then false for whatever is asked.
bool QuestModePanel::IsGoalGem(RectType gem) const
{
    const auto& goals = Data->Config->Gems();
    return goals && std::any_of(goals->begin(), goals->end(),
                        [gem](const QuestLevelData::GemCount& goal) { return goal.gem == gem; });
}

// Brings a saved record in line with the level's present goals: gems that are not a goal leave the
// field, the waiting figures and the collected counts.
void QuestModePanel::CheckSaveData()
{
    bw::SaveData& record = SaveData();
    const bool scoreLevel = Level().LevelType == QuestLevelType::Score;
    bool dirty = false;
    for (int& cell : record.Field)
    {
        // On a score level each gem is replaced; otherwise only those missing from the goals are.
        // The cell gets an ordinary type instead of being emptied, so the shape of the field stays
        // as the player left it.
        if (RectTypeExt::IsGem(cell) && (scoreLevel || !IsGoalGem(static_cast<RectType>(cell))))
        {
            cell = static_cast<int>(RectTypeExt::GetRandomOrdinary());
            dirty = true;
        }
    }
    if (scoreLevel)
    {
        if (!record.CollectedGems.empty())
        {
            record.CollectedGems.clear();
            dirty = true;
        }
        for (FigureSave& figure : record.FiguresInContainer)
        {
            // An index of -1 means that the figure carries no changed item. Figures already at -1
            // are passed over, so they do not cause a needless save.
            if (RectTypeExt::IsGem(figure.changedItemType) && figure.changedItemIndex != -1)
            {
                figure.changedItemIndex = -1;
                dirty = true;
            }
        }
    }
    else
    {
        for (FigureSave& figure : record.FiguresInContainer)
        {
            if (figure.changedItemIndex >= 0 && RectTypeExt::IsGem(figure.changedItemType)
                && !IsGoalGem(figure.changedItemType))
            {
                figure.changedItemIndex = -1;
                dirty = true;
            }
        }
        // erase_if returns how many entries went; the |= keeps a change noted by the loops above
        // even when nothing is erased here.
        dirty |= std::erase_if(record.CollectedGems, [this](const auto& entry) { return !IsGoalGem(entry.first); }) > 0;
    }
    if (dirty)
        record.Save();
}

// The level's predefined figures come first. If there are none left the difficulty rules deal the
// set; if they fill only part of it, weighted random figures make up the rest and the rules are
// not asked.
void QuestModePanel::GenerateNewFigures()
{
    std::vector<const FigureConfig*> figures;
    figures.reserve(BaseGenerator::SET_SIZE);
    DealPredefinedFigures(figures);
    if (figures.empty())
    {
        DealByRules(figures);
    }
    else
    {
        while (figures.size() < BaseGenerator::SET_SIZE)
        {
            const FigureConfig* figure = m_figureGenerator->Get(SaveData().Score);
            // Without this break a generator that has nothing to give would keep the loop running
            // forever, as the list would stop growing.
            if (figure == nullptr)
                break;
            figures.push_back(figure);
        }
    }
    if (figures.size() != BaseGenerator::SET_SIZE)
        Log::Error("Something Wrong! There are {0} figures in list!", figures.size());
    // Mixes the tray places, so a predefined or best figure does not keep turning up in the same
    // one.
    RotateOrder(figures);
    m_figuresContainer->AddFigures(figures);
    // Gems are put into figures already in the tray, so this has to follow AddFigures.
    if (Level().LevelType == QuestLevelType::Gems && Level().AddGemsInFigures)
        m_figuresContainer->TryToAddGems(*Data->Config);
    m_figuresContainer->RefreshFiguresStates();
}

void QuestModePanel::DealPredefinedFigures(std::vector<const FigureConfig*>& figures)
{
    bw::SaveData& record = SaveData();
    const auto& predefined = Level().PredefinedFigures;
    // The position in the list is kept in the record, so it carries on over deals and restarts.
    // The test for a negative count comes before the cast, which would turn it into a huge index.
    while (record.PredefinedFiguresUsedCount >= 0
        && static_cast<std::size_t>(record.PredefinedFiguresUsedCount) < predefined.size()
        && figures.size() < BaseGenerator::SET_SIZE)
    {
        const int id = predefined[static_cast<std::size_t>(record.PredefinedFiguresUsedCount)].id;
        // Counted before the lookup, so an unknown id is used up rather than tried again without
        // end. With ids 5, 99, 7 and no figure 99, the loop passes 99 with an error and goes on to
        // 7.
        ++record.PredefinedFiguresUsedCount;
        if (const FigureConfig* figure = m_gameConfig->figuresConfig.GetByID(id))
            figures.push_back(figure);
        else
            Log::Error("There is no figure with id = {0} for the level's first figures", id);
    }
}

void QuestModePanel::DealByRules(std::vector<const FigureConfig*>& figures)
{
    const int score = SaveData().Score;
    const FiguresGenerationRules* rules =
        m_difficultyPreset != nullptr ? m_difficultyPreset->GetRules(score) : nullptr;
    // Without a preset or without rules for this score, no fitting figures are asked for and the
    // set is purely weighted random.
    int fit = rules != nullptr ? rules->fitOnFieldFiguresCount : 0;
    if (rules != nullptr)
    {
        for (const FiguresGenerationRule& rule : rules->rulesList)
        {
            // The roll runs from 0 to 99, so a chance of 30 passes on 0 to 29. Rules are tried in
            // order and the first to pass ends the loop: a second rule with chance 50 is reached
            // in 70 of 100 deals and applied in 35.
            if (Random::Range(0, 100) >= rule.chance)
                continue;
            if (rule.type == FiguresGenerationRuleType::FindBestFigure)
            {
                if (const FigureConfig* best = m_findBestFigureGenerator->Get(*m_fieldMatrix))
                {
                    figures.push_back(best);
                    // The best figure counts as one of the fitting ones: with a count of 2, one
                    // more is still asked for below.
                    --fit;
                }
            }
            else
            {
                m_puzzleSolverGenerator->Get(*m_fieldMatrix, figures);
            }
            // Ends the search even when the chosen rule found no figure; the steps below then fill
            // the set.
            break;
        }
    }
    // Only the puzzle solver can have added this many, and its set is left as it is.
    if (figures.size() > 2)
        return;
    const int missing = static_cast<int>(BaseGenerator::SET_SIZE - figures.size());
    // fit can be -1 here, when the rules ask for 0 fitting figures and a best one was found; the
    // clamp makes that 0 and also keeps the request within the free places.
    const int fitting = std::clamp(fit, 0, missing);
    if (fitting > 0)
        m_fitOnFieldFigureGenerator->Get(*m_fieldMatrix, score, figures, fitting);
    while (figures.size() < BaseGenerator::SET_SIZE)
    {
        const FigureConfig* figure = m_figureGenerator->Get(score);
        if (figure == nullptr)
            break;
        figures.push_back(figure);
    }
}

// The record gets the points at once, while listeners are told only if withEvent is set.
// PlayScoreEffects passes false and raises the event itself after its animation.
void QuestModePanel::InternalAddScoreImmediate(int scoreDelta, bool withEvent)
{
    bw::SaveData& record = SaveData();
    record.Score += scoreDelta;
    record.Save();
    if (withEvent)
        EventScoreDeltaAdded.Invoke(scoreDelta);
}

void QuestModePanel::AttachFigureToField(Figure& figure)
{
    StartRoutine(Turn(figure));
}

Routine QuestModePanel::Turn(Figure& figure)
{
    GameFieldParts::Placement placement;
    // Spans the placement, its points and the collapse, all of which touch the record, so that a
    // half-finished turn is not what gets stored.
    bw::SaveData::Hold hold(SaveData());
    co_await GameFieldParts::PlaceFigure(figure, *m_figuresContainer, SaveData(), placement);
    // A figure that was not placed earns no points and triggers no checks; the hold ends with the
    // routine.
    if (!placement.Placed)
        co_return;
    InternalAddScoreImmediate(TurnScoring::PlacementPoints(placement.Cells), true);
    // The full-line watchers judge the new field at the end of the frame.
    co_await EndOfFrame();
    // The points of the placement alone may reach the target.
    if (Level().LevelType == QuestLevelType::Score)
        CheckGameFinished(false);
    // The figure is gone from here on, so the collapse works with the item type and centre kept in
    // placement.
    figure.GetNode().Destroy();
    CheckCollapses(placement.AttachedItemType, placement.Center);
    // The turn as a whole, once its lines are cleared.
    hold.Release();
    SaveData().Save();
}

void QuestModePanel::CheckCollapses(int attachedItemType, Vec2 centerPosition)
{
    int cells = 0;
    int lines = 0;
    std::vector<int> rows;
    std::vector<int> columns;
    m_fieldMatrix->Collapse(cells, lines, rows, columns);
    // Dealt after the collapse, so the generators see the cleared field, and before the end check,
    // which would otherwise judge an empty tray.
    if (m_figuresContainer->IsEmpty())
        GenerateNewFigures();

    bw::SaveData& record = SaveData();
    TurnCounters counters = TurnCounters::Of(record);
    const CollapseScore score =
        TurnScoring::ScoreQuestCollapse(m_gameConfig->scoreConfig.QuestModeScoreConfig(), counters, cells, lines);
    // The counters are a copy, so they have to be written back, and this happens on turns without
    // a cleared line too.
    counters.WriteTo(record);
    if (score.Cleared)
    {
        SoundManagerExt::PlayCollapse(score.CollapseSoundCombo);
        GameFieldParts::SpawnLineEffects(CollapseFxTarget(GameFieldParts::EffectsSpeed(*m_gameConfig)),
            *m_gameConfig, *m_fieldMatrix, attachedItemType, rows, columns);
        StartRoutine(PlayScoreEffects(score.Points, lines, attachedItemType, centerPosition));
        VibrationsManager::TryVibrate(HapticPreset::MediumImpact);
    }
    record.Save();
    // When lines were cleared the check is left to PlayScoreEffects, which makes it after adding
    // their points; checking here could miss a win those points bring.
    if (!score.Cleared)
        CheckGameFinished(true);
}

Routine QuestModePanel::PlayScoreEffects(int scoreDelta, int linesCount, int colorType, Vec2 centerPosition)
{
    // Finish waits for this count to return to 0, so the result does not cover an effect that is
    // still running.
    ++m_pendingScoreEffectsCount;
    InternalAddScoreImmediate(scoreDelta, false);
    // Checked before the animation, as the record already holds the points; the ending starts at
    // once and then waits for the effect.
    CheckGameFinished(true);
    co_await WaitSeconds(m_waitCollapseParticlesTime);

    if (Level().LevelType == QuestLevelType::Score)
    {
        if (ScoreDeltaEffect* effect = GameFieldParts::CreateScoreDeltaEffect(*m_gameConfig, *m_scoreEffectsRoot))
        {
            effect->Transform().SetWorldPosition(
                GameFieldParts::ClampedPopupPosition(*m_layout, *m_fieldMatrix, centerPosition));
            // A single line shows just the points; two or more add a picture.
            Node* picture = linesCount >= 2 ? GameFieldParts::MakePerfectPicture(*m_gameConfig, effect->GetNode(), linesCount, colorType) : nullptr;
            effect->Initialize(scoreDelta, picture, GameFieldParts::EffectsSpeed(*m_gameConfig));
            co_await WaitWhile([effect] { return effect->InProgress(); });
            effect->GetNode().Destroy();
        }
    }
    // Raised on gem levels too, and also when no effect could be made, so listeners get the points
    // in each case.
    EventScoreDeltaAdded.Invoke(scoreDelta);
    // Lowered last, so that a waiting Finish goes on only after the listeners have heard of the
    // points.
    --m_pendingScoreEffectsCount;
}

void QuestModePanel::CheckGameFinished(bool canLose)
{
    // Several routines may ask in the same turn; once an ending has begun or the revive offer is
    // open, further calls change nothing.
    if (m_finishGameStarted || m_waitSecondChancePanel)
        return;
    // A win is tested before a loss, so a move that meets the goal and also fills the field counts
    // as won.
    if (m_header->CheckWin())
    {
        StartRoutine(Finish(true));
        return;
    }
    // Called even when canLose is false, because it also updates how the figures are shown. Turn
    // passes false before the collapse, since lines about to clear may still make room.
    const bool noFigureFits = m_figuresContainer->RefreshFiguresStates();
    if (!noFigureFits || !canLose)
    {
        SaveData().Save();
        return;
    }
    if (CanRevive())
        OpenSecondChancePanel();
    else
        StartRoutine(Finish(false));
}

float QuestModePanel::Progress() const
{
    const bw::SaveData& record = GameLauncher::QuestModeSaveData();
    const QuestLevelConfig& level = *Data->Config;
    switch (level.Data().LevelType)
    {
    // A score of 300 for a target of 400 gives 75. There is no upper limit, so 500 would give 125;
    // the cast to float comes first to keep the fraction.
    case QuestLevelType::Score:
        // A target of 0 is met from the start.
        return level.TargetScore() > 0
            ? static_cast<float>(record.Score) * 100.0f / static_cast<float>(level.TargetScore())
            : 100.0f;
    case QuestLevelType::Gems:
    {
        int collected = 0;
        int required = 0;
        if (level.Gems())
        {
            for (const QuestLevelData::GemCount& goal : *level.Gems())
            {
                // Each gem is capped at its own goal, so a surplus of one cannot stand in for
                // another: goals of 10 and 5 with 14 and 1 collected give 11 of 15, about 73
                // percent.
                collected += std::min(goal.count, QuestModeGemsGoalView::Collected(record, goal.gem));
                required += goal.count;
            }
        }
        return required > 0 ? 100.0f * static_cast<float>(collected) / static_cast<float>(required) : 100.0f;
    }
    default:
        Log::Error("Unknown level type {0}", static_cast<int>(level.Data().LevelType));
        return 0.0f;
    }
}

// The number of revives allowed depends on the progress made, so it is worked out anew at each
// loss. With 1 allowed, the first loss gets an offer and the second does not.
bool QuestModePanel::CanRevive() const
{
    const int allowed = m_gameConfig->reviveConfig.QuestModeAllowedRevives(Progress());
    return GameLauncher::QuestModeSaveData().UsedSecondChancesCount < allowed;
}

void QuestModePanel::OpenSecondChancePanel()
{
    // Raised before the popup opens, so that a check made while the offer is up neither opens a
    // second one nor ends the level.
    m_waitSecondChancePanel = true;
    auto data = std::make_shared<SecondChancePanelData>();
    // The offer may outlive this panel; a gone panel takes no answer.
    data->OnComplete = [this, self = GetNode().Ref()](bool revived) {
        if (self.IsAlive())
            OnReviveComplete(revived);
    };
    UIManager::I().ShowPopup<SecondChancePanel>(std::move(data));
}

void QuestModePanel::OnReviveComplete(bool revived)
{
    // Lowered first, so that end checks work again after a revive; on a refusal Finish raises its
    // own flag.
    m_waitSecondChancePanel = false;
    if (!revived)
    {
        StartRoutine(Finish(false));
        return;
    }
    bw::SaveData& record = SaveData();
    ++record.UsedSecondChancesCount;
    std::vector<const FigureConfig*> figures;
    // Two copies of the revive figure plus one fitting figure make up the new tray. If the config
    // lacks the revive figure, only the fitting one is asked for.
    if (const FigureConfig* dot = m_gameConfig->figuresConfig.GetByID(FiguresConfig::REVIVE_FIGURE_ID))
        figures = {dot, dot};
    m_fitOnFieldFigureGenerator->Get(*m_fieldMatrix, record.Score, figures, 1);
    RotateOrder(figures);
    // The figures that no longer fit are removed before the new ones take their places.
    m_figuresContainer->ClearFigures();
    m_figuresContainer->AddFigures(figures);
    m_figuresContainer->RefreshFiguresStates();
    record.Save();
}

// The result in the goal's own units, capped like the goal: a score of 450 for a target of 400
// reports 400, and gems above their count are left out.
int QuestModePanel::LevelResultValue() const
{
    const bw::SaveData& record = GameLauncher::QuestModeSaveData();
    const QuestLevelConfig& level = *Data->Config;
    if (level.Data().LevelType == QuestLevelType::Score)
        return std::min(record.Score, level.TargetScore());
    int value = 0;
    if (level.Gems())
        for (const QuestLevelData::GemCount& goal : *level.Gems())
            value += std::min(QuestModeGemsGoalView::Collected(record, goal.gem), goal.count);
    return value;
}

void QuestModePanel::TrackLevelCompletedEvent(bool isWin) const
{
    TrackLevelResult(Data->QuestID, Data->LevelIndex, LevelResultValue(), isWin);
}

Routine QuestModePanel::Finish(bool isWin)
{
    // Set before the first wait, so checks made while this routine is suspended cannot start a
    // second ending.
    m_finishGameStarted = true;
    m_endGameRaycastBlock->SetActive(true);
    m_figuresContainer->DeInitialize();
    co_await NextFrame();
    // Score effects begun by the last move end first, including the event that tells listeners of
    // their points.
    co_await WaitWhile([this] { return m_pendingScoreEffectsCount != 0; });

    bw::SaveData& record = SaveData();
    auto result = std::make_shared<QuestModeResultPanelData>();
    result->IsWin = isWin;
    result->PanelData = Data;
    result->Score = record.Score;
    // The report is taken now: the record is cleared before a deferred save runs.
    auto save = [questID = Data->QuestID, levelIndex = Data->LevelIndex, value = LevelResultValue(), isWin,
                    config = m_gameConfig] {
        TrackLevelResult(questID, levelIndex, value, isWin);
        QuestProgress::ApplyLevelEnd(GameLauncher::UserData(), *config, isWin);
    };
    // The closure holds its own copies of the result, so it can run right here or be handed to the
    // result panel for later, with the same values.
    if (m_gameConfig->SaveQuestModeStateAfterInterstitial())
        result->SaveCallback = std::move(save);
    else
        save();
    if (!isWin)
        result->GemsCollected = record.CollectedGems;
    // Only now, after the score, the result value and the gems of a lost level have been copied
    // out, may the record be emptied.
    record.Clear();
    // Lets the header finish moving before the field is covered or the result appears.
    co_await WaitWhile([this] { return m_header->AnimationInProgress(); });

    if (!isWin)
    {
        SoundManagerExt::PlayNoMoreMoves();
        GameFieldParts::ShowNoMoreMovesBanner(*m_noMoreMovesRoot);
        co_await GameFieldParts::CoverField(*m_fieldMatrix, *m_gameConfig, m_finishAnimationConfig.delayBetweenCells);
        co_await WaitSeconds(m_finishAnimationConfig.delayAfterAnimation);
    }
    ShowResult(std::move(result));
}

void QuestModePanel::ShowResult(std::shared_ptr<QuestModeResultPanelData> result) const
{
    result->NeedInterstitial = RateUsHelper::IsRateUsShown();
    UIManager::I().ShowPopup(RESULT_PANEL, std::move(result));
}

void QuestModePanel::AddScoreForBooster(int scoreDelta, BoosterType boosterType)
{
    InternalAddScoreImmediate(scoreDelta, true);
    // Only the lightning booster has its win check made here, and it cannot lose the level. The
    // magnet makes its own check in CheckCollapsesAfterMagnet.
    if (boosterType == BoosterType::Lightning)
        CheckGameFinished(false);
}

void QuestModePanel::CheckCollapsesAfterMagnet(std::function<void()> callback)
{
    StartRoutine(GameFieldParts::MagnetCollapse(
        *m_fieldMatrix, *m_gameConfig, CollapseFxTarget(1.0f), std::move(callback), [this](int points) {
            // The points go in before the check, so a win they bring is seen; a loss is possible
            // here, as the magnet's collapse is already part of the field.
            InternalAddScoreImmediate(points, true);
            CheckGameFinished(true);
        }));
}

} // namespace bw
