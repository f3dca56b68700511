#pragma once

#include "modes/classic/BoosterType.h"

#include <string>

namespace bw {

// The localisation keys of the boosters, named after the booster: "booster_MagnetName".
class BoosterTypeExtensions
{
public:
    static std::string Name(BoosterType boosterType);
    static std::string ToNameKey(BoosterType boosterType);
    static std::string ToDescriptionKey(BoosterType boosterType);
};

} // namespace bw
