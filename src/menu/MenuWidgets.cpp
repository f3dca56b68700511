/*
 * Builds small node trees in code and hands back a reference to the part the caller needs. Placed
 * does the groundwork of creating a child and centring its pivot, and the cards, texts, trophy and
 * picture cells start from it. Sizes and positions are in the parent's units, with the trophy and
 * the picture grid scaling their parts from the room they are given.
 */
#include "menu/MenuWidgets.h"

#include "app/Palette.h"
#include "app/UiBuilder.h"
#include "engine/Graphics.h"
#include "engine/Node.h"
#include "engine/SpritePainter.h"
#include "menu/QuestPictureCellView.h"
#include "services/PopupWidgets.h"

namespace bw::MenuWidgets {

namespace {

constexpr float CARD_RADIUS = 40.0f;
constexpr float SLOT_ALPHA = 0.35f;
constexpr float TILE_BEVEL = 0.3f;

// Size and position are fractions of the icon's side, so one set of numbers draws the trophy at
// any scale: with side 100, the cup's {0.56, 0.5} becomes 56 by 50.
Image& Shape(Node& icon, const char* name, SpritePtr picture, Vec2 size, Vec2 position, float side, Color color)
{
    Node& shape = icon.CreateChild(name);
    shape.Transform().Place(Vec2::Half(), size * side, position * side);
    Image& image = UiBuilder::AddImage(shape, std::move(picture), color);
    image.RaycastTarget = false;
    return image;
}

} // namespace

Node& Placed(Node& parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 position)
{
    Node& node = parent.CreateChild(name);
    node.Transform().Place(anchor, size, position).SetPivot(Vec2::Half());
    return node;
}

Node& Card(Node& parent, const std::string& name, Vec2 size, Vec2 position)
{
    Node& card = Placed(parent, name, Vec2::Half(), size, position);
    UiBuilder::AddImage(card, UiBuilder::RoundedSprite(CARD_RADIUS), PopupWidgets::CARD);
    return card;
}

Text& Label(Node& parent, const std::string& name, std::string key, Vec2 size, Vec2 position, float fontSize,
    Color color)
{
    Node& node = Placed(parent, name, Vec2::Half(), size, position);
    return PopupWidgets::StaticLabel(node, std::move(key), fontSize, color);
}

Text& Value(Node& parent, const std::string& name, Vec2 size, Vec2 position, float fontSize, Color color)
{
    Node& node = Placed(parent, name, Vec2::Half(), size, position);
    return UiBuilder::AddText(node, "", fontSize, color);
}

Node& Trophy(Node& parent, float side, Color color)
{
    // The ring is made on the first call and shared by all later trophies; each one gets its
    // colour from the image tint, which is why the picture itself is white.
    static const SpritePtr ring = SpritePainter::Disc(128, Color::Clear(), Color::White(), 14.0f);
    Node& icon = Placed(parent, "Trophy", Vec2::Half(), {side, side});
    for (const float x : {-0.3f, 0.3f})
        Shape(icon, "Handle", ring, {0.3f, 0.3f}, {x, 0.2f}, side, color);
    Shape(icon, "Cup", UiBuilder::RoundedSprite(30.0f, 0.25f), {0.56f, 0.5f}, {0.0f, 0.17f}, side, color);
    Shape(icon, "Stem", UiBuilder::RoundedSprite(4.0f), {0.12f, 0.2f}, {0.0f, -0.18f}, side, color);
    Shape(icon, "Base", UiBuilder::RoundedSprite(10.0f, 0.25f), {0.5f, 0.13f}, {0.0f, -0.34f}, side, color);
    return icon;
}

std::vector<QuestPictureCellView*> PictureGrid(Node& grid, float gap)
{
    // The grid node must already have its final size here, since the cells are measured once and
    // do not follow a later resize.
    const Vec2 area = grid.Transform().Size();
    // Gaps lie only between cells, one fewer than the cells in a row or column. A width of 660
    // with a gap of 12 gives (660 - 60) / 6 = 100 per cell.
    const Vec2 cell = {(area.x - gap * (PICTURE_COLUMNS - 1)) / PICTURE_COLUMNS,
        (area.y - gap * (PICTURE_ROWS - 1)) / PICTURE_ROWS};
    const float radius = cell.x * 0.14f;
    std::vector<QuestPictureCellView*> cells;
    for (int row = 0; row < PICTURE_ROWS; ++row)
    {
        for (int column = 0; column < PICTURE_COLUMNS; ++column)
        {
            // Positions are cell centres measured from the middle of the grid. In the same example
            // column 0 lands at 50 - 330 = -280 and column 5 at 560 + 50 - 330 = 280. Rows count
            // downwards, so y falls as the row grows.
            const Vec2 position = {(cell.x + gap) * static_cast<float>(column) + cell.x / 2.0f - area.x / 2.0f,
                area.y / 2.0f - (cell.y + gap) * static_cast<float>(row) - cell.y / 2.0f};
            const std::string name = "Cell" + std::to_string(column + row * PICTURE_COLUMNS);
            Node& slot = Placed(grid, name, Vec2::Half(), cell, position);
            UiBuilder::AddImage(slot, UiBuilder::RoundedSprite(radius), Palette::CELL.WithAlpha(SLOT_ALPHA))
                .RaycastTarget = false;
            // The root sits inside the slot, so switching it off for a place without a tile leaves
            // the faint slot image showing.
            Node& root = slot.CreateChild("Root");
            root.Transform().Stretch();
            UiBuilder::AddImage(root, UiBuilder::RoundedSprite(radius), Palette::CELL).RaycastTarget = false;
            Node& visible = root.CreateChild("Visible");
            visible.Transform().Stretch();
            Image& tile = UiBuilder::AddImage(visible, UiBuilder::RoundedSprite(radius, TILE_BEVEL));
            tile.RaycastTarget = false;
            cells.push_back(&slot.AddComponent<QuestPictureCellView>(root, visible, tile));
        }
    }
    return cells;
}

} // namespace bw::MenuWidgets
