/*
 * Turns a booster type into its name and, by wrapping that name in a fixed prefix and suffix, into
 * the two localisation keys built on it.
 */
#include "menu/BoosterTypeExtensions.h"

namespace bw {

// These strings are parts of the keys, so changing one changes both keys: TNT gives
// "booster_TNTName" and "booster_TNTDescription".
std::string BoosterTypeExtensions::Name(BoosterType boosterType)
{
    switch (boosterType)
    {
    case BoosterType::None:
        return "None";
    case BoosterType::Lightning:
        return "Lightning";
    case BoosterType::Magnet:
        return "Magnet";
    case BoosterType::Rotate:
        return "Rotate";
    case BoosterType::SaveSlot:
        return "SaveSlot";
    case BoosterType::SecondChance:
        return "SecondChance";
    case BoosterType::TNT:
        return "TNT";
    }
    // A value outside the enumeration is named by its number.
    return std::to_string(static_cast<int>(boosterType));
}

std::string BoosterTypeExtensions::ToNameKey(BoosterType boosterType)
{
    return "booster_" + Name(boosterType) + "Name";
}

std::string BoosterTypeExtensions::ToDescriptionKey(BoosterType boosterType)
{
    return "booster_" + Name(boosterType) + "Description";
}

} // namespace bw
