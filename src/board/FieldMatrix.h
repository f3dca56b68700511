#pragma once

#include "board/FieldLineCollapseLogic.h"
#include "board/FieldLineHoverLogic.h"
#include "board/FieldSaveLogic.h"
#include "board/RectType.h"
#include "board/Vec2Int.h"
#include "engine/Math.h"
#include "engine/Observable.h"

#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace bw {

class FieldSlot;
class SaveData;
struct FigureConfig;
struct RectSettings;

// The live field: a grid of slots (x the column from the left, y the row from the top), the watchers of its
// lines and its link to the mode's save record. Owned by the mode controller for the life of the game screen;
// it does not own the slots.
class FieldMatrix
{
public:
    FieldMatrix(int sizeX, int sizeY);
    FieldMatrix(const FieldMatrix&) = delete;
    FieldMatrix& operator=(const FieldMatrix&) = delete;

    int SizeX() const { return m_sizeX; }
    int SizeY() const { return m_sizeY; }

    // The slot stored at (x, y), none until one is stored; std::out_of_range outside the grid.
    FieldSlot*& operator()(int x, int y);
    FieldSlot* operator()(int x, int y) const;
    // False with slot none outside the grid.
    bool TryGetSlot(int x, int y, FieldSlot*& slot) const;
    // Where slot is stored; (-1, -1) when it is not in the grid.
    Vec2Int GetCoord(const FieldSlot& slot) const;

    // Positions without a slot count as empty.
    bool IsFieldEmpty() const;
    bool HasItemOnField(RectType rectType) const;
    // Occupied slots among the eight neighbours of (x, y) that lie inside the grid.
    int GetNeighboursCount(int x, int y) const;
    // Whether the figure fits at exactly one position: true with that position; false with (0, 0) when it fits
    // at several, with (-1, -1) when it fits nowhere.
    bool HasUniquePositionToPlace(const FigureConfig& figureConfig, Vec2Int& coord) const;

    // Builds the line watchers and the save link once every slot is stored; a missing slot is a broken
    // precondition (std::logic_error). Without checkVerticalLines no column is ever cleared.
    void Initialize(SaveData& saveData, bool checkVerticalLines, bool checkHover);

    // Clears every line found full at the last end of frame, columns first, and appends the indices of the
    // cleared rows and columns. A cell shared by a cleared row and column counts once.
    void Collapse(int& cellsCount, int& linesCount, std::vector<int>& horizontalCollapsedLines,
        std::vector<int>& verticalCollapsedLines);
    // Clears the full rows only; spriteIndices gets, per cleared row, the colour of the first figure that
    // contributed a cleared item to it, or a random ordinary colour.
    void CollapseAfterMagnet(int& cellsCount, int& linesCount, std::vector<int>& horizontalCollapsedLines,
        std::vector<RectType>& spriteIndices);

    // For every slot a collapse clears: the kind of the item that was there and the slot's world position.
    Event<RectType, Vec2> EventSlotCollapsed;

    const std::vector<std::unique_ptr<FieldLineCollapseLogic>>& RowCollapseLines() const { return m_rowCollapseLines; }
    const std::vector<std::unique_ptr<FieldLineCollapseLogic>>& ColumnCollapseLines() const { return m_columnCollapseLines; }
    const std::vector<std::unique_ptr<FieldLineHoverLogic>>& RowHoverLines() const { return m_rowHoverLines; }
    const std::vector<std::unique_ptr<FieldLineHoverLogic>>& ColumnHoverLines() const { return m_columnHoverLines; }

private:
    // What a collapse needs to know of an item it cleared.
    struct ClearedItem
    {
        std::optional<RectType> kind;
        const RectSettings* hoverRectSettings = nullptr;
    };

    // Clears the slots of a line in order, raising the event for each cleared one.
    std::vector<ClearedItem> CollapseLine(const FieldLineLogic& line);
    FieldSlot& RequireSlot(int x, int y) const;
    void DisposeLines();

    int m_sizeX;
    int m_sizeY;
    std::vector<std::vector<FieldSlot*>> m_slots;
    std::vector<std::unique_ptr<FieldLineCollapseLogic>> m_rowCollapseLines;
    std::vector<std::unique_ptr<FieldLineCollapseLogic>> m_columnCollapseLines;
    std::vector<std::unique_ptr<FieldLineHoverLogic>> m_rowHoverLines;
    std::vector<std::unique_ptr<FieldLineHoverLogic>> m_columnHoverLines;
    std::unique_ptr<FieldSaveLogic> m_saveLogic;
    std::unordered_set<const FieldSlot*> m_collapseSet;
};

} // namespace bw
