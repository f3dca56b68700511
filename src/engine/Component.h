#pragma once

#include "engine/Scheduler.h"

namespace bw {

class Node;
class RectTransform;
class Routine;

// Behaviour attached to a node. The node owns its components; they live and die with it.
// Lifecycle: Awake when added, OnEnable / OnDisable as the node's active state in the hierarchy (and the
// component's own enabled flag) change, Start before its first Update, Update once per frame while active,
// OnDestroy when the node is destroyed.
class Component
{
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node& GetNode() const { return *m_node; }
    RectTransform& Transform() const;
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Sequences started through a component belong to its node.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}

private:
    friend class Node;
    friend class Engine;
    void RefreshEnabledState();

    Node* m_node = nullptr;
    bool m_enabled = true;
    bool m_enabledNotified = false;
    bool m_started = false;
};

} // namespace bw
