/*
 * Builds the node trees of two effects in code and registers their builders under template paths.
 * EffectsManager loads a builder by path and runs it under its idle root when a pool needs a new
 * instance. Each run makes new nodes and components, while the star and glow pictures are shared.
 * A builder returns the root from MakeRoot, with the rest of the effect on or below it.
 */
#include "services/EffectTemplates.h"

#include "app/Palette.h"
#include "engine/AnimationPlayer.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/SpritePainter.h"

#include <iterator>

namespace bw {

namespace {

constexpr float SPARKLE_FLASH_TIME = 0.6f;

// Painted on the first call and kept in a static, so later instances reuse the same picture.
const SpritePtr& StarPicture()
{
    static const SpritePtr star = SpritePainter::Star({"SparkleStar", 48, Color::White(), 4, 0.35f});
    return star;
}

const SpritePtr& FlashPicture()
{
    static const SpritePtr flash = SpritePainter::Glow({"SparkleFlash", 128, Color::White(), Color::White().WithAlpha(0.0f), 2.5f});
    return flash;
}

Node& MakeRoot(Node& parent, const char* name)
{
    Node& root = parent.CreateChild(name);
    root.Transform().Place(Vec2::Half(), {0.0f, 0.0f});
    return root;
}

Node& BuildSquareBurst(Node& parent)
{
    Node& root = MakeRoot(parent, "SquareBurst");
    auto& squares = root.AddComponent<ParticleSystem>();
    squares.StartColors.assign(std::begin(Palette::BLOCKS), std::end(Palette::BLOCKS));
    squares.StartSize = {28.0f, 28.0f};
    squares.StartSizeScale = {0.6f, 1.2f};
    squares.SizeOverLife = {1.0f, 0.4f};
    squares.StartSpeed = {350.0f, 800.0f};
    squares.StartLifetime = {0.5f, 0.9f};
    squares.RotationSpeed = {-360.0f, 360.0f};
    squares.Gravity = 1600.0f;
    squares.BurstCount = 24;
    squares.Duration = 0.1f;
    return root;
}

// The tracks all end with a key at SPARKLE_FLASH_TIME, which is also the clip's length, so a
// change of that constant moves the ends together. It has to stay above 0.2, the time of the
// scale's peak, or the keys fall out of order.
AnimationClip FlashClip()
{
    AnimationClip clip;
    clip.Name = "Flash";
    clip.Length = SPARKLE_FLASH_TIME;
    clip.Tracks.push_back({AnimatedProperty::Scale, {{0.0f, 0.2f}, {0.2f, 1.3f}, {SPARKLE_FLASH_TIME, 0.0f}}});
    clip.Tracks.push_back({AnimatedProperty::Alpha, {{0.0f, 0.0f}, {0.1f, 1.0f}, {SPARKLE_FLASH_TIME, 0.0f}}});
    clip.Tracks.push_back({AnimatedProperty::Rotation, {{0.0f, 0.0f}, {SPARKLE_FLASH_TIME, 90.0f}}});
    return clip;
}

Node& BuildSparkle(Node& parent)
{
    Node& root = MakeRoot(parent, "Sparkle");
    Node& flash = root.CreateChild("Flash");
    flash.Transform().Place(Vec2::Half(), {220.0f, 220.0f});
    auto& light = flash.AddComponent<Image>();
    light.Picture = FlashPicture();
    light.Material = ImageMaterial::Additive;
    light.Tint = Palette::ACCENT;
    light.RaycastTarget = false;
    // Matches the clip's first alpha key, so the flash does not show at full size before the clip
    // takes over.
    flash.AddComponent<CanvasGroup>().Alpha = 0.0f;
    flash.AddComponent<AnimationPlayer>().AddClip(FlashClip());

    // The stars sit on the root and not on the flash node, so the clip's scale, fade and turn
    // leave them alone.
    auto& stars = root.AddComponent<ParticleSystem>();
    stars.Picture = StarPicture();
    stars.Material = ImageMaterial::Additive;
    stars.StartColors = {Color::White(), Palette::ACCENT};
    stars.StartSize = {40.0f, 40.0f};
    stars.StartSizeScale = {0.5f, 1.0f};
    stars.SizeOverLife = {1.0f, 0.0f};
    stars.AlphaOverLife = {1.0f, 0.6f};
    stars.StartSpeed = {80.0f, 260.0f};
    stars.StartLifetime = {0.4f, 0.8f};
    stars.RotationSpeed = {-180.0f, 180.0f};
    stars.BurstCount = 12;
    stars.Duration = 0.1f;
    return root;
}

} // namespace

void EffectTemplates::Register(Resources& templates)
{
    templates.Register(SQUARE_BURST, BuildSquareBurst);
    templates.Register(SPARKLE, BuildSparkle);
}

} // namespace bw
