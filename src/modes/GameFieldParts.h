#pragma once

#include "board/RectType.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"

#include <functional>
#include <vector>

namespace bw {

class FieldMatrix;
class FieldSlot;
class Figure;
class FiguresContainer;
class FlexibleGridLayout;
class GameConfig;
class IEffectParent;
class Image;
class Node;
class RectTransform;
class SaveData;
class ScoreDeltaEffect;
struct RectSettings;

// The pieces of a game screen that the classic and the quest controllers share: the board with its grid of slots,
// the no-more-moves banner, the input blocker, the line-clear bursts, the covering of a lost field and the magnet
// clear.
namespace GameFieldParts {

// The side of one cell on the board, whatever the field's size.
inline constexpr float CELL_SIZE = 120.0f;
inline constexpr float COLLAPSE_FX_LIFETIME = 3.0f;
inline constexpr float COLUMN_ROTATION = 90.0f;
inline constexpr float MAGNET_WAIT_TIME = 0.2f;
inline constexpr float MAGNET_MOVE_TIME = 0.2f;
// Seconds a dropped figure's items take to glide onto their slots.
inline constexpr float ATTACH_TIME = 0.05f;

// What a drop leaves for the rest of the turn.
struct Placement
{
    bool Placed = false;
    // The first ordinary colour of the figure: its clear bursts in it. A gem it carries has no burst of its own.
    int AttachedItemType = NO_RECT_TYPE;
    // The mean position of the placed cells.
    Vec2 Center;
    int Cells = 0;
};

// What MakeField builds: the rounded board with the slots' grid on it and the parent of the line-clear effects.
struct FieldBoard
{
    Node* Field = nullptr;
    FlexibleGridLayout* Layout = nullptr;
    Node* FxRoot = nullptr;
};

// Where the line-clear bursts of a game go.
struct CollapseFxTarget
{
    Node* FxRoot = nullptr;
    IEffectParent* EffectParent = nullptr;
    float SpeedMultiplier = 1.0f;
};

Node& StretchedChild(Node& parent, const char* name);
// The first half of a turn: the dropped figure leaves the tray, its items attach to the slots under them and
// glide into place, and the turn is counted in the record and in the user's total. Ends once every item has
// settled; placement.Placed stays false when the figure cannot be placed (an item over no slot, or a figure the
// tray does not hold).
Routine PlaceFigure(Figure& figure, FiguresContainer& tray, SaveData& record, Placement& placement);

// The board for an 8 by 8 field, a little above the middle of the canvas.
FieldBoard MakeField(Node& root);
// Sizes the board for a field of the given size: its cells keep the size of the 8 by 8 board's, and a larger
// field fits into the 8 by 8 board.
void FitBoard(const FieldBoard& board, int sizeX, int sizeY);
Node& MakeNoMoreMovesBanner(Node& root);
void ShowNoMoreMovesBanner(Node& banner);
// A transparent full-screen image that takes every touch once a game is ending.
Node& MakeRaycastBlock(Node& root);

// Makes the slots of the field, column by column, each on its grid cell with the empty-cell picture, and stores
// them in the field.
std::vector<FieldSlot*> CreateSlots(FlexibleGridLayout& layout, FieldMatrix& field, const SpritePtr& emptyCell);

Vec2 Midpoint(const FieldSlot& first, const FieldSlot& last);
// Moves node by the least amount that brings its rectangle inside the area's rectangle.
void KeepInside(Node& node, const RectTransform& area);
// The centre of a clear kept inside the grid cells (1, SizeY - 2) and (SizeX - 2, 1), so that a pop-up there
// stays on the board.
Vec2 ClampedPopupPosition(const FlexibleGridLayout& layout, const FieldMatrix& field, Vec2 center);

// The configuration in the registry, none before it is registered (templates may be built before).
const GameConfig* RegisteredConfig();

// The remote effects speed, or 1 with an error line when it would freeze the effects.
float EffectsSpeed(const GameConfig& gameConfig);

// The score pop-up of the configuration under parent; none, with an error line, when the template is missing.
ScoreDeltaEffect* CreateScoreDeltaEffect(const GameConfig& gameConfig, Node& parent);
// The multi-line picture for a clear of linesCount lines in the colours of colorType, under parent; none when the
// configuration has no picture for it.
Node* MakePerfectPicture(const GameConfig& gameConfig, Node& parent, int linesCount, int colorType);

// A copy of the slot's background over it showing picture, without material.
Image& CoverSlot(FieldSlot& slot, SpritePtr picture);
// The picture of a random ordinary kind of the theme in force.
SpritePtr RandomOrdinaryPicture(const GameConfig& gameConfig);
// Covers the field row by row with random ordinary pictures, hiding the items, when no move is left.
Routine CoverField(const FieldMatrix& field, const GameConfig& gameConfig, float delayBetweenCells);

void SpawnCollapseFx(const CollapseFxTarget& target, const RectSettings& settings, Vec2 position, float rotation);
// The burst of the kind along every cleared row and, turned upright, every cleared column.
void SpawnLineEffects(const CollapseFxTarget& target, const GameConfig& gameConfig, const FieldMatrix& field,
    int rectType, const std::vector<int>& rows, const std::vector<int>& columns);

// The magnet booster's clear on the field: full rows go and the items above fall down; then callback, and credit
// with the points of the classic table (0 when nothing was cleared).
Routine MagnetCollapse(FieldMatrix& field, const GameConfig& gameConfig, CollapseFxTarget target,
    std::function<void()> callback, std::function<void(int)> credit);

} // namespace GameFieldParts

} // namespace bw
