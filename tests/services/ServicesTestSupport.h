#pragma once

#include "app/ServiceLocator.h"
#include "app/UIManager.h"
#include "engine/Graphics.h"
#include "engine/Node.h"
#include "services/ConfigJson.h"
#include "services/GameConfig.h"
#include "services/LocalizationManager.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace bw::testing {

inline std::filesystem::path ShippedAssets()
{
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

inline nlohmann::json ShippedTexts()
{
    std::ifstream in(ShippedAssets() / "config" / "LocalizationConfig.json");
    return nlohmann::json::parse(in);
}

// A registry holding a configuration and its localisation manager, bound the way the loading scene binds them.
class LocalizedRegistry
{
public:
    LocalizedRegistry(Node& root, const nlohmann::json& texts)
    {
        ReadValue(texts, Config.localizationConfig);
        Node& node = root.CreateChild("ServiceLocator");
        node.AddComponent<ServiceLocator>().AddAutoBindConfig(Config);
        ServiceLocator& registry = ServiceLocator::I();
        registry.Bind(registry.GetNode().AddComponent<LocalizationManager>(Config));
    }

    GameConfig Config;
};

// The layers of the game scene that the panel manager shows popups on, and the manager itself.
class PopupLayers
{
public:
    explicit PopupLayers(Node& root)
    {
        Node& panels = root.CreateChild("Panels");
        Node& fadeNode = root.CreateChild("PopupFade");
        fadeNode.AddComponent<Image>();
        auto& fade = fadeNode.AddComponent<CanvasGroup>();
        Popups = &root.CreateChild("Popups");
        for (Node* layer : {&panels, &fadeNode, Popups})
            layer->Transform().Stretch();
        root.CreateChild("UIManager").AddComponent<UIManager>(panels, *Popups, fade);
    }

    Node* Popups;
};

} // namespace bw::testing
