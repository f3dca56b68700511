#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/NodeRef.h"
#include "engine/Scheduler.h"
#include "menu/TutorialConfig.h"

#include <functional>

namespace bw {

class Figure;
class Node;
class Routine;

// Shows a tutorial step's move: a copy of the tray figure travels from the tray to its target cells, growing from
// the tray scale to the field scale, with a hand on it, over and over. While the player drags the real figure
// the demonstration hides; once the figure is let go it starts again from the tray.
class TutorialHand : public Component
{
public:
    struct Parts
    {
        // Moves along the demonstrated path; hidden unless a demonstration runs. Not the node of this component,
        // whose sequences must go on while it is hidden.
        Node* AnimationRoot = nullptr;
        // Parent of the copy, at the animation root's centre.
        Node* FigureRoot = nullptr;
        // The hand picture; its pivot is the fingertip.
        Node* HandRoot = nullptr;
    };

    static constexpr float START_DELAY = 0.2f;

    TutorialHand(const Parts& parts, TutorialConfig::HandTimings timings);

    // The demonstration's pieces under parent, stretched over it, with the component on its root.
    static TutorialHand& Build(Node& parent, TutorialConfig::HandTimings timings);

    // Where the demonstrated figure goes, in world space; asked once the screen has settled.
    using TargetFunction = std::function<Vec2()>;

    // Demonstrates moving source (a figure in the tray, scaled trayScale) to the target, replacing any
    // demonstration that runs.
    void Play(Figure& source, TargetFunction target, float trayScale);
    // Ends the demonstration and removes its copy.
    void Stop();

    bool IsPlaying() const;
    // The copy of the demonstrated figure, none when no demonstration runs.
    Node* DemonstrationFigure() const { return m_copy.Get(); }
    Node& AnimationRoot() const { return *m_animationRoot; }
    Node& HandRoot() const { return *m_handRoot; }

private:
    Routine Demonstrate(NodeRef source, TargetFunction targetFunction, float trayScale);
    // How far along the path the copy is, 0 to 1, at a time since the pass began.
    float Progress(float timer) const;
    void ShowProgress(Vec2 start, Vec2 target, float trayScale, float progress);
    void MakeCopy(const Figure& source);
    void DestroyCopy();

    Node* m_animationRoot;
    Node* m_figureRoot;
    Node* m_handRoot;
    TutorialConfig::HandTimings m_timings;
    NodeRef m_copy;
    RoutineHandle m_routine;
};

} // namespace bw
