/*
 * Builds and plays the floating score gain. Build makes a template with two banner anchors, a
 * label and one clip that does not start by itself. Initialize fills in the text, hangs the banner
 * on an anchor if there is one, and starts the clip. From then on Update watches the player and
 * clears the progress flag once it has stopped.
 */
#include "modes/classic/ScoreDeltaEffect.h"

#include "app/Palette.h"
#include "app/UiBuilder.h"
#include "engine/AnimationPlayer.h"
#include "engine/Graphics.h"
#include "engine/Node.h"
#include "engine/Random.h"

#include <stdexcept>
#include <string>

namespace bw {

namespace {

constexpr Vec2 SIZE = {600, 140};
constexpr float FONT_SIZE = 96.0f;
constexpr float OUTLINE_WIDTH = 6.0f;
// Banners sit above or below the number, clear of it.
constexpr float PICTURE_OFFSET = 140.0f;
constexpr float RISE = 90.0f;

// Pops in, rises while it stays readable, then fades.
AnimationClip FloatClip()
{
    constexpr float LENGTH = ScoreDeltaEffect::LENGTH;
    AnimationClip clip;
    clip.Name = "Float";
    clip.Length = LENGTH;
    clip.Tracks.push_back({AnimatedProperty::Scale, {{0.0f, 0.4f}, {0.12f, 1.15f}, {0.24f, 1.0f}, {LENGTH, 1.0f}}});
    // The rise starts at 0.24, when the pop has settled at full size, and takes the remaining 0.86
    // seconds.
    clip.Tracks.push_back({AnimatedProperty::OffsetY, {{0.0f, 0.0f}, {0.24f, 0.0f}, {LENGTH, RISE}}});
    clip.Tracks.push_back({AnimatedProperty::Alpha, {{0.0f, 0.0f}, {0.08f, 1.0f}, {0.8f, 1.0f}, {LENGTH, 0.0f}}});
    return clip;
}

} // namespace

Node& ScoreDeltaEffect::Build(Node& parent)
{
    Node& root = parent.CreateChild("ScoreDeltaEffect");
    root.Transform().Place(Vec2::Half(), SIZE);
    Parts parts;
    for (const float offset : {PICTURE_OFFSET, -PICTURE_OFFSET})
    {
        Node& anchor = root.CreateChild("PictureAnchor");
        anchor.Transform().Place(Vec2::Half(), Vec2::Zero(), {0.0f, offset});
        parts.PictureAnchors.push_back(&anchor);
    }
    Node& label = root.CreateChild("Label");
    label.Transform().Stretch();
    parts.Label = &UiBuilder::AddText(label, "", FONT_SIZE, Color::White());
    parts.Label->Outline = Palette::BACKGROUND_BOTTOM;
    parts.Label->OutlineWidth = OUTLINE_WIDTH;
    parts.Animation = &root.AddComponent<AnimationPlayer>();
    // There is nothing to show until Initialize has set the text and the speed, so the clip is
    // started there.
    parts.Animation->PlayAutomatically = false;
    parts.Animation->AddClip(FloatClip());
    root.AddComponent<ScoreDeltaEffect>(parts);
    return root;
}

ScoreDeltaEffect::ScoreDeltaEffect(const Parts& parts)
    : m_label(parts.Label)
    , m_pictureAnchors(parts.PictureAnchors)
    , m_animation(parts.Animation)
{
    if (m_label == nullptr || m_animation == nullptr)
        throw std::invalid_argument("A score delta effect needs its label and its animation");
}

void ScoreDeltaEffect::Initialize(int scoreDelta, Node* perfectItem, float speedMultiplier)
{
    m_scoreDelta = scoreDelta;
    m_label->Value = "+" + std::to_string(scoreDelta);
    if (perfectItem != nullptr && !m_pictureAnchors.empty())
    {
        // The upper bound has to be exclusive: with the two anchors from Build the index is 0
        // (offset 140) or 1 (offset -140).
        const int anchorIndex = Random::Range(0, static_cast<int>(m_pictureAnchors.size()));
        Node& anchor = *m_pictureAnchors[static_cast<std::size_t>(anchorIndex)];
        perfectItem->SetParent(anchor);
        perfectItem->Transform().SetAnchors(Vec2::Half(), Vec2::Half()).SetAnchoredPosition({});
    }
    // The speed is set before Play and scales the clip's own: at multiplier 2 the 1.1 seconds take
    // 0.55.
    if (AnimationClip* clip = m_animation->DefaultClip())
        clip->Speed *= speedMultiplier;
    m_animation->Play();
    m_inProgress = true;
}

void ScoreDeltaEffect::Update()
{
    // The flag drops at the first update that finds the player stopped, not at the stop itself.
    if (m_inProgress && !m_animation->IsPlaying())
        m_inProgress = false;
}

} // namespace bw
