#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

#include <string>

namespace bw {

// Opacity and input switches for a whole subtree.
class CanvasGroup : public Component
{
public:
    float Alpha = 1.0f;
    bool Interactable = true;
    bool BlocksRaycasts = true;
    // Groups above this one no longer apply to the subtree.
    bool IgnoreParentGroups = false;
};

// Something drawn for a node: its colour multiplies the picture and the opacity of the groups above it.
// A graphic with RaycastTarget set receives pointer events over its rectangle.
class Graphic : public Component
{
public:
    Color Tint = Color::White();
    bool RaycastTarget = true;
};

enum class ImageType : int
{
    Simple = 0,
    // The sprite's borders keep their size; the middle stretches.
    Sliced = 1,
    // Only a part of the picture is drawn, growing from one side by FillAmount.
    Filled = 2,
};

enum class FillOrigin : int
{
    Left = 0,
    Bottom = 1,
    Right = 2,
    Top = 3,
};

enum class ImageMaterial : int
{
    Default = 0,
    Additive = 1,
    Grayscale = 2,
};

class Image : public Graphic
{
public:
    SpritePtr Picture;
    ImageType Type = ImageType::Simple;
    float FillAmount = 1.0f;
    FillOrigin Fill = FillOrigin::Left;
    // Canvas units per sprite pixel for the borders of a sliced image.
    float BorderScale = 1.0f;
    bool PreserveAspect = false;
    ImageMaterial Material = ImageMaterial::Default;
};

enum class TextAlignment : int
{
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
};

class Text : public Graphic
{
public:
    Text() { RaycastTarget = false; }

    std::string Value;
    // In canvas units (the reference canvas is 1080 by 1920).
    float FontSize = 48.0f;
    bool Bold = false;
    TextAlignment Alignment = TextAlignment::Center;
    bool WordWrap = false;
    Color Outline = Color::Clear();
    float OutlineWidth = 0.0f;
};

} // namespace bw
