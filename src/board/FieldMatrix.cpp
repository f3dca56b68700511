/*
 * Holds the slots column by column, answers questions about occupancy and empties full lines. The
 * slots come in through the writable operator(), after which Initialize hands them to the line
 * watchers and connects the save record. From then on a collapse reads the watchers' flags and
 * empties slots through CollapseLine, which gathers them in m_collapseSet. Both collapse methods
 * restart that set and finally turn its size into the cell count.
 */
#include "board/FieldMatrix.h"

#include "board/FieldExtensions.h"
#include "board/FieldItem.h"
#include "board/FieldSlot.h"
#include "board/RectTypeExt.h"
#include "engine/Node.h"
#include "persistence/SaveData.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace bw {

namespace {

template <class Line>
void DisposeAll(std::vector<std::unique_ptr<Line>>& lines)
{
    for (const auto& line : lines)
        line->Dispose();
    lines.clear();
}

} // namespace

FieldMatrix::FieldMatrix(int sizeX, int sizeY) : m_sizeX(sizeX), m_sizeY(sizeY)
{
    // The check precedes the casts below, which would turn a negative side into a huge size. Zero
    // passes and gives a grid without slots.
    if (sizeX < 0 || sizeY < 0)
        throw std::invalid_argument(fmt::format("A field cannot be {0} by {1}", sizeX, sizeY));
    m_slots.assign(static_cast<std::size_t>(sizeX), std::vector<FieldSlot*>(static_cast<std::size_t>(sizeY), nullptr));
}

FieldSlot*& FieldMatrix::operator()(int x, int y)
{
    return m_slots.at(static_cast<std::size_t>(x)).at(static_cast<std::size_t>(y));
}

FieldSlot* FieldMatrix::operator()(int x, int y) const
{
    return m_slots.at(static_cast<std::size_t>(x)).at(static_cast<std::size_t>(y));
}

bool FieldMatrix::TryGetSlot(int x, int y, FieldSlot*& slot) const
{
    if (x < 0 || x >= m_sizeX || y < 0 || y >= m_sizeY)
    {
        slot = nullptr;
        return false;
    }
    // Inside the grid the result is true even where no slot is stored, so callers still have to
    // test slot for null.
    slot = (*this)(x, y);
    return true;
}

Vec2Int FieldMatrix::GetCoord(const FieldSlot& slot) const
{
    for (int x = 0; x < m_sizeX; ++x)
        for (int y = 0; y < m_sizeY; ++y)
            if ((*this)(x, y) == &slot)
                return {x, y};
    return {-1, -1};
}

bool FieldMatrix::IsFieldEmpty() const
{
    return std::all_of(m_slots.begin(), m_slots.end(), [](const std::vector<FieldSlot*>& column) {
        return std::all_of(column.begin(), column.end(), [](const FieldSlot* slot) { return slot == nullptr || slot->IsEmpty(); });
    });
}

bool FieldMatrix::HasItemOnField(RectType rectType) const
{
    return std::any_of(m_slots.begin(), m_slots.end(), [rectType](const std::vector<FieldSlot*>& column) {
        return std::any_of(column.begin(), column.end(), [rectType](const FieldSlot* slot) {
            // Kind() can be without a value, and such an item matches no rectType.
            const FieldItem* item = slot != nullptr ? slot->AttachedItem.Value() : nullptr;
            return item != nullptr && item->Kind() == rectType;
        });
    });
}

int FieldMatrix::GetNeighboursCount(int x, int y) const
{
    int count = 0;
    for (int dx = -1; dx <= 1; ++dx)
    {
        for (int dy = -1; dy <= 1; ++dy)
        {
            FieldSlot* slot = nullptr;
            if ((dx != 0 || dy != 0) && TryGetSlot(x + dx, y + dy, slot) && slot != nullptr && !slot->IsEmpty())
                ++count;
        }
    }
    return count;
}

bool FieldMatrix::HasUniquePositionToPlace(const FigureConfig& figureConfig, Vec2Int& coord) const
{
    constexpr Vec2Int NONE = {-1, -1};
    coord = NONE;
    bool several = false;
    FieldExtensions::ForEachFit(*this, figureConfig, [&](Vec2Int position) {
        // With fits at (2, 3) and (4, 0), the first call stores (2, 3) and the second replaces it
        // with (0, 0) and sets several. The flag is needed because (0, 0) can also be the single
        // real fit, which must return true.
        if (coord != NONE)
        {
            coord = {0, 0};
            several = true;
            return false;
        }
        coord = position;
        return true;
    });
    return !several && coord != NONE;
}

FieldSlot& FieldMatrix::RequireSlot(int x, int y) const
{
    FieldSlot* slot = (*this)(x, y);
    if (slot == nullptr)
        throw std::logic_error(fmt::format("The field has no slot at ({0}, {1})", x, y));
    return *slot;
}

void FieldMatrix::Initialize(SaveData& saveData, bool checkVerticalLines, bool checkHover)
{
    // Every position is checked before the old watchers go, so a missing slot throws and leaves
    // the matrix as it was.
    for (int x = 0; x < m_sizeX; ++x)
        for (int y = 0; y < m_sizeY; ++y)
            RequireSlot(x, y);
    DisposeLines();

    const auto buildLines = [&](int lineCount, int length, auto slotAt, auto& collapseLines, auto& hoverLines) {
        for (int line = 0; line < lineCount; ++line)
        {
            auto collapse = std::make_unique<FieldLineCollapseLogic>();
            auto hover = checkHover ? std::make_unique<FieldLineHoverLogic>() : nullptr;
            for (int i = 0; i < length; ++i)
            {
                collapse->Add(slotAt(line, i));
                if (hover)
                    hover->Add(slotAt(line, i));
            }
            collapseLines.push_back(std::move(collapse));
            if (hover)
                hoverLines.push_back(std::move(hover));
        }
    };
    if (checkVerticalLines)
        buildLines(m_sizeX, m_sizeY, [this](int x, int y) -> FieldSlot& { return RequireSlot(x, y); },
            m_columnCollapseLines, m_columnHoverLines);
    buildLines(m_sizeY, m_sizeX, [this](int y, int x) -> FieldSlot& { return RequireSlot(x, y); }, m_rowCollapseLines,
        m_rowHoverLines);

    m_saveLogic = std::make_unique<FieldSaveLogic>(saveData);
    m_saveLogic->ApplyField(*this);
}

void FieldMatrix::DisposeLines()
{
    DisposeAll(m_rowCollapseLines);
    DisposeAll(m_columnCollapseLines);
    DisposeAll(m_rowHoverLines);
    DisposeAll(m_columnHoverLines);
    if (m_saveLogic)
        m_saveLogic->Dispose();
}

std::vector<FieldMatrix::ClearedItem> FieldMatrix::CollapseLine(const FieldLineLogic& line)
{
    std::vector<ClearedItem> cleared;
    for (FieldSlot* slot : line.Slots())
    {
        // Kind and settings are read before slot->Collapse(), which on success leaves the slot
        // without its item.
        const FieldItem* item = slot->AttachedItem.Value();
        const ClearedItem remembered = {item != nullptr ? item->Kind() : std::nullopt, item != nullptr ? item->HoverRectSettings : nullptr};
        if (!slot->Collapse())
            continue;
        m_collapseSet.insert(slot);
        cleared.push_back(remembered);
        // An item without a kind still counts as cleared and is returned, but there is no kind to
        // send with the event.
        if (remembered.kind)
            EventSlotCollapsed.Invoke(*remembered.kind, slot->Transform().WorldPosition());
    }
    return cleared;
}

void FieldMatrix::Collapse(int& cellsCount, int& linesCount, std::vector<int>& horizontalCollapsedLines,
    std::vector<int>& verticalCollapsedLines)
{
    linesCount = 0;
    m_collapseSet.clear();
    const auto collapseFull = [&](const std::vector<std::unique_ptr<FieldLineCollapseLogic>>& lines, std::vector<int>& indices) {
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            // The flag dates from the watcher's last evaluation, so a row crossing a column
            // emptied earlier in this call still counts as full. With one full column and one full
            // row on an 8 by 8 field, and no item refusing, 8 and then 7 slots are cleared: 2
            // lines, 15 cells.
            if (!lines[i]->CanCollapse())
                continue;
            CollapseLine(*lines[i]);
            indices.push_back(static_cast<int>(i));
            ++linesCount;
        }
    };
    collapseFull(m_columnCollapseLines, verticalCollapsedLines);
    collapseFull(m_rowCollapseLines, horizontalCollapsedLines);
    cellsCount = static_cast<int>(m_collapseSet.size());
}

void FieldMatrix::CollapseAfterMagnet(int& cellsCount, int& linesCount, std::vector<int>& horizontalCollapsedLines,
    std::vector<RectType>& spriteIndices)
{
    linesCount = 0;
    m_collapseSet.clear();
    for (std::size_t y = 0; y < m_rowCollapseLines.size(); ++y)
    {
        if (!m_rowCollapseLines[y]->CanCollapse())
            continue;
        const std::vector<ClearedItem> cleared = CollapseLine(*m_rowCollapseLines[y]);
        // The first match is the leftmost, as a row's slots run from left to right. Special kinds
        // are passed over, while an item without a kind qualifies if it has hover settings.
        const auto chosen = std::find_if(cleared.begin(), cleared.end(), [](const ClearedItem& item) {
            return item.hoverRectSettings != nullptr && !(item.kind && RectTypeExt::IsSpecial(*item.kind));
        });
        // One entry goes in for each cleared row even when no item qualifies, which keeps
        // spriteIndices in step with horizontalCollapsedLines.
        spriteIndices.push_back(chosen != cleared.end() ? chosen->hoverRectSettings->rectType : RectTypeExt::GetRandomOrdinary());
        horizontalCollapsedLines.push_back(static_cast<int>(y));
        ++linesCount;
    }
    cellsCount = static_cast<int>(m_collapseSet.size());
}

} // namespace bw
