#pragma once

#include "generation/LiveFieldCopy.h"

namespace bw {

class FieldMatrix;
class FieldState;
class GameConfig;
struct FigureConfig;

// Picks, among the catalogue's best-fit candidates, the figure that completes the most lines on the live field with
// one placement. A plain object owned by the game it serves; it keeps its field copy from call to call.
class FindBestFigureGenerator
{
public:
    explicit FindBestFigureGenerator(const GameConfig& gameConfig);

    // The first candidate, in list order, with the highest line count; none when no candidate completes a line.
    const FigureConfig* Get(const FieldMatrix& fieldMatrix);

    // The field as last copied: the masks the search ran on, none before the first call.
    const FieldState* FieldCopy() const { return m_fieldCopy.State(); }

private:
    // The most lines that one placement of the figure completes, 0 when it fits nowhere. Nothing stays placed.
    static int SimulateCollapse(FieldState& field, const FigureConfig& figure);

    const GameConfig& m_gameConfig;
    LiveFieldCopy m_fieldCopy;
};

} // namespace bw
