#pragma once

#include "engine/Component.h"

#include <vector>

namespace bw {

class Node;

// Animation events of the roulette wheel screen.
class RouletteWheelPanelAnimationEvents : public Component
{
public:
    explicit RouletteWheelPanelAnimationEvents(std::vector<Node*> objects);

    static constexpr const char* BUTTON_APPEAR_SOUND = "continue_button";

    // Plays the button sound when at least one of the objects is active.
    void OnPlayButtonAppearSound();

private:
    std::vector<Node*> m_objects;
};

} // namespace bw
