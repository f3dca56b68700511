#pragma once

#include "board/Vec2Int.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/NodeRef.h"

#include <vector>

namespace bw {

class Node;

// Lays out a grid of square cells that fills its rectangle: one child per cell, centred, column 0 at the left
// and row 0 at the top. Items attached to cells follow the cell size, and so does an optional frame.
class FlexibleGridLayout : public Component
{
public:
    // The cells are the node's children; they are made or removed to match the grid size.
    explicit FlexibleGridLayout(Node* frameRoot = nullptr) : m_frameRoot(frameRoot) {}

    // The side of one square cell, in the grid's units.
    Vec2 CellSize;

    void Initialize(int x, int y);
    // Also runs by itself whenever the grid rectangle changes size.
    void Recalculate();
    void Attach(int x, int y, Node& item);
    void DeAttach(Node& item);
    Vec2 GetWorldPosition(int x, int y) const;

    Vec2Int Size() const { return m_size; }
    // The cell of column x and row y; none outside the grid.
    Node* Cell(int x, int y) const;

protected:
    void Update() override;

private:
    void MatchCellCount();
    void RebuildCellList();
    void PlaceCells();

    Vec2Int m_size = {1, 1};
    std::vector<Node*> m_childrenList;
    std::vector<NodeRef> m_attachedItems;
    Node* m_frameRoot;
    Vec2 m_laidOutSize;
    bool m_laidOut = false;
};

} // namespace bw
