/*
 * Loads panels and popups from templates by type name, shows them and takes them down again
 * through coroutines. Three lists carry the state: the loaded panels, the stack of open or covered
 * popups, and the queue of popups still waiting. A popup enters the stack before its template
 * loads and joins the loaded panels afterwards, so the two can differ for a while. Closing the top
 * popup decides what follows: a covered popup returns, else the queue's front is shown, else the
 * dimming layer fades out.
 */
#include "app/UIManager.h"

#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Tween.h"

#include <algorithm>

namespace bw {

namespace {
constexpr float POPUP_FADE_TIME = 0.2f;
} // namespace

UIManager* UIManager::s_instance = nullptr;

UIManager::UIManager(Node& panelRoot, Node& popupRoot, CanvasGroup& popupFade)
    : m_root(&panelRoot)
    , m_popupRoot(&popupRoot)
    , m_fade(&popupFade)
{
}

UIManager& UIManager::I()
{
    // Callers that may run without a manager ask HasInstance first.
    if (s_instance == nullptr)
        throw std::logic_error("There is no UIManager");
    return *s_instance;
}

void UIManager::Awake()
{
    if (s_instance != nullptr && s_instance != this)
    {
        Log::Error("Multiple UIManagers detected!");
        // The extra manager never gets m_inCharge, so its ShowPanel, ShowPopup and HidePopup do
        // nothing.
        return;
    }
    s_instance = this;
    m_inCharge = true;
    m_fade->Alpha = 0.0f;
    m_fade->Interactable = false;
    m_fade->BlocksRaycasts = false;
}

void UIManager::OnDestroy()
{
    if (s_instance == this)
        s_instance = nullptr;
}

void UIManager::ShowPanel(std::string panelType, std::shared_ptr<UIPanelData> data, ShowCallback onShow)
{
    if (m_inCharge)
        StartRoutine(ShowPanelRoutine(std::move(panelType), std::move(data), std::move(onShow)));
}

void UIManager::ShowPopup(std::string popupType, std::shared_ptr<UIPanelData> data, ShowCallback onShow, bool overlay)
{
    if (m_inCharge)
        StartRoutine(ShowPopupRoutine(std::move(popupType), std::move(data), std::move(onShow), overlay));
}

// Only the popup on top of the stack can be hidden; any other name is logged and changes nothing.
// The stack entry goes at once, before the hide animation has run.
void UIManager::HidePopup(std::string popupType)
{
    if (!m_inCharge)
        return;
    if (m_popupStack.empty())
    {
        Log::Error("Popups stack is empty! Can't hide popup {0}!", popupType);
        return;
    }
    if (m_popupStack.back().PanelType != popupType)
    {
        Log::Error("You try to hide panel {0}, but stack top panel is {1}!", popupType, m_popupStack.back().PanelType);
        return;
    }
    m_popupStack.pop_back();
    // Null when the popup's template has not finished loading or could not be loaded. The routine
    // below still has to run then, to bring up what comes next or drop the dimming.
    UIPanel* shown = FindPopup(popupType);
    if (shown != nullptr)
        Forget(*shown);
    StartRoutine(HidePopupRoutine(shown));
}

Task<UIPanel*> UIManager::LoadPanel(std::string panelType, Node& root)
{
    // The root can be destroyed while the template loads, so it is held by a reference that can be
    // checked afterwards, not by a plain pointer.
    const NodeRef rootRef = root.Ref();
    const TemplateFactory* factory = co_await Engine::Current().Templates().LoadAsync(PANELS_PATH + panelType);
    Node* parent = rootRef.Get();
    if (factory == nullptr || parent == nullptr)
        co_return nullptr;
    Node& instance = (*factory)(*parent);
    UIPanel* panel = instance.GetComponent<UIPanel>();
    if (panel == nullptr)
        Log::Error("The template of {0} has no panel component", panelType);
    co_return panel;
}

Task<> UIManager::UnloadPanel(UIPanel& panel)
{
    panel.GetNode().Destroy();
    return Task<>::Completed();
}

void UIManager::ShowPopupFade()
{
    m_fade->Interactable = true;
    m_fade->BlocksRaycasts = true;
    // A fade-out still under way would otherwise work against this one and switch input blocking
    // off when it ends.
    Tween::Kill(m_fade->GetNode());
    Tween::Fade(*m_fade, 1.0f, POPUP_FADE_TIME);
}

void UIManager::HidePopupFade()
{
    Tween::Kill(m_fade->GetNode());
    // The layer keeps blocking input until it is fully transparent.
    Tween::Fade(*m_fade, 0.0f, POPUP_FADE_TIME).OnComplete([fade = m_fade] {
        fade->Interactable = false;
        fade->BlocksRaycasts = false;
    });
}

std::size_t UIManager::PanelCount() const
{
    // Entries of destroyed panels stay in the list until the next Forget, so they are skipped
    // here.
    return static_cast<std::size_t>(
        std::count_if(m_panels.begin(), m_panels.end(), [](const LoadedPanel& loaded) { return loaded.Owner.IsAlive(); }));
}

void UIManager::HidePanel(const std::string& panelType)
{
    if (UIPanel* panel = FindPopup(panelType))
        StartHide(*panel);
}

// The steps are nested callbacks, each run once the panel before it has been loaded and told to
// show. If both names are the same, the old panel is the one hidden, because the search starts
// with the earliest loaded.
void UIManager::ChangePanel(std::string fromPanelType, std::string newPanelType, std::shared_ptr<UIPanelData> newPanelData)
{
    ShowPanel<FadePanel>(FadePanelData::Empty(),
        [this, from = std::move(fromPanelType), type = std::move(newPanelType), data = std::move(newPanelData)] {
            ShowPanel(type, data, [this, from] {
                HidePanel(from);
                HidePanel<FadePanel>();
            });
        });
}

UIPanel* UIManager::FindPopup(const std::string& popupType) const
{
    return FindPanel([&](UIPanel& candidate) { return SimpleTypeName(typeid(candidate)) == popupType; });
}

void UIManager::Forget(UIPanel& panel)
{
    // Entries whose node has died are swept out along the way.
    std::erase_if(m_panels, [&](const LoadedPanel& loaded) { return loaded.Panel == &panel || !loaded.Owner.IsAlive(); });
}

void UIManager::StartHide(UIPanel& panel)
{
    // Dropped from the list before the hide animation, so that a second hide or a lookup no longer
    // finds a panel on its way out.
    Forget(panel);
    StartRoutine(HidePanelRoutine(panel));
}

void UIManager::Enqueue(QueueItem item)
{
    const int priority = item.PanelData ? item.PanelData->Priority() : -1;
    // Stops at the first entry of strictly lower priority, which keeps equal priorities in order
    // of arrival. With 5, 2, 2 waiting, a 3 goes right after the 5 and another 2 goes last. No
    // data counts as -1.
    auto position = std::find_if(m_queue.begin(), m_queue.end(), [priority](const QueueItem& queued) {
        return (queued.PanelData ? queued.PanelData->Priority() : -1) < priority;
    });
    m_queue.insert(position, std::move(item));
}

Routine UIManager::ShowPanelRoutine(std::string panelType, std::shared_ptr<UIPanelData> data, ShowCallback onShow)
{
    UIPanel* panel = co_await LoadPanel(panelType, *m_root);
    if (panel == nullptr)
        co_return;
    m_panels.push_back({panel->GetNode().Ref(), panel});
    panel->Show(data);
    if (onShow)
        onShow();
}

Routine UIManager::HidePanelRoutine(UIPanel& panel)
{
    const NodeRef owner = panel.GetNode().Ref();
    co_await panel.HideAsync();
    // The node may have been destroyed during the hide, and then the panel must not be touched.
    if (owner.IsAlive())
        co_await UnloadPanel(panel);
}

Routine UIManager::ShowPopupRoutine(std::string popupType, std::shared_ptr<UIPanelData> data, ShowCallback onShow, bool overlay)
{
    if (!m_popupStack.empty())
    {
        if (!overlay)
        {
            // The same request again, once the stack has emptied.
            Enqueue({[this, popupType, data, onShow] { ShowPopup(popupType, data, onShow, false); }, data});
            co_return;
        }
        if (UIPanel* covered = FindPopup(m_popupStack.back().PanelType))
        {
            // Only the loaded panel goes; its stack entry stays, with the name and data
            // HidePopupRoutine needs to build it again.
            Forget(*covered);
            co_await HidePanelRoutine(*covered);
        }
    }
    if (m_popupStack.empty())
        ShowPopupFade();
    // Pushed before the load, so that a request arriving in the meantime finds the stack occupied
    // and waits in the queue.
    m_popupStack.push_back({popupType, data});
    UIPanel* popup = co_await LoadPanel(popupType, *m_popupRoot);
    if (popup == nullptr)
        co_return;
    m_panels.push_back({popup->GetNode().Ref(), popup});
    popup->Show(data);
    if (onShow)
        onShow();
}

Routine UIManager::HidePopupRoutine(UIPanel* shown)
{
    if (shown != nullptr)
        co_await HidePanelRoutine(*shown);
    if (!m_popupStack.empty())
    {
        // A popup an overlay had covered comes back, freshly made, with the data it was first shown with.
        const StackItem covered = m_popupStack.back();
        UIPanel* popup = co_await LoadPanel(covered.PanelType, *m_popupRoot);
        if (popup == nullptr)
            co_return;
        m_panels.push_back({popup->GetNode().Ref(), popup});
        popup->Show(covered.PanelData);
    }
    else if (!m_queue.empty())
    {
        QueueItem next = std::move(m_queue.front());
        // Removed before the action runs, because the action calls ShowPopup, which may itself
        // insert into the queue.
        m_queue.erase(m_queue.begin());
        next.ShowAction();
    }
    else
    {
        HidePopupFade();
    }
}

} // namespace bw
