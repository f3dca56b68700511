#pragma once

#include "engine/Observable.h"
#include "engine/Selectable.h"

namespace bw {

class Node;

// A switch: a click flips IsOn. The optional on and off nodes show the state.
class Toggle : public Selectable, public IPointerClickHandler
{
public:
    ObservableProperty<bool> IsOn{false};
    Node* OnGraphic = nullptr;
    Node* OffGraphic = nullptr;

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    void ShowState(bool isOn);

    Disposable m_subscription;
};

} // namespace bw
