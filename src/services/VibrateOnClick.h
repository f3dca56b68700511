#pragma once

#include "engine/Component.h"
#include "engine/Haptics.h"
#include "engine/Observable.h"

namespace bw {

class Button;

// Vibrates at every click of the button on the same node, while enabled.
class VibrateOnClick : public Component
{
public:
    explicit VibrateOnClick(HapticPreset presetType = HapticPreset::LightImpact) : m_presetType(presetType) {}

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    HapticPreset m_presetType;
    Button* m_button = nullptr;
    Disposable m_subscription;
};

} // namespace bw
