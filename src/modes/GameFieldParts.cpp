/*
 * Builds the board nodes and slots of a game screen and runs the steps of a turn on them: a
 * figure's drop, the bursts of cleared lines, the fall after a magnet clear and the covering of
 * the field. The caller holds the board, placement and effect target and passes them from step to
 * step. MakeField comes first, since FitBoard and CreateSlots work on its nodes, and the burst
 * functions need a matrix that CreateSlots has filled. The routines suspend between steps, so
 * objects passed to them by reference must live until they end.
 */
#include "modes/GameFieldParts.h"

#include "app/FlexibleGridLayout.h"
#include "app/GameLauncher.h"
#include "app/Palette.h"
#include "app/ServiceLocator.h"
#include "app/UiBuilder.h"
#include "board/FieldItem.h"
#include "board/FieldMatrix.h"
#include "board/FieldSlot.h"
#include "board/Figure.h"
#include "board/FiguresContainer.h"
#include "board/RectTypeExt.h"
#include "board/TurnScoring.h"
#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SpritePainter.h"
#include "engine/Tween.h"
#include "modes/classic/PerfectEffect.h"
#include "modes/classic/ScoreDeltaEffect.h"
#include "services/EffectPoolItem.h"
#include "services/EffectsManager.h"
#include "services/GameConfig.h"
#include "persistence/SaveData.h"
#include "persistence/UserData.h"
#include "services/PopupWidgets.h"
#include "services/sound/SoundManagerExt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace bw::GameFieldParts {

namespace {

constexpr int CLASSIC_SIDE = 8;
// The board's margin round the grid, and the light round the board.
constexpr float BOARD_MARGIN = 24.0f;
// A total over both sides, as it is used as a size delta: the light reaches 88 past each edge of
// the board.
constexpr float HALO_MARGIN = 176.0f;
constexpr float FIELD_Y = 60.0f;
constexpr float BOARD_RADIUS = 30.0f;
constexpr float HALO_ALPHA = 0.35f;
constexpr Vec2 BANNER_SIZE = {900.0f, 200.0f};
constexpr float BANNER_RADIUS = 48.0f;
constexpr float BANNER_BEVEL = 0.3f;
constexpr float BANNER_FONT_SIZE = 84.0f;
constexpr float BANNER_POP_TIME = 0.35f;
constexpr const char* NO_MORE_MOVES_KEY = "result_gameOver";

// A faint warm light round the board.
const SpritePtr& HaloPicture()
{
    // Painted on the first call and shared by every board after it.
    static const SpritePtr halo =
        SpritePainter::Glow({"FieldHalo", 128, Color::White(), Color::White().WithAlpha(0.0f), 0.8f});
    return halo;
}

// Cells keep the 8 by 8 board's size; a field with more than eight cells a side shrinks them to that board.
Vec2 BoardSize(int sizeX, int sizeY)
{
    // CLASSIC_SIDE in the maximum stops a small field from enlarging its cells. A 10 by 6 field
    // has longest 10, so a cell is 120 * 8 / 10 = 96 and the board 984 by 600.
    const float longest = static_cast<float>(std::max({sizeX, sizeY, CLASSIC_SIDE}));
    const float cell = CELL_SIZE * static_cast<float>(CLASSIC_SIDE) / longest;
    return {cell * static_cast<float>(sizeX) + BOARD_MARGIN, cell * static_cast<float>(sizeY) + BOARD_MARGIN};
}

// The two lists run in parallel: kinds[i] is the kind of rows[i], and the loop stops at the
// shorter one. A kind without an effect costs only its own row the burst, while SpawnLineEffects
// gives up on all its lines.
void SpawnMagnetRowEffects(const CollapseFxTarget& target, const GameConfig& gameConfig, const FieldMatrix& field,
    const std::vector<int>& rows, const std::vector<RectType>& kinds)
{
    const SettingConfig& theme = gameConfig.GetCurrentSetting();
    for (std::size_t i = 0; i < rows.size() && i < kinds.size(); ++i)
    {
        const RectSettings* settings = theme.GetByType(kinds[i]);
        if (settings == nullptr || settings->collapseFx.empty())
        {
            Log::Error("There is no collapseFx for rectType {0}!", static_cast<int>(kinds[i]));
            continue;
        }
        const int y = rows[i];
        SpawnCollapseFx(target, *settings, Midpoint(*field(0, y), *field(field.SizeX() - 1, y)), 0.0f);
    }
}

// Moves each item that may fall by the same distance, clearedRows, with larger y lying lower. With
// 8 rows and 2 cleared, the scan starts at y = 5, whose item goes to 7, and ends at y = 0, whose
// item goes to 2.
void DropItemsAfterMagnet(FieldMatrix& field, int clearedRows)
{
    for (int x = 0; x < field.SizeX(); ++x)
    {
        // Bottom to top, so that a slot is vacated before the item from above arrives: with 2
        // cleared rows, the item at 5 leaves for 7 before the one at 3 takes its place.
        for (int y = field.SizeY() - 1 - clearedRows; y >= 0; --y)
        {
            FieldSlot& from = *field(x, y);
            FieldItem* item = from.AttachedItem.Value();
            if (item == nullptr || !from.IsAllowMoveDownByMagnet())
                continue;
            FieldSlot& to = *field(x, y + clearedRows);
            // Remembered before the item changes slots and restored afterwards, so that the glide
            // starts where the player last saw the item.
            const Vec2 start = item->Transform().WorldPosition();
            from.Detach(*item);
            to.Attach(*item, false);
            item->Transform().SetWorldPosition(start);
            Tween::Move(item->GetNode(), to.Transform().WorldPosition(), MAGNET_MOVE_TIME);
        }
    }
}

} // namespace

Node& StretchedChild(Node& parent, const char* name)
{
    Node& child = parent.CreateChild(name);
    child.Transform().Stretch();
    return child;
}

// Both early exits come before any slot, counter or placement field is changed. The figure's items
// and the placement are used again after the wait, so they must outlive it.
Routine PlaceFigure(Figure& figure, FiguresContainer& tray, SaveData& record, Placement& placement)
{
    const std::vector<FieldItem*> items = figure.Items();
    if (std::any_of(items.begin(), items.end(), [](const FieldItem* item) { return item->Slot == nullptr; }))
    {
        Log::Error("A figure with id = {0} was dropped with an item over no slot", figure.Config().ID);
        co_return;
    }
    if (!tray.RemoveFigure(&figure))
        co_return;
    figure.Interactable(false);

    // Shared with the tweens, which may outlive this sequence when the panel goes.
    auto settled = std::make_shared<std::size_t>(0);
    Vec2 center;
    for (FieldItem* item : items)
    {
        FieldSlot& slot = *item->Slot;
        const Vec2 target = slot.Transform().WorldPosition();
        slot.Attach(*item, true);
        // Counting in OnKill rather than OnComplete lets a glide that is cut short count too, so
        // the wait below cannot hang on it. OnAttached runs only for an item whose glide
        // completes.
        Tween::Move(item->GetNode(), target, ATTACH_TIME)
            .OnComplete([item] { item->OnAttached(); })
            .OnKill([settled] { ++*settled; });
        Tween::Scale(item->GetNode(), 1.0f, ATTACH_TIME);
        const std::optional<RectType> kind = item->Kind();
        // The first ordinary kind wins, since the field then no longer equals NO_RECT_TYPE; this
        // relies on the caller passing a fresh placement. A figure with no ordinary item leaves it
        // at NO_RECT_TYPE.
        if (placement.AttachedItemType == NO_RECT_TYPE && kind && RectTypeExt::IsOrdinary(*kind))
            placement.AttachedItemType = static_cast<int>(*kind);
        // Sums the slots' positions and not the items', which are still on their way.
        center += target;
    }
    // Set before the wait, so only Placed tells that the drop is finished. A figure without items
    // keeps the Center it came with, which avoids a division by zero.
    placement.Cells = static_cast<int>(items.size());
    if (!items.empty())
        placement.Center = center / static_cast<float>(items.size());

    // The user's total is saved at once, while the record is only changed in memory here.
    ++record.CurrentTurn;
    UserData& user = GameLauncher::UserData();
    ++user.TotalTurnsCounter;
    user.Save();
    SoundManagerExt::PlayFigurePlacedOnField();

    // The wait holds a plain pointer: GCC 12 releases a shared_ptr captured in a co_await expression twice.
    const std::size_t* settledCount = settled.get();
    // The pointer stays valid because settled itself lives in this routine until the wait is over.
    co_await WaitUntil([settledCount, count = items.size()] { return *settledCount >= count; });
    placement.Placed = true;
}

// The children are made from back to front: light, board, grid, effects. All of them are anchored
// to the edges of the Field node, so they follow its size.
FieldBoard MakeField(Node& root)
{
    FieldBoard board;
    Node& field = root.CreateChild("Field");
    field.Transform().Place(Vec2::Half(), BoardSize(CLASSIC_SIDE, CLASSIC_SIDE), {0.0f, FIELD_Y});
    Node& halo = field.CreateChild("Halo");
    halo.Transform().SetAnchors(Vec2::Zero(), {1.0f, 1.0f}).SetSizeDelta({HALO_MARGIN, HALO_MARGIN});
    Image& light = UiBuilder::AddImage(halo, HaloPicture(), Palette::ACCENT.WithAlpha(HALO_ALPHA));
    light.Type = ImageType::Simple;
    light.RaycastTarget = false;
    Node& back = StretchedChild(field, "Board");
    UiBuilder::AddImage(back, UiBuilder::RoundedSprite(BOARD_RADIUS), Palette::BOARD).RaycastTarget = false;
    Node& grid = field.CreateChild("Grid");
    // The negative delta takes the margin off again and leaves exactly the cells: 984 - 24 = 960,
    // eight cells of 120.
    grid.Transform().SetAnchors(Vec2::Zero(), {1.0f, 1.0f}).SetSizeDelta({-BOARD_MARGIN, -BOARD_MARGIN});
    board.Field = &field;
    board.Layout = &grid.AddComponent<FlexibleGridLayout>();
    board.FxRoot = &StretchedChild(field, "FxRoot");
    return board;
}

// Resizes only the Field node; its stretched children follow. A side below 1 counts as 1, so an
// empty field still gets a board of one cell.
void FitBoard(const FieldBoard& board, int sizeX, int sizeY)
{
    board.Field->Transform().SetSizeDelta(BoardSize(std::max(sizeX, 1), std::max(sizeY, 1)));
}

Node& MakeNoMoreMovesBanner(Node& root)
{
    Node& banner = root.CreateChild("NoMoreMoves");
    banner.Transform().Place(Vec2::Half(), BANNER_SIZE, {0.0f, FIELD_Y});
    UiBuilder::AddImage(banner, UiBuilder::RoundedSprite(BANNER_RADIUS, BANNER_BEVEL), Palette::BLOCKS[0])
        .RaycastTarget = false;
    Node& label = StretchedChild(banner, "Label");
    Text& text = PopupWidgets::StaticLabel(label, NO_MORE_MOVES_KEY, BANNER_FONT_SIZE, Color::White());
    text.Outline = Palette::BACKGROUND_BOTTOM;
    text.OutlineWidth = 5.0f;
    return banner;
}

// The scale has to be 0 before the tween starts, as the tween grows from the current scale. Moving
// the banner to the end of its siblings puts it above nodes added after it was made, and OutBack
// swells it slightly past full size before it settles.
void ShowNoMoreMovesBanner(Node& banner)
{
    banner.SetActive(true);
    banner.SetAsLastSibling();
    banner.Transform().SetLocalScale(0.0f);
    Tween::Scale(banner, 1.0f, BANNER_POP_TIME).SetEase(Ease::OutBack);
}

Node& MakeRaycastBlock(Node& root)
{
    Node& block = StretchedChild(root, "EndGameRaycastBlock");
    // RaycastTarget is left alone here, unlike in the other images, because this one exists to
    // catch touches.
    block.AddComponent<Image>().Tint = Color::Clear();
    return block;
}

// The returned list follows the loops: slot (x, y) is at index x * SizeY + y, so on an 8 by 8
// field slot (2, 3) is number 19.
std::vector<FieldSlot*> CreateSlots(FlexibleGridLayout& layout, FieldMatrix& field, const SpritePtr& emptyCell)
{
    // The grid node must have a parent, as the pointer is used unchecked; on a board from
    // MakeField it is the Field node.
    Node& slotsParent = *layout.GetNode().Parent();
    std::vector<FieldSlot*> slots;
    for (int x = 0; x < field.SizeX(); ++x)
    {
        for (int y = 0; y < field.SizeY(); ++y)
        {
            FieldSlot& slot = FieldSlot::Create(slotsParent);
            slot.Image().Picture = emptyCell;
            layout.Attach(x, y, slot.GetNode());
            field(x, y) = &slot;
            slot.Coord = {x, y};
            slots.push_back(&slot);
        }
    }
    return slots;
}

// With an even number of slots between the ends, the point lies on a border: columns 0 and 7 give
// the line between columns 3 and 4.
Vec2 Midpoint(const FieldSlot& first, const FieldSlot& last)
{
    return (first.Transform().WorldPosition() + last.Transform().WorldPosition()) * 0.5f;
}

void KeepInside(Node& node, const RectTransform& area)
{
    // Taking the lowest and highest of the corners gives an upright box even for a rotated or
    // mirrored rectangle.
    const auto bounds = [](const RectTransform& rect) {
        const auto corners = rect.WorldCorners();
        Vec2 low = corners[0];
        Vec2 high = corners[0];
        for (const Vec2 corner : corners)
        {
            low = {std::min(low.x, corner.x), std::min(low.y, corner.y)};
            high = {std::max(high.x, corner.x), std::max(high.y, corner.y)};
        }
        return std::pair{low, high};
    };
    const auto [low, high] = bounds(node.Transform());
    const auto [areaLow, areaHigh] = bounds(area);
    // The correction along one axis. Against an area from 100 to 500, a node from 90 to 130 gets
    // +10, one from 480 to 520 gets -20 and one already inside gets 0. A node larger than the area
    // cannot fit: if it sticks out on both sides, its low edge is aligned and the high one stays
    // outside.
    const auto shift = [](float lowEdge, float highEdge, float areaLowEdge, float areaHighEdge) {
        if (lowEdge < areaLowEdge)
            return areaLowEdge - lowEdge;
        return highEdge > areaHighEdge ? areaHighEdge - highEdge : 0.0f;
    };
    const Vec2 offset = {shift(low.x, high.x, areaLow.x, areaHigh.x), shift(low.y, high.y, areaLow.y, areaHigh.y)};
    node.Transform().SetWorldPosition(node.Transform().WorldPosition() + offset);
}

Vec2 ClampedPopupPosition(const FlexibleGridLayout& layout, const FieldMatrix& field, Vec2 center)
{
    const int sizeX = field.SizeX();
    const int sizeY = field.SizeY();
    // The bounds on the indices keep narrow fields valid. An 8 by 8 field uses cells (1, 6) and
    // (6, 1); a 1 by 1 field uses (0, 0) twice, which pins the pop-up there.
    const Vec2 first = layout.GetWorldPosition(std::min(1, sizeX - 1), std::max(sizeY - 2, 0));
    const Vec2 last = layout.GetWorldPosition(std::max(sizeX - 2, 0), std::min(1, sizeY - 1));
    // The corners are sorted first because std::clamp is undefined when its low bound exceeds the
    // high one. On a field two cells wide, first is in column 1 and last in column 0.
    return {std::clamp(center.x, std::min(first.x, last.x), std::max(first.x, last.x)),
        std::clamp(center.y, std::min(first.y, last.y), std::max(first.y, last.y))};
}

const GameConfig* RegisteredConfig()
{
    // ServiceLocator::I() is reached only after its component has been found in the scenes.
    if (Engine::Current().Scenes().FindComponent<ServiceLocator>() == nullptr)
        return nullptr;
    ServiceLocator& registry = ServiceLocator::I();
    return registry.IsBound<GameConfig>() ? &registry.Resolve<GameConfig>() : nullptr;
}

float EffectsSpeed(const GameConfig& gameConfig)
{
    // A speed of 0 or less would freeze every pop-up, and with them the points they carry and the end of the game.
    const float speed = gameConfig.EffectsSpeed();
    // NaN already fails the comparison with 0; isfinite is there for infinity.
    if (speed > 0.0f && std::isfinite(speed))
        return speed;
    Log::Error("effectsSpeed {0} cannot play the effects; 1 is used instead", speed);
    return 1.0f;
}

ScoreDeltaEffect* CreateScoreDeltaEffect(const GameConfig& gameConfig, Node& parent)
{
    const std::string& path = gameConfig.visualEffectsConfig.scoreDeltaEffect;
    Node* node = Engine::Current().Templates().Instantiate(path, parent);
    ScoreDeltaEffect* effect = node != nullptr ? node->GetComponent<ScoreDeltaEffect>() : nullptr;
    if (effect == nullptr)
    {
        // The points are credited all the same, only without their pop-up.
        Log::Error("There is no score effect {0}!", path);
        // A template that exists but lacks the component would otherwise leave a stray node under
        // parent.
        if (node != nullptr)
            node->Destroy();
    }
    return effect;
}

// linesCount chooses the picture and colorType only its colours. Without colours for the kind, or
// without a PerfectEffect on the node, the picture is returned as the template made it. A missing
// template also gives null.
Node* MakePerfectPicture(const GameConfig& gameConfig, Node& parent, int linesCount, int colorType)
{
    const PerfectSettings* settings = gameConfig.visualEffectsConfig.GetPerfectSettings(linesCount);
    if (settings == nullptr)
        return nullptr;
    Node* picture = Engine::Current().Templates().Instantiate(settings->perfect, parent);
    const RectSettings* colors = gameConfig.GetCurrentSetting().GetByType(colorType);
    if (picture != nullptr && colors != nullptr)
        if (PerfectEffect* perfect = picture->GetComponent<PerfectEffect>())
            perfect->Initialize(colors->perfectEffectColors);
    return picture;
}

// Each call adds one more cover to the slot; an earlier one is not replaced.
Image& CoverSlot(FieldSlot& slot, SpritePtr picture)
{
    Node& cover = StretchedChild(slot.GetNode(), "Cover");
    auto& image = cover.AddComponent<Image>();
    image.Picture = std::move(picture);
    image.RaycastTarget = false;
    return image;
}

SpritePtr RandomOrdinaryPicture(const GameConfig& gameConfig)
{
    const RectSettings* settings = gameConfig.GetCurrentSetting().GetRandomOrdinaryRect();
    return settings != nullptr ? settings->sprite : nullptr;
}

Routine CoverField(const FieldMatrix& field, const GameConfig& gameConfig, float delayBetweenCells)
{
    for (int y = 0; y < field.SizeY(); ++y)
    {
        for (int x = 0; x < field.SizeX(); ++x)
        {
            FieldSlot& slot = *field(x, y);
            CoverSlot(slot, RandomOrdinaryPicture(gameConfig));
            // The item is only hidden and stays attached, so the matrix still counts the slot as
            // filled.
            if (FieldItem* item = slot.AttachedItem.Value())
                item->GetNode().SetActive(false);
            // The pause follows every cell, the last one included: 64 cells at 0.02 seconds take
            // at least 1.28 seconds.
            co_await WaitSeconds(delayBetweenCells);
        }
    }
}

// Without an effects manager the burst is skipped silently. With one, both pointers in target must
// be set, as they are used unchecked.
void SpawnCollapseFx(const CollapseFxTarget& target, const RectSettings& settings, Vec2 position, float rotation)
{
    if (!EffectsManager::HasInstance())
        return;
    EffectsManager::I()
        .Spawn(settings.collapseFx, *target.FxRoot)
        .SetPosition(position)
        .SetRotation(rotation)
        .SetEffectParent(*target.EffectParent)
        .SetSpeedMultiplier(target.SpeedMultiplier)
        .SetLifetime(COLLAPSE_FX_LIFETIME);
}

// One kind colours all the lines of the clear, so it is looked up once and a missing effect logs a
// single error.
void SpawnLineEffects(const CollapseFxTarget& target, const GameConfig& gameConfig, const FieldMatrix& field,
    int rectType, const std::vector<int>& rows, const std::vector<int>& columns)
{
    const RectSettings* settings = gameConfig.GetCurrentSetting().GetByType(rectType);
    if (settings == nullptr || settings->collapseFx.empty())
    {
        Log::Error("There is no collapseFx for rectType {0}!", rectType);
        return;
    }
    for (const int y : rows)
        SpawnCollapseFx(target, *settings, Midpoint(*field(0, y), *field(field.SizeX() - 1, y)), 0.0f);
    for (const int x : columns)
        SpawnCollapseFx(target, *settings, Midpoint(*field(x, 0), *field(x, field.SizeY() - 1)), COLUMN_ROTATION);
}

// The target and both functions are taken by value, since the routine may resume after the
// caller's arguments are gone; the field and the configuration must outlive it.
Routine MagnetCollapse(FieldMatrix& field, const GameConfig& gameConfig, CollapseFxTarget target,
    std::function<void()> callback, std::function<void(int)> credit)
{
    int cells = 0;
    int lines = 0;
    std::vector<int> rows;
    std::vector<RectType> kinds;
    field.CollapseAfterMagnet(cells, lines, rows, kinds);
    int points = 0;
    if (cells > 0)
    {
        // The score depends on the lines; the cell count only tells whether anything was cleared.
        points = TurnScoring::LineScore(gameConfig.scoreConfig.EndlessModeScoreConfig().scoreForLine, lines);
        // The bursts are placed by the slots and not the items, so the rows may already be empty.
        SpawnMagnetRowEffects(target, gameConfig, field, rows, kinds);
        co_await WaitSeconds(MAGNET_WAIT_TIME);
        DropItemsAfterMagnet(field, static_cast<int>(rows.size()));
        // Only one frame passes, so callback can run while the items are still gliding, though
        // they already belong to their new slots.
        co_await NextFrame();
    }
    // Both functions run even when nothing was cleared, callback before credit. The tests matter
    // because calling an empty std::function throws.
    if (callback)
        callback();
    if (credit)
        credit(points);
}

} // namespace bw::GameFieldParts
