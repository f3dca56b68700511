/*
 * Awake finds the button; OnEnable subscribes to its clicks and OnDisable drops the subscription,
 * so each enabling starts a fresh one.
 */
#include "services/sound/PlaySoundOnClick.h"

#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "services/sound/SoundManagerExt.h"

namespace bw {

void PlaySoundOnClick::Awake()
{
    m_button = GetNode().GetComponent<Button>();
    if (m_button == nullptr)
        Log::Error("PlaySoundOnClick on {0} has no button to listen to", GetNode().Name());
}

void PlaySoundOnClick::OnEnable()
{
    if (m_button == nullptr)
        return;
    // The callback reads the clip name through this at click time.
    m_subscription = m_button->OnClick.Subscribe([this] { SoundManagerExt::PlaySound(m_clipName); });
}

void PlaySoundOnClick::OnDisable()
{
    m_subscription.Dispose();
}

} // namespace bw
