/*
 * Runs a classic game from the opening of its screen to the result pop-up. Show prepares the field
 * and the generation flow, and StartGameAnimation restores or deals the figures. Each dropped
 * figure then goes through Turn, which places it, clears full lines, deals again when the tray is
 * empty and looks for the end. The points of a clear wait in m_pendingPoints until their pop-up
 * closes, so saving, hiding and finishing all have to account for them. The longer steps are
 * routines, and Finish waits for the pop-ups among them before it reads the score.
 */
#include "modes/classic/EndlessModePanel.h"

#include "app/FlexibleGridLayout.h"
#include "app/GameLauncher.h"
#include "app/Palette.h"
#include "app/ServiceLocator.h"
#include "app/UIManager.h"
#include "app/UiBuilder.h"
#include "board/FieldItem.h"
#include "board/FieldItemsProvider.h"
#include "board/FieldMatrix.h"
#include "board/FieldSlot.h"
#include "board/Figure.h"
#include "board/FiguresContainer.h"
#include "board/RectTypeExt.h"
#include "board/TurnScoring.h"
#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SpritePainter.h"
#include "engine/Time.h"
#include "generation/GenerationFlowFactory.h"
#include "menu/TutorialController.h"
#include "modes/GameFieldParts.h"
#include "modes/classic/CameraShake.h"
#include "modes/classic/ComboEffect.h"
#include "modes/classic/EndlessModePanelHeader.h"
#include "modes/classic/EndlessModeResultPanel.h"
#include "modes/classic/EndlessModeResultPanelData.h"
#include "modes/classic/ScoreDeltaEffect.h"
#include "modes/classic/SecondChancePanel.h"
#include "modes/classic/SecondChancePanelData.h"
#include "persistence/SaveData.h"
#include "persistence/UserData.h"
#include "publisher/Vormel.h"
#include "services/Analytics.h"
#include "services/EffectPoolItem.h"
#include "services/EffectsManager.h"
#include "services/GameConfig.h"
#include "services/PopupWidgets.h"
#include "services/RateUsHelper.h"
#include "services/VibrationsManager.h"
#include "services/sound/SoundManagerExt.h"

#include <algorithm>
#include <cmath>

namespace bw {

using GameFieldParts::StretchedChild;

EndlessModePanel::EndlessModePanel(const Parts& parts)
    : m_header(parts.Header)
    , m_layout(parts.Layout)
    , m_figuresContainer(parts.FiguresContainer)
    , m_tutorialController(parts.Tutorial)
    , m_shake(parts.Shake)
    , m_fxRoot(parts.FxRoot)
    , m_scoreEffectsRoot(parts.ScoreEffectsRoot)
    , m_effectsRoot(parts.EffectsRoot)
    , m_endGameRaycastBlock(parts.EndGameRaycastBlock)
    , m_noMoreMovesRoot(parts.NoMoreMovesRoot)
{
}

// Defined here because the header only declares FieldMatrix and IGenerationFlow, and their unique
// pointers need the complete types to delete them.
EndlessModePanel::~EndlessModePanel() = default;

Node& EndlessModePanel::Build(Node& parent)
{
    Node& root = StretchedChild(parent, "EndlessModePanel");
    const auto& itemsProvider = root.AddComponent<FieldItemsProvider>();
    // Made first for the tray, moved on top of the screen below.
    Node& dragRoot = StretchedChild(root, "DragRoot");
    Parts parts;
    parts.Header = &EndlessModePanelHeader::Build(root);
    const GameFieldParts::FieldBoard board = GameFieldParts::MakeField(root);
    parts.Layout = board.Layout;
    parts.FxRoot = board.FxRoot;
    parts.FiguresContainer = &FiguresContainer::Build(root, dragRoot, itemsProvider);
    parts.EffectsRoot = &StretchedChild(root, "Effects");
    parts.ScoreEffectsRoot = &StretchedChild(*parts.EffectsRoot, "ScoreEffects");
    parts.NoMoreMovesRoot = &GameFieldParts::MakeNoMoreMovesBanner(root);
    // Moved last at this point, a dragged figure is drawn over the field, the effects and the
    // banner; the tutorial and the raycast block are made afterwards and so stay above it.
    dragRoot.SetAsLastSibling();
    parts.Tutorial = &TutorialController::Build(root);
    parts.EndGameRaycastBlock = &GameFieldParts::MakeRaycastBlock(root);
    parts.Shake = &root.AddComponent<CameraShake>();
    root.AddComponent<EndlessModePanel>(parts);
    return root;
}

UserData& EndlessModePanel::User() const
{
    return GameLauncher::UserData();
}

bw::SaveData& EndlessModePanel::SaveData()
{
    return GameLauncher::EndlessModeSaveData();
}

Node& EndlessModePanel::EffectsRoot()
{
    return *m_effectsRoot;
}

const DifficultyPreset* EndlessModePanel::GetDifficultyPreset() const
{
    return m_difficultyPreset;
}

int EndlessModePanel::CurrentTurn() const
{
    return GameLauncher::EndlessModeSaveData().CurrentTurn;
}

int EndlessModePanel::LastCollapseTurn() const
{
    return GameLauncher::EndlessModeSaveData().LastCollapseTurn;
}

int EndlessModePanel::CurrentComboNumber() const
{
    return GameLauncher::EndlessModeSaveData().CurrentComboNumber;
}

float EndlessModePanel::EffectsSpeed() const
{
    return GameFieldParts::EffectsSpeed(*m_gameConfig);
}

void EndlessModePanel::Show(const std::shared_ptr<UIPanelData>& data)
{
    UIPanelOf<EndlessModePanelData>::Show(data);
    if (!Data)
        Data = std::make_shared<EndlessModePanelData>();
    if (!Data->TrackEventName.empty())
        Vormel::trackEvent(Data->TrackEventName);
    ServiceLocator& registry = ServiceLocator::I();
    registry.BindAs<IGamePanel>(*this);
    m_gameConfig = &registry.Resolve<GameConfig>();

    // Read once, before the game writes to the record, and handed on to the start animation, which
    // must know whether there is a game to restore.
    const bool wasClear = SaveData().IsClear();
    if (wasClear)
        TrackNewGame();
    m_noMoreMovesRoot->SetActive(false);
    m_difficultyPreset = m_gameConfig->endlessModeDifficultyProgressConfig.GetPreset();
    m_endGameRaycastBlock->SetActive(false);
    // Needs the stored score of an interrupted game; a clear record has none to compare.
    if (!wasClear)
        CatchUpBestScore();
    BuildField();
    m_generationFlow = GenerationFlowFactory::Create(
        m_gameConfig->EndlessModeFlowType(), User(), SaveData(), *m_gameConfig, m_difficultyPreset);

    m_tutorialController->Initialize(*this);
    // Until the first tutorial is passed no start animation runs and no figures are dealt here;
    // the tutorial controller has just been given the panel for that.
    if (User().IsFirstTutorialPassed())
        StartRoutine(StartGameAnimation(wasClear));
    Vormel::showBanner();
    if (m_gameConfig->NeedShowInterstitialAtClassicEnter() && RateUsHelper::IsRateUsShown())
        Vormel::showInterstitial(ENTER_INTERSTITIAL, {}, 0);
    PrewarmCollapseEffects();
}

void EndlessModePanel::Hide()
{
    // Comes before the routines are stopped: a stopped pop-up never reaches CreditPoppedPoints,
    // and its points would be lost.
    CreditPendingPoints();
    GetNode().StopAllRoutines();
    Vormel::hideBanner();
    m_header->DeInitialize();
    ServiceLocator::I().UnbindAs<IGamePanel>(*this);
    UIPanelOf<EndlessModePanelData>::Hide();
}

void EndlessModePanel::TrackNewGame()
{
    UserData& user = User();
    // The best score as it stood before this game. CanRevive compares against it later, when the
    // current best may already have been raised by the game itself.
    SaveData().BestScoreOnStart = user.BestEndlessModeScore.Value();
    Analytics::TrackClassicLevelStarted(user.EndlessModeLevel);
}

// For example, a stored score of 1200 against a best of 1100 raises the best to 1200 and marks the
// record as a new best; an equal score changes nothing.
void EndlessModePanel::CatchUpBestScore()
{
    // A game stopped while pop-ups ran was stored with their points, which had not yet raised the best score.
    bw::SaveData& record = SaveData();
    UserData& user = User();
    if (record.Score <= user.BestEndlessModeScore.Value())
        return;
    record.IsNewBestScore = true;
    user.BestEndlessModeScore = record.Score;
    user.Save();
    record.Save();
}

void EndlessModePanel::BuildField()
{
    const int sizeX = Data->SizeX;
    const int sizeY = Data->SizeY;
    bw::SaveData& record = SaveData();
    m_layout->Initialize(sizeX, sizeY);
    m_header->Initialize(*this, record);
    // Made before the container and the slots, which both take the matrix by reference. A matrix
    // from an earlier Show is destroyed here, so references to it must not be kept.
    m_fieldMatrix = std::make_unique<::bw::FieldMatrix>(sizeX, sizeY);
    m_figuresContainer->Initialize(this, *m_gameConfig, record, *m_fieldMatrix, *m_layout, false);

    m_slots = GameFieldParts::CreateSlots(*m_layout, *m_fieldMatrix, m_gameConfig->GetCurrentSetting().emptyFieldRect);
    m_fieldMatrix->Initialize(record, true, true);
}

void EndlessModePanel::PrewarmCollapseEffects() const
{
    if (!EffectsManager::HasInstance())
        return;
    const SettingConfig& theme = m_gameConfig->GetCurrentSetting();
    for (int rectType = RectTypeExt::ORDINARY_FIRST; rectType <= RectTypeExt::ORDINARY_LAST; ++rectType)
    {
        // A colour without settings or without a named effect is skipped.
        const RectSettings* settings = theme.GetByType(rectType);
        if (settings != nullptr && !settings->collapseFx.empty())
            EffectsManager::I().Prewarm(settings->collapseFx);
    }
}

void EndlessModePanel::SaveRecord()
{
    // The points of running pop-ups are stored with the score, so a game interrupted before they end keeps them.
    bw::SaveData& record = SaveData();
    // The sum exists only while the record is being written: with a score of 100 and 30 pending,
    // 130 is stored and the score in memory returns to 100, ready for the pop-up to add its 30.
    record.Score += m_pendingPoints;
    record.Save();
    record.Score -= m_pendingPoints;
}

// The pending points are zeroed before they are credited, because the save inside
// InternalAddScoreImmediate adds whatever is still pending. With a score of 100 and 30 pending the
// record then holds 130, not 160.
void EndlessModePanel::CreditPendingPoints()
{
    // A game left while pop-ups run resumes with their points; a replay has cleared the record and wants none.
    const int points = std::exchange(m_pendingPoints, 0);
    m_pendingScoreEffectsCount = 0;
    if (points > 0 && !SaveData().IsClear())
        InternalAddScoreImmediate(points);
}

void EndlessModePanel::InternalAddScoreImmediate(int scoreDelta)
{
    bw::SaveData& record = SaveData();
    record.Score += scoreDelta;
    UserData& user = User();
    // Only a higher score counts as a new best; a tie leaves the flag and the user data alone.
    if (record.Score > user.BestEndlessModeScore.Value())
    {
        record.IsNewBestScore = true;
        user.BestEndlessModeScore = record.Score;
        user.Save();
    }
    SaveRecord();
    EventScoreDeltaAdded.Invoke(scoreDelta);
}

void EndlessModePanel::AttachFigureToField(Figure& figure)
{
    StartRoutine(Turn(figure));
}

// One turn from drop to deal. The placement is scored first, then the routine lets the frame end,
// and only then are lines collapsed and the tray refilled. The figure must stay alive until its
// placement is over.
Routine EndlessModePanel::Turn(Figure& figure)
{
    GameFieldParts::Placement placement;
    // Spans the placement, the clear and the deal. If the figure is not placed, leaving the
    // routine destroys the hold without a further save here.
    bw::SaveData::Hold hold(SaveData());
    co_await GameFieldParts::PlaceFigure(figure, *m_figuresContainer, SaveData(), placement);
    if (!placement.Placed)
        co_return;
    InternalAddScoreImmediate(TurnScoring::PlacementPoints(placement.Cells));
    EventFigurePlaced.Invoke();
    // The full-line watchers judge the new field at the end of the frame.
    co_await EndOfFrame();
    // The figure is finished with by now; the collapse check works from the values kept in
    // placement.
    figure.GetNode().Destroy();
    CheckCollapses(placement.AttachedItemType, placement.Center);
    // The turn as a whole: placed, cleared, scored (with its running pop-ups) and dealt.
    hold.Release();
    SaveRecord();
}

// Clears the full lines, scores them and decides how the game goes on. The field and the counters
// change at once, while the points of a clear are left to the routines started here.
void EndlessModePanel::CheckCollapses(int attachedItemType, Vec2 center)
{
    int cells = 0;
    int lines = 0;
    std::vector<int> rows;
    std::vector<int> columns;
    m_fieldMatrix->Collapse(cells, lines, rows, columns);

    bw::SaveData& record = SaveData();
    // Scoring works on a copy of the record's turn counters, which is written back whether or not
    // a line was cleared, so that the combo view below sees the new state.
    TurnCounters counters = TurnCounters::Of(record);
    const CollapseScore score = TurnScoring::ScoreClassicCollapse(
        m_gameConfig->scoreConfig.EndlessModeScoreConfig(), counters, cells, lines, m_fieldMatrix->IsFieldEmpty());
    counters.WriteTo(record);
    if (score.Cleared)
    {
        SoundManagerExt::PlayCollapse(score.CollapseSoundCombo);
        GameFieldParts::SpawnLineEffects(CollapseFxTarget(), *m_gameConfig, *m_fieldMatrix, attachedItemType, rows, columns);
        // An emptied field brings a second pop-up with its own points. Its picture replaces the
        // one for several lines, hence the last argument of PlayScoreEffects.
        if (score.CleanFieldBonus)
            StartRoutine(CleanField(*score.CleanFieldBonus));
        StartRoutine(PlayScoreEffects(
            score.Points, score.ComboNumber, lines, attachedItemType, center, !score.CleanFieldBonus.has_value()));
        VibrationsManager::TryVibrate(HapticPreset::MediumImpact);
    }
    EventRefreshComboView.Invoke(record);

    // During the first tutorial the controller takes over after each figure: nothing is dealt and
    // the end of the game is not checked.
    if (!User().IsFirstTutorialPassed())
    {
        m_tutorialController->FigurePlaced();
        return;
    }
    if (m_figuresContainer->IsEmpty())
    {
        GenerateNewFigures();
        SaveRecord();
    }
    // A new set of which nothing fits ends the game at once.
    CheckGameFinished();
}

// Does nothing without settings or when the player has turned shaking off.
void EndlessModePanel::TryShakeCamera(const CameraShakeSettings* settings)
{
    if (settings != nullptr && User().IsCameraShakeEnabled)
        m_shake->Shake(*settings);
}

// Shows the combo, then the points, and credits them last. The count and the pending points are
// raised before the first wait, so that SaveRecord and Finish already reckon with a pop-up that is
// not visible yet.
Routine EndlessModePanel::PlayScoreEffects(
    int scoreDelta, int comboNumber, int linesCount, int colorType, Vec2 center, bool needPerfect)
{
    ++m_pendingScoreEffectsCount;
    m_pendingPoints += scoreDelta;
    TryShakeCamera(m_gameConfig->visualEffectsConfig.GetCameraShakeSettings(comboNumber));
    co_await WaitSeconds(m_waitCollapseParticlesTime);

    const Vec2 position = GameFieldParts::ClampedPopupPosition(*m_layout, *m_fieldMatrix, center);
    // A first clear has no combo label; from 2 on the score pop-up waits until the label has
    // finished.
    if (comboNumber >= 2)
        co_await PlayComboEffect(comboNumber, position);
    ScoreDeltaEffect* effect = GameFieldParts::CreateScoreDeltaEffect(*m_gameConfig, *m_scoreEffectsRoot);
    // Without an effect the picture and the wait are skipped, but the points are still credited
    // below.
    if (effect != nullptr)
    {
        effect->Transform().SetWorldPosition(position);
        // Two or more lines earn a picture, unless the field was emptied as well.
        const bool showPicture = linesCount > 1 && needPerfect;
        Node* picture = showPicture ? GameFieldParts::MakePerfectPicture(*m_gameConfig, effect->GetNode(), linesCount, colorType) : nullptr;
        co_await RunScoreDeltaEffect(*effect, scoreDelta, picture);
    }
    CreditPoppedPoints(scoreDelta);
}

Routine EndlessModePanel::PlayComboEffect(int comboNumber, Vec2 position)
{
    if (!EffectsManager::HasInstance())
        co_return;
    EffectPoolItem& item =
        EffectsManager::I().Spawn(m_gameConfig->visualEffectsConfig.comboEffect, *m_scoreEffectsRoot);
    item.SetPosition(position).SetEffectParent(*this);
    GameFieldParts::KeepInside(item.GetNode(), PanelRoot().Transform());
    // An effect without this component is given back at once, so the spawned item is released on
    // both paths.
    if (ComboEffect* combo = item.GetNode().GetComponent<ComboEffect>())
    {
        combo->Initialize(comboNumber);
        co_await WaitWhile([combo] { return combo->InProgress(); });
    }
    EffectsManager::I().Release(item);
}

// The caller hands over an effect that is destroyed at the end, along with a picture parented to
// it, so neither may be used afterwards.
Routine EndlessModePanel::RunScoreDeltaEffect(ScoreDeltaEffect& effect, int scoreDelta, Node* picture)
{
    effect.Initialize(scoreDelta, picture, EffectsSpeed());
    co_await WaitWhile([&effect] { return effect.InProgress(); });
    effect.GetNode().Destroy();
}

// The points leave the pending sum before they join the score, or the save would count them twice.
// With a score of 100 and pop-ups of 30 and 20 running, crediting the 30 gives a score of 130 and
// a stored 150. The count falls last, so that Finish finds the full score once it reaches zero.
void EndlessModePanel::CreditPoppedPoints(int scoreDelta)
{
    m_pendingPoints -= scoreDelta;
    InternalAddScoreImmediate(scoreDelta);
    --m_pendingScoreEffectsCount;
}

// Plays the wave over the emptied field and then its bonus pop-up, counted as pending from the
// start just as in PlayScoreEffects. The slots take no input until the wave has passed.
Routine EndlessModePanel::CleanField(int scoreDelta)
{
    ++m_pendingScoreEffectsCount;
    m_pendingPoints += scoreDelta;
    SetSlotsInteractable(false);
    co_await WaitSeconds(m_clearFieldAnimationConfig.delayBeforeAnimationStart);
    SoundManagerExt::PlayEndlessModeLevelStarted();
    co_await RunWave(m_clearFieldAnimationConfig);
    SetSlotsInteractable(true);

    if (ScoreDeltaEffect* effect = GameFieldParts::CreateScoreDeltaEffect(*m_gameConfig, *m_scoreEffectsRoot))
    {
        effect->Transform().SetLocalPosition({});
        Node* picture = Engine::Current().Templates().Instantiate(
            m_gameConfig->visualEffectsConfig.clearFieldPerfect, effect->GetNode());
        co_await RunScoreDeltaEffect(*effect, scoreDelta, picture);
    }
    CreditPoppedPoints(scoreDelta);
}

void EndlessModePanel::SetSlotsInteractable(bool interactable)
{
    for (FieldSlot* slot : m_slots)
        slot->SetInteractable(interactable);
}

// A saved game has its field restored first, then the wave, then its figures; a new game has the
// wave and a first deal. The end check comes last on both ways, because a restored tray may
// already have no move.
Routine EndlessModePanel::StartGameAnimation(bool saveDataWasClear)
{
    if (!saveDataWasClear)
    {
        m_figuresContainer->RestoreFieldFromSave(false, false);
        // The restored items stay hidden until WaveCell uncovers them.
        for (FieldSlot* slot : m_slots)
            if (FieldItem* item = slot->AttachedItem.Value())
                item->GetNode().SetActive(false);
    }
    co_await WaitSeconds(m_startAnimationConfig.delayBeforeAnimationStart);
    SoundManagerExt::PlayEndlessModeLevelStarted();
    co_await RunWave(m_startAnimationConfig);

    if (!saveDataWasClear)
    {
        m_figuresContainer->RestoreFiguresFromSave();
        // A game saved with an empty tray goes on to the deal below, like a new one.
        if (!m_figuresContainer->IsEmpty())
        {
            CheckGameFinished();
            co_return;
        }
    }
    GenerateNewFigures();
    SaveRecord();
    CheckGameFinished();
}

// Starts one routine for each slot and ends when all of them have counted themselves out of
// m_runningWaves. The configuration is kept by reference across the waits, so it must outlive the
// wave; the callers pass members of the panel.
Routine EndlessModePanel::RunWave(const StartAnimationConfig& config)
{
    for (FieldSlot* slot : m_slots)
        StartRoutine(WaveCell(*slot, config));
    co_await WaitUntil([this] { return m_runningWaves == 0; });
}

Routine EndlessModePanel::Fade(Image& image, Color from, Color to, float duration)
{
    float elapsed = 0.0f;
    while (elapsed < duration)
    {
        image.Tint = Lerp(from, to, elapsed / duration);
        co_await NextFrame();
        elapsed += Time::DeltaTime();
    }
    // The last step seldom falls exactly on the duration, so the end colour is set outright; a
    // duration of zero comes straight here.
    image.Tint = to;
}

// Covers one slot, waits for the rest of the field to fill and uncovers it again. With the default
// times on an 8 by 8 field, ring 0 begins to appear at 0 s and ring 3 at 0.15 s; ring 3 begins to
// go at 0.70 s and ring 0 at 0.85 s.
Routine EndlessModePanel::WaveCell(FieldSlot& slot, const StartAnimationConfig& config)
{
    ++m_runningWaves;
    const int half = m_fieldMatrix->SizeX() / 2;
    // The ring of the slot counted from the centre: 0 to 3 on an 8 by 8 field.
    const auto fromCentre = [](int coordinate, int size) {
        return std::abs(static_cast<float>(coordinate) - static_cast<float>(size - 1) / 2.0f);
    };
    // The larger of the two distances makes the rings square. On a side of 8, coordinate 0 lies
    // 3.5 from the centre and is cut to ring 3, while coordinate 3 lies 0.5 away and is cut to
    // ring 0.
    const auto ring = static_cast<int>(
        std::max(fromCentre(slot.Coord.y, m_fieldMatrix->SizeY()), fromCentre(slot.Coord.x, m_fieldMatrix->SizeX())));
    if (ring > 0)
        co_await WaitSeconds(config.delayBetweenWavesAppear * static_cast<float>(ring));

    FieldItem* item = slot.AttachedItem.Value();
    Image& cover = GameFieldParts::CoverSlot(
        slot, item != nullptr ? item->Image().Picture : GameFieldParts::RandomOrdinaryPicture(*m_gameConfig));
    const Color clearWhite = Color::White().WithAlpha(0.0f);
    co_await Fade(cover, clearWhite, Color::White(), config.cellAppearTime);
    // The rings still to come outside this one: 3 for ring 0 and none for ring 3 on a side of 8.
    // They are waited for twice, once while they appear and once while they go, which turns the
    // order round.
    const auto outerRings = static_cast<float>(half - ring - 1);
    co_await WaitSeconds(config.delayBetweenWavesAppear * outerRings + config.delayAfterFieldFilled
        + config.delayBetweenWavesDisappear * outerRings);

    // Read again, since the slot may have changed during the waits.
    item = slot.AttachedItem.Value();
    if (item == nullptr)
    {
        co_await Fade(cover, Color::White(), clearWhite, config.cellDisappearTime);
        cover.GetNode().Destroy();
    }
    else
    {
        cover.GetNode().Destroy();
        item->GetNode().SetActive(true);
        // Keeps an uncovered item in the count for as long as an empty cell takes to fade.
        co_await WaitSeconds(config.cellDisappearTime);
    }
    --m_runningWaves;
}

void EndlessModePanel::GenerateNewFigures()
{
    bw::SaveData& record = SaveData();
    // The tray is empty: the last puzzle given has been solved.
    if (record.PuzzleSolvedCount < record.PuzzleCount)
        ++record.PuzzleSolvedCount;
    GeneratedFigures figures;
    // The flow chooses figures for the field as it stands, so this must follow the collapse of the
    // turn.
    m_generationFlow->Get(*m_fieldMatrix, figures);
    m_figuresContainer->AddFigures(figures);
    m_figuresContainer->RefreshFiguresStates();
}

void EndlessModePanel::CheckGameFinished()
{
    // While the offer is open the answer decides the game; another check must not open a second
    // offer or finish behind it.
    if (m_waitSecondChancePanel)
        return;
    // True means that no figure of the tray can be placed; otherwise the game is saved and goes
    // on.
    if (!m_figuresContainer->RefreshFiguresStates())
    {
        SaveRecord();
        return;
    }
    if (!CanRevive())
    {
        StartRoutine(Finish());
        return;
    }
    OpenSecondChancePanel();
}

void EndlessModePanel::SetGenerationFlow(std::unique_ptr<IGenerationFlow> generationFlow)
{
    m_generationFlow = std::move(generationFlow);
}

// The revives allowed depend on the score, the best score and the best at the start. The number
// used is kept in the record, so it counts for the whole game: with 1 allowed, 0 used gives true
// and 1 used gives false.
bool EndlessModePanel::CanRevive() const
{
    const bw::SaveData& record = GameLauncher::EndlessModeSaveData();
    const int allowed = m_gameConfig->reviveConfig.EndlessModeAllowedRevives(
        record.Score, User().BestEndlessModeScore.Value(), record.BestScoreOnStart);
    return record.UsedSecondChancesCount < allowed;
}

void EndlessModePanel::OpenSecondChancePanel()
{
    // Set before the pop-up is shown and cleared only by its answer in OnReviveComplete.
    m_waitSecondChancePanel = true;
    auto data = std::make_shared<SecondChancePanelData>();
    // The offer may outlive this panel (a replay behind it); a gone panel takes no answer.
    data->OnComplete = [this, self = GetNode().Ref()](bool revived) {
        if (self.IsAlive())
            OnReviveComplete(revived);
    };
    UIManager::I().ShowPopup<SecondChancePanel>(std::move(data));
}

void EndlessModePanel::OnReviveComplete(bool revived)
{
    // Cleared first, because the closing CheckGameFinished returns early while it is set.
    m_waitSecondChancePanel = false;
    if (!revived)
    {
        StartRoutine(Finish());
        return;
    }
    // Counted before the new set is tested, so a set that does not fit has used up its revive and
    // repeated offers come to an end at the allowed number.
    ++SaveData().UsedSecondChancesCount;
    GeneratedFigures figures;
    m_generationFlow->GetForRevive(*m_fieldMatrix, figures);
    // The old figures leave the tray only after the flow has produced the new ones, and before
    // those are added.
    m_figuresContainer->ClearFigures();
    m_figuresContainer->AddFigures(figures);
    m_figuresContainer->RefreshFiguresStates();
    SaveRecord();
    // A rescue set of which nothing fits would leave the player without a move.
    CheckGameFinished();
}

// Closes the game in two parts: first the results are settled and the record cleared, then the
// banner, the covering field and the result pop-up follow. Input is blocked and the tray shut down
// before the first wait, so that no further move can be made.
Routine EndlessModePanel::Finish()
{
    m_endGameRaycastBlock->SetActive(true);
    m_figuresContainer->DeInitialize();
    // Running pop-ups still owe points, and the score is final only when the last has been
    // credited.
    co_await WaitWhile([this] { return m_pendingScoreEffectsCount != 0; });

    bw::SaveData& record = SaveData();
    UserData& user = User();
    const int score = record.Score;
    // A score equal to the threshold wins.
    if (score < m_gameConfig->EndlessModeScoreToWin())
    {
        Analytics::TrackClassicLevelFailed(user.EndlessModeLevel, score);
    }
    else
    {
        // Reported before the level is raised, so the event carries the level just played.
        Analytics::TrackClassicLevelCompleted(user.EndlessModeLevel, score);
        ++user.EndlessModeLevel;
    }
    auto result = std::make_shared<EndlessModeResultPanelData>();
    result->PanelData = Data;
    result->Score = score;
    result->IsNewBestScore = record.IsNewBestScore;
    ++user.EndlessModeLosesCount;
    ++user.EndlessModeGamesCounter;
    user.Save();
    m_generationFlow->SaveHistoryItem();
    // The score and the best-score flag are already copied into the result. Clearing before the
    // animations means that a screen left during them does not resume the finished game, and
    // CreditPendingPoints adds nothing to it.
    record.Clear();

    SoundManagerExt::PlayNoMoreMoves();
    GameFieldParts::ShowNoMoreMovesBanner(*m_noMoreMovesRoot);
    co_await GameFieldParts::CoverField(*m_fieldMatrix, *m_gameConfig, m_finishAnimationConfig.delayBetweenCells);
    co_await WaitSeconds(m_finishAnimationConfig.delayAfterAnimation);
    if (RateUsHelper::IsRateUsShown())
        Vormel::showInterstitial(CONTINUE_INTERSTITIAL, {}, 0);
    UIManager::I().ShowPopup<EndlessModeResultPanel>(std::move(result));
}

void EndlessModePanel::AddScoreForBooster(int scoreDelta, BoosterType boosterType)
{
    InternalAddScoreImmediate(scoreDelta);
    if (boosterType == BoosterType::Lightning)
        TryShakeCamera(m_gameConfig->visualEffectsConfig.GetBoosterShakeSettings());
}

void EndlessModePanel::CheckCollapsesAfterMagnet(std::function<void()> callback)
{
    StartRoutine(GameFieldParts::MagnetCollapse(
        *m_fieldMatrix, *m_gameConfig, CollapseFxTarget(), std::move(callback), [this](int points) {
            InternalAddScoreImmediate(points);
            // Checked after the points are credited, since CanRevive reads the score.
            CheckGameFinished();
        }));
}

GameFieldParts::CollapseFxTarget EndlessModePanel::CollapseFxTarget()
{
    return {m_fxRoot, this, EffectsSpeed()};
}

} // namespace bw
