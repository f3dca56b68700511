#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/NodeRef.h"
#include "engine/Scheduler.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

class Node;
class Routine;
class Scene;

// The rectangle of a node within its parent's rectangle, as on a UI canvas: anchors in the parent's rectangle,
// a pivot in the node's own rectangle, a position of the pivot relative to the anchors, a size added to the
// anchors' span, then scale and rotation about the pivot. World space is the reference canvas (y up).
class RectTransform
{
public:
    explicit RectTransform(Node& node) : m_node(&node) {}

    Vec2 AnchorMin() const { return m_anchorMin; }
    Vec2 AnchorMax() const { return m_anchorMax; }
    Vec2 Pivot() const { return m_pivot; }
    Vec2 AnchoredPosition() const { return m_anchoredPosition; }
    Vec2 SizeDelta() const { return m_sizeDelta; }
    Vec2 LocalScale() const { return m_localScale; }
    float LocalRotation() const { return m_localRotation; }

    RectTransform& SetAnchorMin(Vec2 value) { m_anchorMin = value; return *this; }
    RectTransform& SetAnchorMax(Vec2 value) { m_anchorMax = value; return *this; }
    RectTransform& SetAnchors(Vec2 min, Vec2 max) { m_anchorMin = min; m_anchorMax = max; return *this; }
    RectTransform& SetPivot(Vec2 value) { m_pivot = value; return *this; }
    RectTransform& SetAnchoredPosition(Vec2 value) { m_anchoredPosition = value; return *this; }
    RectTransform& SetSizeDelta(Vec2 value) { m_sizeDelta = value; return *this; }
    RectTransform& SetLocalScale(Vec2 value) { m_localScale = value; return *this; }
    RectTransform& SetLocalScale(float uniform) { m_localScale = {uniform, uniform}; return *this; }
    // Degrees about the screen axis, counter-clockwise.
    RectTransform& SetLocalRotation(float degrees) { m_localRotation = degrees; return *this; }

    // Fills the parent's rectangle, with optional insets (left, bottom, right, top).
    RectTransform& Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Anchors and pivot at one normalised point of the parent, with a fixed size.
    RectTransform& Place(Vec2 anchor, Vec2 size, Vec2 position = {});
    RectTransform& SetSize(Vec2 size);

    // The node's own rectangle in its local space (the pivot is the origin).
    Rect LocalRect() const;
    Vec2 Size() const { return LocalRect().size; }
    // Position of the pivot in the parent's local space.
    Vec2 LocalPosition() const;
    void SetLocalPosition(Vec2 position);

    Affine2D LocalToParent() const;
    Affine2D LocalToWorld() const;
    Affine2D WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec2 WorldPosition() const { return LocalToWorld().Apply({}); }
    void SetWorldPosition(Vec2 position);
    Vec2 LossyScale() const;
    float WorldRotation() const;
    Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldToLocal().Apply(world); }
    // Bottom-left, top-left, top-right, bottom-right, in world space.
    std::array<Vec2, 4> WorldCorners() const;
    bool ContainsWorldPoint(Vec2 world) const { return LocalRect().Contains(InverseTransformPoint(world)); }

    Node& GetNode() const { return *m_node; }

private:
    Rect ParentRect() const;

    Node* m_node;
    Vec2 m_anchorMin = Vec2::Half();
    Vec2 m_anchorMax = Vec2::Half();
    Vec2 m_pivot = Vec2::Half();
    Vec2 m_anchoredPosition;
    Vec2 m_sizeDelta = {100.0f, 100.0f};
    Vec2 m_localScale = Vec2::One();
    float m_localRotation = 0.0f;
};

// An object of the scene hierarchy: a name, an active flag, a rectangle, children and components.
class Node
{
public:
    explicit Node(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // Hierarchy.
    Node* Parent() const { return m_parent; }
    std::size_t ChildCount() const { return m_children.size(); }
    Node& Child(std::size_t index) const { return *m_children[index]; }
    Node& CreateChild(std::string name);
    Node& AddChild(std::unique_ptr<Node> child);
    // Moves this node under a new parent (as its last child); keepWorldPosition keeps where it is on screen.
    void SetParent(Node& newParent, bool keepWorldPosition = false);
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A child by name, or a path of names separated by '/'.
    Node* Find(std::string_view path) const;
    bool IsDescendantOf(const Node& ancestor) const;
    Node& Root();

    // Activity.
    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    RectTransform& Transform() { return m_rect; }
    const RectTransform& Transform() const { return m_rect; }

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    template <class T>
    T* GetComponent() const
    {
        for (const auto& component : m_components)
            if (auto* match = dynamic_cast<T*>(component.get()))
                return match;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const
    {
        std::vector<T*> found;
        for (const auto& component : m_components)
            if (auto* match = dynamic_cast<T*>(component.get()))
                found.push_back(match);
        return found;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !ActiveInHierarchy())
            return nullptr;
        if (T* own = GetComponent<T>())
            return own;
        for (const auto& child : m_children)
            if (T* found = child->GetComponentInChildren<T>(includeInactive))
                return found;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& found, bool includeInactive = false) const
    {
        if (!includeInactive && !ActiveInHierarchy())
            return;
        for (const auto& component : m_components)
            if (auto* match = dynamic_cast<T*>(component.get()))
                found.push_back(match);
        for (const auto& child : m_children)
            child->GetComponentsInChildren<T>(found, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const
    {
        for (const Node* node = this; node != nullptr; node = node->m_parent)
            if (T* found = node->GetComponent<T>())
                return found;
        return nullptr;
    }
    std::size_t ComponentCount() const { return m_components.size(); }
    Component& ComponentAt(std::size_t index) const { return *m_components[index]; }

    // Lifetime. Destruction is deferred to the end of the frame; the node stays usable until then.
    void Destroy();
    bool IsDestroyed() const { return m_destroyRequested; }
    NodeRef Ref() const { return NodeRef(m_handle); }

    // Sequences owned by this node: they stop when it is destroyed or leaves the active hierarchy.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // The scene this node belongs to (through its root), or none for a free-standing tree.
    Scene* GetScene() const;
    // Keeps this node (moved to the top of the persistent scene) when its scene is unloaded.
    void MarkSurviveUnload();

private:
    friend class Scene;
    friend class Engine;
    void Attach(std::unique_ptr<Component> component);
    std::unique_ptr<Node> DetachFromParent();
    void RefreshActiveState(bool parentActive);

    std::string m_name;
    RectTransform m_rect;
    Node* m_parent = nullptr;
    Scene* m_scene = nullptr;
    std::vector<std::unique_ptr<Node>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    std::shared_ptr<Node*> m_handle;
    bool m_activeSelf = true;
    bool m_destroyRequested = false;
};

} // namespace bw
