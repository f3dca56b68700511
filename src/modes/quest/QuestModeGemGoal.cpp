/*
 * Builds one gem counter and keeps its display in step with the number still to collect. Build
 * creates the node tree and hands the pieces to the constructor; Initialize must then supply the
 * picture, the count and the effect parent. From there GemCollected lowers the count for a gem
 * from the field, while GemGoalFlyCompleted leaves it alone and only answers the popup's gem with
 * sound, vibration and an effect. RefreshView derives the whole display from RemainingCount.
 */
#include "modes/quest/QuestModeGemGoal.h"

#include "app/Palette.h"
#include "app/UiBuilder.h"
#include "engine/Graphics.h"
#include "engine/Node.h"
#include "engine/SpritePainter.h"
#include "engine/Tween.h"
#include "services/EffectPoolItem.h"
#include "services/EffectsManager.h"
#include "services/GameConfig.h"
#include "services/VibrationsManager.h"
#include "services/sound/SoundManagerExt.h"

#include <algorithm>
#include <string>

namespace bw {

namespace {

constexpr Vec2 GOAL_SIZE = {170, 170};
constexpr Vec2 PLATE_SIZE = {132, 132};
constexpr Vec2 ICON_SIZE = {96, 96};
constexpr Vec2 ICON_POSITION = {0, 18};
constexpr Vec2 LABEL_SIZE = {170, 70};
constexpr Vec2 LABEL_POSITION = {0, -62};
constexpr float LABEL_FONT_SIZE = 58.0f;
constexpr Vec2 DONE_SIZE = {64, 64};
constexpr Vec2 DONE_POSITION = {0, -58};

// Painted on the first call and shared by all counters from then on.
const SpritePtr& PlatePicture()
{
    static const SpritePtr plate = SpritePainter::Disc(128, Palette::BOARD, Palette::CELL, 6.0f);
    return plate;
}

const SpritePtr& DonePicture()
{
    static const SpritePtr done = SpritePainter::Disc(64, Palette::BLOCKS[3], Color::White(), 5.0f);
    return done;
}

// A tick drawn with two rounded bars.
void AddTick(Node& parent)
{
    const SpritePtr bar = UiBuilder::RoundedSprite(6.0f);
    Node& shortBar = parent.CreateChild("TickShort");
    shortBar.Transform().Place(Vec2::Half(), {12, 26}, {-9, -3}).SetLocalRotation(-40.0f);
    UiBuilder::AddImage(shortBar, bar).RaycastTarget = false;
    Node& longBar = parent.CreateChild("TickLong");
    longBar.Transform().Place(Vec2::Half(), {12, 42}, {7, 2}).SetLocalRotation(38.0f);
    UiBuilder::AddImage(longBar, bar).RaycastTarget = false;
}

} // namespace

QuestModeGemGoal::QuestModeGemGoal(Parts parts)
    : m_icon(parts.Icon)
    , m_countLabel(parts.CountLabel)
    , m_completed(parts.Completed)
    , m_fxRoot(parts.FxRoot)
{
}

// The number and the done mark are both created here; RefreshView later leaves exactly one of them
// active.
QuestModeGemGoal& QuestModeGemGoal::Build(Node& parent)
{
    Node& root = parent.CreateChild("GemGoal");
    root.Transform().Place(Vec2::Half(), GOAL_SIZE);
    Node& plate = root.CreateChild("Plate");
    plate.Transform().Place(Vec2::Half(), PLATE_SIZE, ICON_POSITION);
    UiBuilder::AddImage(plate, PlatePicture()).Type = ImageType::Simple;
    Parts parts;
    Node& icon = root.CreateChild("Icon");
    icon.Transform().Place(Vec2::Half(), ICON_SIZE, ICON_POSITION);
    parts.Icon = &icon.AddComponent<Image>();
    parts.Icon->RaycastTarget = false;
    Node& label = root.CreateChild("Count");
    label.Transform().Place(Vec2::Half(), LABEL_SIZE, LABEL_POSITION);
    parts.CountLabel = &UiBuilder::AddText(label, "0", LABEL_FONT_SIZE, Color::White());
    parts.CountLabel->Outline = Palette::BACKGROUND_BOTTOM;
    parts.CountLabel->OutlineWidth = 4.0f;
    Node& done = root.CreateChild("Completed");
    done.Transform().Place(Vec2::Half(), DONE_SIZE, DONE_POSITION);
    UiBuilder::AddImage(done, DonePicture()).Type = ImageType::Simple;
    AddTick(done);
    parts.Completed = &done;
    // A node without size at the icon's position, so that effects spawned under it burst from the
    // gem's picture and not from the counter's centre.
    parts.FxRoot = &root.CreateChild("FxRoot");
    parts.FxRoot->Transform().Place(Vec2::Half(), Vec2::Zero(), ICON_POSITION);
    return root.AddComponent<QuestModeGemGoal>(parts);
}

void QuestModeGemGoal::Initialize(RectType gem, const GameConfig& gameConfig, int remainingCount,
    const QuestConfig* questConfig, IEffectParent* effectParent)
{
    // Every quest shows its gems in the pictures of the theme in force.
    static_cast<void>(questConfig);
    GemType = gem;
    m_effectParent = effectParent;
    m_icon->Picture = gameConfig.GetCurrentSetting().GetGem(gem);
    // The record may hold more gems than the goal asks: a goal of 5 with 7 collected passes -2,
    // which becomes 0 and shows the done mark.
    RemainingCount = std::max(remainingCount, 0);
    RefreshView();
}

void QuestModeGemGoal::RefreshView()
{
    const bool done = RemainingCount <= 0;
    m_countLabel->GetNode().SetActive(!done);
    m_completed->SetActive(done);
    if (!done)
        m_countLabel->Value = std::to_string(RemainingCount);
}

void QuestModeGemGoal::GemCollected()
{
    // A surplus gem keeps the count at 0 and skips the punch, but still gets its effect.
    if (RemainingCount > 0)
    {
        --RemainingCount;
        RefreshView();
        PunchLabel();
    }
    SpawnCollectedFx();
}

void QuestModeGemGoal::GemGoalFlyCompleted()
{
    SoundManagerExt::PlayQuestGemCollected();
    VibrationsManager::TryVibrate(HapticPreset::MediumImpact);
    SpawnCollectedFx();
}

// The icon sits 18 units above the counter's centre, so a gem sent to the counter's own transform
// would miss the picture.
RectTransform& QuestModeGemGoal::FlyingGemTarget() const
{
    return m_icon->GetNode().Transform();
}

void QuestModeGemGoal::PunchLabel()
{
    Node& label = m_countLabel->GetNode();
    // Gems can land less than PUNCH_TIME (0.3 seconds) apart. Ending the running punch and
    // restoring scale 1 keeps a new punch from starting on a label that is still swollen.
    Tween::Kill(label);
    label.Transform().SetLocalScale(1.0f);
    Tween::PunchScale(label, PUNCH, PUNCH_TIME, PUNCH_VIBRATO, 1.0f);
}

void QuestModeGemGoal::SpawnCollectedFx()
{
    // The effect is decoration: without a manager the count and the done mark still work.
    if (!EffectsManager::HasInstance())
        return;
    EffectPoolItem& fx = EffectsManager::I().Spawn(m_fxCollectedPrototype, *m_fxRoot);
    fx.SetLifetime(COLLECTED_FX_LIFETIME);
    if (m_effectParent != nullptr)
        fx.SetEffectParent(*m_effectParent);
}

} // namespace bw
