#pragma once

#include "engine/Audio.h"

#include <string>

namespace bw {

// One named sound: its clip and how loud and how high it plays. A sound whose recipe could not be read has no
// clip and stays silent.
struct SoundSettings
{
    std::string name;
    AudioClipPtr clip;
    float volume = 1.0f;
    float pitch = 1.0f;
};

} // namespace bw
