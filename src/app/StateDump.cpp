/*
 * Reads the running classic game through its bound panel and turns it into a single JSON line,
 * written to a file when an environment variable names one. The registry is found, then the panel,
 * and only then are field, tray and header read. Missing items become -1 rather than being left
 * out, so a position in an array still identifies its slot.
 */
#include "app/StateDump.h"

#include "app/ServiceLocator.h"
#include "board/FieldItem.h"
#include "board/FieldMatrix.h"
#include "board/FieldSlot.h"
#include "board/Figure.h"
#include "board/FigureConfig.h"
#include "board/FiguresContainer.h"
#include "board/IGamePanel.h"
#include "board/SettingConfig.h"
#include "engine/AtomicFile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "modes/classic/EndlessModePanel.h"
#include "modes/classic/EndlessModePanelHeader.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace bw::StateDump {

namespace {

using Json = nlohmann::ordered_json;

constexpr int EMPTY = -1;

Json FieldOf(const FieldMatrix& field)
{
    Json cells = Json::array();
    for (int y = 0; y < field.SizeY(); ++y)
    {
        // Rows are the outer loop, so slot (x, y) lands at y * SizeX + x: with 8 columns, (3, 2)
        // is entry 19.
        for (int x = 0; x < field.SizeX(); ++x)
        {
            const FieldSlot* slot = field(x, y);
            const FieldItem* item = slot != nullptr ? slot->AttachedItem.Value() : nullptr;
            // A missing slot, a slot without an item and an item without a kind all end up as
            // EMPTY.
            const std::optional<RectType> kind = item != nullptr ? item->Kind() : std::nullopt;
            cells.push_back(kind ? static_cast<int>(*kind) : EMPTY);
        }
    }
    return cells;
}

Json TrayOf(const FiguresContainer& tray)
{
    Json figures = Json::array();
    for (int index = 0; index < FiguresContainer::TRAY_SIZE; ++index)
    {
        const Figure* figure = tray.GetFigure(index);
        if (figure == nullptr)
            figures.push_back({{"id", EMPTY}, {"color", EMPTY}});
        else
            figures.push_back({{"id", figure->Config().ID}, {"color", static_cast<int>(figure->FigureColor().rectType)}});
    }
    return figures;
}

} // namespace

std::string Describe()
{
    // Looked up without ServiceLocator::I(), which raises when the game scene is not there (the sandbox).
    const ServiceLocator* registry = Engine::Current().Scenes().FindComponent<ServiceLocator>();
    // IsBound comes first because Resolve throws for an unbound type. The cast then gives null for
    // a game panel of another mode, which is reported as "none" too.
    auto* panel = registry != nullptr && registry->IsBound<IGamePanel>()
        ? dynamic_cast<EndlessModePanel*>(&registry->Resolve<IGamePanel>())
        : nullptr;
    if (panel == nullptr)
        return Json{{"panel", "none"}}.dump();
    Json state;
    // The ordered JSON type writes the keys in the order they are assigned here.
    state["panel"] = "EndlessModePanel";
    state["field"] = FieldOf(panel->FieldMatrix());
    state["tray"] = TrayOf(panel->FiguresContainer());
    state["score"] = panel->Header().CurrentScoreValue();
    state["scoreText"] = panel->Header().CurrentScoreText();
    state["bestText"] = panel->Header().BestScoreText();
    return state.dump();
}

void WriteIfRequested()
{
    const char* file = std::getenv(ENVIRONMENT_VARIABLE);
    // An empty value counts as not set.
    if (file == nullptr || *file == '\0')
        return;
    if (!AtomicFile::Write(file, Describe() + "\n"))
        Log::Error("Could not write the state dump to {0}", file);
}

} // namespace bw::StateDump
