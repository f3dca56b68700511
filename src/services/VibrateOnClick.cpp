/*
 * Finds the button once in Awake, then holds a click subscription only between OnEnable and
 * OnDisable.
 */
#include "services/VibrateOnClick.h"

#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "services/VibrationsManager.h"

namespace bw {

void VibrateOnClick::Awake()
{
    m_button = GetNode().GetComponent<Button>();
    if (m_button == nullptr)
        Log::Error("VibrateOnClick on {0} has no button to listen to", GetNode().Name());
}

void VibrateOnClick::OnEnable()
{
    if (m_button == nullptr)
        return;
    // The callback captures this, so the subscription is kept for OnDisable to drop.
    m_subscription = m_button->OnClick.Subscribe([this] { VibrationsManager::TryVibrate(m_presetType); });
}

void VibrateOnClick::OnDisable()
{
    m_subscription.Dispose();
}

} // namespace bw
