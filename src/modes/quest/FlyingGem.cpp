/*
 * Moves an object along a curve to a target, then reports the arrival and destroys the object.
 * Build makes the picture version and BuildScore the number version; both share one flight. Fly
 * stores the target and starts the Flight routine, which waits, detaches the middle point and then
 * sets position and scale once per frame through GetPosition and the two curves. OnDestroy removes
 * the detached middle point.
 */
#include "modes/quest/FlyingGem.h"

#include "app/UiBuilder.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SpritePainter.h"
#include "engine/Time.h"

#include <algorithm>
#include <utility>

namespace bw {

namespace {

constexpr Vec2 GEM_SIZE = {100, 100};
constexpr Vec2 GEM_LIGHT_SIZE = {190, 190};
constexpr Vec2 SCORE_SIZE = {420, 140};
constexpr float SCORE_FONT_SIZE = 110.0f;
// Seen from the object: the curve swings out to the side and up before it turns to the target.
constexpr Vec2 MIDDLE_OFFSET = {-260, 320};

const SpritePtr& LightPicture()
{
    static const SpritePtr light =
        SpritePainter::Glow({"FlyingGemLight", 96, Color::White(), Color::White().WithAlpha(0.0f), 2.2f});
    return light;
}

// Grows as it takes off and shrinks into its target.
AnimationTrack DefaultScaleCurve()
{
    // The keys run over the flight's progress from 0 to 1, not over seconds.
    return {AnimatedProperty::Scale, {{0.0f, 1.0f}, {0.3f, 1.35f}, {1.0f, 0.75f}}};
}

Node& MakeMiddlePoint(Node& root)
{
    Node& middle = root.CreateChild("MiddlePoint");
    middle.Transform().Place(Vec2::Half(), Vec2::Zero(), MIDDLE_OFFSET);
    return middle;
}

} // namespace

FlyingGem::FlyingGem(Parts parts)
    : ScaleCurve(DefaultScaleCurve())
    , m_icon(parts.Icon)
    , m_label(parts.Label)
    , m_middlePoint(parts.MiddlePoint)
{
}

FlyingGem& FlyingGem::Build(Node& parent)
{
    Node& root = parent.CreateChild("FlyingGem");
    root.Transform().Place(Vec2::Half(), GEM_SIZE);
    Node& light = root.CreateChild("Light");
    light.Transform().Place(Vec2::Half(), GEM_LIGHT_SIZE);
    Image& glow = UiBuilder::AddImage(light, LightPicture(), Color::White().WithAlpha(0.6f));
    glow.Type = ImageType::Simple;
    glow.Material = ImageMaterial::Additive;
    glow.RaycastTarget = false;
    Node& icon = root.CreateChild("Icon");
    icon.Transform().Stretch();
    Parts parts;
    parts.Icon = &icon.AddComponent<Image>();
    parts.Icon->Type = ImageType::Simple;
    parts.Icon->RaycastTarget = false;
    parts.MiddlePoint = &MakeMiddlePoint(root);
    return root.AddComponent<FlyingGem>(parts);
}

FlyingGem& FlyingGem::BuildScore(Node& parent)
{
    Node& root = parent.CreateChild("FlyingScore");
    root.Transform().Place(Vec2::Half(), SCORE_SIZE);
    Node& label = root.CreateChild("Label");
    label.Transform().Stretch();
    Parts parts;
    parts.Label = &UiBuilder::AddText(label, "0", SCORE_FONT_SIZE, Color::White());
    parts.MiddlePoint = &MakeMiddlePoint(root);
    FlyingGem& flying = root.AddComponent<FlyingGem>(parts);
    flying.ScaleCurve = {AnimatedProperty::Scale, {{0.0f, 1.0f}, {0.25f, 1.15f}, {1.0f, 0.45f}}};
    return flying;
}

RectTransform& FlyingGem::ScreenRect() const
{
    return GetNode().Transform();
}

void FlyingGem::Fly(SpritePtr sprite, RectTransform& targetPoint, std::function<void()> completed,
    float speedMultiplier, float delay)
{
    if (m_icon != nullptr)
        m_icon->Picture = std::move(sprite);
    m_targetPoint = targetPoint.GetNode().Ref();
    // Zero would make the duration infinite and a negative speed would end the flight at once, so
    // both fall back to 1; at speed 2 a fly time of 1 second becomes 0.5.
    if (speedMultiplier <= 0.0f)
    {
        Log::Error("A flight cannot be made at speed {0}; speed 1 is used instead", speedMultiplier);
        speedMultiplier = 1.0f;
    }
    StartRoutine(Flight(std::move(completed), FlyTime / speedMultiplier, delay));
}

Vec2 FlyingGem::GetPosition(Vec2 fromPosition, float factor) const
{
    const Vec2 middle = m_middlePoint != nullptr ? m_middlePoint->Transform().WorldPosition() : fromPosition;
    // The target is read at each call, so a moving one is followed; if it is destroyed, the flight
    // ends at the middle point and still completes.
    const Vec2 target = m_targetPoint.IsAlive() ? m_targetPoint.Get()->Transform().WorldPosition() : middle;
    // The middle point pulls the curve without lying on it: at factor 0.5 the weights are 0.25,
    // 0.5 and 0.25, so x values of 0, -200 and 400 give 0.
    return QuadraticBezier(fromPosition, middle, target, std::clamp(factor, 0.0f, 1.0f));
}

Routine FlyingGem::Flight(std::function<void()> completed, float duration, float delay)
{
    // The delay comes first, so the start and the middle point are taken from where the object is
    // when it leaves.
    if (delay > 0.0f)
        co_await WaitSeconds(delay);
    // The middle point stays where the flight began instead of travelling with the object.
    if (m_middlePoint != nullptr && GetNode().Parent() != nullptr)
    {
        m_middlePoint->SetParent(*GetNode().Parent(), true);
        m_detachedMiddlePoint = m_middlePoint->Ref();
    }
    const Vec2 from = Transform().WorldPosition();
    float timer = 0.0f;
    // A duration of 0 skips the loop, and with it the division by the duration.
    while (timer < duration)
    {
        timer += Time::DeltaTime();
        // Capped, so that the last step is taken at exactly 1 however long the frame was.
        const float u = std::min(timer / duration, 1.0f);
        Transform().SetWorldPosition(GetPosition(from, Evaluate(SpeedCurve, u)));
        Transform().SetLocalScale(ScaleCurve.Evaluate(u));
        co_await NextFrame();
    }
    if (completed)
        completed();
    // Comes after the callback, which can therefore still use the object.
    GetNode().Destroy();
}

void FlyingGem::OnDestroy()
{
    // The middle point left the object when the flight began; it goes with it.
    if (Node* middle = m_detachedMiddlePoint.Get())
        middle->Destroy();
}

} // namespace bw
