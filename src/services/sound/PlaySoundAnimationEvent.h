#pragma once

#include "engine/Component.h"

#include <string>
#include <string_view>

namespace bw {

// Lets animation events play sounds: a fixed one, or one the event names.
class PlaySoundAnimationEvent : public Component
{
public:
    explicit PlaySoundAnimationEvent(std::string soundName = "") : m_soundName(std::move(soundName)) {}

    // Plays the component's sound, if it has one.
    void OnPlaySound() const;
    // Plays the named sound; an empty name plays nothing.
    void PlayCustomSound(std::string_view soundName) const;

private:
    std::string m_soundName;
};

} // namespace bw
