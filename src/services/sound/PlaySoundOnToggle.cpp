/*
 * Awake finds the toggle; between OnEnable and OnDisable a subscription to IsOn requests the sound
 * by name.
 */
#include "services/sound/PlaySoundOnToggle.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Toggle.h"
#include "services/sound/SoundManagerExt.h"

namespace bw {

void PlaySoundOnToggle::Awake()
{
    m_toggle = GetNode().GetComponent<Toggle>();
    if (m_toggle == nullptr)
        Log::Error("PlaySoundOnToggle on {0} has no toggle to listen to", GetNode().Name());
}

void PlaySoundOnToggle::OnEnable()
{
    // Without a toggle there is nothing to follow, and Awake has already logged it.
    if (m_toggle == nullptr)
        return;
    m_subscription = m_toggle->IsOn.Subscribe([this](const bool&, const bool& isOn) {
        if (isOn)
            SoundManagerExt::PlaySound(m_clipName);
    });
}

void PlaySoundOnToggle::OnDisable()
{
    m_subscription.Dispose();
}

} // namespace bw
