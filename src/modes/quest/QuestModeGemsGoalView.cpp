/*
 * Lays out the counters of a gem level, flies cleared gems to them and tells from the save record
 * whether the goal is met. Initialize binds the record, the level and the game's configuration and
 * must run before OnGemCollected, whose routine reads them. That routine waits a random moment,
 * plays the burst, launches the gem and lowers the counter when it lands. m_flyingGemsCount spans
 * the whole routine and flight, and Update turns landings into sound and vibration.
 */
#include "modes/quest/QuestModeGemsGoalView.h"

#include "app/GameLauncher.h"
#include "app/ServiceLocator.h"
#include "board/RectTypeExt.h"
#include "engine/AnimationPlayer.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "modes/GameFieldParts.h"
#include "modes/quest/FlyingGem.h"
#include "modes/quest/FlyingGemEffect.h"
#include "modes/quest/QuestLevelConfig.h"
#include "modes/quest/QuestModeGemGoal.h"
#include "modes/quest/QuestTemplates.h"
#include "persistence/SaveData.h"
#include "services/EffectPoolItem.h"
#include "services/EffectsManager.h"
#include "services/GameConfig.h"
#include "services/VibrationsManager.h"
#include "services/sound/SoundManagerExt.h"

#include <algorithm>

namespace bw {

namespace {

constexpr Vec2 ROW_SIZE = {900, 180};

// Walks the kinds as integers, so the gem values from GEM_FIRST to GEM_LAST must stay contiguous.
std::vector<QuestModeGemsGoalView::GemEffect> BurstPerGemKind()
{
    std::vector<QuestModeGemsGoalView::GemEffect> effects;
    for (int gem = RectTypeExt::GEM_FIRST; gem <= RectTypeExt::GEM_LAST; ++gem)
        effects.push_back({static_cast<RectType>(gem), QuestTemplates::GemBurstPath(static_cast<RectType>(gem))});
    return effects;
}

} // namespace

int QuestModeGemsGoalView::Collected(const SaveData& saveData, RectType gemType)
{
    const auto found = saveData.CollectedGems.find(gemType);
    return found != saveData.CollectedGems.end() ? found->second : 0;
}

QuestModeGemsGoalView::QuestModeGemsGoalView(Parts parts)
    : m_goalPrototype(std::move(parts.GoalPrototype))
    , m_goalsRoot(parts.GoalsRoot)
    , m_flyingGem(std::move(parts.FlyingGem))
    , m_flyingGemsRoot(parts.FlyingGemsRoot)
    , m_effects(std::move(parts.Effects))
{
}

QuestModeGemsGoalView& QuestModeGemsGoalView::Build(Node& parent, Node& flyingGemsRoot)
{
    Node& root = parent.CreateChild("GemsGoalView");
    root.Transform().Place(Vec2::Half(), ROW_SIZE);
    Parts parts;
    parts.GoalPrototype = [](Node& goalsParent) -> Node& { return QuestModeGemGoal::Build(goalsParent).GetNode(); };
    parts.GoalsRoot = &root.CreateChild("Goals");
    parts.GoalsRoot->Transform().Stretch();
    parts.FlyingGem = [](Node& flyingParent) -> Node& { return FlyingGem::Build(flyingParent).GetNode(); };
    parts.FlyingGemsRoot = &flyingGemsRoot;
    parts.Effects = BurstPerGemKind();
    return root.AddComponent<QuestModeGemsGoalView>(std::move(parts));
}

void QuestModeGemsGoalView::Initialize(SaveData& saveData, const QuestLevelConfig& levelConfig, IEffectParent* effectParent)
{
    m_saveData = &saveData;
    m_levelConfig = &levelConfig;
    m_effectParent = effectParent;
    m_gameConfig = &ServiceLocator::I().Resolve<GameConfig>();
    m_currentQuestConfig = m_gameConfig->questsList.GetByID(GameLauncher::UserData().CurrentQuestID);
    m_flyingGemsCount = 0;
    m_needGemsEffect = false;
    // Cleared before the return below, so that a level without gem goals does not keep the
    // counters of the level before it.
    ClearGoals();
    // Gems is filled by SetMultipliers, which therefore has to run on the level before this
    // method. A score level has none and gets an empty row.
    if (!levelConfig.Gems())
        return;
    const auto& goals = *levelConfig.Gems();
    // Centres the row: three goals start at -190 * 2 * 0.5 = -190 and stand at -190, 0 and 190; a
    // single goal stands at 0.
    const float first = -COUNTER_SPACING * static_cast<float>(goals.size() - 1) * 0.5f;
    for (std::size_t i = 0; i < goals.size(); ++i)
    {
        QuestModeGemGoal* goal = m_goalPrototype(*m_goalsRoot).GetComponent<QuestModeGemGoal>();
        goal->GetNode().SetActive(true);
        goal->Transform().SetAnchoredPosition({first + COUNTER_SPACING * static_cast<float>(i), 0.0f});
        // Gems already in the record are taken off: a goal of 10 with 4 collected starts at 6.
        goal->Initialize(goals[i].gem, *m_gameConfig, goals[i].count - Collected(saveData, goals[i].gem),
            m_currentQuestConfig, effectParent);
        m_goalViewList.push_back(goal);
        Prewarm(goals[i].gem);
    }
}

// The list holds plain pointers, so it is emptied together with the nodes; otherwise GetGemGoal
// could return a destroyed counter.
void QuestModeGemsGoalView::ClearGoals()
{
    for (QuestModeGemGoal* goal : m_goalViewList)
        goal->GetNode().Destroy();
    m_goalViewList.clear();
}

void QuestModeGemsGoalView::Prewarm(RectType gemType) const
{
    const GemEffect* effect = FindEffect(gemType);
    if (effect != nullptr && !effect->effect.empty() && EffectsManager::HasInstance())
        EffectsManager::I().Prewarm(effect->effect);
}

// The result points into m_effects, which is set in the constructor and not changed afterwards, so
// it stays valid across the waits of CreateFlyingGem.
const QuestModeGemsGoalView::GemEffect* QuestModeGemsGoalView::FindEffect(RectType gemType) const
{
    const auto found = std::find_if(
        m_effects.begin(), m_effects.end(), [gemType](const GemEffect& effect) { return effect.type == gemType; });
    return found != m_effects.end() ? &*found : nullptr;
}

QuestModeGemGoal* QuestModeGemsGoalView::GetGemGoal(RectType gemType) const
{
    const auto found = std::find_if(m_goalViewList.begin(), m_goalViewList.end(),
        [gemType](const QuestModeGemGoal* goal) { return goal->GemType == gemType; });
    return found != m_goalViewList.end() ? *found : nullptr;
}

bool QuestModeGemsGoalView::IsWin() const
{
    // Before Initialize the answer is false. A level without gem goals has nothing to collect and
    // counts as won.
    if (m_levelConfig == nullptr || m_saveData == nullptr || !m_levelConfig->Gems())
        return m_levelConfig != nullptr;
    // The record can satisfy the goal while gems are still in the air; FlyingGemsInProgress tells
    // whether the counters have caught up.
    const auto& goals = *m_levelConfig->Gems();
    return std::all_of(goals.begin(), goals.end(),
        [this](const QuestLevelData::GemCount& goal) { return Collected(*m_saveData, goal.gem) >= goal.count; });
}

void QuestModeGemsGoalView::OnGemCollected(RectType gemType, Vec2 startPosition)
{
    StartRoutine(CreateFlyingGem(gemType, startPosition));
}

Routine QuestModeGemsGoalView::CreateFlyingGem(RectType gemType, Vec2 startPosition)
{
    // Counted before the first wait, so that a gem is in progress during its delay and burst as
    // well as its flight. Each way out below takes it off once.
    ++m_flyingGemsCount;
    // Spreads gems cleared by one move over up to half a second with the default delays, so they
    // do not all burst together.
    co_await WaitSeconds(Random::Range(MinDelayBeforeEffect, MaxDelayBeforeEffect));
    const float speed = GameFieldParts::EffectsSpeed(*m_gameConfig);

    const GemEffect* effect = FindEffect(gemType);
    if (effect != nullptr && !effect->effect.empty() && EffectsManager::HasInstance())
    {
        EffectPoolItem& burst = EffectsManager::I().Spawn(effect->effect, *m_flyingGemsRoot);
        burst.SetPosition(startPosition).SetLifetime(BURST_LIFETIME).SetSpeedMultiplier(speed);
        if (m_effectParent != nullptr)
            burst.SetEffectParent(*m_effectParent);
        if (auto* animation = burst.GetNode().GetComponent<AnimationPlayer>())
            animation->Play();
        if (FlyingGemEffect* spawn = burst.GetNode().GetComponent<FlyingGemEffect>())
        {
            // A pooled burst can still carry the flag from its last use, which would release the
            // gem before the animation reaches its moment.
            spawn->SpawnGem = false;
            // A burst taken back by the pool before its moment lets the gem go at once.
            // Named before the wait: GCC 12 releases a weak pointer captured in a co_await expression twice.
            const NodeRef burstNode = burst.GetNode().Ref();
            // The order of the test matters: once the node is gone, the first half is true and
            // spawn is not read.
            const auto gemLeaves = [spawn, burstNode] { return !burstNode.IsAlive() || spawn->SpawnGem; };
            co_await WaitUntil(gemLeaves);
        }
    }

    // Looked up after the waits, so no pointer to a counter is held across them.
    QuestModeGemGoal* goal = GetGemGoal(gemType);
    if (goal == nullptr)
    {
        // A kind without a counter has nowhere to fly; the record has counted it all the same.
        Log::Error("There is no gem goal for {0}", gemType);
        --m_flyingGemsCount;
        co_return;
    }
    FlyingGem* flying = m_flyingGem(*m_flyingGemsRoot).GetComponent<FlyingGem>();
    flying->Transform().SetWorldPosition(startPosition);
    flying->Fly(m_gameConfig->GetCurrentSetting().GetGem(gemType), goal->FlyingGemTarget(),
        [this, goal] {
            // The counter changes on landing, but sound and vibration are only requested: five
            // gems landing between two updates are answered once.
            --m_flyingGemsCount;
            goal->GemCollected();
            m_needGemsEffect = true;
        },
        speed, 0.0f);
}

void QuestModeGemsGoalView::Update()
{
    if (!m_needGemsEffect)
        return;
    m_needGemsEffect = false;
    SoundManagerExt::PlayQuestGemCollected();
    VibrationsManager::TryVibrate(HapticPreset::MediumImpact);
}

} // namespace bw
