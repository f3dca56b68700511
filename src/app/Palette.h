#pragma once

#include "engine/Math.h"

#include <array>

namespace bw {

// The colours every screen shares: dark blue backgrounds, white bold text, one accent per action.
namespace Palette {

inline constexpr Color BACKGROUND_TOP = Color::Hex(0x22345E);
inline constexpr Color BACKGROUND_BOTTOM = Color::Hex(0x0E1730);
inline constexpr Color BOARD = Color::Hex(0x0A1228);
inline constexpr Color CELL = Color::Hex(0x1B2950);
inline constexpr Color TEXT_MUTED = Color::Hex(0xB9C6E6);
inline constexpr Color ACCENT = Color::Hex(0xF7CB45);
inline constexpr std::array<Color, 7> BLOCKS = {Color::Hex(0xE84A5F), Color::Hex(0xF5922F), Color::Hex(0xF7CB45),
    Color::Hex(0x4CC35E), Color::Hex(0x2EC4D6), Color::Hex(0x9B5DE5), Color::Hex(0xEF8594)};

} // namespace Palette

} // namespace bw
