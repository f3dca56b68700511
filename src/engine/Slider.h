#pragma once

#include "engine/Observable.h"
#include "engine/Selectable.h"

namespace bw {

class Node;

// A horizontal value picked by pressing or dragging along the node's rectangle. The optional fill is stretched
// from the left edge to the value; the optional handle sits at the value.
class Slider : public Selectable, public IDragHandler
{
public:
    // Shrinking under the finger would move the track the value is read from.
    Slider() { PressedScale = 1.0f; }

    float MinValue = 0.0f;
    float MaxValue = 1.0f;
    ObservableProperty<float> Value{0.0f};
    Node* Fill = nullptr;
    Node* Handle = nullptr;

    void SetValue(float value);
    float NormalizedValue() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    void SetFromScreenPoint(Vec2 screenPoint);
    void ShowValue();

    Disposable m_subscription;
};

} // namespace bw
