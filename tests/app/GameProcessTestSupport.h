#pragma once

#include "app/GameLauncher.h"
#include "app/GameScenes.h"
#include "board/FieldItem.h"
#include "board/FieldMatrix.h"
#include "board/FieldSlot.h"
#include "board/Figure.h"
#include "board/FiguresContainer.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/SecureStore.h"
#include "modes/classic/ClassicTemplates.h"
#include "modes/classic/EndlessModePanel.h"
#include "platform/headless/HeadlessApp.h"
#include "publisher/VormelApp.h"
#include "publisher/VormelStandIn.h"
#include "services/ConfigLoader.h"
#include "services/GameConfig.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bw::testing {

inline std::filesystem::path ShippedAssets()
{
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

// One run of the game as the executable starts it: stores on files in the data folder, the publisher's stand-in,
// the configuration, the loading scene. Destroying it is the process ending at that moment; a new one on the same
// folder is the next start.
class GameProcess
{
public:
    explicit GameProcess(const std::filesystem::path& dataDirectory,
        const std::filesystem::path& assetsDirectory = ShippedAssets())
        : m_preferences(dataDirectory / "preferences.json"),
          m_secure(dataDirectory / "secure.json", dataDirectory / "secure.key")
    {
        Application::Configure("com.blockwise.game", "test", dataDirectory, assetsDirectory);
        Engine& engine = m_app.GetEngine();
        engine.SetStores(&m_preferences, &m_secure);
        VormelStandIn::Configure({.DataDirectory = dataDirectory, .RemoteConfigFile = std::nullopt,
            .InitializationSeconds = VormelStandIn::DEFAULT_INITIALIZATION_SECONDS});
        VormelApp::init();
        m_config = ConfigLoader::Load(assetsDirectory);
        GameScenes::Register(engine, *m_config);
        // Until the game scenes register the classic templates themselves.
        if (!engine.Templates().Has(ClassicTemplates::PANEL_PATH))
            ClassicTemplates::Register(engine);
        engine.Scenes().Load(GameLauncher::LOADING_SCENE);
    }
    ~GameProcess() { VormelStandIn::Configure({}); }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    HeadlessApp& App() { return m_app; }

    // The classic panel on screen, none before it is shown.
    EndlessModePanel* Panel()
    {
        EndlessModePanel* panel = m_app.GetEngine().Scenes().FindComponent<EndlessModePanel>();
        return panel != nullptr && panel->PanelRoot().ActiveInHierarchy() ? panel : nullptr;
    }

    // Runs frames until the classic panel is on screen with a figure resting in its tray.
    bool StepUntilTrayReady(int maximumFrames = 3000)
    {
        return m_app.StepUntil([this] { return Panel() != nullptr && IsTrayAtRest(*Panel()); }, maximumFrames);
    }

    // The stored text of the classic save record, as the next start reads it.
    std::string StoredGame() const { return m_preferences.GetString(GameLauncher::ENDLESS_MODE_SAVE_KEY); }

    // No figure held or being attached to the field, and every figure of a non-empty tray resting at its tray scale.
    static bool IsTrayAtRest(EndlessModePanel& panel)
    {
        if (Figure::SelectedFigure() != nullptr || panel.FiguresContainer().IsEmpty())
            return false;
        std::size_t inTray = 0;
        for (int i = 0; i < FiguresContainer::TRAY_SIZE; ++i)
        {
            const Figure* figure = panel.FiguresContainer().GetFigure(i);
            if (figure == nullptr)
                continue;
            ++inTray;
            if (figure->IsMoving()
                || std::abs(figure->Transform().LocalScale().x - panel.FiguresContainer().ScaleInContainer) > 1e-4f)
                return false;
        }
        std::vector<Figure*> figures;
        panel.GetNode().GetComponentsInChildren(figures);
        return figures.size() == inTray;
    }

    // The kind on every cell, row by row, -1 for an empty one.
    static std::vector<int> FieldKinds(const FieldMatrix& field)
    {
        std::vector<int> kinds;
        for (int y = 0; y < field.SizeY(); ++y)
        {
            for (int x = 0; x < field.SizeX(); ++x)
            {
                const FieldItem* item = field(x, y)->AttachedItem.Value();
                kinds.push_back(item != nullptr && item->Kind() ? static_cast<int>(*item->Kind()) : -1);
            }
        }
        return kinds;
    }

private:
    PreferenceStore m_preferences;
    SecureStore m_secure;
    std::unique_ptr<GameConfig> m_config;
    HeadlessApp m_app;
};

} // namespace bw::testing
