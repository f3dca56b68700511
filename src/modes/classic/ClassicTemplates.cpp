/*
 * Registers the builders of the classic panel, its effects and one line-clear burst for each
 * ordinary kind. Registration stores only functions; the nodes are made when a path is
 * instantiated, so a burst takes its picture from the theme in force at that moment. A burst is a
 * root carrying the particles, with a child that plays the flash.
 */
#include "modes/classic/ClassicTemplates.h"

#include "board/RectTypeExt.h"
#include "board/SettingConfig.h"
#include "engine/AnimationPlayer.h"
#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/SpritePainter.h"
#include "modes/GameFieldParts.h"
#include "modes/classic/ClassicPopups.h"
#include "modes/classic/ComboEffect.h"
#include "modes/classic/EndlessModePanel.h"
#include "modes/classic/PerfectEffect.h"
#include "modes/classic/ScoreDeltaEffect.h"
#include "services/GameConfig.h"

namespace bw {

namespace {

// A line of the classic field: eight cells of the reference layout.
constexpr float LINE_LENGTH = 960.0f;
constexpr float LINE_THICKNESS = 60.0f;
// The flash extends 40 past each end of the line.
constexpr Vec2 FLASH_SIZE = {LINE_LENGTH + 80.0f, 170.0f};
constexpr float FLASH_TIME = 0.4f;
constexpr float FLASH_ALPHA = 0.85f;

struct Banner
{
    const char* Path;
    const char* TextKey;
};

// These banners share one builder and differ only in path and text key.
constexpr Banner BANNERS[] = {
    {ClassicTemplates::PERFECT_GOOD, "effect_good"},
    {ClassicTemplates::PERFECT_GREAT, "effect_great"},
    {ClassicTemplates::PERFECT_AMAZING, "effect_amazing"},
    {ClassicTemplates::CLEAR_FIELD_PERFECT, "effect_clearField"},
};

const SpritePtr& FlashPicture()
{
    static const SpritePtr flash =
        SpritePainter::Glow({"LineClearFlash", 128, Color::White(), Color::White().WithAlpha(0.0f), 1.6f});
    return flash;
}

// The block picture the theme in force paints for the kind, so that a burst looks like the blocks it clears;
// none before the configuration is registered.
SpritePtr ThemePicture(int rectType)
{
    const GameConfig* config = GameFieldParts::RegisteredConfig();
    const RectSettings* settings = config != nullptr ? config->GetCurrentSetting().GetByType(rectType) : nullptr;
    return settings != nullptr ? settings->sprite : nullptr;
}

// The light rises to its peak in 0.06 seconds and is back at 0 when the clip ends, so nothing
// stays visible, while the scale grows from 0.9 to 1.05 throughout.
AnimationClip FlashClip()
{
    AnimationClip clip;
    clip.Name = "Flash";
    clip.Length = FLASH_TIME;
    clip.Tracks.push_back({AnimatedProperty::Alpha, {{0.0f, 0.0f}, {0.06f, FLASH_ALPHA}, {FLASH_TIME, 0.0f}}});
    clip.Tracks.push_back({AnimatedProperty::Scale, {{0.0f, 0.9f}, {FLASH_TIME, 1.05f}}});
    return clip;
}

void AddFlash(Node& root)
{
    Node& flash = root.CreateChild("Flash");
    flash.Transform().Place(Vec2::Half(), FLASH_SIZE);
    auto& light = flash.AddComponent<Image>();
    light.Picture = FlashPicture();
    light.Material = ImageMaterial::Additive;
    light.RaycastTarget = false;
    // Keeps the flash unseen until its clip drives the alpha.
    flash.AddComponent<CanvasGroup>().Alpha = 0.0f;
    flash.AddComponent<AnimationPlayer>().AddClip(FlashClip());
}

// Small copies of the cleared blocks burst up out of the line and tumble down.
void AddBlocks(Node& root, int rectType)
{
    auto& blocks = root.AddComponent<ParticleSystem>();
    blocks.Picture = ThemePicture(rectType);
    blocks.StartSize = {46.0f, 46.0f};
    blocks.StartSizeScale = {0.5f, 1.0f};
    blocks.SizeOverLife = {1.0f, 0.35f};
    blocks.AlphaOverLife = {1.0f, 0.2f};
    blocks.StartSpeed = {250.0f, 750.0f};
    blocks.Direction = 90.0f;
    blocks.Spread = 150.0f;
    // The emitter lies along a row; for a column, the spawner turns the whole effect by
    // COLUMN_ROTATION.
    blocks.EmitterSize = {LINE_LENGTH, LINE_THICKNESS};
    // Strong enough to bring the pieces down within their life: one sent straight up at 750 climbs
    // about 128 in 0.34 seconds, and the shortest life is 0.5.
    blocks.Gravity = 2200.0f;
    blocks.StartLifetime = {0.5f, 0.9f};
    blocks.RotationSpeed = {-420.0f, 420.0f};
    blocks.BurstCount = 32;
    blocks.Duration = 0.1f;
}

Node& BuildLineClear(Node& parent, int rectType)
{
    Node& root = parent.CreateChild("LineClear" + std::to_string(rectType));
    // The root needs no size, since the flash and the emitter bring their own; the spawner sets
    // its position.
    root.Transform().Place(Vec2::Half(), Vec2::Zero());
    AddFlash(root);
    AddBlocks(root, rectType);
    return root;
}

} // namespace

std::string ClassicTemplates::LineClearPath(int rectType)
{
    return "Effects/LineClear" + std::to_string(rectType);
}

void ClassicTemplates::Register(Engine& engine)
{
    Resources& templates = engine.Templates();
    templates.Register(PANEL_PATH, EndlessModePanel::Build);
    templates.Register(ScoreDeltaEffect::TEMPLATE_PATH, ScoreDeltaEffect::Build);
    templates.Register(ComboEffect::TEMPLATE_PATH, ComboEffect::Build);
    // Copying the key's pointer is enough, as it refers to a string literal that outlives the
    // loop.
    for (const Banner& banner : BANNERS)
        templates.Register(
            banner.Path, [key = banner.TextKey](Node& parent) -> Node& { return PerfectEffect::Build(parent, key); });
    // Both ends of the range are included. The kind is captured by value because the builder runs
    // long after the loop variable is gone.
    for (int rectType = RectTypeExt::ORDINARY_FIRST; rectType <= RectTypeExt::ORDINARY_LAST; ++rectType)
        templates.Register(
            LineClearPath(rectType), [rectType](Node& parent) -> Node& { return BuildLineClear(parent, rectType); });
    ClassicPopups::Register(engine);
}

} // namespace bw
