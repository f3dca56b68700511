#pragma once

#include "engine/Component.h"
#include "engine/Observable.h"
#include "engine/Routine.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace bw {

class AbstractLocalizedText;
class Button;
class GameConfig;
class Image;
class MainPanel;
class MainPanelTabGroup;
class QuestPictureCellView;
class QuestSubpanel;
class Text;
class UserData;

// The current quest on the home tab: starts the first quest, counts down the time left while the menu is up and
// rolls over to the next quest when the time is over. Pressing it opens the quest map.
class CurrentQuestWidget : public Component
{
public:
    static constexpr int QUEST_TAB_INDEX = 3;
    static constexpr double SHORT_WAIT_SECONDS = 0.5;
    static constexpr const char* TIME_REMAINING_KEY = "quest_timeRemaining";

    // What the home card shows of the quest besides the time: a small copy of the picture and the progress.
    struct Preview
    {
        std::vector<QuestPictureCellView*> Cells;
        Text* ProgressLabel = nullptr;
        // Filled image whose fill amount follows the passed levels.
        Image* ProgressBar = nullptr;
    };

    CurrentQuestWidget(Button& button, std::vector<AbstractLocalizedText*> timers, Preview preview);

    // The quest map and the tab group live on other pages of the menu; set once the menu is built.
    void SetMenuParts(QuestSubpanel& questSubpanel, MainPanelTabGroup& tabGroup);

    void Initialize(MainPanel& mainPanel);
    void DeInitialize();
    void OnWidgetClick();
    // Ends the current quest, if any, and starts the next one.
    void StartNewQuest(UserData& userData);
    void FinishCurrentQuest(UserData& userData);
    // Stops the countdown; the quest map calls it just before a level opens.
    void OnStartPlayQuestLevel();
    void DebugFinishQuest();

    bool IsCountingDown() const;

    // How long the countdown waits with this much time left: a whole frame for 0; none once the time is over.
    static std::optional<double> CountdownWait(std::chrono::seconds remaining);
    // The two leading components of the time left, as "2d 5h"; "0s" when nothing is left.
    static std::string RemainingTimeText(std::chrono::seconds remaining);

private:
    static std::chrono::seconds Remaining(const UserData& userData);
    void StartCountdown();
    void StopCountdown();
    Routine Countdown();
    void ShowQuest();
    void RefreshTimers(std::chrono::seconds remaining);
    void RefreshPreview();

    Button* m_button;
    std::vector<AbstractLocalizedText*> m_timers;
    Preview m_preview;
    QuestSubpanel* m_questSubpanel = nullptr;
    MainPanelTabGroup* m_tabGroup = nullptr;
    GameConfig* m_gameConfig = nullptr;
    Disposable m_click;
    RoutineHandle m_countdown;
};

} // namespace bw
