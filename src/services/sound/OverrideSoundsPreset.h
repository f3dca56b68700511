#pragma once

#include "services/sound/SoundSettingsTable.h"

#include <string>

namespace bw {

// A named set of sounds that, once the remote configuration selects it, wins over the default sounds of the
// same names.
struct OverrideSoundsPreset
{
    std::string name;
    SoundSettingsTable settings;
};

} // namespace bw
