#pragma once

#include "engine/Observable.h"
#include "engine/Selectable.h"

namespace bw {

// Runs OnClick when a press is released over it while it is interactable.
class Button : public Selectable, public IPointerClickHandler
{
public:
    Event<> OnClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

} // namespace bw
