/*
 * Builds the combo label and replays its pop for each number it is given. The text sits on a child
 * while the animation player sits on the root, so one clip scales, lifts and fades the whole
 * effect. Initialize starts a run, and Update ends it once the player has stopped.
 */
#include "modes/classic/ComboEffect.h"

#include "app/Palette.h"
#include "app/UiBuilder.h"
#include "engine/AnimationPlayer.h"
#include "engine/Graphics.h"
#include "engine/Node.h"

#include <string>

namespace bw {

namespace {

constexpr Vec2 SIZE = {320, 110};
constexpr float FONT_SIZE = 72.0f;
constexpr float OUTLINE_WIDTH = 6.0f;
constexpr float RISE = 50.0f;

AnimationClip PopClip()
{
    constexpr float LENGTH = ComboEffect::LENGTH;
    AnimationClip clip;
    clip.Name = "Pop";
    clip.Length = LENGTH;
    clip.Tracks.push_back({AnimatedProperty::Scale, {{0.0f, 0.2f}, {0.1f, 1.35f}, {0.2f, 1.0f}, {LENGTH, 1.0f}}});
    clip.Tracks.push_back({AnimatedProperty::OffsetY, {{0.0f, 0.0f}, {LENGTH, RISE}}});
    // Opaque until 0.5 s, then gone over the last 0.2 s of the 0.7 s clip.
    clip.Tracks.push_back({AnimatedProperty::Alpha, {{0.0f, 1.0f}, {0.5f, 1.0f}, {LENGTH, 0.0f}}});
    return clip;
}

} // namespace

Node& ComboEffect::Build(Node& parent)
{
    Node& root = parent.CreateChild("ComboEffect");
    root.Transform().Place(Vec2::Half(), SIZE);
    Node& labelNode = root.CreateChild("Label");
    labelNode.Transform().Stretch();
    Text& label = UiBuilder::AddText(labelNode, "", FONT_SIZE, Palette::ACCENT);
    label.Outline = Palette::BACKGROUND_BOTTOM;
    label.OutlineWidth = OUTLINE_WIDTH;
    auto& animation = root.AddComponent<AnimationPlayer>();
    // Playing waits for Initialize, which sets the text first.
    animation.PlayAutomatically = false;
    animation.AddClip(PopClip());
    root.AddComponent<ComboEffect>(label, animation);
    return root;
}

ComboEffect::ComboEffect(Text& label, AnimationPlayer& animation)
    : m_label(&label)
    , m_animation(&animation)
{
}

void ComboEffect::Initialize(int comboNumber)
{
    m_label->Value = "x" + std::to_string(comboNumber);
    // Stopped first, so that a pooled label used again starts its clip from the beginning.
    m_animation->Stop();
    m_animation->Play();
    m_inProgress = true;
}

void ComboEffect::Update()
{
    if (m_inProgress && !m_animation->IsPlaying())
        m_inProgress = false;
}

} // namespace bw
