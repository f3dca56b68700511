/*
 * Passes sound names on to be played, with both entry points sharing one check for an empty name.
 */
#include "services/sound/PlaySoundAnimationEvent.h"

#include "services/sound/SoundManagerExt.h"

namespace bw {

void PlaySoundAnimationEvent::OnPlaySound() const
{
    PlayCustomSound(m_soundName);
}

void PlaySoundAnimationEvent::PlayCustomSound(std::string_view soundName) const
{
    if (!soundName.empty())
        SoundManagerExt::PlaySound(soundName);
}

} // namespace bw
