#pragma once

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/NodeRef.h"

#include <vector>

namespace bw {

class Node;
class SceneManager;

// What pointer handlers are told about the tracked pointer.
struct PointerEventData
{
    int PointerId = 0;
    Vec2 Position;
    Vec2 Delta;
    Vec2 PressPosition;
    // The topmost raycast target under the pointer when the event was made, if any.
    Node* CurrentRaycast = nullptr;
    bool Dragging = false;
};

class IPointerDownHandler
{
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler
{
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler
{
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IBeginDragHandler
{
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler
{
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler
{
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

// Turns raw pointer samples into UI events for one tracked pointer: the handler under the press gets down and
// up, the drag handler under the press gets begin-drag, drag and end-drag, and a release over the pressed
// handler is a click. Further pointers are ignored while one is down.
class EventSystem
{
public:
    explicit EventSystem(SceneManager& scenes) : m_scenes(&scenes) {}

    void Process(const std::vector<PointerInput>& inputs);

    // Every raycast target under the point, topmost first. Groups that do not block raycasts hide their subtree.
    void RaycastAll(Vec2 screenPoint, std::vector<Node*>& hits) const;
    Node* RaycastTop(Vec2 screenPoint) const;

    bool Enabled = true;
    // Screen pixels the pointer must travel before a press becomes a drag.
    float DragThreshold = 10.0f;
    bool IsTracking() const { return m_tracking; }

private:
    void OnDown(const PointerInput& input);
    void OnMove(const PointerInput& input);
    void OnUp(const PointerInput& input);
    void Refresh(Vec2 position);

    SceneManager* m_scenes;
    PointerEventData m_data;
    NodeRef m_pressHandler;
    NodeRef m_clickHandler;
    NodeRef m_dragHandler;
    bool m_tracking = false;
    mutable std::vector<Node*> m_scratch;
};

} // namespace bw
