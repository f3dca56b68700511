/*
 * Passes a click on to OnClick only while it is interactable.
 */
#include "engine/Button.h"

namespace bw {

void Button::OnPointerClick(PointerEventData&)
{
    if (IsInteractable())
        OnClick.Invoke();
}

} // namespace bw
