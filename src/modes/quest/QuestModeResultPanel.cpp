/*
 * Shows how a quest level ended and leads on to the next level, a replay or the menu. Showing the
 * popup starts one of two routines, for score or gem levels; each runs a celebration on a win,
 * then the shared middle part that saves the result and brings in the card, then the goal, and
 * finally the button that fits the outcome. The save callback is held in the popup's data and
 * taken out when run, so it is called once whether the middle part or an early close gets there
 * first. A button press drops the click subscriptions before it acts.
 */
#include "modes/quest/QuestModeResultPanel.h"

#include "app/GameLauncher.h"
#include "app/Palette.h"
#include "app/ServiceLocator.h"
#include "app/UIManager.h"
#include "app/UiBuilder.h"
#include "board/SettingConfig.h"
#include "engine/AnimationPlayer.h"
#include "engine/Button.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Slider.h"
#include "engine/SpritePainter.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "modes/quest/QuestLevelConfig.h"
#include "modes/quest/QuestModeResultGemView.h"
#include "modes/quest/QuestNavigation.h"
#include "modes/quest/QuestResultTemplates.h"
#include "persistence/UserData.h"
#include "publisher/Vormel.h"
#include "services/EffectPoolItem.h"
#include "services/EffectsManager.h"
#include "services/GameConfig.h"
#include "services/LocalizedUIText.h"
#include "services/PopupWidgets.h"
#include "services/VibrationsManager.h"
#include "services/sound/SoundManagerExt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace bw {

namespace {

constexpr Vec2 CARD_SIZE = {840, 1000};
constexpr Vec2 BUTTON_SIZE = {600, 150};
// Offsets from the card's centre, whose half height is 500: the button covers -405 to -255, and
// the goal block, 360 high around GOAL_Y, ends above it at -170.
constexpr float BUTTON_Y = -330.0f;
constexpr float TITLE_Y = 330.0f;
constexpr float GOAL_Y = 10.0f;
constexpr float GEM_SPACING = 210.0f;
constexpr Vec2 BAR_SIZE = {600, 60};
// A gem item is 190 wide, so at this scale it takes about 257, just under the 260 between points
// in the fan for three.
constexpr float WELL_DONE_GEM_SCALE = 1.35f;
constexpr float POPUP_TIME = 0.35f;
constexpr float POPUP_SCORE_EVENT_AT = 0.2f;
constexpr float TITLE_TIME = 0.45f;
constexpr Color TITLE_OUTLINE = Color::Hex(0x0E1730);
constexpr Color CONTINUE_ACCENT = Palette::BLOCKS[3];
constexpr Color REPLAY_ACCENT = Palette::BLOCKS[1];
constexpr Color BAR_FILL = Palette::BLOCKS[4];

// Where the gems of the well-done celebration fan out to, per number of gems, around the central point.
const std::vector<std::vector<Vec2>> FAN_LAYOUTS = {
    {{-150, 0}, {150, 0}},
    {{-260, -40}, {0, 40}, {260, -40}},
    {{-330, -60}, {-110, 20}, {110, 20}, {330, -60}},
    {{-360, -90}, {-180, -10}, {0, 40}, {180, -10}, {360, -90}},
};

const SpritePtr& GlowPicture()
{
    static const SpritePtr glow =
        SpritePainter::Glow({"ResultGlow", 128, Color::White(), Color::White().WithAlpha(0.0f), 1.5f});
    return glow;
}

const SpritePtr& StarPicture()
{
    static const SpritePtr star = SpritePainter::Star({"ResultStar", 128, Color::White(), 5, 0.45f});
    return star;
}

Node& MakeNode(Node& parent, const char* name, Vec2 size, Vec2 position = {})
{
    Node& node = parent.CreateChild(name);
    node.Transform().Place(Vec2::Half(), size, position);
    return node;
}

// For text written by code, starting at "0"; MakeLabel takes a translation key instead. The
// outline grows with the font: size 160 gets 9.6.
Text& MakeNumber(Node& parent, const char* name, Vec2 size, Vec2 position, float fontSize, Color color)
{
    Text& text = UiBuilder::AddText(MakeNode(parent, name, size, position), "0", fontSize, color);
    text.Outline = TITLE_OUTLINE;
    text.OutlineWidth = fontSize * 0.06f;
    return text;
}

Text& MakeLabel(Node& parent, const char* name, const char* key, Vec2 size, Vec2 position, float fontSize, Color color)
{
    Text& text = PopupWidgets::StaticLabel(MakeNode(parent, name, size, position), key, fontSize, color);
    text.Outline = TITLE_OUTLINE;
    text.OutlineWidth = fontSize * 0.06f;
    return text;
}

void MakeGlow(Node& parent, Vec2 size, Vec2 position, Color tint)
{
    auto& image = MakeNode(parent, "Glow", size, position).AddComponent<Image>();
    image.Picture = GlowPicture();
    image.Material = ImageMaterial::Additive;
    image.Tint = tint;
    image.RaycastTarget = false;
}

void MakeStar(Node& parent, float side, Vec2 position, float degrees, Color tint)
{
    Node& star = MakeNode(parent, "Star", {side, side}, position);
    star.Transform().SetLocalRotation(degrees);
    auto& image = star.AddComponent<Image>();
    image.Picture = StarPicture();
    image.Tint = tint;
    image.RaycastTarget = false;
}

AnimationClip TitleClip()
{
    AnimationClip clip;
    clip.Name = QuestModeResultPanel::TITLE_ANIM;
    clip.Length = TITLE_TIME;
    clip.Tracks.push_back({AnimatedProperty::Scale, {{0.0f, 0.3f}, {0.25f, 1.15f}, {TITLE_TIME, 1.0f}}});
    return clip;
}

AnimationPlayer& AddTitleAnimation(Node& title)
{
    auto& animation = title.AddComponent<AnimationPlayer>();
    animation.PlayAutomatically = false;
    animation.AddClip(TitleClip());
    return animation;
}

// The win's title: three gold stars over a glowing banner text.
AnimationPlayer& MakeLogo(Node& titleRoot)
{
    Node& logo = MakeNode(titleRoot, "Logo", {800, 300});
    MakeGlow(logo, {760, 380}, {0, 40}, Palette::ACCENT.WithAlpha(0.35f));
    MakeStar(logo, 110, {-150, 90}, 12.0f, Palette::ACCENT);
    MakeStar(logo, 150, {0, 130}, 0.0f, Palette::ACCENT);
    MakeStar(logo, 110, {150, 90}, -12.0f, Palette::ACCENT);
    MakeLabel(logo, "Text", "questResult_win", {800, 110}, {0, -40}, 82, Palette::ACCENT);
    return AddTitleAnimation(logo);
}

AnimationPlayer& MakeSoClose(Node& titleRoot)
{
    Node& soClose = MakeNode(titleRoot, "SoClose", {800, 300});
    MakeLabel(soClose, "Text", "questResult_lose", {800, 110}, {0, -20}, 80, Color::White());
    return AddTitleAnimation(soClose);
}

void MakeTitle(Node& card, QuestModeResultPanel::Parts& parts)
{
    Node& title = MakeNode(card, "Title", {800, 300}, {0, TITLE_Y});
    // Both titles share this group and this place. CommonStart chooses between them, and the
    // group's alpha hides the chosen one until its animation has begun.
    parts.TitleGroup = &title.AddComponent<CanvasGroup>();
    parts.LogoAnimation = &MakeLogo(title);
    parts.SoCloseAnimation = &MakeSoClose(title);
}

Node& MakeBar(Node& parent, QuestModeResultPanel::ScoreLoseSlider& lose)
{
    Node& bar = MakeNode(parent, "Slider", BAR_SIZE, {0, -20});
    UiBuilder::AddImage(bar, UiBuilder::RoundedSprite(28.0f), Palette::BOARD);
    Node& area = bar.CreateChild("FillArea");
    // The inset leaves a fill 44 high in a bar of 60, and 22, the fill's corner radius, is half of
    // that, so its ends are round.
    area.Transform().Stretch(8, 8, 8, 8);
    Node& fill = area.CreateChild("Fill");
    UiBuilder::AddImage(fill, UiBuilder::RoundedSprite(22.0f, 0.35f), BAR_FILL).RaycastTarget = false;
    auto& slider = bar.AddComponent<Slider>();
    slider.Fill = &fill;
    // The bar merely displays progress; the player cannot drag it.
    slider.Interactable = false;
    lose.slider = &slider;
    return bar;
}

void MakeScoreGoal(Node& card, QuestModeResultPanel::Parts& parts)
{
    Node& root = MakeNode(card, "ScoreGoal", {800, 360}, {0, GOAL_Y});
    MakeLabel(root, "Caption", "questGoal_title", {600, 70}, {0, 165}, 50, Palette::TEXT_MUTED);

    Node& scoreRoot = MakeNode(root, "ScoreLabelRoot", {800, 220}, {0, -10});
    MakeGlow(scoreRoot, {520, 300}, {}, Palette::ACCENT.WithAlpha(0.25f));
    parts.ScoreLabelRoot = &scoreRoot;
    parts.ScoreLabel = &MakeNumber(scoreRoot, "Score", {760, 180}, {}, 160, Palette::ACCENT);

    QuestModeResultPanel::ScoreLoseSlider& lose = parts.LoseSlider;
    Node& loseRoot = MakeNode(root, "LoseSlider", {800, 260}, {0, -20});
    lose.root = &loseRoot;
    lose.current = &MakeNumber(loseRoot, "Current", {600, 120}, {0, 60}, 100, Color::White());
    MakeBar(loseRoot, lose);
    // The label is 300 wide around x = 190, so its right-aligned number ends at 340, below the
    // star at the end of the bar.
    const Vec2 targetPosition = {BAR_SIZE.x * 0.5f - 110.0f, -95.0f};
    lose.target = &MakeNumber(loseRoot, "Target", {300, 70}, targetPosition, 54, Palette::TEXT_MUTED);
    lose.target->Alignment = TextAlignment::Right;
    MakeStar(loseRoot, 70, {BAR_SIZE.x * 0.5f + 10.0f, -20}, 0.0f, Palette::ACCENT);
    parts.ScoreGoalRoot = &root;
}

void MakeGemsGoal(Node& card, QuestModeResultPanel::Parts& parts)
{
    Node& root = MakeNode(card, "GemsGoal", {800, 360}, {0, GOAL_Y});
    MakeLabel(root, "Caption", "questGoal_title", {600, 70}, {0, 140}, 50, Palette::TEXT_MUTED);
    Node& row = MakeNode(root, "Gems", {800, 200}, {0, -20});
    // The shelf is made with the template, while the gem items are added to the same row later,
    // when the goal is shown.
    UiBuilder::AddImage(MakeNode(row, "Shelf", {760, 210}), UiBuilder::RoundedSprite(36.0f), PopupWidgets::ROW);
    parts.GemsRoot = &row;
    parts.GemsGoalRoot = &root;
}

void MakeButtons(Node& root, Node& card, QuestModeResultPanel::Parts& parts)
{
    // Continue and replay occupy the same spot; CommonEnd activates one of them according to the
    // outcome.
    parts.ContinueButton =
        &PopupWidgets::ActionButton(card, "ContinueButton", CONTINUE_ACCENT, parts.ContinueButtonLabel);
    parts.ContinueButton->Transform().Place(Vec2::Half(), BUTTON_SIZE, {0, BUTTON_Y});
    parts.ReplayButton = &PopupWidgets::ActionButton(card, "ReplayButton", "button_retry", REPLAY_ACCENT);
    parts.ReplayButton->Transform().Place(Vec2::Half(), BUTTON_SIZE, {0, BUTTON_Y});
    // Outside the card, so that it can be used while the card is still to appear.
    parts.BackButton = &PopupWidgets::CloseButton(root);
    // The card's corner is at (420, 500). The button's centre lies 0.35 of its size inside it, so
    // 0.15 of the button sticks out over both edges.
    parts.BackButton->Transform().Place(
        Vec2::Half(), PopupWidgets::CLOSE_SIZE, CARD_SIZE * 0.5f - PopupWidgets::CLOSE_SIZE * 0.35f);
}

void MakeWellDoneScore(Node& root, QuestModeResultPanel::WellDoneScoreSettings& settings)
{
    Node& section = MakeNode(root, "WellDoneScore", {1000, 800}, {0, 120});
    settings.root = &section;
    Node& banner = MakeNode(section, "Banner", {1000, 200}, {0, 200});
    MakeLabel(banner, "Text", "questResult_wellDone", {1000, 160}, {}, 120, Palette::ACCENT);
    Node& score = MakeNode(section, "Score", {900, 300}, {0, -40});
    MakeGlow(score, {700, 420}, {}, Palette::ACCENT.WithAlpha(0.3f));
    settings.scoreLabel = &MakeNumber(score, "Label", {900, 260}, {}, 230, Color::White());
    // The banner and the score are scaled separately, each about its own centre, and both are
    // hidden again before the confetti.
    settings.scaleRootList = {&banner.Transform(), &score.Transform()};
    settings.confettiFx = QuestResultTemplates::CONFETTI_PATH;
}

void MakeWellDoneGems(Node& root, QuestModeResultPanel::WellDoneGemsSettings& settings)
{
    Node& section = MakeNode(root, "WellDoneGems", {1000, 800}, {0, 120});
    settings.root = &section;
    Node& view = MakeNode(section, "View", {1000, 800});
    settings.viewRoot = &view;
    Node& label = MakeNode(view, "Label", {1000, 160}, {0, 240});
    MakeLabel(label, "Text", "questResult_wellDone", {1000, 160}, {}, 120, Palette::ACCENT);
    settings.labelTransform = &label.Transform();
    MakeGlow(view, {900, 520}, {0, -20}, Palette::ACCENT.WithAlpha(0.25f));
    Node& center = MakeNode(view, "GemCentralPoint", Vec2::Zero(), {0, -20});
    // The celebration's gems are children of this point and inherit its scale; the point itself
    // has no size.
    center.Transform().SetLocalScale(WELL_DONE_GEM_SCALE);
    settings.gemCentralPoint = &center.Transform();
    for (const std::vector<Vec2>& layout : FAN_LAYOUTS)
    {
        QuestModeResultPanel::WellDoneGemsPositions entry;
        entry.count = static_cast<int>(layout.size());
        Node& positions = view.CreateChild("Positions" + std::to_string(entry.count));
        positions.Transform().Stretch();
        // The points get the same -20 shift as the central point, so the gems spread around the
        // place they start from. The layout for three gives "Positions3" with points at x = -260,
        // 0 and 260.
        for (const Vec2 point : layout)
            entry.positions.push_back(&MakeNode(positions, "Point", Vec2::Zero(), point + Vec2{0, -20}).Transform());
        settings.positions.push_back(std::move(entry));
    }
    settings.confettiFx = QuestResultTemplates::CONFETTI_PATH;
}

AnimationClip ShowPopupClip(QuestModeResultPanel& panel)
{
    AnimationClip clip;
    clip.Name = QuestModeResultPanel::SHOW_POPUP_ANIM;
    clip.Length = POPUP_TIME;
    clip.Tracks.push_back({AnimatedProperty::Scale, {{0.0f, 0.6f}, {0.22f, 1.05f}, {POPUP_TIME, 1.0f}}});
    clip.Tracks.push_back({AnimatedProperty::Alpha, {{0.0f, 0.0f}, {0.15f, 1.0f}}});
    // Keeps a reference to the panel, which is why Build adds this clip after the panel component
    // exists.
    clip.Events.push_back({POPUP_SCORE_EVENT_AT, [&panel] { panel.OnAnimationEventScoreEffect(); }});
    return clip;
}

void LayOutRow(const std::vector<QuestModeResultGemView*>& items)
{
    // Centres the row on 0: three items stand at -210, 0 and 210, four at -315, -105, 105 and 315.
    // With no items the loop does not run and this value goes unused.
    const float first = -GEM_SPACING * static_cast<float>(items.size() - 1) * 0.5f;
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i]->Transform().SetAnchoredPosition({first + GEM_SPACING * static_cast<float>(i), 0.0f});
}

} // namespace

QuestModeResultPanel::QuestModeResultPanel(Parts parts)
    : m_continueButton(parts.ContinueButton)
    , m_replayButton(parts.ReplayButton)
    , m_backButton(parts.BackButton)
    , m_continueButtonLabel(parts.ContinueButtonLabel)
    , m_scoreGoalRoot(parts.ScoreGoalRoot)
    , m_gemsGoalRoot(parts.GemsGoalRoot)
    , m_gemsRoot(parts.GemsRoot)
    , m_delayBetweenGems(parts.DelayBetweenGems)
    , m_scoreLabelRoot(parts.ScoreLabelRoot)
    , m_scoreLabel(parts.ScoreLabel)
    , m_scoreLoseSlider(parts.LoseSlider)
    , m_animation(parts.Animation)
    , m_logoAnimation(parts.LogoAnimation)
    , m_soCloseAnimation(parts.SoCloseAnimation)
    , m_titleGroup(parts.TitleGroup)
    , m_wellDoneGemsSettings(std::move(parts.WellDoneGems))
    , m_wellDoneScoreSettings(std::move(parts.WellDoneScore))
{
}

void QuestModeResultPanel::Show(const std::shared_ptr<UIPanelData>& data)
{
    UIPanelOf<QuestModeResultPanelData>::Show(data);
    m_gameConfig = &ServiceLocator::I().Resolve<GameConfig>();
    // These two stay hidden until CommonEnd, while the back button can be used from the start.
    m_continueButton->GetNode().SetActive(false);
    m_replayButton->GetNode().SetActive(false);
    // Showing the popup again must not leave two handlers on one button.
    m_subscriptions.Clear();
    m_subscriptions.Add(m_continueButton->OnClick.Subscribe([this] { OnContinueClick(); }));
    m_subscriptions.Add(m_replayButton->OnClick.Subscribe([this] { OnReplayClick(); }));
    m_subscriptions.Add(m_backButton->OnClick.Subscribe([this] { OnBackClick(); }));
    // HasNextLevel looks the quest up through m_gameConfig, so that has to be resolved first.
    m_continueButtonLabel->Set(HasNextLevel() ? NEXT_LEVEL_KEY : CONTINUE_KEY);

    const QuestLevelConfig* level = Data ? Data->LevelConfig() : nullptr;
    if (level == nullptr)
    {
        // Nothing to celebrate or show: the way back is all the popup offers.
        Log::Error("The quest result was opened without a level");
        // Hides both goals and the title, so the card comes in empty; no sequence runs, so
        // continue and replay stay hidden as well.
        CommonStart();
        m_animation->Play(SHOW_POPUP_ANIM);
        return;
    }
    switch (level->Data().LevelType)
    {
    // The sequence runs on over later frames; Show itself returns without waiting for it.
    case QuestLevelType::Score: StartRoutine(ScoreSequence()); break;
    case QuestLevelType::Gems: StartRoutine(GemsSequence()); break;
    default: Log::Error("Not implemented level type {0}", static_cast<int>(level->Data().LevelType)); break;
    }
}

void QuestModeResultPanel::Hide()
{
    m_subscriptions.Clear();
    // Leaving before the middle of the sequence must not lose the level's end.
    RunSaveOnce();
    UIPanelOf<QuestModeResultPanelData>::Hide();
}

// Gives 0 when there is no level; FillLoseSlider treats such a target as reached.
int QuestModeResultPanel::TargetScore() const
{
    const QuestLevelConfig* level = Data ? Data->LevelConfig() : nullptr;
    return level != nullptr ? level->TargetScore() : 0;
}

// Returns null without panel data, and callers must also expect an ID that the quests list does
// not know.
const QuestConfig* QuestModeResultPanel::CurrentQuest() const
{
    if (!Data || !Data->PanelData)
        return nullptr;
    return m_gameConfig->questsList.GetByID(Data->PanelData->QuestID);
}

// LevelIndex counts from 0. In a quest of five levels, index 3 has a next level (4 < 5) and index
// 4 has none.
bool QuestModeResultPanel::HasNextLevel() const
{
    const QuestConfig* quest = CurrentQuest();
    return quest != nullptr && Data->PanelData->LevelIndex + 1 < quest->LevelsCount();
}

// --- Sequences -----------------------------------------------------------------------------------------------------

Routine QuestModeResultPanel::ScoreSequence()
{
    const bool win = IsWin();
    m_wellDoneGemsSettings.root->SetActive(false);
    m_wellDoneScoreSettings.root->SetActive(win);
    m_scoreLabelRoot->SetActive(win);
    m_scoreLoseSlider.root->SetActive(!win);
    if (!win)
    {
        // The bar, the running number and the target are set before the card appears, so no values
        // from an earlier showing are seen.
        m_scoreLoseSlider.slider->SetValue(0.0f);
        m_scoreLoseSlider.current->Value = "0";
        m_scoreLoseSlider.target->Value = std::to_string(TargetScore());
    }
    CommonStart();
    if (win)
    {
        co_await WellDoneScore();
    }
    else
    {
        m_scoreLabel->Value = std::to_string(Data->Score);
        // A loss has no celebration, so the ad is requested at once; on a win WellDoneScore
        // requests it after its counting.
        RequestInterstitial();
    }
    co_await CommonMiddle();
    // The goal stays hidden until the title has finished, and the losing bar starts to fill only
    // once it is visible.
    m_scoreGoalRoot->SetActive(true);
    if (!win)
        co_await FillLoseSlider();
    co_await CommonEnd();
}

Routine QuestModeResultPanel::WellDoneScore()
{
    WellDoneScoreSettings& settings = m_wellDoneScoreSettings;
    const int target = TargetScore();
    // The win shows the target and not the score actually reached; the number in the celebration
    // counts up to the same value.
    m_scoreLabel->Value = std::to_string(target);
    SoundManagerExt::PlayWellDone(true);
    VibrationsManager::TryVibrate(HapticPreset::MediumImpact);
    settings.scoreLabel->Value = "0";
    for (RectTransform* scaled : settings.scaleRootList)
    {
        scaled->SetLocalScale(0.0f);
        Tween::Scale(scaled->GetNode(), 1.0f, settings.scaleTime).SetEase(settings.scaleCurve);
    }
    // The tweens run on their own, so this wait covers their duration as well as the pause after
    // them.
    co_await WaitSeconds(settings.scaleTime + settings.delayBeforeFillScore);

    SoundManagerExt::PlayQuestAnimatedScore();
    // The frame wait is the loop's step, so each pass draws first and then waits. With a fill time
    // of 1 second and a target of 500, half a second shows 250; the cap stops a long last frame
    // from going past the target.
    for (float timer = 0.0f; timer < settings.fillScoreTime; co_await NextFrame())
    {
        timer += Time::DeltaTime();
        const float shown = std::min(timer / settings.fillScoreTime, 1.0f) * static_cast<float>(target);
        settings.scoreLabel->Value = std::to_string(std::lround(shown));
    }
    // Sets the exact number even if the fill time is 0 and the loop never ran.
    settings.scoreLabel->Value = std::to_string(target);
    co_await WaitSeconds(settings.delayAfterFillScore);

    for (RectTransform* scaled : settings.scaleRootList)
        scaled->GetNode().SetActive(false);
    RequestInterstitial();
    SpawnConfetti(settings.confettiFx, settings.confettiRoot, settings.delayAfterFx);
    SoundManagerExt::PlayConfetti();
    VibrationsManager::TryVibrate(HapticPreset::MediumImpact);
    // Waits for as long as the confetti was given to live, so the card does not come in over it.
    co_await WaitSeconds(settings.delayAfterFx);
}

Routine QuestModeResultPanel::FillLoseSlider()
{
    const ScoreLoseSlider& lose = m_scoreLoseSlider;
    const int score = Data->Score;
    const int target = TargetScore();
    // The cast avoids integer division: 300 of 400 gives 0.75. Bar and number share u below, so
    // halfway through the time they stand at 0.375 and 150. A target of 0 fills the bar instead of
    // dividing by zero.
    const float reached = target > 0 ? static_cast<float>(score) / static_cast<float>(target) : 1.0f;
    for (float timer = 0.0f; timer < lose.fillTime; co_await NextFrame())
    {
        timer += Time::DeltaTime();
        const float u = std::min(timer / lose.fillTime, 1.0f);
        lose.slider->SetValue(u * reached);
        lose.current->Value = std::to_string(std::lround(u * static_cast<float>(score)));
    }
    lose.slider->SetValue(reached);
    lose.current->Value = std::to_string(score);
}

Routine QuestModeResultPanel::GemsSequence()
{
    const bool win = IsWin();
    m_wellDoneScoreSettings.root->SetActive(false);
    CommonStart();
    // The section for the gem celebration is switched on only for a win; on a loss the ad request
    // takes its place before the card.
    m_wellDoneGemsSettings.root->SetActive(win);
    if (win)
        co_await WellDoneGems();
    else
        RequestInterstitial();
    co_await CommonMiddle();
    // The row must be active before ShowGoalGems fills it and plays the items' animations.
    m_gemsGoalRoot->SetActive(true);
    co_await ShowGoalGems();
    co_await CommonEnd();
}

Routine QuestModeResultPanel::WellDoneGems()
{
    WellDoneGemsSettings& settings = m_wellDoneGemsSettings;
    SoundManagerExt::PlayWellDone(false);
    VibrationsManager::TryVibrate(HapticPreset::MediumImpact);
    m_wellDoneGems.clear();
    // The count is ignored and each item gets -1. ShowItem is not called on these items, so they
    // show the bare gem without tick or number.
    for (const auto& [gem, count] : GoalGems())
        m_wellDoneGems.push_back(&MakeGemItem(settings.gemCentralPoint->GetNode(), gem, -1));
    settings.labelTransform->SetLocalScale(0.0f);
    Tween::Scale(settings.labelTransform->GetNode(), 1.0f, settings.labelScaleTime).SetEase(settings.labelScaleCurve);
    co_await WaitSeconds(settings.delayBeforeGemsMoving);

    // A single gem stays in the middle and needs no layout. Without a layout the routine waits for
    // the same time, so the steps after it keep their timing.
    const WellDoneGemsPositions* layout = m_wellDoneGems.size() > 1 ? FanLayout(m_wellDoneGems.size()) : nullptr;
    if (layout != nullptr)
        co_await FanOut(*layout);
    else
        co_await WaitSeconds(settings.gemsMovingTime);

    for (QuestModeResultGemView* item : m_wellDoneGems)
        item->ShowReflection();
    VibrationsManager::TryVibrate(HapticPreset::LightImpact);
    co_await WaitSeconds(settings.gemsDelayTime);

    RequestInterstitial();
    SpawnConfetti(settings.confettiFx, settings.confettiRoot, settings.delayAfterFx);
    SoundManagerExt::PlayConfetti();
    VibrationsManager::TryVibrate(HapticPreset::MediumImpact);
    // Removes the gems and the label as the confetti starts. The confetti's node lies outside this
    // view and is not hidden with it.
    settings.viewRoot->SetActive(false);
    co_await WaitSeconds(settings.delayAfterFx);
}

const QuestModeResultPanel::WellDoneGemsPositions* QuestModeResultPanel::FanLayout(std::size_t gemCount) const
{
    // FanOut uses a gem's index to pick its point, so a layout with fewer points than gems must
    // not be returned. Layouts exist for two to five gems; six would be logged and stay in one
    // place.
    for (const WellDoneGemsPositions& entry : m_wellDoneGemsSettings.positions)
        if (entry.count == static_cast<int>(gemCount) && entry.positions.size() >= gemCount)
            return &entry;
    Log::Error("There is no layout for {0} well-done gems; they stay together", gemCount);
    return nullptr;
}

Routine QuestModeResultPanel::FanOut(const WellDoneGemsPositions& layout)
{
    const WellDoneGemsSettings& settings = m_wellDoneGemsSettings;
    const Vec2 from = settings.gemCentralPoint->WorldPosition();
    // The loop ends after a pass in which the timer has gone beyond the moving time. That pass has
    // u capped at 1, so the gems finish at the end of the curve even when frames are long.
    for (float timer = 0.0f; timer <= settings.gemsMovingTime; co_await NextFrame())
    {
        timer += Time::DeltaTime();
        const float u = std::min(timer / settings.gemsMovingTime, 1.0f);
        // Keeps a curve that overshoots from carrying the gems past their points or behind the
        // start.
        const float fraction = std::clamp(Evaluate(settings.gemsMovingSpeed, u), 0.0f, 1.0f);
        for (std::size_t i = 0; i < m_wellDoneGems.size(); ++i)
            m_wellDoneGems[i]->Transform().SetWorldPosition(Lerp(from, layout.positions[i]->WorldPosition(), fraction));
    }
}

Routine QuestModeResultPanel::ShowGoalGems()
{
    std::vector<QuestModeResultGemView*> items;
    for (const auto& [gem, count] : GoalGems())
    {
        QuestModeResultGemView& item = MakeGemItem(*m_gemsRoot, gem, count);
        // Unseen until its turn to appear.
        item.GetNode().AddComponent<CanvasGroup>().Alpha = 0.0f;
        items.push_back(&item);
    }
    // Positions are set while the items are still transparent, so none is seen jumping into place.
    LayOutRow(items);
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        items[i]->ShowItem();
        VibrationsManager::TryVibrate(HapticPreset::MediumImpact);
        SoundManagerExt::PlayQuestResultGemAppears(static_cast<int>(i));
        // The pause also follows the last gem, which separates its appearance from the highlight.
        co_await WaitSeconds(m_delayBetweenGems);
    }
    SoundManagerExt::PlayQuestResultGemHighlight();
    // Each item waits for its own appearance to end, so this is correct even if the delay between
    // gems is shorter than that animation.
    for (QuestModeResultGemView* item : items)
        item->ShowReflection();
}

void QuestModeResultPanel::CommonStart()
{
    m_scoreGoalRoot->SetActive(false);
    m_gemsGoalRoot->SetActive(false);
    // Only chosen here; CommonMiddle activates and plays it. Both titles are switched off first,
    // so one left from an earlier showing cannot appear beside the other.
    m_title = IsWin() ? m_logoAnimation : m_soCloseAnimation;
    m_logoAnimation->GetNode().SetActive(false);
    m_soCloseAnimation->GetNode().SetActive(false);
    m_titleGroup->Alpha = 0.0f;
}

Routine QuestModeResultPanel::CommonMiddle()
{
    // Saving comes before the card, so the level's end is stored by the time continue or replay
    // can be pressed.
    RunSaveOnce();
    m_animation->Play(SHOW_POPUP_ANIM);
    PlayShowPopupFeedback();
    m_title->GetNode().SetActive(true);
    m_title->Play(TITLE_ANIM);
    // The title stays transparent for a frame after Play, which lets the clip apply its small
    // starting scale of 0.3 before the title is seen.
    co_await NextFrame();
    m_titleGroup->Alpha = 1.0f;
    if (IsWin())
        SoundManagerExt::PlayLogo();
    // The title's clip lasts 0.45 seconds and the card's 0.35, so once this wait ends the card has
    // settled too.
    while (m_title->IsPlaying())
        co_await NextFrame();
}

Routine QuestModeResultPanel::CommonEnd()
{
    co_await WaitSeconds(END_DELAY);
    // The buttons appear last, so the player cannot go on before the goal has been shown.
    m_continueButton->GetNode().SetActive(IsWin());
    m_replayButton->GetNode().SetActive(!IsWin());
    SoundManagerExt::PlayQuestResultContinue();
}

void QuestModeResultPanel::RunSaveOnce()
{
    // The callback is moved out of the data before it is called, so a later call, or one made from
    // inside the callback, finds it empty and does nothing.
    if (Data && Data->SaveCallback)
        std::exchange(Data->SaveCallback, {})();
}

void QuestModeResultPanel::RequestInterstitial() const
{
    // Whether an ad is wanted was settled by whoever filled the data; the sequences decide just
    // the moment.
    if (Data->NeedInterstitial)
        Vormel::showInterstitial(INTERSTITIAL_PLACE, {}, 0);
}

void QuestModeResultPanel::SpawnConfetti(const std::string& effect, Node* root, float lifetime)
{
    // The confetti is optional: without an effects manager or a node to hold it, the sequence goes
    // on with its sound and timing.
    if (!EffectsManager::HasInstance() || root == nullptr)
        return;
    EffectsManager::I().Spawn(effect, *root).SetLifetime(lifetime).SetEffectParent(*this);
}

// Pairs each goal gem with what its item shows: -1 for done, otherwise the number still missing.
// It needs a level, which Show has checked before starting a sequence.
std::vector<std::pair<RectType, int>> QuestModeResultPanel::GoalGems() const
{
    std::vector<std::pair<RectType, int>> goals;
    const QuestLevelConfig* level = Data->LevelConfig();
    if (!level->Gems())
    {
        Log::Error("The gem level has no gem goals to show");
        return goals;
    }
    for (const QuestLevelData::GemCount& goal : *level->Gems())
    {
        // On a win each goal counts as done without looking at the collected gems.
        int shown = -1;
        if (!IsWin())
        {
            int collected = 0;
            if (Data->GemsCollected)
                if (const auto found = Data->GemsCollected->find(goal.gem); found != Data->GemsCollected->end())
                    collected = found->second;
            // With a goal of 10, 7 collected gives 3 missing, and 12 collected gives -2, shown as
            // done. A kind that was never collected stays at 0 and shows the full 10.
            const int missing = goal.count - collected;
            shown = missing >= 1 ? missing : -1;
        }
        goals.emplace_back(goal.gem, shown);
    }
    return goals;
}

QuestModeResultGemView& QuestModeResultPanel::MakeGemItem(Node& parent, RectType gem, int count) const
{
    QuestModeResultGemView& item = QuestModeResultGemView::Build(parent);
    // The picture comes from the current setting, so the gems match the look the player has chosen
    // for the board.
    item.Initialize(m_gameConfig->GetCurrentSetting().GetGem(gem), count);
    return item;
}

// --- Buttons -------------------------------------------------------------------------------------------------------

void QuestModeResultPanel::OnContinueClick()
{
    // One way out per result, however often a button is pressed while the popup closes.
    m_subscriptions.Clear();
    // After the quest's last level, continue leads to the quest map.
    if (!HasNextLevel())
    {
        ReturnToMenu();
        return;
    }
    const int questID = Data->PanelData->QuestID;
    const int nextLevel = Data->PanelData->LevelIndex + 1;
    // The lookup may find no level; StartLevel handles a null config.
    StartLevel(questID, nextLevel, m_gameConfig->questsList.GetQuestLevel(questID, nextLevel));
}

void QuestModeResultPanel::OnReplayClick()
{
    m_subscriptions.Clear();
    // A quest whose expire time has passed cannot be replayed and leads to the map. The data
    // checks come first, so the time is not asked for without them.
    if (!Data || !Data->PanelData || GameLauncher::UserData().CurrentQuestExpireTime() < Time::LocalNow())
    {
        ReturnToMenu();
        return;
    }
    StartLevel(Data->PanelData->QuestID, Data->PanelData->LevelIndex, Data->LevelConfig());
}

void QuestModeResultPanel::OnBackClick()
{
    m_subscriptions.Clear();
    ReturnToMenu();
}

void QuestModeResultPanel::ReturnToMenu()
{
    // Closing runs Hide, so a player who goes back before the middle of the sequence still gets
    // the level's end saved.
    UIManager::I().HidePopup<QuestModeResultPanel>();
    QuestNavigation::ChangeToMainMenu(QuestNavigation::QUEST_MAP_TAB);
}

void QuestModeResultPanel::StartLevel(int questID, int levelIndex, const QuestLevelConfig* levelConfig)
{
    if (levelConfig == nullptr)
    {
        Log::Error("Quest {0} has no level {1}; the quest map opens instead", questID, levelIndex);
        ReturnToMenu();
        return;
    }
    // A new object is made instead of changing the old one, because this popup's Data still refers
    // to the level that was played.
    auto panelData = std::make_shared<QuestModePanelData>();
    panelData->QuestID = questID;
    panelData->LevelIndex = levelIndex;
    panelData->Config = levelConfig;
    QuestNavigation::ReopenQuestPanel(std::move(panelData));
    // The popup goes after the new level has been requested. Data passed in by the callers is not
    // needed past this point.
    UIManager::I().HidePopup<QuestModeResultPanel>();
}

void QuestModeResultPanel::PlayShowPopupFeedback()
{
    VibrationsManager::TryVibrate(IsWin() ? HapticPreset::Success : HapticPreset::MediumImpact);
}

// Called by the card's clip 0.2 seconds in. That clip is shared, so gem levels get this sound and
// vibration as well.
void QuestModeResultPanel::OnAnimationEventScoreEffect()
{
    VibrationsManager::TryVibrate(HapticPreset::MediumImpact);
    SoundManagerExt::PlayQuestResultScoreAppears();
}

// --- Template ------------------------------------------------------------------------------------------------------

Node& QuestModeResultPanel::Build(Node& parent)
{
    Node& root = parent.CreateChild("QuestModeResultPanel");
    root.Transform().Stretch();
    Parts parts;
    MakeWellDoneScore(root, parts.WellDoneScore);
    MakeWellDoneGems(root, parts.WellDoneGems);
    Node& card = PopupWidgets::Card(root, CARD_SIZE);
    // Unseen until the popup's animation brings it in.
    card.AddComponent<CanvasGroup>().Alpha = 0.0f;
    MakeTitle(card, parts);
    MakeScoreGoal(card, parts);
    MakeGemsGoal(card, parts);
    MakeButtons(root, card, parts);
    Node& confetti = root.CreateChild("Confetti");
    confetti.Transform().Place(Vec2::Half(), Vec2::Zero(), {0, 120});
    // One node serves both celebrations. It sits at (0, 120), the centre of the two well-done
    // sections, and belongs to the root so that hiding a section leaves it active.
    parts.WellDoneScore.confettiRoot = &confetti;
    parts.WellDoneGems.confettiRoot = &confetti;
    // The player sits on the card, so the popup's scale and alpha leave the back button and the
    // celebration untouched.
    auto& animation = card.AddComponent<AnimationPlayer>();
    animation.PlayAutomatically = false;
    parts.Animation = &animation;
    // The parts are moved into the panel, so each pointer must be filled in before this line and
    // parts must not be read after it.
    auto& panel = root.AddComponent<QuestModeResultPanel>(std::move(parts));
    animation.AddClip(ShowPopupClip(panel));
    return root;
}

} // namespace bw
