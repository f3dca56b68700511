/*
 * Looks up the toggle in Awake and follows its IsOn value from OnEnable until OnDisable drops the
 * subscription.
 */
#include "services/VibrateOnToggle.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Toggle.h"
#include "services/VibrationsManager.h"

namespace bw {

void VibrateOnToggle::Awake()
{
    m_toggle = GetNode().GetComponent<Toggle>();
    if (m_toggle == nullptr)
        Log::Error("VibrateOnToggle on {0} has no toggle to listen to", GetNode().Name());
}

void VibrateOnToggle::OnEnable()
{
    // Awake has already logged the missing toggle, so enabling just does nothing.
    if (m_toggle == nullptr)
        return;
    m_subscription = m_toggle->IsOn.Subscribe([this](const bool&, const bool& isOn) {
        if (isOn)
            VibrationsManager::TryVibrate(m_presetType);
    });
}

void VibrateOnToggle::OnDisable()
{
    m_subscription.Dispose();
}

} // namespace bw
