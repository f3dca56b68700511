#pragma once

#include "engine/Graphics.h"
#include "engine/Math.h"

#include <string>

namespace bw {

class Button;
class LocalizedUIText;
class Node;

// The shared look of the service popups (settings, rating): a rounded card over the dimmed game, bold white
// localised texts and one accent colour per action.
namespace PopupWidgets {

inline constexpr Color CARD = Color::Hex(0x1F2F57);
inline constexpr Color CARD_OUTLINE = Color::Hex(0x3A4F86);
inline constexpr Color ROW = Color::Hex(0x15213F);

// A full-screen invisible button under the card: a tap beside the card.
Button& BackgroundTap(Node& root);
Node& Card(Node& root, Vec2 size);
// A text that shows the key's translation; the node fills its parent unless placed otherwise.
Text& StaticLabel(Node& node, std::string key, float fontSize, Color color, bool bold = true);
// A bevelled rounded button with a localised label; the caller places it.
Button& ActionButton(Node& parent, const std::string& name, std::string labelKey, Color accent);
// The same with a label that code sets (LocalizedUIText::Set), handed back through label.
Button& ActionButton(Node& parent, const std::string& name, Color accent, LocalizedUIText*& label);
// A round red button with a cross, for closing, of CLOSE_SIZE; the caller places it.
Button& CloseButton(Node& parent);

inline constexpr Vec2 CLOSE_SIZE = {112, 112};

} // namespace PopupWidgets

} // namespace bw
