#pragma once

#include "engine/Math.h"
#include "engine/Sprite.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace bw {

enum class ThemeShape : int
{
    // A flat rounded square: an empty field cell.
    Cell = 0,
    // A bevelled block with an inner mark: an ordinary colour.
    Block = 1,
    // A faceted gem.
    Gem = 2,
    Coin = 3,
    Star = 4,
    // A framed landscape tile.
    Picture = 5,
};

// The small mark inside a block, so that colours can be told apart without seeing them.
enum class ThemeMark : int
{
    None = 0,
    Triangle = 1,
    Circle = 2,
    Diamond = 3,
    Square = 4,
    Plus = 5,
    Minus = 6,
    Star = 7,
};

// How one picture of the theme is painted, as the theme data writes it:
// {"shape": "block", "color": {"r": 0.91, "g": 0.29, "b": 0.37}, "mark": "triangle", "plate": {...}, "size": 128}.
struct ThemeSpriteRecipe
{
    ThemeShape shape = ThemeShape::Block;
    Color color = Color::White();
    ThemeMark mark = ThemeMark::None;
    // The rounded plate behind a gem, coin or star on the field; a goal picture has none.
    std::optional<Color> plate;
    // Width and height in pixels.
    int size = 128;
};

// Shapes and marks are read by name ("block", "triangle"); an unknown name or a size outside
// [MIN_SIZE, MAX_SIZE] is a reading error.
void from_json(const nlohmann::json& json, ThemeSpriteRecipe& recipe);

// Paints the theme's cell pictures and the overlays of slots and items, in the proportions of the reference
// screen: rounded corners, a darker lower rim under the face, a light band along the top.
class ThemePainter
{
public:
    static constexpr int MIN_SIZE = 8;
    static constexpr int MAX_SIZE = 512;
    static constexpr int OVERLAY_SIZE = 128;

    // Equal recipes give the same picture.
    static SpritePtr Paint(const ThemeSpriteRecipe& recipe);

    // The outline shown on a cell while a figure hovers over it.
    static SpritePtr HoverOutline();
    // The mark of a cell where the dragged figure has its only place.
    static SpritePtr ItemPreview();
    // The blast preview of the TNT booster.
    static SpritePtr BlastPreview();
    // The soft shadow under a figure's item, painted white to be tinted.
    static SpritePtr Shadow();

private:
    static SpritePtr PaintNew(const ThemeSpriteRecipe& recipe);
};

} // namespace bw
