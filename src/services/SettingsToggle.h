#pragma once

#include "engine/EventSystem.h"
#include "engine/Observable.h"
#include "engine/Selectable.h"

namespace bw {

class Node;

// An on/off switch of the settings: a tap flips it; each state has its own look.
class SettingsToggle : public Selectable, public IPointerClickHandler
{
public:
    SettingsToggle(Node& onState, Node& offState, bool isOn = false);

    // Runs with the new value whenever the value really changes.
    Event<bool> OnValueChanged;

    bool IsOn() const { return m_isOn; }
    void SetIsOn(bool isOn);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    void ShowState() const;

    Node* m_onState;
    Node* m_offState;
    bool m_isOn;
};

} // namespace bw
