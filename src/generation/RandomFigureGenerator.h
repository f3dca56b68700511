#pragma once

#include "board/WeightsGroup.h"

#include <vector>

namespace bw {

class GameConfig;
struct FigureConfig;

// Draws one figure by weight from the current score's weight group, whatever the field. A plain object owned by the
// game it serves.
class RandomFigureGenerator
{
public:
    RandomFigureGenerator(const GameConfig& gameConfig, std::vector<WeightsGroup> weights);

    // None, with an error line, when there is no weight group or its weights leave nothing to draw.
    const FigureConfig* Get(int currentScore) const;

private:
    const GameConfig& m_gameConfig;
    std::vector<WeightsGroup> m_weights;
};

} // namespace bw
