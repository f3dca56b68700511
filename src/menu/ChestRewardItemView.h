#pragma once

#include "engine/Component.h"
#include "menu/ChestItemType.h"
#include "modes/classic/BoosterType.h"

namespace bw {

class AnimationPlayer;
class Image;
class Node;
class Text;

// One reward shown by an opening chest.
class ChestRewardItemView : public Component
{
public:
    struct Parts
    {
        Image* Icon = nullptr;
        Text* CountLabel = nullptr;
        Text* MultiplierCountLabel = nullptr;
        Node* CoinsFxRoot = nullptr;
        AnimationPlayer* MultiplierAnimation = nullptr;
    };

    explicit ChestRewardItemView(Parts parts) : m_parts(parts) {}

    ChestItemType ItemType = ChestItemType::Coins;
    bw::BoosterType BoosterType = bw::BoosterType::None;
    int Amount = 0;

    // An animation event: the count label shows the amount.
    void OnUpdateCounter();

    const Parts& GetParts() const { return m_parts; }

private:
    Parts m_parts;
};

} // namespace bw
