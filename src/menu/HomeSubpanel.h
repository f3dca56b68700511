#pragma once

#include "engine/Observable.h"
#include "menu/Subpanel.h"

namespace bw {

class Button;
class CurrentQuestWidget;
class Text;

// The home tab: the button that starts a classic game, the best score and the current quest.
class HomeSubpanel : public Subpanel
{
public:
    static constexpr int INDEX = 2;
    static constexpr int FIELD_SIZE = 8;

    HomeSubpanel(Button& startEndlessModeButton, CurrentQuestWidget& currentQuestWidget, Text* bestScoreLabel);

    void Initialize(bw::MainPanel& mainPanel) override;
    void DeInitialize() override;
    // Leaves the menu for a classic game on the 8 by 8 field; later taps change nothing.
    void OnStartEndlessModeButtonClick();

    CurrentQuestWidget& QuestWidget() const { return *m_currentQuestWidget; }
    Button& StartButton() const { return *m_startEndlessModeButton; }

private:
    Button* m_startEndlessModeButton;
    CurrentQuestWidget* m_currentQuestWidget;
    Text* m_bestScoreLabel;
    Disposable m_startClick;
};

} // namespace bw
