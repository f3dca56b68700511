#pragma once

#include "modes/ClassicTestSupport.h"

#include "app/UIManager.h"
#include "board/FieldItem.h"
#include "board/FieldMatrix.h"
#include "board/FieldSlot.h"
#include "board/RectTypeExt.h"
#include "board/Figure.h"
#include "board/FiguresContainer.h"
#include "modes/classic/ClassicTemplates.h"
#include "modes/quest/QuestLevelConfig.h"
#include "modes/quest/QuestModePanel.h"
#include "modes/quest/QuestModePanelData.h"
#include "modes/quest/QuestModeResultPanelData.h"
#include "modes/quest/QuestTemplates.h"
#include "publisher/VormelStandIn.h"
#include "services/EffectTemplates.h"
#include "services/EffectsManager.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace bw::testing {

// Takes the place of the quest result popup and keeps the data each result was opened with.
class ResultRecorder final : public UIPanelOf<QuestModeResultPanelData>
{
public:
    static inline std::vector<std::shared_ptr<QuestModeResultPanelData>> Results;

    void Show(const std::shared_ptr<UIPanelData>& data) override
    {
        UIPanelOf<QuestModeResultPanelData>::Show(data);
        Results.push_back(Data);
    }
};

// A quest level on the shipped configuration with the whole level screen and the effects pool. The level is
// given as the authored record ("m_data"); figures are dropped by handing them to the panel with their slots set,
// as a drag does.
class QuestScreenTest : public ClassicScreenTest
{
public:
    static constexpr int QUEST_ID = 1;

    QuestScreenTest()
    {
        Engine& engine = m_app.GetEngine();
        EffectTemplates::Register(engine.Templates());
        ClassicTemplates::Register(engine);
        QuestTemplates::Register(engine);
        engine.Templates().Register(std::string(UIManager::PANELS_PATH) + QuestModePanel::RESULT_PANEL,
            [](Node& parent) -> Node& {
                Node& root = parent.CreateChild("ResultRecorder");
                root.AddComponent<ResultRecorder>();
                return root;
            });
        m_app.Root().CreateChild("EffectsManager").AddComponent<EffectsManager>().Initialize();
        ResultRecorder::Results.clear();
        GameLauncher::QuestModeSaveData() = SaveData(GameLauncher::QUEST_MODE_SAVE_KEY);
        User().CurrentQuestID = QUEST_ID;
        // The tray of a saved game is restored only once the first tutorial is behind the player.
        User().FirstTutorialStep = -1;
    }

    ~QuestScreenTest() override { GameLauncher::QuestModeSaveData() = SaveData(GameLauncher::QUEST_MODE_SAVE_KEY); }

    SaveData& Record() const { return GameLauncher::QuestModeSaveData(); }
    UserData& User() const { return GameLauncher::UserData(); }

    // The level, its goals scaled by 100 %.
    void SetLevel(const nlohmann::json& data)
    {
        level = nlohmann::json{{"m_data", data}}.get<QuestLevelConfig>();
        level.SetMultipliers(100, 100);
    }

    // A level in progress on an 8 by 8 field: cells as (index, kind), the tray by figure ids (0 empty).
    void Resume(const std::vector<std::pair<int, int>>& cells, const std::vector<int>& tray)
    {
        SaveData& record = Record();
        record.SizeX = 8;
        record.SizeY = 8;
        record.Field.assign(64, NO_RECT_TYPE);
        for (const auto& [index, kind] : cells)
            record.Field[static_cast<std::size_t>(index)] = kind;
        record.FiguresInContainer.clear();
        for (std::size_t i = 0; i < tray.size(); ++i)
        {
            FigureSave figure;
            if (tray[i] != 0)
            {
                figure.id = tray[i];
                figure.color = static_cast<int>(i);
            }
            record.FiguresInContainer.push_back(figure);
        }
    }

    void Open()
    {
        auto data = std::make_shared<QuestModePanelData>();
        data->QuestID = QUEST_ID;
        data->LevelIndex = 2;
        data->Config = &level;
        UIManager::I().ShowPanel<QuestModePanel>(data);
        ASSERT_TRUE(m_app.StepUntil([this] { return FindPanel() != nullptr; }, 10));
        panel = FindPanel();
        m_app.Step();
    }

    QuestModePanel* FindPanel() { return m_app.GetEngine().Scenes().FindComponent<QuestModePanel>(); }

    // Hands the tray figure to the panel with its cell (0, 0) over field cell (x, y).
    void Drop(int trayIndex, int x, int y)
    {
        Figure* figure = panel->FiguresContainer().GetFigure(trayIndex);
        ASSERT_NE(figure, nullptr) << "no figure at tray position " << trayIndex;
        for (FieldItem* item : figure->Items())
            item->Slot = panel->FieldMatrix()(x + item->CoordInFigure.x, y + item->CoordInFigure.y);
        panel->AttachFigureToField(*figure);
    }

    // The tray as figure ids, -1 for an empty position.
    std::vector<int> Tray() const
    {
        std::vector<int> ids;
        for (const FigureSave& figure : Record().FiguresInContainer)
            ids.push_back(figure.id);
        return ids;
    }

    static void ShowRatePrompt()
    {
        for (int request = 0; request < RatePrompt::DUE_AT_REQUEST; ++request)
            VormelStandIn::Current().RateRule().Request();
    }

    bool WaitForResult() { return m_app.StepUntil([] { return !ResultRecorder::Results.empty(); }, 1200); }

    QuestLevelConfig level;
    QuestModePanel* panel = nullptr;
};

} // namespace bw::testing
