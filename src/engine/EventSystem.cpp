/*
 * Turns pointer input into calls on the handlers of scene nodes. A press finds what lies under it
 * and remembers which nodes take the press, the click and the drag; later moves and the release go
 * to those nodes, wherever the pointer is by then. One pointer is followed at a time, with its
 * state in m_data. Targets are kept as NodeRef, so Deliver can skip a node that has been destroyed
 * between events.
 */
#include "engine/EventSystem.h"

#include "engine/Graphics.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Screen.h"

#include <algorithm>

namespace bw {

namespace {

// Adds hits in draw order, so later entries lie on top. Each node is tested by itself: a child
// outside its parent's rectangle can still be hit.
void CollectHits(const Node& node, Vec2 worldPoint, std::vector<Node*>& hits)
{
    if (!node.ActiveSelf())
        return;
    // Leaves out the whole subtree, whatever groups the children have.
    if (const auto* group = node.GetComponent<CanvasGroup>(); group != nullptr && group->Enabled() && !group->BlocksRaycasts)
        return;
    for (std::size_t i = 0; i < node.ComponentCount(); ++i)
    {
        const auto* graphic = dynamic_cast<const Graphic*>(&node.ComponentAt(i));
        if (graphic != nullptr && graphic->Enabled() && graphic->RaycastTarget && node.Transform().ContainsWorldPoint(worldPoint))
        {
            hits.push_back(const_cast<Node*>(&node));
            // One matching graphic is enough; going on could list the node twice.
            break;
        }
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        CollectHits(node.Child(i), worldPoint, hits);
}

// The nearest node, from the hit upwards, with an enabled component that handles the event.
template <class Handler>
Node* FindHandler(Node* hit)
{
    for (Node* node = hit; node != nullptr; node = node->Parent())
        for (std::size_t i = 0; i < node->ComponentCount(); ++i)
        {
            Component& component = node->ComponentAt(i);
            if (component.IsActiveAndEnabled() && dynamic_cast<Handler*>(&component) != nullptr)
                return node;
        }
    return nullptr;
}

template <class Handler, class Call>
void Deliver(const NodeRef& target, Call call)
{
    Node* node = target.Get();
    if (node == nullptr)
        return;
    // Handlers may add or destroy components; only those present now are told.
    const std::size_t count = node->ComponentCount();
    // The live count is tested too, so the index stays in range when a handler removes components.
    for (std::size_t i = 0; i < count && i < node->ComponentCount(); ++i)
    {
        Component& component = node->ComponentAt(i);
        if (auto* handler = dynamic_cast<Handler*>(&component); handler != nullptr && component.IsActiveAndEnabled())
            call(*handler);
    }
}

NodeRef RefOf(Node* node)
{
    return node != nullptr ? node->Ref() : NodeRef();
}

} // namespace

void EventSystem::RaycastAll(Vec2 screenPoint, std::vector<Node*>& hits) const
{
    hits.clear();
    const Vec2 worldPoint = Screen::ScreenToWorld(screenPoint);
    for (std::size_t i = 0; i < m_scenes->LoadedCount(); ++i)
        CollectHits(m_scenes->LoadedAt(i).Root(), worldPoint, hits);
    // Puts the topmost node first, where RaycastTop looks for it.
    std::reverse(hits.begin(), hits.end());
}

Node* EventSystem::RaycastTop(Vec2 screenPoint) const
{
    RaycastAll(screenPoint, m_scratch);
    return m_scratch.empty() ? nullptr : m_scratch.front();
}

void EventSystem::Process(const std::vector<PointerInput>& inputs)
{
    for (const PointerInput& input : inputs)
    {
        // Tested for each input, since a handler may clear Enabled partway through. Inputs skipped
        // here are dropped, not kept for later.
        if (!Enabled)
            continue;
        switch (input.Action)
        {
        case PointerAction::Down: OnDown(input); break;
        case PointerAction::Move: OnMove(input); break;
        case PointerAction::Up: OnUp(input); break;
        }
    }
}

void EventSystem::Refresh(Vec2 position)
{
    // Must come before Position is overwritten, or the difference would be zero.
    m_data.Delta = position - m_data.Position;
    m_data.Position = position;
    m_data.CurrentRaycast = RaycastTop(position);
}

void EventSystem::OnDown(const PointerInput& input)
{
    // Further presses are ignored until the followed pointer is released.
    if (m_tracking)
        return;
    m_tracking = true;
    m_data = {};
    m_data.PointerId = input.PointerId;
    // Set before Refresh, so that a press starts with a Delta of zero.
    m_data.Position = input.ScreenPosition;
    m_data.PressPosition = input.ScreenPosition;
    Refresh(input.ScreenPosition);
    Node* hit = m_data.CurrentRaycast;
    // The three searches can end at different nodes: a press on a button may click the button but
    // drag an ancestor.
    m_pressHandler = RefOf(FindHandler<IPointerDownHandler>(hit));
    m_clickHandler = RefOf(FindHandler<IPointerClickHandler>(hit));
    m_dragHandler = RefOf(FindHandler<IDragHandler>(hit));
    Deliver<IPointerDownHandler>(m_pressHandler, [this](auto& handler) { handler.OnPointerDown(m_data); });
}

void EventSystem::OnMove(const PointerInput& input)
{
    if (!m_tracking || input.PointerId != m_data.PointerId)
        return;
    Refresh(input.ScreenPosition);
    if (!m_dragHandler)
        return;
    // Measured from the press, not from the last move, so slow drags count too: an offset of (6,
    // 8) is a distance of 10. Once set, Dragging lasts until the release, even if the pointer
    // comes back. The move that passes the threshold sends both OnBeginDrag and the first OnDrag.
    if (!m_data.Dragging && (m_data.Position - m_data.PressPosition).Length() >= DragThreshold)
    {
        m_data.Dragging = true;
        Deliver<IBeginDragHandler>(m_dragHandler, [this](auto& handler) { handler.OnBeginDrag(m_data); });
    }
    if (m_data.Dragging)
        Deliver<IDragHandler>(m_dragHandler, [this](auto& handler) { handler.OnDrag(m_data); });
}

void EventSystem::OnUp(const PointerInput& input)
{
    if (!m_tracking || input.PointerId != m_data.PointerId)
        return;
    Refresh(input.ScreenPosition);
    m_tracking = false;
    Deliver<IPointerUpHandler>(m_pressHandler, [this](auto& handler) { handler.OnPointerUp(m_data); });
    // Compares handlers rather than hit nodes, so pressing one child of a button and releasing
    // over another still counts as a click.
    const bool releasedOverPressed = m_clickHandler && FindHandler<IPointerClickHandler>(m_data.CurrentRaycast) == m_clickHandler.Get();
    // A drag rules out the click even if it ends where it began. Dragging needs a drag handler, so
    // without one the pointer may wander and return and still click.
    if (releasedOverPressed && !m_data.Dragging)
        Deliver<IPointerClickHandler>(m_clickHandler, [this](auto& handler) { handler.OnPointerClick(m_data); });
    if (m_data.Dragging)
        Deliver<IEndDragHandler>(m_dragHandler, [this](auto& handler) { handler.OnEndDrag(m_data); });
    m_pressHandler = {};
    m_clickHandler = {};
    m_dragHandler = {};
}

} // namespace bw
