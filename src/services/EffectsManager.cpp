/*
 * Hands out effect instances and takes them back, keeping for each template path a list of
 * instances in use and a list of idle ones. Spawn moves an entry from idle to active and its node
 * under the caller's root; Release reverses both. New instances come from MakeIdleInstance alone,
 * which serves Spawn and Prewarm. An entry does not keep its node alive, so a node destroyed
 * elsewhere leaves a dead entry behind until Spawn drops it.
 */
#include "services/EffectsManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "services/EffectPoolItem.h"

#include <algorithm>
#include <stdexcept>

namespace bw {

namespace {

void DestroyAll(std::vector<PooledEffect>& instances)
{
    for (const PooledEffect& effect : instances)
        if (effect.Instance.IsAlive())
            effect.Item->Destroy();
    instances.clear();
}

} // namespace

// A node marked as destroyed counts as gone even while its reference still resolves, so Spawn does
// not hand out an instance that is about to vanish.
bool PooledEffect::IsGone() const
{
    const Node* node = Instance.Get();
    return node == nullptr || node->IsDestroyed();
}

EffectsManager* EffectsManager::s_instance = nullptr;

EffectsManager& EffectsManager::I()
{
    if (s_instance == nullptr)
        throw std::logic_error("There is no EffectsManager");
    return *s_instance;
}

void EffectsManager::Initialize()
{
    s_instance = this;
}

void EffectsManager::Awake()
{
    // Idle instances wait under an inactive root: a template built there wakes up only when spawned.
    m_root = &GetNode().CreateChild("IdleEffects");
    m_root->SetActive(false);
}

void EffectsManager::OnDestroy()
{
    // Active instances hang under their users' roots, so they would not go with this node's
    // children. Idle ones take the same path so that their OnDestroy finds the flag set.
    for (auto& [prototype, pool] : m_pool)
    {
        DestroyAll(pool.activeItems);
        DestroyAll(pool.inactiveItems);
    }
    // Another manager may have become the static instance since; it is left in place.
    if (s_instance == this)
        s_instance = nullptr;
}

EffectPoolItem& EffectsManager::Spawn(std::string_view prototype, Node& root)
{
    PoolContainer& pool = PoolOf(prototype);
    // Both lists are swept first, since a user's root may have been destroyed with effects still
    // under it.
    std::erase_if(pool.inactiveItems, [](const PooledEffect& effect) { return effect.IsGone(); });
    std::erase_if(pool.activeItems, [](const PooledEffect& effect) { return effect.IsGone(); });
    if (pool.inactiveItems.empty())
        MakeIdleInstance(prototype, pool);

    // Copied, because the erase below would leave a reference pointing at another entry or past
    // the end. Taking the front reuses the instance that has been idle longest.
    const PooledEffect effect = pool.inactiveItems.front();
    pool.inactiveItems.erase(pool.inactiveItems.begin());
    pool.activeItems.push_back(effect);
    Node& node = effect.Item->GetNode();
    // Parent and position are set before activation, so the effect does not start at its old
    // place.
    node.SetParent(root);
    node.Transform().SetLocalPosition({});
    node.SetActive(true);
    return *effect.Item;
}

void EffectsManager::Release(EffectPoolItem& item)
{
    auto pool = m_pool.find(item.Prototype());
    if (pool == m_pool.end())
        return;
    auto& active = pool->second.activeItems;
    Node& node = item.GetNode();
    auto entry = std::find_if(active.begin(), active.end(), [&node](const PooledEffect& effect) { return effect.Instance.Refers(node); });
    if (entry == active.end())
    {
        // A second release would hand the same instance to two users later.
        Log::Warning("EffectPoolItem {0} is not in use and cannot be released again", node.Name());
        return;
    }
    active.erase(entry);
    node.SetParent(*m_root);
    item.Reset();
    node.SetActive(false);
    pool->second.inactiveItems.push_back({node.Ref(), &item});
}

void EffectsManager::Prewarm(std::string_view prototype)
{
    // An existing pool is left alone even if it has nothing idle; Spawn fills that gap itself.
    if (FindPool(prototype) != nullptr)
        return;
    PoolContainer& pool = PoolOf(prototype);
    for (int i = 0; i < PREWARM_COUNT; ++i)
        MakeIdleInstance(prototype, pool);
}

void EffectsManager::Clean()
{
    for (auto& [prototype, pool] : m_pool)
    {
        auto& idle = pool.inactiveItems;
        // With five idle instances, the two at the front are destroyed and three stay. Active ones
        // are not counted.
        while (idle.size() > static_cast<std::size_t>(CLEAN_COUNT))
        {
            const PooledEffect oldest = idle.front();
            idle.erase(idle.begin());
            if (oldest.Instance.IsAlive())
                oldest.Item->Destroy();
        }
    }
}

const PoolContainer* EffectsManager::FindPool(std::string_view prototype) const
{
    auto pool = m_pool.find(prototype);
    return pool != m_pool.end() ? &pool->second : nullptr;
}

// Adding to a std::map leaves its other elements in place, so the returned reference stays valid
// when further pools are made.
PoolContainer& EffectsManager::PoolOf(std::string_view prototype)
{
    auto pool = m_pool.find(prototype);
    if (pool == m_pool.end())
        pool = m_pool.emplace(std::string(prototype), PoolContainer{}).first;
    return pool->second;
}

void EffectsManager::MakeIdleInstance(std::string_view prototype, PoolContainer& pool)
{
    const TemplateFactory* factory = Engine::Current().Templates().Load(prototype);
    Node& instance = factory != nullptr ? (*factory)(*m_root) : m_root->CreateChild(std::string(prototype));
    auto& item = instance.AddComponent<EffectPoolItem>(std::string(prototype), *this);
    instance.SetActive(false);
    pool.inactiveItems.push_back({instance.Ref(), &item});
    ++pool.maxCount;
}

} // namespace bw
