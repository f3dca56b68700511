#pragma once

#include "engine/Math.h"

namespace bw {

class Node;

// The classic screens' icons, put together from painted shapes; each fills a square of the given side.
namespace ClassicIcons {

Node& Crown(Node& parent, float side, Color color);
// The hole takes the colour of what lies behind the gear.
Node& Gear(Node& parent, float side, Color color, Color holeColor);

} // namespace ClassicIcons

} // namespace bw
