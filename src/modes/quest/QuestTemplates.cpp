/*
 * Registers the builders of the quest panels and effects and assembles the gem bursts and arrival
 * effects in code. Both kinds of effect share one flash helper and one spark helper. The gem burst
 * adds small copies of the gem and an animation event that calls FlyingGemEffect partway through.
 * Registration only stores builders, so pictures and nodes are made when a template is built.
 */
#include "modes/quest/QuestTemplates.h"

#include "board/RectTypeExt.h"
#include "engine/AnimationPlayer.h"
#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/SpritePainter.h"
#include "modes/GameFieldParts.h"
#include "modes/quest/FlyingGemEffect.h"
#include "modes/quest/QuestModeGemGoal.h"
#include "modes/quest/QuestModeGoalPanel.h"
#include "modes/quest/QuestModePanel.h"
#include "modes/quest/QuestModeScoreGoalView.h"
#include "modes/quest/QuestResultTemplates.h"
#include "services/GameConfig.h"

namespace bw {

namespace {

constexpr float BURST_TIME = 0.45f;
// The moment of the burst at which the gem leaves for its counter.
constexpr float GEM_LEAVES_AT = 0.18f;
constexpr Vec2 FLASH_SIZE = {260, 260};

// Painted on the first call and shared by later flashes, as a function-local static is initialised
// once. It is white so that the image's tint alone decides the hue.
const SpritePtr& FlashPicture()
{
    static const SpritePtr flash =
        SpritePainter::Glow({"GemBurstFlash", 128, Color::White(), Color::White().WithAlpha(0.0f), 1.8f});
    return flash;
}

const SpritePtr& SparkPicture()
{
    static const SpritePtr spark = SpritePainter::Star({"GemSpark", 48, Color::White(), 4, 0.35f});
    return spark;
}

// Called while a burst is being built, so the picture follows the setting current at that moment,
// not the one at registration. Null when no config is registered.
SpritePtr GemPicture(RectType gem)
{
    const GameConfig* config = GameFieldParts::RegisteredConfig();
    return config != nullptr ? config->GetCurrentSetting().GetGem(gem) : nullptr;
}

// The flash starts at alpha 0, peaks at `alpha` after 0.08 s and is gone at BURST_TIME, while it
// grows from 0.5 to 1.2 of `size`: a 260-unit flash goes from 130 to 312 units.
Node& AddFlash(Node& root, Color color, float alpha, Vec2 size)
{
    Node& flash = root.CreateChild("Flash");
    flash.Transform().Place(Vec2::Half(), size);
    auto& light = flash.AddComponent<Image>();
    light.Picture = FlashPicture();
    light.Tint = color;
    light.Material = ImageMaterial::Additive;
    // Keeps the flash from taking touches meant for what lies under it.
    light.RaycastTarget = false;
    flash.AddComponent<CanvasGroup>().Alpha = 0.0f;
    AnimationClip clip;
    clip.Name = "Flash";
    clip.Length = BURST_TIME;
    clip.Tracks.push_back({AnimatedProperty::Alpha, {{0.0f, 0.0f}, {0.08f, alpha}, {BURST_TIME, 0.0f}}});
    clip.Tracks.push_back({AnimatedProperty::Scale, {{0.0f, 0.5f}, {BURST_TIME, 1.2f}}});
    flash.AddComponent<AnimationPlayer>().AddClip(std::move(clip));
    return flash;
}

// Start speeds run from 40% of `speed` up to `speed`, so 520 gives 208 to 520. The system is
// returned so that BuildArrival can set its colours; the gem burst leaves them at their default.
ParticleSystem& AddSparks(Node& root, int count, float speed)
{
    auto& sparks = root.AddComponent<ParticleSystem>();
    sparks.Picture = SparkPicture();
    sparks.Material = ImageMaterial::Additive;
    sparks.StartSize = {34.0f, 34.0f};
    sparks.StartSizeScale = {0.5f, 1.1f};
    sparks.SizeOverLife = {1.0f, 0.2f};
    sparks.StartSpeed = {speed * 0.4f, speed};
    sparks.StartLifetime = {0.3f, 0.6f};
    sparks.RotationSpeed = {-360.0f, 360.0f};
    sparks.BurstCount = count;
    sparks.Duration = 0.1f;
    return sparks;
}

// A cleared gem lights up on its cell, throws sparks and small copies of itself, and lets the gem go.
Node& BuildGemBurst(Node& parent, RectType gem)
{
    Node& root = parent.CreateChild("GemBurst" + std::to_string(static_cast<int>(gem)));
    root.Transform().Place(Vec2::Half(), Vec2::Zero());
    AddFlash(root, Color::White(), 0.9f, FLASH_SIZE);
    // The gem copies get a child node of their own because AddSparks puts its particle system on
    // the root.
    Node& shards = root.CreateChild("Shards");
    shards.Transform().Place(Vec2::Half(), Vec2::Zero());
    auto& copies = shards.AddComponent<ParticleSystem>();
    copies.Picture = GemPicture(gem);
    copies.StartSize = {40.0f, 40.0f};
    copies.StartSizeScale = {0.6f, 1.0f};
    copies.SizeOverLife = {1.0f, 0.3f};
    copies.StartSpeed = {250.0f, 600.0f};
    copies.Gravity = 1600.0f;
    copies.StartLifetime = {0.4f, 0.7f};
    copies.RotationSpeed = {-300.0f, 300.0f};
    copies.BurstCount = 8;
    copies.Duration = 0.1f;
    AddSparks(root, 14, 520.0f);
    auto& spawn = root.AddComponent<FlyingGemEffect>();
    AnimationClip clip;
    clip.Name = "Burst";
    clip.Length = BURST_TIME;
    // The event holds a reference to the component, so the component has to be added before the
    // clip and live as long as the player; both sit on the root.
    clip.Events.push_back({GEM_LEAVES_AT, [&spawn] { spawn.OnSpawnGem(); }});
    root.AddComponent<AnimationPlayer>().AddClip(std::move(clip));
    return root;
}

// The arrival at a counter or at the score target: a golden flash and sparks.
Node& BuildArrival(Node& parent, const char* name, float size)
{
    Node& root = parent.CreateChild(name);
    root.Transform().Place(Vec2::Half(), Vec2::Zero());
    AddFlash(root, Color::Hex(0xFFE9A8), 0.8f, {size, size});
    AddSparks(root, 12, 380.0f).StartColors = {Color::White(), Color::Hex(0xF7CB45)};
    return root;
}

} // namespace

// Register builds its keys with this same function, so a burst is found as long as callers also
// take the path from here. Renumbering RectType changes the paths.
std::string QuestTemplates::GemBurstPath(RectType gem)
{
    return "Effects/GemBurst" + std::to_string(static_cast<int>(gem));
}

void QuestTemplates::Register(Engine& engine)
{
    Resources& templates = engine.Templates();
    templates.Register(PANEL_PATH, QuestModePanel::Build);
    templates.Register(GOAL_PANEL_PATH, QuestModeGoalPanel::Build);
    // Gem kinds are reached by counting, both ends included, so their numbers must stay
    // consecutive.
    for (int gem = RectTypeExt::GEM_FIRST; gem <= RectTypeExt::GEM_LAST; ++gem)
    {
        const auto kind = static_cast<RectType>(gem);
        // `kind` is captured by value, so each builder keeps its own gem after the loop has moved
        // on.
        templates.Register(GemBurstPath(kind), [kind](Node& parent) -> Node& { return BuildGemBurst(parent, kind); });
    }
    templates.Register(QuestModeGemGoal::COLLECTED_FX_PATH,
        [](Node& parent) -> Node& { return BuildArrival(parent, "QuestGemCollected", 220.0f); });
    templates.Register(QuestModeScoreGoalView::GOAL_FX_PATH,
        [](Node& parent) -> Node& { return BuildArrival(parent, "QuestGoalArrived", 280.0f); });
    QuestResultTemplates::Register(engine);
}

} // namespace bw
