/*
 * Shows progress towards a score goal as a number, a bar and a star that carries the target. Build
 * makes the nodes and hands the view pointers to them; Initialize then sets the starting state and
 * must come before score changes, since it supplies the goal they are measured against. Score
 * changes enter a queue, and a single Fill routine plays them one after another, so the displayed
 * score can lag behind the actual one. FlyingGoalCompleted reveals the star, which stays hidden
 * until then.
 */
#include "modes/quest/QuestModeScoreGoalView.h"

#include "app/Palette.h"
#include "app/UiBuilder.h"
#include "engine/Graphics.h"
#include "engine/Node.h"
#include "engine/Slider.h"
#include "engine/SpritePainter.h"
#include "engine/Time.h"
#include "services/EffectPoolItem.h"
#include "services/EffectsManager.h"
#include "services/sound/SoundManagerExt.h"

#include <algorithm>
#include <string>
#include <utility>

namespace bw {

namespace {

// The parts sit in a row around the view's centre: the score spans x -450 to -280, the bar -270 to
// 290 and the goal 290 to 460, all within the view's half width of 480. Changing one size or
// position means checking its neighbours.
constexpr Vec2 VIEW_SIZE = {960, 190};
constexpr Vec2 BAR_SIZE = {560, 60};
constexpr Vec2 BAR_POSITION = {10, 0};
constexpr float BAR_RADIUS = 30.0f;
constexpr float BAR_PADDING = 8.0f;
constexpr Vec2 SCORE_SIZE = {170, 90};
constexpr Vec2 SCORE_POSITION = {-365, 0};
constexpr float SCORE_FONT_SIZE = 72.0f;
constexpr Vec2 GOAL_SIZE = {170, 170};
constexpr Vec2 GOAL_POSITION = {375, 0};
constexpr Vec2 STAR_SIZE = {170, 170};
constexpr float GOAL_FONT_SIZE = 44.0f;

// Built on the first call and shared by later ones. The star is white so that the image colour can
// tint it.
const SpritePtr& TargetPicture()
{
    static const SpritePtr star = SpritePainter::Star({"QuestGoalStar", 192, Color::White(), 5, 0.48f});
    return star;
}

Slider& MakeBar(Node& root)
{
    Node& bar = root.CreateChild("Bar");
    bar.Transform().Place(Vec2::Half(), BAR_SIZE, BAR_POSITION);
    UiBuilder::AddImage(bar, UiBuilder::RoundedSprite(BAR_RADIUS), Palette::BOARD).RaycastTarget = false;
    Node& area = bar.CreateChild("FillArea");
    area.Transform().Stretch(BAR_PADDING, BAR_PADDING, BAR_PADDING, BAR_PADDING);
    Node& fill = area.CreateChild("Fill");
    fill.Transform().Stretch();
    // The radius shrinks by the padding to keep the fill parallel to the frame: 30 - 8 = 22, half
    // of the 44 left of the bar's height of 60.
    UiBuilder::AddImage(fill, UiBuilder::RoundedSprite(BAR_RADIUS - BAR_PADDING, 0.35f), Palette::ACCENT).RaycastTarget =
        false;
    auto& slider = bar.AddComponent<Slider>();
    slider.Fill = &fill;
    // The bar shows progress; it is not dragged.
    slider.Interactable = false;
    return slider;
}

// The target: a star with the number on it, shown once the goal popup's target has flown in.
Node& MakeGoal(Node& root, QuestModeScoreGoalView::Parts& parts)
{
    Node& goal = root.CreateChild("Goal");
    goal.Transform().Place(Vec2::Half(), GOAL_SIZE, GOAL_POSITION);
    Node& star = goal.CreateChild("Star");
    star.Transform().Place(Vec2::Half(), STAR_SIZE);
    UiBuilder::AddImage(star, TargetPicture(), Palette::ACCENT).Type = ImageType::Simple;
    Node& label = goal.CreateChild("GoalScore");
    label.Transform().Place(Vec2::Half(), {200, 60}, {0, -8});
    parts.GoalScore = &UiBuilder::AddText(label, "0", GOAL_FONT_SIZE, Color::White());
    parts.GoalScore->Outline = Palette::BACKGROUND_BOTTOM;
    parts.GoalScore->OutlineWidth = 5.0f;
    return goal;
}

} // namespace

QuestModeScoreGoalView::QuestModeScoreGoalView(Parts parts)
    : m_slider(parts.Bar)
    , m_currentScore(parts.CurrentScore)
    , m_goalScore(parts.GoalScore)
    , m_goalRoot(parts.GoalRoot)
{
}

QuestModeScoreGoalView& QuestModeScoreGoalView::Build(Node& parent)
{
    Node& root = parent.CreateChild("ScoreGoalView");
    root.Transform().Place(Vec2::Half(), VIEW_SIZE);
    Parts parts;
    parts.Bar = &MakeBar(root);
    Node& score = root.CreateChild("CurrentScore");
    score.Transform().Place(Vec2::Half(), SCORE_SIZE, SCORE_POSITION);
    parts.CurrentScore = &UiBuilder::AddText(score, "0", SCORE_FONT_SIZE, Color::White());
    parts.GoalRoot = &MakeGoal(root, parts);
    return root.AddComponent<QuestModeScoreGoalView>(parts);
}

// The result is not limited to 1: a score of 150 for a goal of 100 gives 1.5, so callers clamp it
// before setting the bar.
float QuestModeScoreGoalView::Fraction(int score) const
{
    // A goal of 0 is met from the start.
    return m_goalScoreValue > 0 ? static_cast<float>(score) / static_cast<float>(m_goalScoreValue) : 1.0f;
}

float QuestModeScoreGoalView::BarValue() const
{
    return m_slider->Value.Value();
}

RectTransform& QuestModeScoreGoalView::GoalTransform() const
{
    return m_goalRoot->Transform();
}

void QuestModeScoreGoalView::Initialize(int currentScore, int goalScore)
{
    // A running Fill must stop before the queue is cleared, or it would resume and pop from an
    // empty queue.
    if (m_filling)
        StopRoutine(std::exchange(m_filling, {}));
    m_scoreDeltaQueue.clear();
    m_barFillingInProgress = false;
    m_actualScoreValue = m_currentScoreValue = currentScore;
    m_goalScoreValue = goalScore;
    m_currentScore->Value = std::to_string(m_currentScoreValue);
    m_goalScore->Value = std::to_string(m_goalScoreValue);
    m_slider->SetValue(std::clamp(Fraction(currentScore), 0.0f, 1.0f));
    m_goalRoot->SetActive(false);
}

void QuestModeScoreGoalView::OnScoreDeltaAdded(int scoreDelta)
{
    m_scoreDeltaQueue.push_back(scoreDelta);
    m_actualScoreValue += scoreDelta;
    // The delta being played stays in the queue until it is finished, so a size of 1 means that no
    // Fill is running. Later deltas only join the queue.
    if (m_scoreDeltaQueue.size() == 1)
        m_filling = StartRoutine(Fill());
}

Routine QuestModeScoreGoalView::Fill()
{
    while (!m_scoreDeltaQueue.empty())
    {
        // The number jumps at once and stops at the goal, while the bar follows over several
        // frames: 90 plus 30 with a goal of 100 shows 100.
        m_currentScoreValue = std::clamp(m_currentScoreValue + m_scoreDeltaQueue.front(), 0, m_goalScoreValue);
        m_currentScore->Value = std::to_string(m_currentScoreValue);
        m_barFillingInProgress = true;
        const float end = std::clamp(Fraction(m_currentScoreValue), 0.0f, 1.0f);
        // The bar runs towards the end value from either side and stops on it.
        while (m_slider->Value.Value() != end)
        {
            const float step = ProgressBarFillingSpeed * Time::DeltaTime();
            const float value = m_slider->Value.Value();
            // The last step returns end itself, which lets the exact float comparison finish the
            // loop: from 0.48 with a step of 0.05 and an end of 0.5, min gives 0.5.
            m_slider->SetValue(value < end ? std::min(value + step, end) : std::max(value - step, end));
            co_await NextFrame();
        }
        // Holds each delta for at least one frame, even when the bar has no distance to cover.
        co_await NextFrame();
        m_scoreDeltaQueue.pop_front();
        m_barFillingInProgress = false;
    }
    m_filling = {};
}

void QuestModeScoreGoalView::FlyingGoalCompleted()
{
    // The goal is activated first because the effect is spawned on its node.
    m_goalRoot->SetActive(true);
    if (EffectsManager::HasInstance())
        EffectsManager::I().Spawn(m_flyingGoalFx, *m_goalRoot).SetLifetime(GOAL_FX_LIFETIME);
    SoundManagerExt::PlayQuestGoalFlyCompleted();
}

} // namespace bw
