/*
 * Builds the top band of a quest level and ties it to the level being played. The nodes are made
 * once; binding a panel then picks one of two goal views by the level type and subscribes to the
 * event that feeds it, and unbinding drops the subscriptions again. Cleared gems are counted here,
 * straight into the panel's save record, whereas the score is merely read from that record. The
 * win check asks the record or the gem view, while the animation check tells whether the goal view
 * is still catching up with it.
 */
#include "modes/quest/QuestModePanelHeader.h"

#include "app/Palette.h"
#include "app/ServiceLocator.h"
#include "app/UIManager.h"
#include "app/UiBuilder.h"
#include "board/FieldMatrix.h"
#include "board/RectTypeExt.h"
#include "engine/Button.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "modes/classic/ClassicIcons.h"
#include "modes/quest/QuestLevelConfig.h"
#include "modes/quest/QuestModeGemsGoalView.h"
#include "modes/quest/QuestModePanel.h"
#include "modes/quest/QuestModePanelData.h"
#include "modes/quest/QuestModeScoreGoalView.h"
#include "modes/quest/QuestNavigation.h"
#include "persistence/SaveData.h"
#include "publisher/Vormel.h"
#include "services/GameConfig.h"
#include "services/RateUsHelper.h"
#include "services/SettingsPanel.h"
#include "services/StringExtensions.h"

#include <memory>
#include <string>

namespace bw {

namespace {

// Positions count down from the band's top edge: the level number covers 35 to 145 and the goal
// plate 170 to 360, so both stay within the 400 of the band.
constexpr float BAND_HEIGHT = 400.0f;
constexpr float BUTTON_SIZE = 112.0f;
constexpr Vec2 BACK_POSITION = {110, -90};
constexpr Vec2 GEAR_POSITION = {-110, -90};
constexpr Vec2 LEVEL_SIZE = {560, 110};
constexpr Vec2 LEVEL_POSITION = {0, -90};
constexpr float LEVEL_FONT_SIZE = 78.0f;
constexpr Vec2 GOAL_POSITION = {0, -265};
constexpr Vec2 GOAL_PLATE_SIZE = {960, 190};
constexpr float GOAL_PLATE_RADIUS = 40.0f;
constexpr const char* LEVEL_KEY = "quest_level";

// With the pivot in the middle, the position names the node's centre whichever corner it is
// anchored to: BACK_POSITION puts the button's centre 110 right of and 90 below the top left
// corner.
Node& PlaceCentre(Node& node, Vec2 anchor, Vec2 size, Vec2 centre)
{
    node.Transform().Place(anchor, size, centre).SetPivot(Vec2::Half());
    return node;
}

// A chevron pointing left, drawn with two rounded bars.
void AddBackArrow(Node& button)
{
    // Each bar is 62 long and tilted by 45 degrees, so it reaches about 22 above and below its
    // centre; with centres at 18 and -18 the two overlap slightly at the tip.
    const SpritePtr bar = UiBuilder::RoundedSprite(9.0f);
    for (const float sign : {1.0f, -1.0f})
    {
        Node& stroke = button.CreateChild(sign > 0.0f ? "ArrowUpper" : "ArrowLower");
        stroke.Transform().Place(Vec2::Half(), {18, 62}, {-4, 18 * sign}).SetLocalRotation(-45.0f * sign);
        UiBuilder::AddImage(stroke, bar, Palette::TEXT_MUTED).RaycastTarget = false;
    }
}

Button& MakeButton(Node& band, const char* name, Vec2 anchor, Vec2 position)
{
    Node& node = band.CreateChild(name);
    PlaceCentre(node, anchor, {BUTTON_SIZE, BUTTON_SIZE}, position);
    // Takes the clicks over the whole square.
    node.AddComponent<Image>().Tint = Color::Clear();
    return node.AddComponent<Button>();
}

} // namespace

QuestModePanelHeader::QuestModePanelHeader(Parts parts)
    : m_settingsButton(parts.SettingsButton)
    , m_backButton(parts.BackButton)
    , m_levelLabel(parts.LevelLabel)
    , m_scoreGoalView(parts.ScoreGoalView)
    , m_gemsGoalView(parts.GemsGoalView)
{
}

QuestModePanelHeader& QuestModePanelHeader::Build(Node& parent, Node& flyingGemsRoot)
{
    Node& band = parent.CreateChild("Header");
    // The anchors span the parent's width and the size delta adds nothing to it, so the band
    // follows the parent's width and keeps a fixed height.
    band.Transform().SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f}).SetPivot({0.5f, 1.0f}).SetSizeDelta({0.0f, BAND_HEIGHT});
    Parts parts;
    parts.BackButton = &MakeButton(band, "BackButton", {0.0f, 1.0f}, BACK_POSITION);
    AddBackArrow(parts.BackButton->GetNode());
    parts.SettingsButton = &MakeButton(band, "SettingsButton", {1.0f, 1.0f}, GEAR_POSITION);
    ClassicIcons::Gear(parts.SettingsButton->GetNode(), BUTTON_SIZE, Palette::TEXT_MUTED, Palette::BACKGROUND_TOP);

    Node& level = band.CreateChild("Level");
    PlaceCentre(level, {0.5f, 1.0f}, LEVEL_SIZE, LEVEL_POSITION);
    parts.LevelLabel = &UiBuilder::AddText(level, "", LEVEL_FONT_SIZE, Color::White());

    Node& goal = band.CreateChild("Goal");
    PlaceCentre(goal, {0.5f, 1.0f}, GOAL_PLATE_SIZE, GOAL_POSITION);
    UiBuilder::AddImage(goal, UiBuilder::RoundedSprite(GOAL_PLATE_RADIUS), Palette::BOARD.WithAlpha(0.6f))
        .RaycastTarget = false;
    // Both goal views share the plate; Initialize activates the one the level needs.
    parts.ScoreGoalView = &QuestModeScoreGoalView::Build(goal);
    parts.GemsGoalView = &QuestModeGemsGoalView::Build(goal, flyingGemsRoot);
    return band.AddComponent<QuestModePanelHeader>(parts);
}

// The panel must already have its Data and, for a gem level, its field matrix, since both are read
// here.
void QuestModePanelHeader::Initialize(QuestModePanel& panel)
{
    // Without this a second Initialize would leave the earlier handlers subscribed, and one
    // cleared gem would be counted twice.
    DeInitialize();
    m_panel = &panel;
    m_gameConfig = &ServiceLocator::I().Resolve<GameConfig>();
    m_buttons.Add(m_settingsButton->OnClick.Subscribe([this] { OnSettingsButtonClick(); }));
    m_buttons.Add(m_backButton->OnClick.Subscribe([this] { OnBackButtonClick(); }));

    const QuestLevelConfig& level = *panel.Data->Config;
    m_levelType = level.Data().LevelType;
    // Levels are indexed from 0 but shown from 1: index 0 reads as level 1.
    m_levelLabel->Value = StringExtensions::Translate(LEVEL_KEY, {static_cast<long long>(panel.Data->LevelIndex + 1)});
    SaveData& record = panel.SaveData();
    switch (m_levelType)
    {
    case QuestLevelType::Gems:
        m_scoreGoalView->GetNode().SetActive(false);
        m_gemsGoalView->GetNode().SetActive(true);
        m_gemsGoalView->Initialize(record, level, &panel);
        m_goalSubscription.Add(panel.FieldMatrix().EventSlotCollapsed.Subscribe(
            [this](RectType rectType, Vec2 position) { OnSlotCollapsed(rectType, position); }));
        break;
    case QuestLevelType::Score:
        m_scoreGoalView->GetNode().SetActive(true);
        m_gemsGoalView->GetNode().SetActive(false);
        // Starting from the saved score lets a resumed level open with its bar already advanced.
        m_scoreGoalView->Initialize(record.Score, level.TargetScore());
        m_goalSubscription.Add(
            panel.EventScoreDeltaAdded.Subscribe([this](int scoreDelta) { OnScoreDeltaAdded(scoreDelta); }));
        break;
    default:
        Log::Error("LevelType {0} not implemented!", static_cast<int>(m_levelType));
        break;
    }
}

void QuestModePanelHeader::DeInitialize()
{
    m_buttons.Clear();
    // An unknown type is merely logged; the subscriptions are cleared either way. A header that
    // was never bound has no panel and logs nothing.
    if (m_panel != nullptr && m_levelType != QuestLevelType::Score && m_levelType != QuestLevelType::Gems)
        Log::Error("LevelType {0} not implemented!", static_cast<int>(m_levelType));
    m_goalSubscription.Clear();
    m_panel = nullptr;
}

// A score level is judged by the record and not by the bar, so this can turn true while the bar is
// still filling. Reaching the target exactly is a win.
bool QuestModePanelHeader::CheckWin() const
{
    if (m_panel == nullptr)
        return false;
    switch (m_levelType)
    {
    case QuestLevelType::Gems:
        return m_gemsGoalView->IsWin();
    case QuestLevelType::Score:
        return m_panel->SaveData().Score >= m_panel->Data->Config->TargetScore();
    default:
        return false;
    }
}

// Does not ask for a bound panel: after DeInitialize it still answers for the goal view of the
// last level.
bool QuestModePanelHeader::AnimationInProgress() const
{
    switch (m_levelType)
    {
    case QuestLevelType::Gems:
        return m_gemsGoalView->FlyingGemsInProgress();
    case QuestLevelType::Score:
        return m_scoreGoalView->BarFillingInProgress();
    default:
        return false;
    }
}

void QuestModePanelHeader::OnSlotCollapsed(RectType rectType, Vec2 startPosition)
{
    if (m_panel == nullptr || !RectTypeExt::IsGem(rectType))
        return;
    // Every gem kind counts, also one the goal does not list; a resumed level drops those.
    ++m_panel->SaveData().CollectedGems[rectType];
    // The record is raised before the view is told, so the gem counts from the moment its slot
    // clears and not from the end of its flight.
    m_gemsGoalView->OnGemCollected(rectType, startPosition);
}

void QuestModePanelHeader::OnScoreDeltaAdded(int scoreDelta)
{
    m_scoreGoalView->OnScoreDeltaAdded(scoreDelta);
}

void QuestModePanelHeader::OnSettingsButtonClick()
{
    auto data = std::make_shared<SettingsPanelData>();
    data->ReplayCallback = [this] { OnReplay(); };
    data->HomeCallback = [this] { OnHomeButtonClick(); };
    UIManager::I().ShowPopup<SettingsPanel>(std::move(data));
}

void QuestModePanelHeader::OnReplay()
{
    if (m_panel == nullptr)
        return;
    if (RateUsHelper::IsRateUsShown())
        Vormel::showInterstitial(REPLAY_INTERSTITIAL, {}, 0);
    QuestModePanel& panel = *m_panel;
    // The report goes out before Clear, while the record still holds the progress it describes.
    panel.TrackLevelCompletedEvent(false);
    panel.SaveData().Clear();
    // The same data reopens the same level, which now finds an emptied record and starts afresh.
    QuestNavigation::ReopenQuestPanel(panel.Data);
}

void QuestModePanelHeader::TryShowHomeInterstitial() const
{
    if (m_gameConfig->NeedShowInterstitialAtHomeButton() && RateUsHelper::IsRateUsShown())
        Vormel::showInterstitial(HOME_INTERSTITIAL, {}, 0);
}

// Leaving keeps the save record, unlike OnReplay, so the level can be resumed. OnHomeButtonClick
// differs just in the tab it opens.
void QuestModePanelHeader::OnBackButtonClick()
{
    if (m_panel == nullptr)
        return;
    TryShowHomeInterstitial();
    QuestNavigation::ChangeToMainMenu(QuestNavigation::QUEST_MAP_TAB);
}

void QuestModePanelHeader::OnHomeButtonClick()
{
    if (m_panel == nullptr)
        return;
    TryShowHomeInterstitial();
    QuestNavigation::ChangeToMainMenu(QuestNavigation::HOME_TAB);
}

} // namespace bw
