/*
 * Holds the value and keeps exactly one of two state nodes active to match it. Taps and code both
 * go through SetIsOn, which ignores an unchanged value.
 */
#include "services/SettingsToggle.h"

#include "engine/Node.h"

namespace bw {

SettingsToggle::SettingsToggle(Node& onState, Node& offState, bool isOn)
    : m_onState(&onState)
    , m_offState(&offState)
    , m_isOn(isOn)
{
}

void SettingsToggle::Awake()
{
    ShowState();
}

void SettingsToggle::SetIsOn(bool isOn)
{
    if (isOn == m_isOn)
        return;
    m_isOn = isOn;
    // The look is updated before listeners run, so they find the switch already in its new state.
    ShowState();
    OnValueChanged.Invoke(m_isOn);
}

void SettingsToggle::OnPointerClick(PointerEventData&)
{
    if (IsInteractable())
        SetIsOn(!m_isOn);
}

void SettingsToggle::ShowState() const
{
    m_onState->SetActive(m_isOn);
    m_offState->SetActive(!m_isOn);
}

} // namespace bw
