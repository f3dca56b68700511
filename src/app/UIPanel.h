#pragma once

#include "app/UIPanelData.h"
#include "engine/Component.h"
#include "engine/Observable.h"
#include "engine/Task.h"
#include "services/IEffectParent.h"

#include <memory>
#include <stdexcept>

namespace bw {

class Node;

// The base of every screen and popup. A panel is built from its template when it is shown and destroyed when
// it is hidden; its root object is active while it is on screen.
class UIPanel : public Component, public IEffectParent
{
public:
    // Callbacks run when the panel hides.
    Event<> EventHide;
    Event<>& HideEvent() override { return EventHide; }

    // Activates the root and reports the panel to analytics.
    virtual void Show(const std::shared_ptr<UIPanelData>& data);
    // Hides at once and completes; panels with a closing animation complete when it has finished.
    virtual Task<> HideAsync();
    virtual void Hide();

    void SetRoot(Node& root) { m_root = &root; }
    Node& PanelRoot() const;

protected:
    Node* m_root = nullptr;
};

// A panel shown with data of type T (named UIPanel<T> in the design notes; a class and a template cannot share
// a name in C++).
template <class T>
class UIPanelOf : public UIPanel
{
public:
    void Show(const std::shared_ptr<UIPanelData>& data) override
    {
        UIPanel::Show(data);
        auto typed = std::dynamic_pointer_cast<T>(data);
        if (data && !typed)
            throw std::invalid_argument("A panel was shown with data of another type");
        Data = std::move(typed);
    }

    // The data the panel was last shown with.
    std::shared_ptr<T> Data;
};

} // namespace bw
