/*
 * Maps a pointer position along the track to a value and shows that value. Press and drag both run
 * SetFromScreenPoint, then SetValue, then ShowValue, which places the fill and handle through
 * their anchors.
 */
#include "engine/Slider.h"

#include "engine/Node.h"
#include "engine/Screen.h"

#include <algorithm>

namespace bw {

void Slider::Awake()
{
    m_subscription = Value.Subscribe([this](const float&, const float&) { ShowValue(); });
}

void Slider::SetValue(float value)
{
    // std::clamp needs ordered limits, while MinValue may exceed MaxValue for a reversed slider.
    const float low = std::min(MinValue, MaxValue);
    const float high = std::max(MinValue, MaxValue);
    Value = std::clamp(value, low, high);
    // Before Awake has subscribed, this call is what updates the visuals.
    ShowValue();
}

float Slider::NormalizedValue() const
{
    // Equal limits would divide by zero. Reversed limits work: from 10 to 0, a value of 2.5 gives
    // 0.75.
    return MaxValue == MinValue ? 0.0f : Clamp01((Value.Value() - MinValue) / (MaxValue - MinValue));
}

void Slider::OnPointerDown(PointerEventData& eventData)
{
    Selectable::OnPointerDown(eventData);
    SetFromScreenPoint(eventData.Position);
}

void Slider::OnDrag(PointerEventData& eventData)
{
    SetFromScreenPoint(eventData.Position);
}

void Slider::SetFromScreenPoint(Vec2 screenPoint)
{
    if (!IsInteractable())
        return;
    const Rect local = Transform().LocalRect();
    const Vec2 point = Transform().InverseTransformPoint(Screen::ScreenToWorld(screenPoint));
    const float t = local.size.x > 0.0f ? Clamp01((point.x - local.position.x) / local.size.x) : 0.0f;
    SetValue(Lerp(MinValue, MaxValue, t));
}

void Slider::ShowValue()
{
    const float t = NormalizedValue();
    if (Fill != nullptr)
        Fill->Transform().SetAnchors({0.0f, 0.0f}, {t, 1.0f}).SetSizeDelta({}).SetAnchoredPosition({});
    if (Handle != nullptr)
        Handle->Transform().SetAnchors({t, 0.5f}, {t, 0.5f}).SetAnchoredPosition({});
}

} // namespace bw
