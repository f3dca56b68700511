/*
 * Registers the builders of the quest result popup and its confetti under their template paths.
 * The confetti is described in code as a single particle system, while the popup supplies its own
 * builder.
 */
#include "modes/quest/QuestResultTemplates.h"

#include "app/Palette.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "modes/quest/QuestModeResultPanel.h"

#include <iterator>

namespace bw {

namespace {

constexpr float CONFETTI_WIDTH = 240.0f;

// Paper strips of every block colour bursting out from behind the celebration and tumbling down.
Node& BuildConfetti(Node& parent)
{
    Node& root = parent.CreateChild("QuestResultConfetti");
    // The root has no size of its own; the area in which strips appear is set by EmitterSize
    // below.
    root.Transform().Place(Vec2::Half(), Vec2::Zero());
    auto& confetti = root.AddComponent<ParticleSystem>();
    confetti.StartColors.assign(std::begin(Palette::BLOCKS), std::end(Palette::BLOCKS));
    confetti.StartColors.push_back(Color::White());
    confetti.StartSize = {18.0f, 34.0f};
    confetti.StartSizeScale = {0.7f, 1.3f};
    confetti.SizeOverLife = {1.0f, 0.7f};
    confetti.AlphaOverLife = {1.0f, 0.7f};
    confetti.StartSpeed = {700.0f, 1700.0f};
    confetti.Direction = 90.0f;
    // A spread over the full circle lets strips leave in all directions, so Direction favours no
    // side; Gravity then bends their paths.
    confetti.Spread = 360.0f;
    confetti.EmitterSize = {CONFETTI_WIDTH, 80.0f};
    confetti.Gravity = 1400.0f;
    confetti.StartLifetime = {0.7f, 1.0f};
    confetti.StartRotation = {0.0f, 360.0f};
    confetti.RotationSpeed = {-720.0f, 720.0f};
    confetti.BurstCount = 150;
    confetti.Duration = 0.15f;
    return root;
}

} // namespace

void QuestResultTemplates::Register(Engine& engine)
{
    Resources& templates = engine.Templates();
    templates.Register(CONFETTI_PATH, BuildConfetti);
    templates.Register(QuestModeResultPanel::TEMPLATE_PATH, QuestModeResultPanel::Build);
}

} // namespace bw
