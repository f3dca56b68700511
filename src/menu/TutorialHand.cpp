/*
 * Builds a hand picture from simple shapes and runs the looping demonstration of a move. Play
 * starts one routine, which copies the figure's images and then, frame by frame, moves the
 * animation root along the path, scales the copy and pins the hand to it. The real figure is held
 * through a NodeRef and looked up again after waits, because it may be gone by then; its loss ends
 * the loop. Stop cancels the routine, removes the copy and hides the root, and Play calls it first
 * so that two demonstrations do not share these nodes.
 */
#include "menu/TutorialHand.h"

#include "app/UiBuilder.h"
#include "board/Figure.h"
#include "board/FieldItem.h"
#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/SpritePainter.h"
#include "engine/Time.h"

#include <array>
#include <string>

namespace bw {

namespace {

constexpr Vec2 HAND_SIZE = {120.0f, 170.0f};
// The fingertip, in the hand's rectangle.
constexpr Vec2 FINGERTIP = {0.3f, 0.97f};
constexpr float TAP_RING_DIAMETER = 96.0f;
constexpr Color HAND_OUTLINE = Color::Hex(0x0E1730);

// Gives null when the node is gone, is marked destroyed or carries no Figure, so callers need only
// one test.
const Figure* FigureOf(const NodeRef& source)
{
    const Node* node = source.Get();
    return node != nullptr && !node->IsDestroyed() ? node->GetComponent<Figure>() : nullptr;
}

// A figure that no longer exists counts as not dragged, which lets the wait in Demonstrate end if
// it disappears in the player's grip.
bool IsDragged(const NodeRef& source)
{
    const Figure* figure = FigureOf(source);
    return figure != nullptr && figure->IsMoving();
}

struct HandPart
{
    const char* Name;
    Vec2 Size;
    // From the fingertip to the part's centre.
    Vec2 Offset;
    float Radius;
};

constexpr float HAND_OUTLINE_WIDTH = 4.0f;
constexpr std::array<HandPart, 2> HAND_PARTS = {{
    {"Palm", {104.0f, 92.0f}, {22.0f, -118.0f}, 30.0f},
    {"Finger", {40.0f, 110.0f}, {0.0f, -50.0f}, 20.0f},
}};

// Grows the part by the same amount on all sides around an unchanged centre. The palm of 104 by 92
// with radius 30 gets an outline of 112 by 100 with radius 34, which leaves an even rim of 4.
void AddHandShape(Node& hand, const HandPart& part, const std::string& name, float grow, Color color)
{
    Node& node = hand.CreateChild(name);
    node.Transform().Place(FINGERTIP, {part.Size.x + grow * 2.0f, part.Size.y + grow * 2.0f}, part.Offset);
    UiBuilder::AddImage(node, UiBuilder::RoundedSprite(part.Radius + grow), color).RaycastTarget = false;
}

Node& BuildHandPicture(Node& parent)
{
    Node& hand = parent.CreateChild("Hand");
    hand.Transform().Place(Vec2::Half(), HAND_SIZE);
    // With the pivot here, positioning the hand in ShowProgress puts the fingertip on the cell and
    // not the middle of the picture.
    hand.Transform().SetPivot(FINGERTIP);
    Node& tap = hand.CreateChild("Tap");
    tap.Transform().Place(FINGERTIP, {TAP_RING_DIAMETER, TAP_RING_DIAMETER});
    Image& ring = tap.AddComponent<Image>();
    ring.Picture = SpritePainter::Disc(static_cast<int>(TAP_RING_DIAMETER), Color::White().WithAlpha(0.25f),
        Color::White(), 6.0f);
    ring.RaycastTarget = false;
    // Every outline under every fill, so that the parts join into one silhouette.
    for (const HandPart& part : HAND_PARTS)
        AddHandShape(hand, part, std::string(part.Name) + "Outline", HAND_OUTLINE_WIDTH, HAND_OUTLINE);
    for (const HandPart& part : HAND_PARTS)
        AddHandShape(hand, part, part.Name, 0.0f, Color::White());
    return hand;
}

} // namespace

TutorialHand::TutorialHand(const Parts& parts, TutorialConfig::HandTimings timings)
    : m_animationRoot(parts.AnimationRoot), m_figureRoot(parts.FigureRoot), m_handRoot(parts.HandRoot),
      m_timings(timings)
{
}

TutorialHand& TutorialHand::Build(Node& parent, TutorialConfig::HandTimings timings)
{
    Node& node = parent.CreateChild("TutorialHand");
    node.Transform().Stretch();
    Node& animationRoot = node.CreateChild("AnimationRoot");
    animationRoot.Transform().Place(Vec2::Half(), {});
    // Nothing of the demonstration may catch the press meant for the real figure.
    auto& group = animationRoot.AddComponent<CanvasGroup>();
    group.BlocksRaycasts = false;
    group.Interactable = false;
    // Created before the hand, so that the copies placed in it lie under the hand picture.
    Node& figureRoot = animationRoot.CreateChild("FigureRoot");
    figureRoot.Transform().Place(Vec2::Half(), {});
    Node& hand = BuildHandPicture(animationRoot);
    animationRoot.SetActive(false);
    return node.AddComponent<TutorialHand>(Parts{&animationRoot, &figureRoot, &hand}, timings);
}

bool TutorialHand::IsPlaying() const
{
    // Asks about the routine, not about what is visible: the start delay and the time hidden by a
    // drag count as playing.
    return Engine::Current().Sequences().IsRunning(m_routine);
}

void TutorialHand::Play(Figure& source, TargetFunction target, float trayScale)
{
    Stop();
    // The routine outlives this call, so it gets a node reference and its own target function; a
    // plain reference to the figure could dangle after a wait.
    m_routine = StartRoutine(Demonstrate(source.GetNode().Ref(), std::move(target), trayScale));
}

void TutorialHand::Stop()
{
    // The routine goes first, since it could otherwise switch the root on again after a drag.
    StopRoutine(m_routine);
    m_routine = {};
    DestroyCopy();
    m_animationRoot->SetActive(false);
}

Routine TutorialHand::Demonstrate(NodeRef source, TargetFunction targetFunction, float trayScale)
{
    co_await WaitSeconds(START_DELAY);
    const Figure* figure = FigureOf(source);
    // The figure may have left during the start delay.
    if (figure == nullptr)
        co_return;
    MakeCopy(*figure);
    // Both ends are measured once and reused for the passes that follow, so a later change of
    // layout is not picked up until Play is called again.
    const Vec2 start = figure->Transform().WorldPosition();
    const Vec2 target = targetFunction();
    // With the default timings a pass lasts 0.4 + 2.0 + 0.4 = 2.8 seconds.
    const float passTime = m_timings.delayBeforeMove + m_timings.moveTime + m_timings.delayAfterMove;
    for (;;)
    {
        // Placed at the start before it is shown, so that it does not flash where the last pass
        // ended.
        ShowProgress(start, target, trayScale, 0.0f);
        m_animationRoot->SetActive(true);
        float timer = 0.0f;
        while (timer < passTime && !IsDragged(source))
        {
            co_await NextFrame();
            timer += Time::DeltaTime();
            // Tested again because the drag may have begun during the wait for this frame.
            if (!IsDragged(source))
                ShowProgress(start, target, trayScale, Progress(timer));
        }
        if (IsDragged(source))
        {
            m_animationRoot->SetActive(false);
            // Named: GCC 12 destroys a capturing lambda written inside a co_await twice.
            const auto dragged = [source] { return IsDragged(source); };
            co_await WaitWhile(dragged);
        }
        // Reached after a full pass or a drag. If the figure is still there, the loop begins a new
        // pass with the timer at zero.
        if (FigureOf(source) == nullptr)
            break;
    }
    // The figure left the tray for good: nothing more to show.
    DestroyCopy();
    m_animationRoot->SetActive(false);
}

float TutorialHand::Progress(float timer) const
{
    const float moving = timer - m_timings.delayBeforeMove;
    // Without a positive move time the division below has no meaning, so the copy jumps to the
    // target when the first rest is over.
    if (m_timings.moveTime <= 0.0f)
        return moving >= 0.0f ? 1.0f : 0.0f;
    // With the default timings, 1.4 seconds into the pass the curve is asked for (1.4 - 0.4) / 2.0
    // = 0.5, the middle of the move.
    return Clamp01(Evaluate(m_timings.moveSpeedCurve, moving / m_timings.moveTime));
}

void TutorialHand::ShowProgress(Vec2 start, Vec2 target, float trayScale, float progress)
{
    m_animationRoot->Transform().SetWorldPosition(Lerp(start, target, progress));
    Node* copy = m_copy.Get();
    // The hand is pinned to a cell, so without a copy or cells only the root moves.
    if (copy == nullptr || copy->ChildCount() == 0)
        return;
    // Runs from the tray scale to 1: a tray scale of 0.5 gives 0.5 at the start, 0.75 halfway and
    // 1 at the target.
    copy->Transform().SetLocalScale(trayScale + (1.0f - trayScale) * progress);
    // Read after the move and the scaling, as both shift the last cell that the fingertip rests
    // on.
    m_handRoot->Transform().SetWorldPosition(copy->Child(copy->ChildCount() - 1).Transform().WorldPosition());
}

// The copy is made of bare images without Figure or FieldItem components, so it only looks like
// the real figure.
void TutorialHand::MakeCopy(const Figure& source)
{
    DestroyCopy();
    Node& copy = m_figureRoot->CreateChild("DemonstrationFigure");
    copy.Transform().Place(Vec2::Half(), source.Transform().Size());
    for (const FieldItem* item : source.Items())
    {
        Node& cell = copy.CreateChild("Cell");
        // Converting to the figure's own space takes the tray scale out of the position;
        // ShowProgress applies the scale to the copy as a whole.
        const Vec2 position = source.Transform().InverseTransformPoint(item->Transform().WorldPosition());
        cell.Transform().Place(Vec2::Half(), item->Transform().Size(), position);
        Image& image = cell.AddComponent<Image>();
        image.Picture = item->Image().Picture;
        image.Type = item->Image().Type;
        image.BorderScale = item->Image().BorderScale;
        image.Tint = item->Image().Tint;
        image.RaycastTarget = false;
    }
    m_copy = copy.Ref();
}

// Does nothing when there is no copy, so Stop and MakeCopy can call it unconditionally.
void TutorialHand::DestroyCopy()
{
    if (Node* copy = m_copy.Get())
        copy->Destroy();
    m_copy = {};
}

} // namespace bw
