#pragma once

#include "engine/Component.h"
#include "engine/EventSystem.h"

namespace bw {

// Base of the widgets the player presses. A widget reacts only while it and every canvas group above it are
// interactable; while pressed it shrinks a little so the press is felt.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler
{
public:
    bool Interactable = true;
    float PressedScale = 0.95f;

    bool IsInteractable() const;
    bool IsPressed() const { return m_pressed; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void OnDisable() override;

private:
    void SetPressed(bool pressed);

    bool m_pressed = false;
    float m_releasedScale = 1.0f;
};

} // namespace bw
