#pragma once

#include "engine/Component.h"
#include "engine/Haptics.h"

namespace bw {

// Plays the haptic presets of the game's feedback when the player has vibration on and the device has a motor.
// One manager is in use at a time: the last one created, which keeps itself alive across scene unloads.
class VibrationsManager : public Component
{
public:
    static constexpr const char* VIBRO_ENABLED_KEY = "IsVibroEnabled";

    // None before a manager is created.
    static VibrationsManager* Instance() { return m_instance; }
    // Through the manager in use; nothing while there is none (tools and tests that run without one).
    static void TryVibrate(HapticPreset preset);

    // The stored switch; a missing key counts as on.
    static bool IsVibroEnabled();
    static void SetIsVibroEnabled(bool enabled);

    // Nothing when vibration is off or the device has no haptics.
    void Vibrate(HapticPreset preset) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static VibrationsManager* m_instance;
};

} // namespace bw
