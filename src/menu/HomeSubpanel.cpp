/*
 * Runs the home tab between Initialize and DeInitialize: it listens to the play button, starts the
 * quest widget and writes the stored best score. A tap on play disables the button and replaces
 * the main panel with a classic game.
 */
#include "menu/HomeSubpanel.h"

#include "app/GameLauncher.h"
#include "app/UIManager.h"
#include "engine/Button.h"
#include "engine/Graphics.h"
#include "engine/Node.h"
#include "menu/MainPanel.h"
#include "modes/classic/EndlessModePanel.h"
#include "modes/classic/EndlessModePanelData.h"
#include "persistence/UserData.h"
#include "progression/CurrentQuestWidget.h"

#include <string>

namespace bw {

HomeSubpanel::HomeSubpanel(Button& startEndlessModeButton, CurrentQuestWidget& currentQuestWidget, Text* bestScoreLabel)
    : Subpanel(INDEX)
    , m_startEndlessModeButton(&startEndlessModeButton)
    , m_currentQuestWidget(&currentQuestWidget)
    , m_bestScoreLabel(bestScoreLabel)
{
}

void HomeSubpanel::Initialize(bw::MainPanel& mainPanel)
{
    Subpanel::Initialize(mainPanel);
    m_startClick = m_startEndlessModeButton->OnClick.Subscribe([this] { OnStartEndlessModeButtonClick(); });
    m_currentQuestWidget->Initialize(mainPanel);
    // The score is read once here, so the label keeps this value until the next Initialize.
    if (m_bestScoreLabel != nullptr)
        m_bestScoreLabel->Value = std::to_string(GameLauncher::UserData().BestEndlessModeScore.Value());
}

void HomeSubpanel::DeInitialize()
{
    GetNode().StopAllRoutines();
    m_currentQuestWidget->DeInitialize();
    m_startClick.Dispose();
    Subpanel::DeInitialize();
}

void HomeSubpanel::OnStartEndlessModeButtonClick()
{
    // The flag makes the panel change happen once: a second call before the menu is gone finds it
    // false and returns.
    if (!m_startEndlessModeButton->Interactable)
        return;
    m_startEndlessModeButton->Interactable = false;
    auto data = std::make_shared<EndlessModePanelData>();
    data->SizeX = FIELD_SIZE;
    data->SizeY = FIELD_SIZE;
    UIManager::I().ChangePanel<bw::MainPanel, EndlessModePanel>(std::move(data));
}

} // namespace bw
