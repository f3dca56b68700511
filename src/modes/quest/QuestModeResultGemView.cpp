/*
 * Builds and animates one gem item for the goal and result popups. An item is first given its
 * picture and count with the badge hidden, then shown with a pop, and may afterwards get a gleam.
 * Two animation players work together: the one on the root scales the whole item, and its
 * reflection clip starts the second one, which moves the light across the icon. The stored count
 * decides which badge appears, and the gleam waits for a running appearance to end.
 */
#include "modes/quest/QuestModeResultGemView.h"

#include "app/Palette.h"
#include "app/UiBuilder.h"
#include "engine/AnimationPlayer.h"
#include "engine/Graphics.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/SpritePainter.h"

#include <string>

namespace bw {

namespace {

constexpr Vec2 ITEM_SIZE = {190, 190};
constexpr Vec2 ICON_SIZE = {150, 150};
// Measured from the item's centre, so the badge sits at the lower right. The done mark and the
// count label both use this place, which works because ShowItem never shows the two together.
constexpr Vec2 BADGE_OFFSET = {58, -58};
constexpr Vec2 BADGE_SIZE = {78, 78};
constexpr float COUNT_FONT_SIZE = 64.0f;
constexpr Color DONE_COLOR = Palette::BLOCKS[3];
constexpr float SHOW_TIME = 0.35f;
constexpr float REFLECTION_TIME = 0.6f;
constexpr float GLEAM_TRAVEL = 110.0f;
constexpr const char* GLEAM_CLIP = "Gleam";

// Made on the first call and then shared by the halo and gleam of each item.
const SpritePtr& GlowPicture()
{
    static const SpritePtr glow =
        SpritePainter::Glow({"ResultGemGleam", 96, Color::White(), Color::White().WithAlpha(0.0f), 1.8f});
    return glow;
}

const SpritePtr& DiscPicture()
{
    static const SpritePtr disc = SpritePainter::Disc(96, Color::White());
    return disc;
}

// A soft light behind the gem so that it stands out of the popup's card.
void AddHalo(Node& root)
{
    Node& halo = root.CreateChild("Halo");
    halo.Transform().Place(Vec2::Half(), ITEM_SIZE * 1.1f);
    auto& image = halo.AddComponent<Image>();
    image.Picture = GlowPicture();
    image.Tint = Color::White().WithAlpha(0.35f);
    image.RaycastTarget = false;
}

// The light that sweeps over the gem: a thin diagonal glow moving from the upper left to the lower right.
AnimationClip GleamClip()
{
    AnimationClip clip;
    clip.Name = GLEAM_CLIP;
    clip.Length = REFLECTION_TIME;
    // The light starts at (-55, 55) and ends at (55, -55), 0.6 seconds later.
    constexpr float HALF_TRAVEL = GLEAM_TRAVEL * 0.5f;
    constexpr float FADE = 0.15f;
    clip.Tracks.push_back({AnimatedProperty::OffsetX, {{0.0f, -HALF_TRAVEL}, {REFLECTION_TIME, HALF_TRAVEL}}});
    clip.Tracks.push_back({AnimatedProperty::OffsetY, {{0.0f, HALF_TRAVEL}, {REFLECTION_TIME, -HALF_TRAVEL}}});
    // Alpha is 0 at both ends of the path, so the light neither pops in nor stays visible where it
    // stops.
    clip.Tracks.push_back({AnimatedProperty::Alpha,
        {{0.0f, 0.0f}, {FADE, 0.9f}, {REFLECTION_TIME - FADE, 0.9f}, {REFLECTION_TIME, 0.0f}}});
    return clip;
}

AnimationPlayer& AddGleam(Node& icon)
{
    Node& gleam = icon.CreateChild("Reflection");
    gleam.Transform().Place(Vec2::Half(), {46, 170});
    // The tilt sets the long side of the glow across its direction of travel, so it passes over
    // the gem as a band.
    gleam.Transform().SetLocalRotation(-45.0f);
    auto& image = gleam.AddComponent<Image>();
    image.Picture = GlowPicture();
    image.Material = ImageMaterial::Additive;
    image.RaycastTarget = false;
    // Keeps the light unseen until its clip first drives the alpha.
    gleam.AddComponent<CanvasGroup>().Alpha = 0.0f;
    auto& player = gleam.AddComponent<AnimationPlayer>();
    player.PlayAutomatically = false;
    player.AddClip(GleamClip());
    return player;
}

// A bar of the tick, pivoting at its left end.
void AddTickStroke(Node& mark, Vec2 position, float length, float degrees)
{
    Node& stroke = mark.CreateChild("Stroke");
    stroke.Transform().Place(Vec2::Half(), {length, 13}, position).SetPivot({0.0f, 0.5f});
    stroke.Transform().SetLocalRotation(degrees);
    UiBuilder::AddImage(stroke, UiBuilder::RoundedSprite(30.0f), Color::White()).RaycastTarget = false;
}

// The done mark: a green disc with a white outline and a tick.
Node& AddDoneMark(Node& root)
{
    Node& mark = root.CreateChild("CompletedIcon");
    mark.Transform().Place(Vec2::Half(), BADGE_SIZE, BADGE_OFFSET);
    Node& rim = mark.CreateChild("Rim");
    // Negative insets make the rim 5 larger than the disc on each side; that margin is the white
    // outline.
    rim.Transform().Stretch(-5, -5, -5, -5);
    UiBuilder::AddImage(rim, DiscPicture(), Color::White()).Type = ImageType::Simple;
    Node& disc = mark.CreateChild("Disc");
    disc.Transform().Stretch();
    UiBuilder::AddImage(disc, DiscPicture(), DONE_COLOR).Type = ImageType::Simple;
    // The short stroke starts at (-22, 4) and, 26 long at -45 degrees, ends near (-4, -14). The
    // long one starts beside that point and rises to about (22, 21). A change of length or angle
    // therefore has to move the other stroke too.
    AddTickStroke(mark, {-22, 4}, 26, -45.0f);
    AddTickStroke(mark, {-6, -13}, 44, 50.0f);
    return mark;
}

Text& AddCountLabel(Node& root)
{
    Node& label = root.CreateChild("CountLabel");
    label.Transform().Place(Vec2::Half(), {120, 80}, BADGE_OFFSET + Vec2{6, 0});
    Text& text = UiBuilder::AddText(label, "0", COUNT_FONT_SIZE, Color::White());
    text.Outline = Palette::BOARD;
    text.OutlineWidth = 6.0f;
    return text;
}

AnimationClip ShowGemClip()
{
    AnimationClip clip;
    clip.Name = QuestModeResultGemView::SHOW_GEM_ANIM;
    clip.Length = SHOW_TIME;
    // The item overshoots to 1.15 before settling. The alpha track below is also what reveals an
    // item whose CanvasGroup the result panel has set to 0.
    clip.Tracks.push_back({AnimatedProperty::Scale, {{0.0f, 0.2f}, {0.22f, 1.15f}, {SHOW_TIME, 1.0f}}});
    clip.Tracks.push_back({AnimatedProperty::Alpha, {{0.0f, 0.0f}, {0.12f, 1.0f}}});
    return clip;
}

// A short swell of the whole item while the light crosses the gem.
AnimationClip ShowReflectionClip(AnimationPlayer& gleam)
{
    AnimationClip clip;
    clip.Name = QuestModeResultGemView::SHOW_REFRECTION_ANIM;
    clip.Length = REFLECTION_TIME;
    clip.Tracks.push_back({AnimatedProperty::Scale, {{0.0f, 1.0f}, {0.2f, 1.1f}, {REFLECTION_TIME, 1.0f}}});
    // Fires as the swell begins; both clips last REFLECTION_TIME, so they end together. The clip
    // holds a reference to the gleam's player, which sits below the same root.
    clip.Events.push_back({0.0f, [&gleam] { gleam.Play(GLEAM_CLIP); }});
    return clip;
}

Routine ReflectionRoutine(AnimationPlayer* animation)
{
    // Both clips drive the root's scale, so the swell has to wait for the appearance. An item on
    // which nothing is playing goes straight on.
    while (animation->IsPlaying())
        co_await NextFrame();
    animation->Play(QuestModeResultGemView::SHOW_REFRECTION_ANIM);
}

} // namespace

QuestModeResultGemView::QuestModeResultGemView(Parts parts)
    : m_root(parts.Root)
    , m_icon(parts.Icon)
    , m_completedIcon(parts.CompletedIcon)
    , m_countLabel(parts.CountLabel)
    , m_animation(parts.Animation)
{
}

void QuestModeResultGemView::Initialize(SpritePtr gem, int count)
{
    m_icon->Picture = std::move(gem);
    m_count = count;
    if (m_completedIcon != nullptr)
        m_completedIcon->SetActive(false);
    if (m_countLabel != nullptr)
    {
        m_countLabel->GetNode().SetActive(false);
        // A done item gets the text "-1" here, but ShowItem keeps its label hidden.
        m_countLabel->Value = std::to_string(count);
    }
}

// A count of 3 shows the label "3" and -1 shows the tick; 0 still shows a label. Anything below -1
// would show neither.
void QuestModeResultGemView::ShowItem()
{
    if (m_completedIcon != nullptr)
        m_completedIcon->SetActive(m_count == -1);
    if (m_countLabel != nullptr)
        m_countLabel->GetNode().SetActive(m_count >= 0);
    if (m_animation != nullptr)
        m_animation->Play(SHOW_GEM_ANIM);
}

void QuestModeResultGemView::ShowReflection()
{
    if (m_animation == nullptr)
        return;
    StartRoutine(ReflectionRoutine(m_animation));
}

RectTransform& QuestModeResultGemView::IconTransform() const
{
    return m_icon->Transform();
}

QuestModeResultGemView& QuestModeResultGemView::Build(Node& parent)
{
    Node& root = parent.CreateChild("GemItem");
    root.Transform().Place(Vec2::Half(), ITEM_SIZE);
    AddHalo(root);
    Node& iconNode = root.CreateChild("Icon");
    iconNode.Transform().Place(Vec2::Half(), ICON_SIZE);
    auto& icon = iconNode.AddComponent<Image>();
    icon.PreserveAspect = true;
    icon.RaycastTarget = false;
    AnimationPlayer& gleam = AddGleam(iconNode);

    // The done mark, the label and the animation may be null and are checked before use; the icon
    // is required.
    Parts parts;
    parts.Root = &root;
    parts.Icon = &icon;
    parts.CompletedIcon = &AddDoneMark(root);
    parts.CountLabel = &AddCountLabel(root);
    auto& animation = root.AddComponent<AnimationPlayer>();
    animation.PlayAutomatically = false;
    animation.AddClip(ShowGemClip());
    animation.AddClip(ShowReflectionClip(gleam));
    parts.Animation = &animation;
    return root.AddComponent<QuestModeResultGemView>(parts);
}

} // namespace bw
