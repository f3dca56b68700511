#pragma once

#include "engine/Math.h"

#include <string>
#include <vector>

namespace bw {

class Node;
class QuestPictureCellView;
class Text;

// The look pieces the menu's pages share, in the game's palette.
namespace MenuWidgets {

inline constexpr int PICTURE_COLUMNS = 6;
inline constexpr int PICTURE_ROWS = 6;

// A node at a point of its parent, centred on it.
Node& Placed(Node& parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 position = {});
// A rounded card in the popups' colours.
Node& Card(Node& parent, const std::string& name, Vec2 size, Vec2 position);
// A bold localised line.
Text& Label(Node& parent, const std::string& name, std::string key, Vec2 size, Vec2 position, float fontSize,
    Color color);
// A plain number or text set from code.
Text& Value(Node& parent, const std::string& name, Vec2 size, Vec2 position, float fontSize, Color color);
// A cup on a stem and a base, filling a square of the given side.
Node& Trophy(Node& parent, float side, Color color);
// The quest picture: PICTURE_COLUMNS x PICTURE_ROWS cells filling the grid node, row 0 at the top, in cell index
// order (column + row * columns). Every place shows a faint slot; a cell of the picture a placeholder; a revealed
// cell its colour.
std::vector<QuestPictureCellView*> PictureGrid(Node& grid, float gap);

} // namespace MenuWidgets

} // namespace bw
