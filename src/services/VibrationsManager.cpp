/*
 * Routes static vibration requests to the one registered manager, which checks the stored switch
 * and the device before playing; Awake registers it and OnDestroy clears it.
 */
#include "services/VibrationsManager.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/PreferenceStore.h"

namespace bw {

namespace {
constexpr int SWITCH_ON = 1;
constexpr int SWITCH_OFF = 0;
} // namespace

VibrationsManager* VibrationsManager::m_instance = nullptr;

void VibrationsManager::TryVibrate(HapticPreset preset)
{
    if (m_instance != nullptr)
        m_instance->Vibrate(preset);
}

bool VibrationsManager::IsVibroEnabled()
{
    // A stored value other than 1 reads as off.
    return Engine::Current().Preferences().GetInt(VIBRO_ENABLED_KEY, SWITCH_ON) == SWITCH_ON;
}

void VibrationsManager::SetIsVibroEnabled(bool enabled)
{
    Engine::Current().Preferences().SetInt(VIBRO_ENABLED_KEY, enabled ? SWITCH_ON : SWITCH_OFF);
}

void VibrationsManager::Vibrate(HapticPreset preset) const
{
    if (IsVibroEnabled() && Haptics::IsSupported())
        Haptics::Play(preset);
}

void VibrationsManager::Awake()
{
    m_instance = this;
    GetNode().MarkSurviveUnload();
}

void VibrationsManager::OnDestroy()
{
    // A newer manager may have taken the slot already; an older one being destroyed must not empty
    // it.
    if (m_instance == this)
        m_instance = nullptr;
}

} // namespace bw
