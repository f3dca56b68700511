#pragma once

#include "FieldTestSupport.h"

#include "app/FlexibleGridLayout.h"
#include "app/GameLauncher.h"
#include "board/FieldItem.h"
#include "board/FieldMatrix.h"
#include "board/FieldSlot.h"
#include "board/Figure.h"
#include "board/FiguresContainer.h"
#include "board/IGamePanel.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "generation/DifficultyPreset.h"
#include "platform/headless/HeadlessApp.h"
#include "publisher/StandInTestSupport.h"
#include "publisher/VormelApp.h"
#include "publisher/VormelStandIn.h"
#include "services/GameConfig.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace bw::testing {

// Shapes of the test catalogue.
enum TestShape : int
{
    NO_SHAPE = 0,
    SINGLE = 1,
    LINE_3 = 2,
    COLUMN_2 = 3,
    SQUARE_2 = 4,
    LINE_5 = 5,
    CORNER = 6,
    CORNER_TURNED = 7,
};

inline FigureConfig MakeShape(int id, std::vector<Vec2Int> cells, int rotatedFigureID = -1)
{
    FigureConfig shape;
    shape.ID = id;
    shape.cells = std::move(cells);
    shape.rotatedFigureID = rotatedFigureID;
    return shape;
}

// A controller that takes dropped figures the way the mode controllers do when asked to: out of the tray, each
// item onto its slot, the figure destroyed.
class FakeGamePanel final : public IGamePanel
{
public:
    FakeGamePanel(Node& effectsRoot, bw::SaveData& saveData) : m_effectsRoot(&effectsRoot), m_saveData(&saveData) {}

    void AttachFigureToField(Figure& figure) override
    {
        Attached.push_back(&figure);
        if (!TakesFigures)
            return;
        figure.Container()->RemoveFigure(&figure);
        for (FieldItem* item : figure.Items())
            item->Slot->Attach(*item, false);
        figure.GetNode().Destroy();
    }
    Node& EffectsRoot() override { return *m_effectsRoot; }
    const DifficultyPreset* GetDifficultyPreset() const override { return &Preset; }
    bw::SaveData& SaveData() override { return *m_saveData; }

    std::vector<Figure*> Attached;
    bool TakesFigures = false;
    DifficultyPreset Preset;

private:
    Node* m_effectsRoot;
    bw::SaveData* m_saveData;
};

// The classic screen in small: an 8 x 8 field of 120-unit cells laid out by the screen grid at the top of the
// canvas (slot (x, y) centred at (120 + 120 x, 1560 - 120 y)), the tray below it and the drag root on top.
class TrayFixture
{
public:
    static constexpr float CELL = 120.0f;

    TrayFixture() : m_firstTutorialStep(GameLauncher::UserData().FirstTutorialStep)
    {
        VormelStandIn::Configure({});
        Random::InitState(7);
        GameLauncher::UserData().FirstTutorialStep = -1;
        config.settings = {TestTheme()};
        config.figuresConfig.figuresList = {MakeShape(SINGLE, {{0, 0}}), MakeShape(LINE_3, {{0, 0}, {1, 0}, {2, 0}}),
            MakeShape(COLUMN_2, {{0, 0}, {0, 1}}), MakeShape(SQUARE_2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}),
            MakeShape(LINE_5, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}),
            MakeShape(CORNER, {{0, 0}, {0, 1}, {1, 1}}, CORNER_TURNED), MakeShape(CORNER_TURNED, {{1, 0}, {0, 0}, {0, 1}})};
        BuildField();
        dragRoot = &app.Root().CreateChild("DragRoot");
        dragRoot->Transform().Stretch();
        container = &FiguresContainer::Build(app.Root(), *dragRoot, *provider);
        dragRoot->SetAsLastSibling();
        container->Initialize(&panel, config, save, field, *layout);
    }
    ~TrayFixture()
    {
        GameLauncher::UserData().FirstTutorialStep = m_firstTutorialStep;
        VormelStandIn::Configure({});
    }
    TrayFixture(const TrayFixture&) = delete;
    TrayFixture& operator=(const TrayFixture&) = delete;

    const FigureConfig* Shape(int id) const { return id == NO_SHAPE ? nullptr : config.figuresConfig.GetByID(id); }
    const RectSettings& Settings(RectType type) const { return *config.GetCurrentSetting().GetByType(type); }
    FieldSlot& Slot(int x, int y) const { return *field(x, y); }
    Vec2 SlotCentre(int x, int y) const { return Slot(x, y).Transform().WorldPosition(); }

    // Fills the tray and lets the appear animation end.
    void Deal(std::initializer_list<int> shapes)
    {
        std::vector<const FigureConfig*> figures;
        for (int id : shapes)
            figures.push_back(Shape(id));
        container->AddFigures(figures);
        app.Step(30);
    }
    Figure& TrayFigure(int index) const { return *container->GetFigure(index); }

    FieldItem& Put(int x, int y, RectType type)
    {
        FieldItem& item = provider->Instantiate(type, app.Root());
        item.RectSettings = &Settings(type);
        item.HoverRectSettings = item.RectSettings;
        item.Image().Picture = item.RectSettings->sprite;
        Slot(x, y).Attach(item, false);
        return item;
    }
    // Fills every cell of the field except the given ones.
    void FillAllBut(const std::vector<Vec2Int>& freeCells)
    {
        for (int x = 0; x < field.SizeX(); ++x)
            for (int y = 0; y < field.SizeY(); ++y)
                if (std::find(freeCells.begin(), freeCells.end(), Vec2Int{x, y}) == freeCells.end())
                    Put(x, y, RectType::OrdinaryBlue);
    }

    // Presses the figure at its centre and moves the finger so that its first item comes over the centre of
    // cell (x, y), which may lie outside the field. Returns where the finger is.
    Vec2 DragFirstItemOver(Figure& figure, int x, int y)
    {
        const Vec2 press = figure.ScreenRect().WorldPosition();
        app.Press(press);
        app.Step();
        const Vec2 cellCentre = {CELL + CELL * static_cast<float>(x), 1560.0f - CELL * static_cast<float>(y)};
        const Vec2 finger = press + (cellCentre - figure.Items().front()->ScreenRect().WorldPosition());
        app.MoveTo(finger);
        app.Step();
        return finger;
    }
    void ReleaseAndSettle(Vec2 finger)
    {
        app.Release(finger);
        app.Step(30);
    }

    // Replaces the remote record; keys left out keep their defaults.
    void SetRemote(const nlohmann::json& values)
    {
        VormelStandIn::Configure({.DataDirectory = m_folder.Path(),
            .RemoteConfigFile = m_folder.Write("remote.json", values.dump()),
            .InitializationSeconds = 0.0});
        VormelApp::init();
    }

    HeadlessApp app;
    GameConfig config;
    bw::SaveData save{"TestModeSaveData"};
    FieldMatrix field{8, 8};
    FieldItemsProvider* provider = nullptr;
    FlexibleGridLayout* layout = nullptr;
    Node* dragRoot = nullptr;
    FakeGamePanel panel{app.Root(), save};
    FiguresContainer* container = nullptr;

private:
    void BuildField()
    {
        provider = &app.Root().CreateChild("Items").AddComponent<FieldItemsProvider>();
        Node& grid = app.Root().CreateChild("Field");
        grid.Transform().Place({0.5f, 1.0f}, {CELL * 8.0f, CELL * 8.0f}, {0.0f, -300.0f});
        layout = &grid.AddComponent<FlexibleGridLayout>();
        layout->Initialize(field.SizeX(), field.SizeY());
        for (int x = 0; x < field.SizeX(); ++x)
        {
            for (int y = 0; y < field.SizeY(); ++y)
            {
                FieldSlot& slot = FieldSlot::Create(*layout->Cell(x, y));
                layout->Attach(x, y, slot.GetNode());
                slot.Coord = {x, y};
                field(x, y) = &slot;
            }
        }
        field.Initialize(save, true, true);
    }

    int m_firstTutorialStep;
    TemporaryFolder m_folder;
};

} // namespace bw::testing
