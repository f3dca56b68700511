#pragma once

#include "generation/BaseGenerator.h"
#include "generation/LiveFieldCopy.h"

#include <span>
#include <vector>

namespace bw {

class FieldMatrix;
class FieldState;
class GameConfig;
struct FigureConfig;
struct PredefinedFigure;

// Builds a small puzzle on the live field: a large figure that cannot be placed now, with one or two smaller figures
// that, placed one after the other, complete a line so that the large figure fits after the clear. A depth-first
// search over placements in a randomly drawn order of columns and rows; the first solution found is taken. A plain
// object owned by the game it serves; its masks and candidate lists are reused from call to call.
class PuzzleSolverGenerator
{
public:
    explicit PuzzleSolverGenerator(const GameConfig& gameConfig);

    // Appends a solution to listToAdd (the small figures, the one placed last first, then the large figure), or
    // nothing when there is none.
    void Get(const FieldMatrix& fieldMatrix, GeneratedFigures& listToAdd);

    // The field as last copied: after every call the masks hold the copy again. None before the first call.
    const FieldState* FieldCopy() const { return m_fieldCopy.State(); }

private:
    // Whether the figure may serve as a small figure: with needCollapse, it can complete a line alone; without, it
    // fits somewhere but cannot complete a line alone.
    bool CanBeSolution(const FigureConfig& figure, bool needCollapse);
    // Tries every candidate at every position in the drawn order; the innermost layer must complete a line after
    // which the large figure fits. Appends the small figures from the innermost out.
    bool FindSolve(const FigureConfig& large, GeneratedFigures& listToAdd, int layer);
    // Whether the small figure placed at (x, y) completes a line after which the large figure fits.
    bool FitsAfterCollapse(const FigureConfig& large, const FigureConfig& small, int x, int y);
    // False, with an error line, when the configuration has no order to draw.
    bool DrawOrders();
    // The shapes of the list that keep passes, in list order.
    template <class Keep>
    void Collect(const std::vector<PredefinedFigure>& list, std::vector<const FigureConfig*>& candidates,
        Keep keep) const;

    const GameConfig& m_gameConfig;
    LiveFieldCopy m_fieldCopy;
    FieldState* m_field = nullptr;
    std::vector<const FigureConfig*> m_cannotBePlaced;
    std::vector<const FigureConfig*> m_figuresToCheck;
    std::span<const int> m_horizontalOrder;
    std::span<const int> m_verticalOrder;
};

} // namespace bw
