/*
 * Copies the player's saved totals into the tab's labels once, during Initialize; nothing here
 * updates them afterwards, so a later change in the user data needs another Initialize to appear.
 */
#include "menu/ProgressSubpanel.h"

#include "app/GameLauncher.h"
#include "engine/Graphics.h"
#include "persistence/UserData.h"

#include <string>

namespace bw {

namespace {

// A null label is skipped, so a layout may leave out any of the figures.
void Show(Text* label, long long value)
{
    if (label != nullptr)
        label->Value = std::to_string(value);
}

} // namespace

ProgressSubpanel::ProgressSubpanel(Labels labels)
    : Subpanel(INDEX)
    , m_labels(labels)
{
}

void ProgressSubpanel::Initialize(bw::MainPanel& mainPanel)
{
    Subpanel::Initialize(mainPanel);
    const UserData& user = GameLauncher::UserData();
    Show(m_labels.BestScore, user.BestEndlessModeScore.Value());
    Show(m_labels.QuestsPassed, static_cast<long long>(user.PassedQuests.size()));
    Show(m_labels.QuestLevelsWon, user.GetTotalMaxQuestLevel());
    Show(m_labels.GamesPlayed, user.EndlessModeGamesCounter);
}

} // namespace bw
