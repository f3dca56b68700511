#pragma once

#include "engine/Graphics.h"
#include "engine/Math.h"

#include <array>
#include <string_view>
#include <vector>

namespace bw {

class SceneManager;

// One thing to draw, in screen pixels (origin bottom-left, y up). Corners are bottom-left, top-left,
// top-right, bottom-right of the node's rectangle; rotation and scale are already applied.
struct DrawCommand
{
    enum class Kind : int
    {
        Image = 0,
        Text = 1,
    };

    Kind Type = Kind::Image;
    std::array<Vec2, 4> Corners;
    // Tint times the opacity of every group above.
    Color Tint;
    // Screen pixels per canvas unit, for borders and font sizes.
    float Scale = 1.0f;
    const Image* ImageSource = nullptr;
    const Text* TextSource = nullptr;
};

// The frame's drawing work, built from the scene tree in draw order (parents before children, siblings in
// order, scenes in load order).
class DrawList
{
public:
    void Build(const SceneManager& scenes);
    const std::vector<DrawCommand>& Commands() const { return m_commands; }

private:
    std::vector<DrawCommand> m_commands;
};

// A backend's way of putting the draw list on screen.
class Renderer
{
public:
    virtual ~Renderer() = default;
    virtual void Render(const DrawList& drawList) = 0;
};

// Measures text as the backend will draw it, for layouts that size themselves to their text.
class TextMeasurer
{
public:
    virtual ~TextMeasurer() = default;
    // Width and height in canvas units of one line of text at a font size in canvas units.
    virtual Vec2 Measure(std::string_view text, float fontSize, bool bold) const = 0;
};

} // namespace bw
