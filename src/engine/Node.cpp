/*
 * Implements the scene tree: rectangles placed relative to their parents, ownership of children
 * and components, and the spread of activity through the hierarchy. Geometry is not cached; sizes
 * and world transforms are worked out from the ancestors on each call, so a change to a parent
 * shows at once. Parents own their children through unique pointers, and moving a node hands that
 * pointer from one parent to the next. Activation and reparenting refresh component state down the
 * tree, and a node that turns inactive or dies has its sequences stopped through the current
 * engine.
 */
#include "engine/Node.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Screen.h"

#include <algorithm>
#include <cmath>

namespace bw {

// ---- RectTransform ----

RectTransform& RectTransform::Stretch(float left, float bottom, float right, float top)
{
    m_anchorMin = Vec2::Zero();
    m_anchorMax = Vec2::One();
    m_pivot = Vec2::Half();
    // Insets shrink the span and shift its centre: in a parent 100 wide, left 10 and right 30 give
    // width 60 and offset -10, covering 10 to 70.
    m_sizeDelta = {-(left + right), -(bottom + top)};
    m_anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    return *this;
}

RectTransform& RectTransform::Place(Vec2 anchor, Vec2 size, Vec2 position)
{
    m_anchorMin = anchor;
    m_anchorMax = anchor;
    m_pivot = anchor;
    m_sizeDelta = size;
    m_anchoredPosition = position;
    return *this;
}

RectTransform& RectTransform::SetSize(Vec2 size)
{
    const Vec2 parentSize = ParentRect().size;
    // The size delta is what remains after the anchors' span, so the result holds for the parent's
    // present size; with spread anchors it changes when the parent resizes.
    m_sizeDelta = size - (m_anchorMax - m_anchorMin).Scaled(parentSize);
    return *this;
}

Rect RectTransform::ParentRect() const
{
    const Node* parent = m_node->Parent();
    return parent != nullptr ? parent->Transform().LocalRect() : Screen::CanvasRect();
}

Rect RectTransform::LocalRect() const
{
    const Vec2 parentSize = ParentRect().size;
    const Vec2 size = (m_anchorMax - m_anchorMin).Scaled(parentSize) + m_sizeDelta;
    return {-m_pivot.Scaled(size), size};
}

Vec2 RectTransform::LocalPosition() const
{
    const Rect parent = ParentRect();
    const Vec2 anchorsMin = parent.position + m_anchorMin.Scaled(parent.size);
    const Vec2 anchorsMax = parent.position + m_anchorMax.Scaled(parent.size);
    const Vec2 reference = anchorsMin + (anchorsMax - anchorsMin).Scaled(m_pivot);
    return reference + m_anchoredPosition;
}

void RectTransform::SetLocalPosition(Vec2 position)
{
    // Moves by the difference, which keeps anchors and pivot as they are.
    m_anchoredPosition += position - LocalPosition();
}

Affine2D RectTransform::LocalToParent() const
{
    return Affine2D::Compose(LocalPosition(), m_localRotation, m_localScale);
}

Affine2D RectTransform::LocalToWorld() const
{
    const Node* parent = m_node->Parent();
    return parent != nullptr ? parent->Transform().LocalToWorld() * LocalToParent() : LocalToParent();
}

void RectTransform::SetWorldPosition(Vec2 position)
{
    const Node* parent = m_node->Parent();
    // A parent scaled to zero inverts to identity, in which case the world position is taken as
    // the local one.
    SetLocalPosition(parent != nullptr ? parent->Transform().InverseTransformPoint(position) : position);
}

Vec2 RectTransform::LossyScale() const
{
    const Affine2D world = LocalToWorld();
    // Column lengths are never negative, so mirroring is lost here: a scale of -2 reads as 2.
    return {std::sqrt(world.a * world.a + world.b * world.b), std::sqrt(world.c * world.c + world.d * world.d)};
}

float RectTransform::WorldRotation() const
{
    const Affine2D world = LocalToWorld();
    return std::atan2(world.b, world.a) / DEG_TO_RAD;
}

std::array<Vec2, 4> RectTransform::WorldCorners() const
{
    const Affine2D world = LocalToWorld();
    const Rect local = LocalRect();
    return {world.Apply(local.Min()), world.Apply({local.Min().x, local.Max().y}), world.Apply(local.Max()),
        world.Apply({local.Max().x, local.Min().y})};
}

// ---- Node ----

Node::Node(std::string name)
    : m_name(std::move(name))
    , m_rect(*this)
    , m_handle(std::make_shared<Node*>(this))
{
}

Node::~Node()
{
    if (Engine::HasCurrent())
        Engine::Current().Sequences().StopOwnedBy(*this);
    for (auto& component : m_components)
    {
        if (component->m_enabledNotified)
        {
            component->m_enabledNotified = false;
            component->OnDisable();
        }
        component->OnDestroy();
    }
    // Children go before the components they may point back to.
    while (!m_children.empty())
        m_children.pop_back();
    m_components.clear();
    *m_handle = nullptr;
}

Node& Node::CreateChild(std::string name)
{
    return AddChild(std::make_unique<Node>(std::move(name)));
}

Node& Node::AddChild(std::unique_ptr<Node> child)
{
    Node& added = *child;
    added.m_parent = this;
    m_children.push_back(std::move(child));
    added.RefreshActiveState(ActiveInHierarchy());
    return added;
}

void Node::SetParent(Node& newParent, bool keepWorldPosition)
{
    // A node cannot go under itself or its own descendant, which would close a loop cut off from
    // the tree. Naming the present parent only moves the node to the end.
    if (&newParent == m_parent || newParent.IsDescendantOf(*this))
    {
        if (&newParent == m_parent)
            SetAsLastSibling();
        return;
    }
    // Measured before detaching, because both depend on the current parent.
    const Vec2 worldPosition = m_rect.WorldPosition();
    const Vec2 worldScale = m_rect.LossyScale();
    std::unique_ptr<Node> self = DetachFromParent();
    // A node without a parent is owned elsewhere, so there is no pointer to hand over.
    if (!self)
        return;
    newParent.AddChild(std::move(self));
    if (keepWorldPosition)
    {
        const Vec2 parentScale = newParent.Transform().LossyScale();
        // World scale 2 under a parent of scale 4 becomes local 0.5; a zero parent scale falls
        // back to 1 instead of dividing by zero.
        m_rect.SetLocalScale({parentScale.x != 0 ? worldScale.x / parentScale.x : 1.0f,
            parentScale.y != 0 ? worldScale.y / parentScale.y : 1.0f});
        m_rect.SetWorldPosition(worldPosition);
    }
}

std::unique_ptr<Node> Node::DetachFromParent()
{
    if (m_parent == nullptr)
        return nullptr;
    auto& siblings = m_parent->m_children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& child) { return child.get() == this; });
    // Ownership moves out before the erase, which would otherwise delete this node.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    m_parent = nullptr;
    return self;
}

std::size_t Node::SiblingIndex() const
{
    if (m_parent == nullptr)
        return 0;
    const auto& siblings = m_parent->m_children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& child) { return child.get() == this; });
    return static_cast<std::size_t>(it - siblings.begin());
}

void Node::SetSiblingIndex(std::size_t index)
{
    if (m_parent == nullptr)
        return;
    auto& siblings = m_parent->m_children;
    const std::size_t current = SiblingIndex();
    std::unique_ptr<Node> self = std::move(siblings[current]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(current));
    // The index counts positions after removal: moving A in A, B, C to 1 gives B, A, C. Larger
    // values end up last.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void Node::SetAsLastSibling()
{
    if (m_parent != nullptr)
        SetSiblingIndex(m_parent->m_children.size());
}

void Node::SetAsFirstSibling()
{
    SetSiblingIndex(0);
}

Node* Node::Find(std::string_view path) const
{
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& child : m_children)
    {
        if (child->m_name != head)
            continue;
        if (slash == std::string_view::npos)
            return child.get();
        // Siblings may share a name, so a match whose remaining path fails does not end the
        // search.
        if (Node* found = child->Find(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

bool Node::IsDescendantOf(const Node& ancestor) const
{
    for (const Node* node = this; node != nullptr; node = node->m_parent)
        if (node == &ancestor)
            return true;
    return false;
}

Node& Node::Root()
{
    Node* node = this;
    while (node->m_parent != nullptr)
        node = node->m_parent;
    return *node;
}

bool Node::ActiveInHierarchy() const
{
    for (const Node* node = this; node != nullptr; node = node->m_parent)
        if (!node->m_activeSelf)
            return false;
    return true;
}

void Node::SetActive(bool active)
{
    if (m_activeSelf == active)
        return;
    m_activeSelf = active;
    RefreshActiveState(m_parent == nullptr || m_parent->ActiveInHierarchy());
}

void Node::RefreshActiveState(bool parentActive)
{
    const bool active = parentActive && m_activeSelf;
    if (!active && Engine::HasCurrent())
        Engine::Current().Sequences().StopOwnedBy(*this);
    // Indexed loops re-read the size, so a callback that adds components or children does not
    // invalidate an iterator.
    for (std::size_t i = 0; i < m_components.size(); ++i)
        m_components[i]->RefreshEnabledState();
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->RefreshActiveState(active);
}

void Node::Attach(std::unique_ptr<Component> component)
{
    component->m_node = this;
    // The component is linked and stored before Awake, so Awake can reach its node and find itself
    // among the components.
    Component& attached = *component;
    m_components.push_back(std::move(component));
    attached.Awake();
    attached.RefreshEnabledState();
}

void Node::Destroy()
{
    if (m_destroyRequested)
        return;
    // Set before queueing, so repeated calls queue the node once.
    m_destroyRequested = true;
    if (Engine::HasCurrent())
        Engine::Current().QueueDestroy(*this);
}

RoutineHandle Node::StartRoutine(Routine routine)
{
    if (!routine.IsValid())
        return {};
    // Both refusals return an empty handle, but only this one is logged.
    if (!ActiveInHierarchy() || m_destroyRequested)
    {
        Log::Error("A sequence could not be started because the node '{0}' is inactive or destroyed", m_name);
        return {};
    }
    return Engine::Current().Sequences().Start(routine.Release(), this);
}

void Node::StopRoutine(RoutineHandle handle)
{
    if (Engine::HasCurrent())
        Engine::Current().Sequences().Stop(handle);
}

void Node::StopAllRoutines()
{
    if (Engine::HasCurrent())
        Engine::Current().Sequences().StopOwnedBy(*this);
}

Scene* Node::GetScene() const
{
    const Node* node = this;
    while (node->m_parent != nullptr)
        node = node->m_parent;
    // Only the root's scene pointer counts, so a moved subtree changes scene without touching its
    // nodes.
    return node->m_scene;
}

void Node::MarkSurviveUnload()
{
    Scene& persistent = Engine::Current().Scenes().Persistent();
    if (GetScene() == &persistent)
        return;
    // The node becomes the last child of the persistent root, whatever its depth before; its
    // former ancestors stay behind.
    SetParent(persistent.Root(), true);
}

} // namespace bw
