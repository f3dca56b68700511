/*
 * Presents a level's goal on a popup card, then sends the target score or the gems flying to the
 * header and closes. Build creates a score and a gems variant; Show picks the routine for the
 * level's type, which activates one variant and hides the other. Each routine waits for Lifetime,
 * launches its flights and ends in HideWhen, which polls until they have landed. Landings are
 * counted in shared state, and m_viewsRef is checked before the header's views are touched.
 */
#include "modes/quest/QuestModeGoalPanel.h"

#include "app/Palette.h"
#include "app/ServiceLocator.h"
#include "app/UIManager.h"
#include "app/UiBuilder.h"
#include "engine/AnimationPlayer.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SpritePainter.h"
#include "engine/Time.h"
#include "modes/GameFieldParts.h"
#include "modes/quest/FlyingGem.h"
#include "modes/quest/QuestLevelConfig.h"
#include "modes/quest/QuestModeGemGoal.h"
#include "modes/quest/QuestModeGemsGoalView.h"
#include "modes/quest/QuestModeResultGemView.h"
#include "modes/quest/QuestModeScoreGoalView.h"
#include "services/GameConfig.h"
#include "services/PopupWidgets.h"
#include "services/StringExtensions.h"
#include "services/VibrationsManager.h"
#include "services/sound/SoundManagerExt.h"

#include <memory>
#include <string>

namespace bw {

namespace {

constexpr Vec2 CARD_SIZE = {840, 640};
constexpr Vec2 TITLE_SIZE = {700, 110};
constexpr float TITLE_Y = 220.0f;
constexpr float TITLE_FONT_SIZE = 86.0f;
constexpr Vec2 CAPTION_SIZE = {760, 70};
constexpr float CAPTION_Y = -200.0f;
constexpr float CAPTION_FONT_SIZE = 50.0f;
constexpr Vec2 SCORE_VIEW_SIZE = {420, 200};
constexpr float SCORE_VIEW_Y = 10.0f;
constexpr float SCORE_FONT_SIZE = 130.0f;
constexpr float GEM_SPACING = 210.0f;
constexpr float GEMS_Y = 10.0f;
constexpr float SHOW_TIME = 0.35f;
constexpr float HIDE_TIME = 0.3f;
constexpr const char* SCORE_CAPTION_KEY = "questGoal_score";

// Painted once and in white, so that the image's colour alone decides the tint: here the accent
// colour at 35 percent opacity.
const SpritePtr& StarPicture()
{
    static const SpritePtr star = SpritePainter::Star({"QuestGoalPopupStar", 256, Color::White(), 5, 0.48f});
    return star;
}

Node& MakeCaption(Node& root, const char* key)
{
    Node& caption = root.CreateChild("Caption");
    caption.Transform().Place(Vec2::Half(), CAPTION_SIZE, {0, CAPTION_Y});
    PopupWidgets::StaticLabel(caption, key, CAPTION_FONT_SIZE, Palette::TEXT_MUTED);
    return caption;
}

// Both variants stretch over the same card and would overlap, so the routines keep just one of
// them active.
Node& MakeVariant(Node& card, const char* name)
{
    Node& root = card.CreateChild(name);
    root.Transform().Stretch();
    return root;
}

// The target under a large star.
void MakeScoreVariant(Node& card, QuestModeGoalPanel::Parts& parts)
{
    Node& root = MakeVariant(card, "ScoreGoalRoot");
    Node& view = root.CreateChild("ScoreView");
    view.Transform().Place(Vec2::Half(), SCORE_VIEW_SIZE, {0, SCORE_VIEW_Y});
    Node& star = view.CreateChild("Star");
    star.Transform().Place(Vec2::Half(), {220, 220});
    UiBuilder::AddImage(star, StarPicture(), Palette::ACCENT.WithAlpha(0.35f)).Type = ImageType::Simple;
    Node& label = view.CreateChild("Target");
    label.Transform().Stretch();
    parts.ScoreGoalLabel = &UiBuilder::AddText(label, "0", SCORE_FONT_SIZE, Color::White());
    parts.ScoreGoalLabel->Outline = Palette::BACKGROUND_BOTTOM;
    parts.ScoreGoalLabel->OutlineWidth = 6.0f;
    Node& caption = root.CreateChild("Caption");
    caption.Transform().Place(Vec2::Half(), CAPTION_SIZE, {0, CAPTION_Y});
    // Left empty because the translated text contains the target, which ScoreSequence fills in.
    // The gems caption is fixed and comes from MakeCaption.
    parts.ScoreCaption = &UiBuilder::AddText(caption, "", CAPTION_FONT_SIZE, Palette::TEXT_MUTED);
    parts.ScoreGoalRoot = &root;
    parts.ScoreViewRoot = &view;
}

void MakeGemsVariant(Node& card, QuestModeGoalPanel::Parts& parts)
{
    Node& root = MakeVariant(card, "GemsGoalRoot");
    Node& gems = root.CreateChild("Gems");
    gems.Transform().Place(Vec2::Half(), {760, 220}, {0, GEMS_Y});
    MakeCaption(root, "questGoal_gems");
    parts.GemsGoalRoot = &root;
    parts.GemsRoot = &gems;
    parts.GemsPrototype = [](Node& parent) -> Node& { return QuestModeResultGemView::Build(parent).GetNode(); };
}

// The card grows from 60 percent to 106 percent at 0.22 seconds and settles at full size at 0.35;
// it is already opaque at 0.15.
AnimationClip ShowClip()
{
    AnimationClip clip;
    clip.Name = QuestModeGoalPanel::SHOW_ANIM;
    clip.Length = SHOW_TIME;
    clip.Tracks.push_back({AnimatedProperty::Scale, {{0.0f, 0.6f}, {0.22f, 1.06f}, {SHOW_TIME, 1.0f}}});
    clip.Tracks.push_back({AnimatedProperty::Alpha, {{0.0f, 0.0f}, {0.15f, 1.0f}}});
    return clip;
}

// Starts from scale 1 and alpha 1, the values on which ShowClip ends, so the card does not jump
// when the clips follow each other.
AnimationClip HideClip()
{
    AnimationClip clip;
    clip.Name = QuestModeGoalPanel::HIDE_ANIM;
    clip.Length = HIDE_TIME;
    clip.Tracks.push_back({AnimatedProperty::Scale, {{0.0f, 1.0f}, {HIDE_TIME, 0.85f}}});
    clip.Tracks.push_back({AnimatedProperty::Alpha, {{0.0f, 1.0f}, {HIDE_TIME, 0.0f}}});
    return clip;
}

} // namespace

QuestModeGoalPanel::QuestModeGoalPanel(Parts parts)
    : m_scoreGoalRoot(parts.ScoreGoalRoot)
    , m_gemsGoalRoot(parts.GemsGoalRoot)
    , m_scoreViewRoot(parts.ScoreViewRoot)
    , m_scoreGoalLabel(parts.ScoreGoalLabel)
    , m_scoreCaption(parts.ScoreCaption)
    , m_gemsRoot(parts.GemsRoot)
    , m_gemsPrototype(std::move(parts.GemsPrototype))
    , m_animation(parts.Animation)
    , m_flyingGemPrototype(std::move(parts.FlyingGemPrototype))
    , m_flyingScorePrototype(std::move(parts.FlyingScorePrototype))
    , m_flyingEffectsRoot(parts.FlyingEffectsRoot)
{
}

Node& QuestModeGoalPanel::Build(Node& parent)
{
    Node& root = parent.CreateChild("QuestModeGoalPanel");
    root.Transform().Stretch();
    Node& card = PopupWidgets::Card(root, CARD_SIZE);
    Node& title = card.CreateChild("Title");
    title.Transform().Place(Vec2::Half(), TITLE_SIZE, {0, TITLE_Y});
    PopupWidgets::StaticLabel(title, "questGoal_title", TITLE_FONT_SIZE, Palette::ACCENT);
    Parts parts;
    MakeScoreVariant(card, parts);
    MakeGemsVariant(card, parts);
    parts.Animation = &card.AddComponent<AnimationPlayer>();
    // The clips are started by name from the routines, after the right variant has been activated.
    parts.Animation->PlayAutomatically = false;
    parts.Animation->AddClip(ShowClip());
    parts.Animation->AddClip(HideClip());
    // Sits under the root and not under the card, whose animation shrinks and fades: gems in
    // flight keep their size and opacity while the card disappears.
    Node& flying = root.CreateChild("FlyingEffects");
    flying.Transform().Stretch();
    parts.FlyingEffectsRoot = &flying;
    parts.FlyingGemPrototype = [](Node& flyingParent) -> Node& { return FlyingGem::Build(flyingParent).GetNode(); };
    parts.FlyingScorePrototype = [](Node& flyingParent) -> Node& {
        return FlyingGem::BuildScore(flyingParent).GetNode();
    };
    root.AddComponent<QuestModeGoalPanel>(std::move(parts));
    return root;
}

// Needs m_gameConfig, so it may be called only after Show has resolved it.
float QuestModeGoalPanel::EffectsSpeed() const
{
    return GameFieldParts::EffectsSpeed(*m_gameConfig);
}

void QuestModeGoalPanel::Show(const std::shared_ptr<UIPanelData>& data)
{
    UIPanelOf<QuestModeGoalPanelData>::Show(data);
    m_gameConfig = &ServiceLocator::I().Resolve<GameConfig>();
    VibrationsManager::TryVibrate(HapticPreset::Success);
    SoundManagerExt::PlayQuestGoalPopup();
    // The views belong to the level screen, which may go while the popup waits or plays.
    m_viewsRef = Data ? Data->Owner : NodeRef();
    // Missing data leaves the reference empty, so it closes the popup just as a vanished owner
    // does, and the code below can read Data without a null check.
    if (!m_viewsRef.IsAlive())
    {
        UIManager::I().HidePopup<QuestModeGoalPanel>();
        return;
    }
    const QuestLevelConfig* level = Data->LevelConfig;
    if (level == nullptr)
    {
        Log::Error("The goal popup was opened without a level");
        UIManager::I().HidePopup<QuestModeGoalPanel>();
        return;
    }
    switch (level->Data().LevelType)
    {
    case QuestLevelType::Score:
        StartRoutine(ScoreSequence());
        break;
    case QuestLevelType::Gems:
        StartRoutine(GemsSequence());
        break;
    default:
        Log::Error("Not implemented level type {0}", static_cast<int>(level->Data().LevelType));
        break;
    }
}

Routine QuestModeGoalPanel::ScoreSequence()
{
    m_scoreGoalRoot->SetActive(true);
    m_gemsGoalRoot->SetActive(false);
    const int target = Data->LevelConfig->TargetScore();
    m_scoreGoalLabel->Value = std::to_string(target);
    m_scoreCaption->Value = StringExtensions::Translate(SCORE_CAPTION_KEY, {static_cast<long long>(target)});
    m_animation->Play(SHOW_ANIM);
    co_await WaitSeconds(Lifetime);

    // The star and number on the card vanish as their flying copy takes off. The hidden node still
    // supplies the starting position below.
    m_scoreViewRoot->SetActive(false);
    // Owned by this routine and by the flight's callback together, so the flag exists for as long
    // as either of them needs it.
    auto arrived = std::make_shared<bool>(false);
    QuestModeScoreGoalView* view = m_viewsRef.IsAlive() ? Data->ScoreGoalView : nullptr;
    // Without a view there is nowhere to fly. The flag is then set at once and HideWhen closes the
    // popup without waiting.
    if (view != nullptr)
    {
        FlyingGem* flying = m_flyingScorePrototype(*m_flyingEffectsRoot).GetComponent<FlyingGem>();
        flying->Transform().SetWorldPosition(m_scoreViewRoot->Transform().WorldPosition());
        flying->Label()->Value = std::to_string(target);
        // The flying score shows text, set just above, so no picture is passed.
        flying->Fly(nullptr, view->GoalTransform(), [arrived, view, views = m_viewsRef] {
            *arrived = true;
            // The landing has been noted by now even if the views are gone, so the popup can still
            // close; only the header's reaction is dropped.
            if (views.IsAlive())
                view->FlyingGoalCompleted();
        }, EffectsSpeed(), 0.0f);
    }
    else
    {
        *arrived = true;
    }
    // The wait holds a plain pointer: GCC 12 releases a shared_ptr captured in a co_await expression twice.
    const bool* done = arrived.get();
    co_await HideWhen([done] { return *done; });
}

Routine QuestModeGoalPanel::GemsSequence()
{
    m_gemsGoalRoot->SetActive(true);
    m_scoreGoalRoot->SetActive(false);
    m_animation->Play(SHOW_ANIM);
    const auto& goals = Data->LevelConfig->Gems();
    // Without scaled goals the count is 0: no items are made, and the final wait is over at once
    // because 0 >= 0.
    const std::size_t count = goals ? goals->size() : 0;
    std::vector<QuestModeResultGemView*> items;
    // Converted to float before 1 is subtracted, since an unsigned 0 would wrap around. Two gems
    // stand at -105 and 105, three at -210, 0 and 210.
    const float first = -GEM_SPACING * (static_cast<float>(count) - 1.0f) * 0.5f;
    for (std::size_t i = 0; i < count; ++i)
    {
        auto* item = m_gemsPrototype(*m_gemsRoot).GetComponent<QuestModeResultGemView>();
        item->GetNode().SetActive(true);
        item->Transform().SetAnchoredPosition({first + GEM_SPACING * static_cast<float>(i), 0.0f});
        item->Initialize(m_gameConfig->GetCurrentSetting().GetGem((*goals)[i].gem), (*goals)[i].count);
        item->ShowItem();
        items.push_back(item);
    }
    co_await WaitSeconds(Lifetime);

    auto arrived = std::make_shared<std::size_t>(0);
    for (std::size_t i = 0; i < count; ++i)
    {
        const RectType gem = (*goals)[i].gem;
        QuestModeGemGoal* goal =
            m_viewsRef.IsAlive() && Data->GemsGoalView != nullptr ? Data->GemsGoalView->GetGemGoal(gem) : nullptr;
        if (goal == nullptr)
        {
            // A gem without a counter counts as landed; otherwise the total would stay below count
            // and the popup would never close.
            ++*arrived;
            continue;
        }
        FlyingGem* flying = m_flyingGemPrototype(*m_flyingEffectsRoot).GetComponent<FlyingGem>();
        flying->Transform().SetWorldPosition(items[i]->IconTransform().WorldPosition());
        // Gem number i leaves i times DelayBetweenGems after the first. The index is its place in
        // the goal list, so a skipped kind leaves a gap in the sequence.
        flying->Fly(m_gameConfig->GetCurrentSetting().GetGem(gem), goal->FlyingGemTarget(),
            [arrived, goal, views = m_viewsRef] {
                ++*arrived;
                if (views.IsAlive())
                    goal->GemGoalFlyCompleted();
            },
            EffectsSpeed(), DelayBetweenGems * static_cast<float>(i));
    }
    m_gemsRoot->SetActive(false);
    // The pointer stays valid because arrived lives in this routine's frame until HideWhen has
    // finished.
    const std::size_t* done = arrived.get();
    co_await HideWhen([done, count] { return *done >= count; });
}

// Checks once per frame whether the flights are over and hides the popup when they are. The
// condition is taken by value, so the coroutine keeps its own copy across the waits. If it holds
// at the first check, the popup closes without the hide animation.
Routine QuestModeGoalPanel::HideWhen(std::function<bool()> done)
{
    float untilHideAnimation = DelayBeforeHide;
    bool hideAnimationPlayed = false;
    while (!done())
    {
        untilHideAnimation -= Time::DeltaTime();
        // The timer stays below zero on later frames, so the flag is what keeps the clip from
        // restarting on each of them.
        if (untilHideAnimation <= 0.0f && !hideAnimationPlayed)
        {
            hideAnimationPlayed = true;
            m_animation->Play(HIDE_ANIM);
        }
        co_await NextFrame();
    }
    // Waits for the last landing even when the card has already faded, because the flying copies
    // are children of this popup.
    UIManager::I().HidePopup<QuestModeGoalPanel>();
}

} // namespace bw
