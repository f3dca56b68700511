#pragma once

#include "board/Vec2Int.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace bw {

// One figure shape of the catalogue. The order of the cells is significant: the i-th cell is the i-th item of a
// figure on screen and the index a saved tray entry names. Shapes never change once the catalogue is read, so the
// bounding box is computed once, on first use.
struct FigureConfig
{
    int ID = 0;
    std::vector<Vec2Int> cells;
    // -1 when the shape cannot be rotated.
    int rotatedFigureID = -1;

    // Width and height of the bounding box (0 for a shape without cells).
    int SizeX() const
    {
        if (m_sizeX == -1)
            CalculateSize();
        return m_sizeX;
    }

    int SizeY() const
    {
        if (m_sizeY == -1)
            CalculateSize();
        return m_sizeY;
    }

    bool CanRotate() const { return rotatedFigureID != -1; }

    // Computes both sizes from the cells and keeps them.
    void CalculateSize() const;

private:
    mutable int m_sizeX = -1;
    mutable int m_sizeY = -1;
};

// A cell is written as {"x": 1, "y": 0}.
void from_json(const nlohmann::json& json, Vec2Int& cell);
// Read from {"ID": 6, "cells": [{"x": 0, "y": 0}, ...], "rotatedFigureID": 8}.
void from_json(const nlohmann::json& json, FigureConfig& figure);

} // namespace bw
