/*
 * Leads the player through the configured steps on the live classic panel, with the step reached
 * kept in the user record and -1 written there once the tutorial is over. Initialize checks the
 * config and the saved step before it lays out a step, since ApplyTutorialStep indexes the list
 * unchecked. A drop reported through FigurePlaced advances the step and starts a delayed routine
 * that lays out the next one. When that routine lays out the last step, it also finishes the
 * tutorial and opens the field, with the header following later.
 */
#include "menu/TutorialController.h"

#include "app/GameLauncher.h"
#include "board/FieldItem.h"
#include "board/FieldMatrix.h"
#include "board/FieldSlot.h"
#include "board/Figure.h"
#include "board/FiguresContainer.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "menu/TutorialHand.h"
#include "modes/classic/EndlessModePanel.h"
#include "modes/classic/EndlessModePanelHeader.h"
#include "persistence/SaveData.h"
#include "persistence/UserData.h"
#include "services/GameConfig.h"

#include <fmt/format.h>

#include <algorithm>

namespace bw {

namespace {

// The centre of the target cells' bounding box, where the figure's own centre lands when it covers them.
Vec2 TargetCentre(const FieldMatrix& field, const std::vector<Vec2Int>& targets)
{
    // Needs at least one target. The two corners may be slots that are not targets themselves;
    // only their positions matter. Targets (3, 7) and (4, 7) give the point midway between those
    // two slots.
    Vec2Int low = targets.front();
    Vec2Int high = targets.front();
    for (const Vec2Int& target : targets)
    {
        low = {std::min(low.x, target.x), std::min(low.y, target.y)};
        high = {std::max(high.x, target.x), std::max(high.y, target.y)};
    }
    const Vec2 first = field(low.x, low.y)->Transform().WorldPosition();
    const Vec2 last = field(high.x, high.y)->Transform().WorldPosition();
    return Lerp(first, last, 0.5f);
}

} // namespace

TutorialController::TutorialController(TutorialConfig config, TutorialHand& hand)
    : m_config(std::move(config)), m_hand(&hand)
{
}

TutorialController& TutorialController::Build(Node& parent)
{
    TutorialConfig config = TutorialConfig::LoadAsset();
    // The hand takes its timings before config is moved into the controller, and has to exist
    // first because the controller keeps a pointer to it.
    TutorialHand& hand = TutorialHand::Build(parent, config.hand);
    return hand.GetNode().AddComponent<TutorialController>(std::move(config), hand);
}

UserData& TutorialController::UserData() const
{
    return GameLauncher::UserData();
}

void TutorialController::Initialize(EndlessModePanel& panel)
{
    m_panel = &panel;
    // Reset before the early return, so that a demonstration left from an earlier show stops even
    // if the tutorial has been passed since.
    m_stepActive = false;
    m_hand->Stop();
    if (UserData().IsFirstTutorialPassed())
        return;
    const FieldMatrix& field = panel.FieldMatrix();
    std::optional<std::string> problem =
        m_config.FindProblem(panel.FiguresContainer().GameConfig().figuresConfig, field.SizeX(), field.SizeY());
    const int step = UserData().FirstTutorialStep;
    // With four steps, saved values 0 to 3 go on; 4 or a negative value becomes a problem and
    // takes the same way out as an unplayable config.
    if (!problem && (step < 0 || static_cast<std::size_t>(step) >= m_config.steps.size()))
        problem = fmt::format("the saved step {0} is not one of its {1} steps", step, m_config.steps.size());
    if (problem)
    {
        Log::Error("The tutorial cannot be played ({0}); it is skipped", *problem);
        SkipUnplayableTutorial(panel);
        return;
    }
    ApplyTutorialStep();
}

void TutorialController::SkipUnplayableTutorial(EndlessModePanel& panel)
{
    UserData().FirstTutorialStep = -1;
    UserData().Save();
    // No step will run to its end and unlock the header, so it is opened here.
    panel.Header().SetInteractable(true);
}

void TutorialController::ApplyTutorialStep()
{
    m_stepActive = true;
    m_panel->Header().SetInteractable(false);
    SetFieldInteractable(false);
    const std::size_t index = static_cast<std::size_t>(UserData().FirstTutorialStep);
    const TutorialStepState& step = m_config.steps[index];
    FiguresContainer& tray = m_panel->FiguresContainer();
    SaveData& record = m_panel->SaveData();
    // The restore works from the record, so the step's items are put there first. The live field
    // is written back before the save because step.field lacks the items that earlier steps left.
    record.Field = step.field;
    tray.RestoreFieldFromSave(true, true);
    WriteLiveFieldToRecord();
    // The figure takes the middle of three places, matching FIGURE_TRAY_INDEX. FindProblem has
    // already made sure that its id is in the catalogue.
    tray.AddFigures({nullptr, tray.GameConfig().figuresConfig.GetByID(step.figure), nullptr});
    record.Save();
    FieldMatrix& field = m_panel->FieldMatrix();
    // Has to follow the closing of the whole field above, which would otherwise shut the targets
    // too.
    for (const Vec2Int& target : step.targetPositions)
        field(target.x, target.y)->SetInteractable(true);
    if (index + 1 < m_config.steps.size())
        StartDemonstration(step);
}

// Items an earlier step left on the field stay, and the record must hold them too, or a restart would lose them.
void TutorialController::WriteLiveFieldToRecord() const
{
    const FieldMatrix& field = m_panel->FieldMatrix();
    SaveData& record = m_panel->SaveData();
    for (int y = 0; y < field.SizeY(); ++y)
    {
        for (int x = 0; x < field.SizeX(); ++x)
        {
            const FieldItem* item = field(x, y)->AttachedItem.Value();
            // An empty slot and an item without a kind are both recorded as NO_RECT_TYPE.
            const auto kind = item != nullptr ? item->Kind() : std::nullopt;
            record.Field[static_cast<std::size_t>(x + y * field.SizeX())] = kind ? static_cast<int>(*kind) : NO_RECT_TYPE;
        }
    }
}

void TutorialController::StartDemonstration(const TutorialStepState& step) const
{
    FiguresContainer& tray = m_panel->FiguresContainer();
    Figure* figure = tray.GetFigure(FIGURE_TRAY_INDEX);
    if (figure == nullptr)
        return;
    const FieldMatrix& field = m_panel->FieldMatrix();
    // The targets are copied into the function but the field is referenced, so the field must
    // outlive the demonstration. The centre is worked out when the hand calls, not here.
    m_hand->Play(*figure, [&field, targets = step.targetPositions] { return TargetCentre(field, targets); },
        tray.ScaleInContainer);
}

void TutorialController::FigurePlaced()
{
    // The flag is cleared by the first drop, so a further call during the delay before the next
    // step, or after the finish, does not advance the count.
    if (!m_stepActive)
        return;
    m_stepActive = false;
    m_hand->Stop();
    ++UserData().FirstTutorialStep;
    StartRoutine(ShowNextStep());
}

Routine TutorialController::ShowNextStep()
{
    co_await WaitSeconds(NEXT_STEP_DELAY);
    ApplyTutorialStep();
    // With four steps this holds once step 3 is laid out. FinishTutorial then clears the active
    // flag that ApplyTutorialStep has just set, so the drop of that figure is ordinary play.
    if (static_cast<std::size_t>(UserData().FirstTutorialStep) + 1 == m_config.steps.size())
        FinishTutorial();
    // Saved after the possible finish, so the record gets either the step now on the field or -1.
    UserData().Save();
}

void TutorialController::FinishTutorial()
{
    m_hand->Stop();
    m_stepActive = false;
    UserData().FirstTutorialStep = -1;
    SetFieldInteractable(true);
    // A routine of its own, so that the caller can save without waiting for the header.
    StartRoutine(UnlockHeader());
}

Routine TutorialController::UnlockHeader()
{
    co_await WaitSeconds(HEADER_UNLOCK_DELAY);
    m_panel->Header().SetInteractable(true);
}

void TutorialController::SetFieldInteractable(bool interactable) const
{
    const FieldMatrix& field = m_panel->FieldMatrix();
    for (int x = 0; x < field.SizeX(); ++x)
        for (int y = 0; y < field.SizeY(); ++y)
            field(x, y)->SetInteractable(interactable);
}

} // namespace bw
