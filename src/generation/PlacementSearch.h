#pragma once

#include "board/FieldState.h"
#include "board/FigureConfig.h"
#include "engine/Random.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <vector>

// The common steps of the generators' searches: the position scans, trial placements that take themselves back
// (also when a time-out unwinds a search) and the shuffle. Everything is inline and allocates nothing, since these
// steps are the inner loops of every search.
namespace bw::PlacementSearch {

namespace Detail {

// A visitor may return whether to stop; one that returns nothing visits every position.
template <class Visitor>
bool VisitStops(Visitor& visit, int x, int y)
{
    if constexpr (std::is_void_v<std::invoke_result_t<Visitor&, int, int>>)
    {
        visit(x, y);
        return false;
    }
    else
    {
        return visit(x, y);
    }
}

} // namespace Detail

// Every position where the figure can be placed, x the outer loop and y the inner one, until visit asks to stop;
// whether it did.
template <class Visitor>
bool ForEachPlacement(const FieldState& field, const FigureConfig& figure, Visitor&& visit)
{
    const int lastX = field.SizeX() - figure.SizeX();
    const int lastY = field.SizeY() - figure.SizeY();
    for (int x = 0; x <= lastX; ++x)
    {
        for (int y = 0; y <= lastY; ++y)
        {
            if (field.CanPlaceInPosition(figure, x, y) && Detail::VisitStops(visit, x, y))
                return true;
        }
    }
    return false;
}

// The same with y the outer loop and x the inner one.
template <class Visitor>
bool ForEachPlacementByRows(const FieldState& field, const FigureConfig& figure, Visitor&& visit)
{
    const int lastX = field.SizeX() - figure.SizeX();
    const int lastY = field.SizeY() - figure.SizeY();
    for (int y = 0; y <= lastY; ++y)
    {
        for (int x = 0; x <= lastX; ++x)
        {
            if (field.CanPlaceInPosition(figure, x, y) && Detail::VisitStops(visit, x, y))
                return true;
        }
    }
    return false;
}

// A figure placed where it can be, removed again when this goes out of scope.
class HeldPlacement
{
public:
    HeldPlacement(FieldState& field, const FigureConfig& figure, int x, int y)
        : m_field(field), m_figure(figure), m_x(x), m_y(y)
    {
        m_field.PlaceFigureToBitmap(figure, x, y);
    }
    ~HeldPlacement() { m_field.RemoveFigureFromBitmap(m_figure, m_x, m_y); }
    HeldPlacement(const HeldPlacement&) = delete;
    HeldPlacement& operator=(const HeldPlacement&) = delete;

private:
    FieldState& m_field;
    const FigureConfig& m_figure;
    int m_x;
    int m_y;
};

// A trial placement: the figure placed and the lines it completes cleared, all taken back when this goes out of
// scope.
class TrialPlacement
{
public:
    TrialPlacement(FieldState& field, const FigureConfig& figure, int x, int y)
        : m_field(field), m_figure(figure), m_x(x), m_y(y)
    {
        m_field.PlaceFigureToBitmap(figure, x, y);
        m_completedLines = m_field.DoCollapses(x, y, x + figure.SizeX(), y + figure.SizeY());
    }
    ~TrialPlacement()
    {
        m_field.UndoCollapses(m_x, m_y, m_x + m_figure.SizeX(), m_y + m_figure.SizeY());
        m_field.RemoveFigureFromBitmap(m_figure, m_x, m_y);
    }
    TrialPlacement(const TrialPlacement&) = delete;
    TrialPlacement& operator=(const TrialPlacement&) = delete;

    int CompletedLines() const { return m_completedLines; }

private:
    FieldState& m_field;
    const FigureConfig& m_figure;
    int m_x;
    int m_y;
    int m_completedLines;
};

// The lines that a figure just placed at (x, y) completes, the collapse taken back at once.
inline int CountCompletedLines(FieldState& field, const FigureConfig& figure, int x, int y)
{
    const int lines = field.DoCollapses(x, y, x + figure.SizeX(), y + figure.SizeY());
    field.UndoCollapses(x, y, x + figure.SizeX(), y + figure.SizeY());
    return lines;
}

// Draws a uniform index among the entries not yet drawn and moves that entry next, the others keeping their order:
// the order in which drawing the entries one by one out of the list into a new one would put them.
template <class T>
void Shuffle(std::vector<T>& list)
{
    for (std::size_t drawn = 0; drawn < list.size(); ++drawn)
    {
        const int remaining = static_cast<int>(list.size() - drawn);
        const auto next = list.begin() + static_cast<std::ptrdiff_t>(drawn);
        const auto pick = next + Random::Range(0, remaining);
        std::rotate(next, pick, std::next(pick));
    }
}

} // namespace bw::PlacementSearch
