#pragma once

#include "engine/Component.h"
#include "menu/TutorialConfig.h"

namespace bw {

class EndlessModePanel;
class Node;
class Routine;
class TutorialHand;
class UserData;

// The first-run tutorial of the classic game: a fixed sequence of steps, each a prepared field and one figure that
// may be dropped only on its target cells while a hand shows the move. The last step is shown without the hand
// and is at once the start of free play. The step reached is kept in the user record, so the tutorial resumes
// there after a restart.
class TutorialController : public Component
{
public:
    static constexpr float NEXT_STEP_DELAY = 0.5f;
    static constexpr float HEADER_UNLOCK_DELAY = 1.0f;
    // The step's figure sits in the middle of the tray.
    static constexpr int FIGURE_TRAY_INDEX = 1;

    TutorialController(TutorialConfig config, TutorialHand& hand);

    // The tutorial with the shipped steps, and its hand demonstration stretched over parent.
    static TutorialController& Build(Node& parent);

    // Called by the classic panel at every show, before it decides how the game starts. Applies the saved step
    // while the tutorial is not passed. Steps that cannot be played on the panel's field are logged and the
    // tutorial is marked passed, so that the game starts as usual.
    void Initialize(EndlessModePanel& panel);
    // Lays out the saved step: its field, its figure alone in the tray, only its target cells open to the drop.
    void ApplyTutorialStep();
    // Called by the classic panel after each drop's clear check while the tutorial is not passed.
    void FigurePlaced();
    // Opens the whole field to play and marks the tutorial passed; the header comes back a moment later.
    void FinishTutorial();

    bw::UserData& UserData() const;
    const TutorialConfig& Config() const { return m_config; }
    TutorialHand& Hand() const { return *m_hand; }
    // A step waits for the player's drop.
    bool IsStepActive() const { return m_stepActive; }

private:
    void SkipUnplayableTutorial(EndlessModePanel& panel);
    void SetFieldInteractable(bool interactable) const;
    void WriteLiveFieldToRecord() const;
    void StartDemonstration(const TutorialStepState& step) const;
    Routine ShowNextStep();
    Routine UnlockHeader();

    TutorialConfig m_config;
    TutorialHand* m_hand;
    EndlessModePanel* m_panel = nullptr;
    bool m_stepActive = false;
};

} // namespace bw
