#pragma once

#include "app/UIPanel.h"
#include "app/UIPanelData.h"
#include "engine/Component.h"
#include "engine/NodeRef.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "engine/TypeName.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace bw {

class CanvasGroup;
class Node;

// Shows and hides every screen of the game. Full-screen panels live under the panel root; popups live under the
// popup root over a shared dimming layer, one at a time: a popup asked for while another is open waits in a
// queue ordered by priority. Every operation runs asynchronously on the main thread; callers never wait for it
// and pass a show callback when they must act once the panel is up.
class UIManager : public Component
{
public:
    using ShowCallback = std::function<void()>;
    static constexpr const char* PANELS_PATH = "UI/Panels/";

    UIManager(Node& panelRoot, Node& popupRoot, CanvasGroup& popupFade);

    static UIManager& I();
    static bool HasInstance() { return s_instance != nullptr; }

    // Panels are named by their type's simple name; the typed calls below are the usual way in.
    void ShowPanel(std::string panelType, std::shared_ptr<UIPanelData> data, ShowCallback onShow = {});
    void ShowPopup(std::string popupType, std::shared_ptr<UIPanelData> data, ShowCallback onShow = {}, bool overlay = false);
    void HidePopup(std::string popupType);

    template <class T>
    void ShowPanel(std::shared_ptr<UIPanelData> data, ShowCallback onShow = {})
    {
        ShowPanel(SimpleTypeName<T>(), std::move(data), std::move(onShow));
    }
    // Hides the first loaded panel that is a T (or derived from T); nothing if there is none.
    template <class T>
    void HidePanel()
    {
        if (UIPanel* panel = FindPanel([](UIPanel& candidate) { return IsA<T>(candidate); }))
            StartHide(*panel);
    }
    // The same by the panel's type name (its exact type, not a derived one), for a mode that must not depend on
    // the panel's code.
    void HidePanel(const std::string& panelType);
    // From a T1 to the new panel behind the fade: the new panel shows first, then the T1 and the fade go.
    template <class T1, class T2>
    void ChangePanel(std::shared_ptr<UIPanelData> newPanelData)
    {
        ChangePanel<T1>(SimpleTypeName<T2>(), std::move(newPanelData));
    }
    // The same with the new panel named, for a mode that must not depend on the other mode's code.
    template <class T1>
    void ChangePanel(std::string newPanelType, std::shared_ptr<UIPanelData> newPanelData);
    // The same with both panels named by their types.
    void ChangePanel(std::string fromPanelType, std::string newPanelType, std::shared_ptr<UIPanelData> newPanelData);
    // T may be an interface such as IGamePanel.
    template <class T>
    bool HasPanel() const
    {
        return FindPanel([](UIPanel& candidate) { return IsA<T>(candidate); }) != nullptr;
    }
    template <class T>
    void ShowPopup(std::shared_ptr<UIPanelData> data, ShowCallback onShow = {})
    {
        ShowPopup(SimpleTypeName<T>(), std::move(data), std::move(onShow), false);
    }
    template <class T>
    void ShowPopupOverlay(std::shared_ptr<UIPanelData> data, ShowCallback onShow = {})
    {
        ShowPopup(SimpleTypeName<T>(), std::move(data), std::move(onShow), true);
    }
    template <class T>
    void HidePopup()
    {
        HidePopup(SimpleTypeName<T>());
    }

    // Builds the panel's template under root on a later frame; none when the template or its panel is missing.
    Task<UIPanel*> LoadPanel(std::string panelType, Node& root);
    template <class T>
    Task<T*> LoadPanel(Node& root);
    Task<> UnloadPanel(UIPanel& panel);

    void ShowPopupFade();
    void HidePopupFade();

    // For tests and tools: what is loaded, stacked and queued.
    std::size_t PanelCount() const;
    std::size_t PopupStackSize() const { return m_popupStack.size(); }
    std::size_t QueueSize() const { return m_queue.size(); }
    CanvasGroup& PopupFade() const { return *m_fade; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct LoadedPanel
    {
        NodeRef Owner;
        UIPanel* Panel;
    };
    struct StackItem
    {
        std::string PanelType;
        std::shared_ptr<UIPanelData> PanelData;
    };
    struct QueueItem
    {
        std::function<void()> ShowAction;
        std::shared_ptr<UIPanelData> PanelData;
    };

    template <class T>
    static bool IsA(UIPanel& panel)
    {
        if constexpr (std::is_base_of_v<T, UIPanel>)
            return true;
        else
            return dynamic_cast<T*>(&panel) != nullptr;
    }
    template <class Predicate>
    UIPanel* FindPanel(Predicate matches) const
    {
        for (const LoadedPanel& loaded : m_panels)
            if (loaded.Owner.IsAlive() && matches(*loaded.Panel))
                return loaded.Panel;
        return nullptr;
    }
    UIPanel* FindPopup(const std::string& popupType) const;
    void Forget(UIPanel& panel);
    void StartHide(UIPanel& panel);
    void Enqueue(QueueItem item);

    Routine ShowPanelRoutine(std::string panelType, std::shared_ptr<UIPanelData> data, ShowCallback onShow);
    Routine HidePanelRoutine(UIPanel& panel);
    Routine ShowPopupRoutine(std::string popupType, std::shared_ptr<UIPanelData> data, ShowCallback onShow, bool overlay);
    Routine HidePopupRoutine(UIPanel* shown);

    static UIManager* s_instance;
    Node* m_root;
    Node* m_popupRoot;
    CanvasGroup* m_fade;
    bool m_inCharge = false;
    std::vector<LoadedPanel> m_panels;
    std::vector<StackItem> m_popupStack;
    std::vector<QueueItem> m_queue;
};

} // namespace bw

#include "app/FadePanel.h"

namespace bw {

template <class T1>
void UIManager::ChangePanel(std::string newPanelType, std::shared_ptr<UIPanelData> newPanelData)
{
    ShowPanel<FadePanel>(FadePanelData::Empty(), [this, type = std::move(newPanelType), data = std::move(newPanelData)] {
        ShowPanel(type, data, [this] {
            HidePanel<T1>();
            HidePanel<FadePanel>();
        });
    });
}

template <class T>
Task<T*> UIManager::LoadPanel(Node& root)
{
    UIPanel* panel = co_await LoadPanel(SimpleTypeName<T>(), root);
    co_return dynamic_cast<T*>(panel);
}

} // namespace bw
