/*
 * Drives the life of the current quest from the user record. Initialize either starts a first
 * quest or resumes the saved one, and the Countdown routine refreshes the timer texts until the
 * time is up, then calls StartNewQuest, which rewrites the record, saves it and starts the next
 * countdown. The time left is worked out from the saved expiry time, so it also runs down while no
 * countdown is active. DeInitialize ends both the click subscription and the countdown.
 */
#include "progression/CurrentQuestWidget.h"

#include "app/GameLauncher.h"
#include "app/ServiceLocator.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "menu/MainPanelTabGroup.h"
#include "menu/QuestPictureCellView.h"
#include "menu/QuestSubpanel.h"
#include "persistence/PackedDateTime.h"
#include "persistence/UserData.h"
#include "services/AbstractLocalizedText.h"
#include "services/GameConfig.h"
#include "services/StringExtensions.h"

#include <array>
#include <utility>

namespace bw {

namespace {

constexpr std::array<const char*, 4> UNIT_KEYS = {
    "timer_dayShort", "timer_hourShort", "timer_minuteShort", "timer_secondShort"};

struct TimeParts
{
    long long Days = 0;
    long long Hours = 0;
    long long Minutes = 0;
    long long Seconds = 0;

    std::array<long long, 4> InOrder() const { return {Days, Hours, Minutes, Seconds}; }
};

// A span already over counts as no time left.
TimeParts Split(std::chrono::seconds remaining)
{
    // 93784 seconds split into 1 day, 2 hours, 3 minutes and 4 seconds.
    long long left = std::max<long long>(remaining.count(), 0);
    TimeParts parts;
    parts.Days = left / 86400;
    left %= 86400;
    parts.Hours = left / 3600;
    left %= 3600;
    parts.Minutes = left / 60;
    parts.Seconds = left % 60;
    return parts;
}

std::string TimePart(long long value, const char* unitKey)
{
    return std::to_string(value) + StringExtensions::Translate(unitKey);
}

// Draws j in [0, k) for k from the length down to 2 and swaps the elements at k - 1 and j.
void Shuffle(std::vector<int>& values)
{
    const auto seed = std::chrono::system_clock::now().time_since_epoch().count();
    RandomStream generator(static_cast<std::uint64_t>(seed));
    // Lists of fewer than two elements skip the loop and stay as they are.
    for (std::size_t k = values.size(); k >= 2; --k)
    {
        const int j = generator.Range(0, static_cast<int>(k));
        std::swap(values[k - 1], values[static_cast<std::size_t>(j)]);
    }
}

} // namespace

CurrentQuestWidget::CurrentQuestWidget(Button& button, std::vector<AbstractLocalizedText*> timers, Preview preview)
    : m_button(&button)
    , m_timers(std::move(timers))
    , m_preview(std::move(preview))
{
}

void CurrentQuestWidget::SetMenuParts(QuestSubpanel& questSubpanel, MainPanelTabGroup& tabGroup)
{
    // Both pointers are null until this call, and their users check for that.
    m_questSubpanel = &questSubpanel;
    m_tabGroup = &tabGroup;
}

void CurrentQuestWidget::Initialize(MainPanel& mainPanel)
{
    static_cast<void>(mainPanel);
    m_gameConfig = &ServiceLocator::I().Resolve<GameConfig>();
    UserData& user = GameLauncher::UserData();
    if (user.CurrentQuestID == -1)
    {
        StartNewQuest(user);
    }
    else
    {
        // An ID that left the list only logs: the quest still runs out and rolls over.
        m_gameConfig->questsList.GetByID(user.CurrentQuestID);
        ShowQuest();
        // A quest that ran out while the menu was closed is replaced at once; the new one gets its
        // full duration from now.
        if (user.CurrentQuestExpireTime() <= Time::LocalNow())
            StartNewQuest(user);
        else
            StartCountdown();
    }
    // The handler captures this widget, so DeInitialize has to dispose of the subscription.
    m_click = m_button->OnClick.Subscribe([this] { OnWidgetClick(); });
}

void CurrentQuestWidget::DeInitialize()
{
    m_click.Dispose();
    StopCountdown();
}

void CurrentQuestWidget::OnWidgetClick()
{
    if (m_tabGroup != nullptr)
        m_tabGroup->OnTabButtonClick(QUEST_TAB_INDEX);
}

void CurrentQuestWidget::StartNewQuest(UserData& userData)
{
    // Lets a quest be started before Initialize has run.
    if (m_gameConfig == nullptr)
        m_gameConfig = &ServiceLocator::I().Resolve<GameConfig>();
    const QuestsList& questsList = m_gameConfig->questsList;
    // Checked before the record is touched, because GetNextQuest returns a reference and needs at
    // least one quest.
    if (questsList.quests.empty())
    {
        Log::Error("There is no quest to start: the quests list is empty");
        return;
    }
    // The old quest must be recorded before GetNextQuest, which continues from the last passed
    // quest. An ID of -1 means there was none.
    if (userData.CurrentQuestID != -1)
        userData.PassedQuests.push_back(userData.CurrentQuestID);
    const QuestConfig& next = questsList.GetNextQuest(userData);
    userData.CurrentQuestID = next.questID;
    userData.CurrentQuestLevelIndex = 0;
    userData.QuestMapLastProcessedLevelIndex = 0;
    const auto now = Time::LocalNow();
    userData.SetCurrentQuestExpireTime(now + next.DurationAsTimeSpan());
    userData.AddTimeToQuestCount = 0;
    userData.LastQuestStartTimes[next.questID] = PackedDateTime::Pack(now);
    // The best level reached in an earlier run of this quest, or 0 if it has no entry.
    const auto maxLevel = userData.QuestMaxLevels.find(userData.CurrentQuestID);
    userData.MaxLevelOnStartQuest = maxLevel != userData.QuestMaxLevels.end() ? maxLevel->second : 0;
    // Only tiles with a positive ID become cells to uncover: tiles 0, 3, 0, 5 give the indices 1
    // and 3. They are shuffled once and saved, so the picture is uncovered in the same order
    // throughout the quest.
    userData.QuestCellsOrder.clear();
    for (std::size_t i = 0; i < next.tiles.size(); ++i)
        if (next.tiles[i] > 0)
            userData.QuestCellsOrder.push_back(static_cast<int>(i));
    Shuffle(userData.QuestCellsOrder);
    userData.Save();
    GameLauncher::QuestModeSaveData().Clear();
    if (userData.EventNewQuestStarted.SubscriberCount() > 0)
        userData.EventNewQuestStarted.Invoke();
    StartCountdown();
    ShowQuest();
}

void CurrentQuestWidget::FinishCurrentQuest(UserData& userData)
{
    StartNewQuest(userData);
}

void CurrentQuestWidget::OnStartPlayQuestLevel()
{
    StopCountdown();
}

void CurrentQuestWidget::DebugFinishQuest()
{
    StartNewQuest(GameLauncher::UserData());
}

bool CurrentQuestWidget::IsCountingDown() const
{
    // The handle alone is not enough, since it stays set when the routine ends by itself.
    return m_countdown && Engine::Current().Sequences().IsRunning(m_countdown);
}

// The wait depends on the units RemainingTimeText can show. With 1d 2h 3m 4s left the text holds
// until the hour changes, so it waits 180 seconds and then goes frame by frame; with 5h 10m 20s it
// waits 20 seconds. Below an hour the seconds are visible and the short wait applies.
std::optional<double> CurrentQuestWidget::CountdownWait(std::chrono::seconds remaining)
{
    const TimeParts parts = Split(remaining);
    if (parts.Days >= 1)
        return static_cast<double>(parts.Minutes * 60);
    if (parts.Hours >= 1)
        return static_cast<double>(parts.Seconds);
    if (parts.Minutes > 0 || parts.Seconds > 0)
        return SHORT_WAIT_SECONDS;
    return std::nullopt;
}

std::string CurrentQuestWidget::RemainingTimeText(std::chrono::seconds remaining)
{
    const std::array<long long, 4> values = Split(remaining).InOrder();
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        if (values[i] == 0)
            continue;
        std::string text = TimePart(values[i], UNIT_KEYS[i]);
        // Only the directly following unit is added, so 1 day, 0 hours and 5 minutes shows the day
        // alone.
        if (i + 1 < values.size() && values[i + 1] != 0)
            text += " " + TimePart(values[i + 1], UNIT_KEYS[i + 1]);
        return text;
    }
    return TimePart(0, UNIT_KEYS.back());
}

std::chrono::seconds CurrentQuestWidget::Remaining(const UserData& userData)
{
    // Rounds down, so 0.4 seconds left gives 0 and already counts as over, and half a second past
    // the end gives -1, which Split raises to 0.
    return std::chrono::floor<std::chrono::seconds>(userData.CurrentQuestExpireTime() - Time::LocalNow());
}

void CurrentQuestWidget::StartCountdown()
{
    // Stopping first keeps the widget to one countdown, since only the latest handle is stored.
    StopCountdown();
    m_countdown = StartRoutine(Countdown());
}

void CurrentQuestWidget::StopCountdown()
{
    // The handle is emptied as it is handed over, so a second call does nothing.
    if (m_countdown)
        StopRoutine(std::exchange(m_countdown, {}));
}

Routine CurrentQuestWidget::Countdown()
{
    while (true)
    {
        // Read anew on each pass, so a changed expiry time is picked up after the current wait.
        const std::chrono::seconds remaining = Remaining(GameLauncher::UserData());
        const std::optional<double> wait = CountdownWait(remaining);
        if (!wait)
        {
            // The next quest starts its own countdown; this one ends here.
            FinishCurrentQuest(GameLauncher::UserData());
            co_return;
        }
        RefreshTimers(remaining);
        // Both branches suspend; a wait of 0 takes a single frame instead of spinning in the loop.
        if (*wait > 0.0)
            co_await WaitSeconds(*wait);
        else
            co_await NextFrame();
    }
}

void CurrentQuestWidget::RefreshTimers(std::chrono::seconds remaining)
{
    const std::string text = RemainingTimeText(remaining);
    for (AbstractLocalizedText* timer : m_timers)
        timer->Set(TIME_REMAINING_KEY, {text});
}

void CurrentQuestWidget::ShowQuest()
{
    // The quest map receives the callback with which it stops this countdown.
    if (m_questSubpanel != nullptr)
        m_questSubpanel->ApplyQuest([this] { OnStartPlayQuestLevel(); });
    RefreshPreview();
}

void CurrentQuestWidget::RefreshPreview()
{
    const UserData& user = GameLauncher::UserData();
    const QuestConfig* quest = m_gameConfig->questsList.GetByID(user.CurrentQuestID);
    // A quest that left the list leaves the preview unchanged.
    if (quest == nullptr)
        return;
    for (std::size_t i = 0; i < m_preview.Cells.size(); ++i)
    {
        // Preview cells beyond the quest's tiles get ID 0 and are set up as empty.
        const int id = i < quest->tiles.size() ? quest->tiles[i] : 0;
        m_preview.Cells[i]->Setup(id > 0, m_gameConfig->questPicturesColorsConfig.GetColor(id));
    }
    // One cell is uncovered per passed level, in the saved order: with the order 7, 2, 5 and level
    // index 2, cells 7 and 2 are shown. The limit keeps the index inside the order.
    const int passed = std::min(user.CurrentQuestLevelIndex, static_cast<int>(user.QuestCellsOrder.size()));
    for (int k = 0; k < passed; ++k)
    {
        const int cell = user.QuestCellsOrder[static_cast<std::size_t>(k)];
        // The order comes from the saved record, so it may name cells this preview does not have.
        if (cell >= 0 && cell < static_cast<int>(m_preview.Cells.size()))
            m_preview.Cells[static_cast<std::size_t>(cell)]->SetVisible(true);
    }
    // The level index may exceed the count, so label and bar both cap it: 12 of 10 shows as 10 /
    // 10 and a full bar.
    const int levels = quest->LevelsCount();
    if (m_preview.ProgressLabel != nullptr)
        m_preview.ProgressLabel->Value = std::to_string(std::min(user.CurrentQuestLevelIndex, levels)) + " / " +
            std::to_string(levels);
    if (m_preview.ProgressBar != nullptr)
        m_preview.ProgressBar->FillAmount =
            levels > 0 ? static_cast<float>(std::min(user.CurrentQuestLevelIndex, levels)) / static_cast<float>(levels)
                       : 0.0f;
}

} // namespace bw
