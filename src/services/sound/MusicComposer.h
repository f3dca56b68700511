#pragma once

#include "engine/Audio.h"
#include "services/sound/MusicRecipe.h"

#include <string>

namespace bw {

// Plays a music recipe's parts over its chords into one clip that loops without a seam: notes and effect tails
// that run past the end are heard over the start.
class MusicComposer
{
public:
    static AudioClip Compose(const MusicRecipe& recipe, std::string name, int sampleRate);
};

} // namespace bw
