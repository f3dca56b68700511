#pragma once

namespace bw {

class Figure;
class Node;
class SaveData;
struct DifficultyPreset;

// What a mode controller offers the board: the tray and the figures call it, never the controller itself.
class IGamePanel
{
public:
    virtual ~IGamePanel() = default;

    // Takes a figure whose drop was accepted: the controller attaches its items to their slots and destroys it.
    virtual void AttachFigureToField(Figure& figure) = 0;
    // Where effects of the running game are spawned.
    virtual Node& EffectsRoot() = 0;
    virtual const DifficultyPreset* GetDifficultyPreset() const = 0;
    // The save record of the running game.
    virtual bw::SaveData& SaveData() = 0;
};

} // namespace bw
