#pragma once

#include "engine/Component.h"
#include "engine/Haptics.h"
#include "engine/Observable.h"

namespace bw {

class Toggle;

// Vibrates whenever the toggle on the same node is switched on (not when it is switched off), while enabled.
class VibrateOnToggle : public Component
{
public:
    explicit VibrateOnToggle(HapticPreset presetType = HapticPreset::LightImpact) : m_presetType(presetType) {}

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    HapticPreset m_presetType;
    Toggle* m_toggle = nullptr;
    Disposable m_subscription;
};

} // namespace bw
