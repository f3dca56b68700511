#pragma once

#include "engine/Graphics.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

#include <string>

namespace bw {

class Node;

// Small helpers for screens built in code.
namespace UiBuilder {

// A full-screen vertical gradient in the shared background colours.
Node& Background(Node& parent);
// A white rounded rectangle sprite, to be tinted; sliced so it stretches to any size.
SpritePtr RoundedSprite(float radius, float bevel = 0.0f);
Image& AddImage(Node& node, SpritePtr sprite, Color tint = Color::White());
Text& AddText(Node& node, std::string value, float fontSize, Color color, bool bold = true);

} // namespace UiBuilder

} // namespace bw
