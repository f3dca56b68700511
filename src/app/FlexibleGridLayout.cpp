/*
 * Keeps one child node per grid cell and sizes the cells as the largest squares that fit the
 * rectangle. Initialize sets the grid size and calls Recalculate, which first matches the number
 * of cells, then derives the side, resizes attached items, places the cells and fits the frame.
 * Update repeats this when the rectangle changes. Cells are stored row by row, and lookup,
 * placement and creation all rely on that order.
 */
#include "app/FlexibleGridLayout.h"

#include "engine/Log.h"
#include "engine/Node.h"

#include <algorithm>
#include <string>

namespace bw {

void FlexibleGridLayout::Initialize(int x, int y)
{
    // Recalculate divides by both numbers, so a refused size leaves the previous grid as it was.
    if (x <= 0 || y <= 0)
    {
        Log::Error("A grid of {0} x {1} cells cannot be laid out", x, y);
        return;
    }
    m_size = {x, y};
    Recalculate();
}

void FlexibleGridLayout::Recalculate()
{
    MatchCellCount();
    const Vec2 area = Transform().Size();
    // The tighter direction decides. An area of 800 x 600 with 8 x 8 cells gives min(100, 75) =
    // 75, so the grid is 600 wide and leaves 100 free on the left and on the right.
    const float side = std::min(area.x / static_cast<float>(m_size.x), area.y / static_cast<float>(m_size.y));
    CellSize = {side, side};
    // Items can be destroyed without being detached; dropping them here keeps the loop below from
    // reaching a dead node.
    std::erase_if(m_attachedItems, [](const NodeRef& item) { return !item.IsAlive(); });
    for (const NodeRef& item : m_attachedItems)
        item.Get()->Transform().SetSize(CellSize);
    PlaceCells();
    if (m_frameRoot != nullptr)
        m_frameRoot->Transform().SetSize({side * static_cast<float>(m_size.x), side * static_cast<float>(m_size.y)});
    // Update compares against this area, not against the size of the grid, which is often smaller
    // in one direction.
    m_laidOutSize = area;
    m_laidOut = true;
}

void FlexibleGridLayout::Attach(int x, int y, Node& item)
{
    Node* cell = Cell(x, y);
    if (cell == nullptr)
    {
        Log::Error("There is no grid cell ({0}, {1}) to attach '{2}' to", x, y, item.Name());
        return;
    }
    item.SetParent(*cell);
    item.Transform().SetLocalPosition({});
    item.Transform().SetLocalScale(1.0f);
    item.Transform().SetSize(CellSize);
    // An item moved from one cell to another is attached again without detaching, and must stay in
    // the list only once.
    const bool known = std::any_of(m_attachedItems.begin(), m_attachedItems.end(),
        [&item](const NodeRef& attached) { return attached.Refers(item); });
    if (!known)
        m_attachedItems.push_back(item.Ref());
}

// Only ends the resizing with the grid; the item stays a child of its cell until the caller moves
// it.
void FlexibleGridLayout::DeAttach(Node& item)
{
    std::erase_if(m_attachedItems, [&item](const NodeRef& attached) { return attached.Refers(item); });
}

Vec2 FlexibleGridLayout::GetWorldPosition(int x, int y) const
{
    const Node* cell = Cell(x, y);
    if (cell == nullptr)
    {
        Log::Error("There is no grid cell ({0}, {1})", x, y);
        return Transform().WorldPosition();
    }
    return cell->Transform().WorldPosition();
}

Node* FlexibleGridLayout::Cell(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_size.x || y >= m_size.y)
        return nullptr;
    // With 8 columns, cell (3, 2) is at index 3 + 2 * 8 = 19.
    const auto index = static_cast<std::size_t>(x + y * m_size.x);
    return index < m_childrenList.size() ? m_childrenList[index] : nullptr;
}

void FlexibleGridLayout::Update()
{
    // Until the first layout there is nothing to follow, so a size change alone creates no cells.
    if (m_laidOut && Transform().Size() != m_laidOutSize)
        Recalculate();
}

void FlexibleGridLayout::MatchCellCount()
{
    const Node& grid = GetNode();
    std::size_t liveChildren = 0;
    for (std::size_t i = 0; i < grid.ChildCount(); ++i)
        liveChildren += grid.Child(i).IsDestroyed() ? 0 : 1;
    // Children that were already under the node are taken over as cells, in child order, before
    // any are added or removed.
    if (liveChildren != m_childrenList.size())
        RebuildCellList();

    const auto count = static_cast<std::size_t>(m_size.x) * static_cast<std::size_t>(m_size.y);
    while (m_childrenList.size() < count)
    {
        Node& cell = GetNode().CreateChild(std::to_string(m_childrenList.size()));
        cell.Transform().SetLocalPosition({});
        cell.Transform().SetLocalScale(1.0f);
        m_childrenList.push_back(&cell);
    }
    while (m_childrenList.size() > count)
    {
        m_childrenList.back()->Destroy();
        m_childrenList.pop_back();
    }
}

void FlexibleGridLayout::RebuildCellList()
{
    // Cells removed earlier this frame are still children until the frame ends; they are cells no more.
    m_childrenList.clear();
    const Node& grid = GetNode();
    for (std::size_t i = 0; i < grid.ChildCount(); ++i)
        if (!grid.Child(i).IsDestroyed())
            m_childrenList.push_back(&grid.Child(i));
}

void FlexibleGridLayout::PlaceCells()
{
    const float side = CellSize.x;
    const float columns = static_cast<float>(m_size.x);
    const float rows = static_cast<float>(m_size.y);
    for (std::size_t i = 0; i < m_childrenList.size(); ++i)
    {
        const auto x = static_cast<float>(static_cast<int>(i) % m_size.x);
        const auto y = static_cast<float>(static_cast<int>(i) / m_size.x);
        // Positions count from the centre of the grid to the centre of a cell, with y pointing up.
        // With side 75 and 8 x 8 cells, index 0 lands at (-262.5, 262.5) and index 7 at (262.5,
        // 262.5).
        const Vec2 position = {side * (x - columns / 2.0f + 0.5f), side * (rows / 2.0f - y - 0.5f)};
        m_childrenList[i]->Transform().Place(Vec2::Half(), {side, side}, position);
    }
}

} // namespace bw
