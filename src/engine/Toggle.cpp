/*
 * Flips IsOn on a click when interactable and, through a subscription to it, shows the on or off
 * node for changes made from code too.
 */
#include "engine/Toggle.h"

#include "engine/Node.h"

namespace bw {

void Toggle::Awake()
{
    m_subscription = IsOn.Subscribe([this](const bool&, const bool& current) { ShowState(current); });
}

void Toggle::OnPointerClick(PointerEventData&)
{
    if (IsInteractable())
        IsOn = !IsOn.Value();
    ShowState(IsOn.Value());
}

void Toggle::ShowState(bool isOn)
{
    if (OnGraphic != nullptr)
        OnGraphic->SetActive(isOn);
    if (OffGraphic != nullptr)
        OffGraphic->SetActive(!isOn);
}

} // namespace bw
