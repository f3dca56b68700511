/*
 * Shows the current quest as a picture and turns newly passed levels into revealed cells. Two
 * numbers in the user data drive it: the current level, and the last level whose cell the map has
 * shown. ApplyQuest draws what was already shown, PlayCellsAppearAnimation pops in the difference
 * and saves, and FinishReveal then refreshes the play button and celebrates a finished picture.
 * The reveal waits until the tab has been shown and a quest applied, in either order.
 */
#include "menu/QuestSubpanel.h"

#include "app/GameLauncher.h"
#include "app/ServiceLocator.h"
#include "app/UIManager.h"
#include "engine/AnimationPlayer.h"
#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "menu/MainPanel.h"
#include "menu/MainPanelTabGroup.h"
#include "menu/QuestPictureCellView.h"
#include "modes/quest/QuestModePanelData.h"
#include "persistence/UserData.h"
#include "services/AbstractLocalizedText.h"
#include "services/EffectPoolItem.h"
#include "services/EffectsManager.h"
#include "services/GameConfig.h"
#include "services/sound/SoundManagerExt.h"

namespace bw {

QuestSubpanel::QuestSubpanel(Parts parts)
    : Subpanel(INDEX)
    , m_backButton(parts.BackButton)
    , m_tabGroup(parts.TabGroup)
    , m_playButton(parts.PlayButton)
    , m_playButtonLabel(parts.PlayButtonLabel)
    , m_trophyDisabled(parts.TrophyDisabled)
    , m_trophyEnabled(parts.TrophyEnabled)
    , m_trophyAnimation(parts.TrophyAnimation)
    , m_trophyEffectRoot(parts.TrophyEffectRoot)
    , m_trophyEffectTemplate(std::move(parts.TrophyEffectTemplate))
    , m_raycastBlocker(parts.RaycastBlocker)
    , m_cells(std::move(parts.Cells))
{
}

void QuestSubpanel::Initialize(bw::MainPanel& mainPanel)
{
    Subpanel::Initialize(mainPanel);
    m_raycastBlocker->SetActive(false);
    m_subscriptions.Add(m_backButton->OnClick.Subscribe([this] { OnBackButtonClick(); }));
    m_subscriptions.Add(m_playButton->OnClick.Subscribe([this] { OnPlayButtonClick(); }));
    m_gameConfig = &ServiceLocator::I().Resolve<GameConfig>();
}

void QuestSubpanel::DeInitialize()
{
    // The click handlers capture this, so they are dropped before the base class is torn down.
    m_subscriptions.Clear();
    Subpanel::DeInitialize();
}

void QuestSubpanel::OnShow()
{
    m_isShown = true;
    // When the tab is shown first, ApplyQuest starts the reveal instead.
    if (m_isQuestApplied)
        PlayCellsAppearAnimation();
}

const QuestConfig* QuestSubpanel::CurrentQuest() const
{
    return m_gameConfig->questsList.GetByID(GameLauncher::UserData().CurrentQuestID);
}

void QuestSubpanel::ApplyQuest(std::function<void()> onStartPlayQuestAction)
{
    m_onStartPlayQuestAction = std::move(onStartPlayQuestAction);
    // Lets a quest be applied before Initialize has fetched the config.
    if (m_gameConfig == nullptr)
        m_gameConfig = &ServiceLocator::I().Resolve<GameConfig>();
    const QuestConfig* quest = CurrentQuest();
    if (quest == nullptr)
        return;
    if (quest->tiles.size() != m_cells.size())
        Log::Warning("Quest {0} has {1} tiles for a picture of {2} cells; the rest stay empty", quest->questID,
            quest->tiles.size(), m_cells.size());
    for (std::size_t i = 0; i < m_cells.size(); ++i)
    {
        // A cell past the end of the tile list counts as id 0 and stays inactive: with 30 tiles
        // for 36 cells, cells 30 to 35 show only their slots.
        const int id = i < quest->tiles.size() ? quest->tiles[i] : 0;
        m_cells[i]->Setup(id > 0, m_gameConfig->questPicturesColorsConfig.GetColor(id));
    }
    const UserData& user = GameLauncher::UserData();
    // These cells were revealed on earlier visits, so they appear without animation. This must
    // follow the Setup loop, which hides every tile.
    for (int k = 0; k < user.QuestMapLastProcessedLevelIndex; ++k)
        if (QuestPictureCellView* cell = CellOfLevel(user, k))
            cell->SetVisible(true);
    m_isQuestApplied = true;
    RefreshPlayButton(*quest);
    if (m_isShown)
        PlayCellsAppearAnimation();
}

// Goes from level to cell through the saved order: with an order starting 7, 2, level index 1
// reveals cell 2. Both indexes are checked because the order comes from user data and may not fit
// this picture.
QuestPictureCellView* QuestSubpanel::CellOfLevel(const UserData& user, int levelIndex) const
{
    if (levelIndex < 0 || levelIndex >= static_cast<int>(user.QuestCellsOrder.size()))
    {
        Log::Error("There is no picture cell for level {0} of quest {1}", levelIndex, user.CurrentQuestID);
        return nullptr;
    }
    const int cellIndex = user.QuestCellsOrder[static_cast<std::size_t>(levelIndex)];
    if (cellIndex < 0 || cellIndex >= static_cast<int>(m_cells.size()))
    {
        Log::Error("Picture cell {0} of quest {1} is outside the picture", cellIndex, user.CurrentQuestID);
        return nullptr;
    }
    return m_cells[static_cast<std::size_t>(cellIndex)];
}

// Works from the processed level, so the button and trophy keep their old state until the reveal
// is over. With 3 of 10 levels processed the label gets 4; at 10 the button goes and the enabled
// trophy replaces the disabled one.
void QuestSubpanel::RefreshPlayButton(const QuestConfig& quest)
{
    const int processed = GameLauncher::UserData().QuestMapLastProcessedLevelIndex;
    m_playButtonLabel->Set(PLAY_LABEL_KEY, {static_cast<long long>(processed + 1)});
    const bool hasLevelsLeft = processed < quest.LevelsCount();
    m_playButton->GetNode().SetActive(hasLevelsLeft);
    m_trophyDisabled->SetActive(hasLevelsLeft);
    m_trophyEnabled->SetActive(!hasLevelsLeft);
}

void QuestSubpanel::PlayCellsAppearAnimation()
{
    UserData& user = GameLauncher::UserData();
    if (CurrentQuest() == nullptr || user.QuestMapLastProcessedLevelIndex >= user.CurrentQuestLevelIndex)
        return;
    m_raycastBlocker->SetActive(true);
    // The range excludes the current level, which is not passed yet: processed 3 and current 5
    // reveal the cells of levels 3 and 4.
    for (int k = user.QuestMapLastProcessedLevelIndex; k < user.CurrentQuestLevelIndex; ++k)
        if (QuestPictureCellView* cell = CellOfLevel(user, k))
            cell->SetVisible(false);
    // Recorded and saved before the animation ends, so leaving the menu halfway does not replay
    // the reveal.
    user.QuestMapLastProcessedLevelIndex = user.CurrentQuestLevelIndex;
    user.Save();
    StartRoutine(FinishReveal());
}

Routine QuestSubpanel::FinishReveal()
{
    // The wait covers the slowest cell, a delay of up to 0.3 plus 0.2 of growth. Change
    // REVEAL_TIME along with the cell's timings, or input returns while tiles are still moving.
    co_await WaitSeconds(REVEAL_TIME);
    m_raycastBlocker->SetActive(false);
    // Looked up again because the current quest may have changed during the wait.
    const QuestConfig* quest = CurrentQuest();
    if (quest == nullptr)
        co_return;
    RefreshPlayButton(*quest);
    if (GameLauncher::UserData().QuestMapLastProcessedLevelIndex < quest->LevelsCount())
        co_return;
    m_trophyAnimation->Play();
    // The burst is optional: without an effects manager or a template name, the trophy animation
    // and the sound still play.
    if (EffectsManager::HasInstance() && !m_trophyEffectTemplate.empty())
    {
        EffectPoolItem& effect = EffectsManager::I().Spawn(m_trophyEffectTemplate, *m_trophyEffectRoot);
        effect.SetLifetime(TROPHY_EFFECT_LIFETIME);
        if (bw::MainPanel* panel = MainPanel())
            effect.SetEffectParent(*panel);
    }
    SoundManagerExt::PlayQuestCup();
}

// The blocker doubles as the running flag, being active from the start of a reveal until
// FinishReveal's wait ends.
bool QuestSubpanel::IsRevealRunning() const
{
    return m_raycastBlocker->ActiveSelf();
}

void QuestSubpanel::OnPlayButtonClick()
{
    const UserData& user = GameLauncher::UserData();
    const QuestLevelConfig* level = m_gameConfig->questsList.GetQuestLevel(user.CurrentQuestID, user.CurrentQuestLevelIndex);
    if (level == nullptr)
        return;
    // Turned off only once a level is found, so a second press cannot open the panel twice.
    m_playButton->Interactable = false;
    if (m_onStartPlayQuestAction)
        m_onStartPlayQuestAction();
    auto data = std::make_shared<QuestModePanelData>();
    data->QuestID = user.CurrentQuestID;
    data->LevelIndex = user.CurrentQuestLevelIndex;
    data->Config = level;
    UIManager::I().ChangePanel<bw::MainPanel>(QUEST_PANEL, std::move(data));
}

void QuestSubpanel::OnBackButtonClick()
{
    if (m_tabGroup != nullptr)
        m_tabGroup->OnTabButtonClick(HOME_INDEX);
}

void QuestSubpanel::SetState(int prev, int current)
{
    UserData& user = GameLauncher::UserData();
    user.CurrentQuestLevelIndex = current;
    user.QuestMapLastProcessedLevelIndex = prev;
    GameLauncher::QuestModeSaveData().Clear();
    // The stored callback is passed back by value, so it survives the reapply. SetState(2, 5)
    // shows the cells of levels 0 and 1 at once and, if the tab has been shown, pops in those of
    // 2, 3 and 4.
    ApplyQuest(m_onStartPlayQuestAction);
}

} // namespace bw
