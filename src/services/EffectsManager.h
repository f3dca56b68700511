#pragma once

#include "engine/Component.h"
#include "engine/NodeRef.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

class EffectPoolItem;
class Node;

// One instance of a pool; its item is valid while the instance's object is alive.
struct PooledEffect
{
    NodeRef Instance;
    EffectPoolItem* Item = nullptr;

    bool IsGone() const;
};

// The instances made from one effect template.
struct PoolContainer
{
    // Instances ever made for the template.
    int maxCount = 0;
    std::vector<PooledEffect> activeItems;
    // Oldest first.
    std::vector<PooledEffect> inactiveItems;
};

// Keeps a pool of instances per effect template (one manager in the game scene): an instance is made once and
// then reused. Templates are the engine's templates, named by path ("Effects/SquareBurst").
class EffectsManager : public Component
{
public:
    static constexpr int PREWARM_COUNT = 1;
    static constexpr int CLEAN_COUNT = 3;

    static EffectsManager& I();
    static bool HasInstance() { return s_instance != nullptr; }

    // Makes this manager the static instance.
    void Initialize();

    // An idle instance of the template (made if none is idle), active under root at its local origin.
    // An unknown template gives an empty instance, so that callers can go on.
    EffectPoolItem& Spawn(std::string_view prototype, Node& root);
    // Back to the pool: idle, under the pool's own root. Once per spawn.
    void Release(EffectPoolItem& item);
    // Makes one idle instance of a template that has no pool yet.
    void Prewarm(std::string_view prototype);
    // Destroys the oldest idle instances of every template beyond CLEAN_COUNT.
    void Clean();

    const PoolContainer* FindPool(std::string_view prototype) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    PoolContainer& PoolOf(std::string_view prototype);
    void MakeIdleInstance(std::string_view prototype, PoolContainer& pool);

    static EffectsManager* s_instance;

    Node* m_root = nullptr;
    std::map<std::string, PoolContainer, std::less<>> m_pool;
};

} // namespace bw
