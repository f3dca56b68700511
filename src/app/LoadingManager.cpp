#include "app/LoadingManager.h"

#include "app/GameLauncher.h"
#include "app/LoadingView.h"
#include "app/ServiceLocator.h"
#include "engine/Node.h"
#include "services/GameConfig.h"
#include "services/LocalizationManager.h"

namespace bw {

LoadingManager::LoadingManager(Node& camera, std::vector<LoadingView*> views)
    : m_camera(&camera)
    , m_loadingViews(std::move(views))
{
}

void LoadingManager::Start()
{
    // The engine's input event system is not part of any scene, so it survives every unload by itself.
    // The first use of the registry finds and initialises it; the configuration must be there.
    ServiceLocator& registry = ServiceLocator::I();
    GameConfig& config = registry.Resolve<GameConfig>();
    // On the registry's node, which survives the loading scene, so the binding never outlives the manager.
    registry.Bind(registry.GetNode().AddComponent<LocalizationManager>(config));
    StartRoutine(Loading());
}

Routine LoadingManager::Loading()
{
    m_camera->SetActive(true);
    for (LoadingView* view : m_loadingViews)
        view->GetNode().SetActive(false);
    for (LoadingView* view : m_loadingViews)
    {
        view->GetNode().SetActive(true);
        view->Show();
        while (!view->IsCompleted)
            co_await NextFrame();
        view->GetNode().SetActive(false);
    }
    GameLauncher::Launch();
    m_camera->SetActive(false);
}

} // namespace bw
