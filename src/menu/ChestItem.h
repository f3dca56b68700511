#pragma once

#include "menu/ChestItemType.h"
#include "modes/classic/BoosterType.h"

#include <vector>

namespace bw {

// One reward entry of a chest.
struct ChestItem
{
    ChestItemType type = ChestItemType::Coins;
    // The booster of a specific-booster entry.
    BoosterType boosterType = BoosterType::Lightning;
    // The candidates of a random-booster entry.
    std::vector<BoosterType> boostersForRandom;
    int amount = 1;
};

} // namespace bw
