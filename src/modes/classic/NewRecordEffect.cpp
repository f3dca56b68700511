/*
 * Assembles the celebration of a new record: a single burst of stars and a translated banner with
 * its own animation. Both belong to one root node, and the stars are gone well before the banner
 * has faded. Nothing here removes the root afterwards.
 */
#include "modes/classic/NewRecordEffect.h"

#include "app/Palette.h"
#include "engine/AnimationPlayer.h"
#include "engine/Graphics.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/SpritePainter.h"
#include "services/PopupWidgets.h"

namespace bw {

namespace {

constexpr Vec2 BANNER_SIZE = {700, 72};
// Under the score it celebrates, clear of the field below the header.
constexpr float BANNER_Y = -100.0f;
constexpr float FONT_SIZE = 54.0f;
constexpr float FADE_START = 1.8f;

// Pops from 0.2 past full size to 1.2 and settles at 0.35 s. The text is opaque from 0.15 s to
// FADE_START, then takes 0.6 s to fade, ending with the clip at 2.4 s.
AnimationClip BannerClip()
{
    AnimationClip clip;
    clip.Name = "NewRecord";
    clip.Length = NewRecordEffect::LENGTH;
    clip.Tracks.push_back({AnimatedProperty::Scale, {{0.0f, 0.2f}, {0.2f, 1.2f}, {0.35f, 1.0f}}});
    clip.Tracks.push_back(
        {AnimatedProperty::Alpha, {{0.0f, 0.0f}, {0.15f, 1.0f}, {FADE_START, 1.0f}, {NewRecordEffect::LENGTH, 0.0f}}});
    return clip;
}

// Emission lasts 0.1 s and a star at most 1.1 s, so the last one is gone about 1.2 s in, halfway
// through the banner's clip.
void AddStars(Node& root)
{
    static const SpritePtr star = SpritePainter::Star({"RecordStar", 48, Color::White(), 5, 0.45f});
    auto& stars = root.AddComponent<ParticleSystem>();
    stars.Picture = star;
    stars.Material = ImageMaterial::Additive;
    stars.StartColors = {Color::White(), Palette::ACCENT};
    stars.StartSize = {44.0f, 44.0f};
    stars.StartSizeScale = {0.5f, 1.0f};
    stars.SizeOverLife = {1.0f, 0.2f};
    stars.StartSpeed = {220.0f, 520.0f};
    stars.StartLifetime = {0.6f, 1.1f};
    stars.RotationSpeed = {-240.0f, 240.0f};
    stars.EmitterSize = {360.0f, 60.0f};
    stars.Gravity = 500.0f;
    stars.BurstCount = 26;
    stars.Duration = 0.1f;
}

} // namespace

Node& NewRecordEffect::Build(Node& parent)
{
    Node& root = parent.CreateChild("NewRecordEffect");
    root.Transform().Place(Vec2::Half(), {0.0f, 0.0f});
    AddStars(root);
    Node& banner = root.CreateChild("Banner");
    banner.Transform().Place(Vec2::Half(), BANNER_SIZE, {0, BANNER_Y});
    Text& text = PopupWidgets::StaticLabel(banner, "result_newBestScore", FONT_SIZE, Palette::ACCENT);
    text.Outline = Color::Hex(0x0E1730);
    text.OutlineWidth = 4.0f;
    auto& animation = banner.AddComponent<AnimationPlayer>();
    animation.AddClip(BannerClip());
    animation.Play();
    return root;
}

} // namespace bw
