#pragma once

#include "board/Vec2Int.h"
#include "engine/Component.h"
#include "engine/EventSystem.h"
#include "engine/Math.h"
#include "engine/NodeRef.h"
#include "engine/Routine.h"

#include <functional>
#include <vector>

namespace bw {

class CanvasGroup;
class FieldItem;
class FieldItemsProvider;
class FieldMatrix;
class FieldSlot;
class FigureRotationIndicator;
class FiguresContainer;
class IGamePanel;
class Node;
class RectTransform;
struct FigureConfig;
struct RectSettings;

// One draggable figure of the tray: its cell items laid out in the figure's shape. While it is dragged the slots
// under its items are marked as hovered; on release it is handed to the game panel when every item is over a free
// slot, and flies back to its tray point otherwise. One figure at most is held at a time.
class Figure : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler
{
public:
    // The pieces of the figure's template.
    struct Parts
    {
        const FieldItemsProvider* ItemsProvider = nullptr;
        // Parent of the items.
        Node* CellsParent = nullptr;
        // Its alpha greys out a figure that cannot be placed.
        CanvasGroup* Group = nullptr;
        // Parent of the figure while it is dragged, above the field and the tray.
        Node* DragRoot = nullptr;
        // Parent of the items' shadows, drawn under the items.
        Node* ShadowsRoot = nullptr;
    };

    using InteractableCallback = std::function<void(Figure&)>;

    static constexpr float RETURN_TIME = 0.2f;
    static constexpr float ROTATE_TIME = 0.2f;
    // The figure's rectangle spans at least this many cells each way, so that small figures are easy to grab.
    static constexpr int MIN_GRAB_CELLS = 3;
    // The height the drag lift is measured against.
    static constexpr float REFERENCE_SCREEN_HEIGHT = 1920.0f;
    static constexpr float DISABLED_ALPHA = 0.5f;

    explicit Figure(const Parts& parts);

    // A figure template under parent: a pointer target over its rectangle, its group, the shadows and the cells
    // parent.
    static Figure& Create(Node& parent, Node& dragRoot, const FieldItemsProvider& itemsProvider);

    // Seconds a press must last before dragging starts in rotate mode.
    float DelayInRotateMode = 0.3f;
    // How far above the finger the figure is held, in units of a 1920-pixel-high screen.
    float DragVerticalOffset = 100.0f;

    // Makes one item per cell of config in the colour rectSettings. A missing game panel is logged; such a figure
    // is never dropped onto the field.
    void Initialize(IGamePanel* gamePanel, const FigureConfig& config, Vec2 cellSize, const RectSettings& rectSettings,
        FieldMatrix& fieldMatrix, FiguresContainer& container);
    // Replaces item index by an item of another kind, keeping its place, cell and shadow.
    void InsertNewCell(int index, const RectSettings& newCellSettings);

    bool Interactable() const { return m_interactable; }
    // Stores the flag; clearing it on the held figure is logged.
    void Interactable(bool interactable);
    // Enables or greys out the figure, only while the remote configuration disables figures that do not fit.
    void SetInteractable(bool isInteractable);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    // In rotate mode a tap turns the figure a quarter turn clockwise and a press held for DelayInRotateMode drags.
    void EnableRotateMode(FigureRotationIndicator& indicator, InteractableCallback checkInteractableCallback);
    void DisableRotateMode();

    // Sends the held figure, if any, back to the tray as if it had been released over no place.
    static void TryForceDropFigure();
    // The figure held now, or none.
    static Figure* SelectedFigure() { return s_selectedFigure; }

    RectTransform& ScreenRect() const { return Transform(); }
    // One item per cell of Config, in the order of its cells.
    const std::vector<FieldItem*>& Items() const { return m_items; }
    const FigureConfig& Config() const { return *m_config; }
    // The shape after rotations; Config outside rotate mode.
    const FigureConfig& CurrentConfig() const { return *m_currentConfig; }
    const RectSettings& FigureColor() const { return *m_figureColor; }
    FiguresContainer* Container() const { return m_container; }
    bool IsMoving() const { return m_isMoving; }
    FigureRotationIndicator* RotationIndicator() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool IsHeldBy(const PointerEventData& eventData) const;
    Vec2 CellPosition(Vec2Int cell) const;
    FieldItem& MakeItem(const RectSettings& settings);
    Routine FollowSequence(float delay);
    void BeginDrag();
    void ShowSinglePositionHint();
    void HideSinglePositionHint();
    void Lift();
    void FollowPointer();
    void UpdateHover();
    FieldSlot* FindAnchor() const;
    bool FindTargets(FieldSlot& anchor);
    void ClearHover();
    void FinishDrop();
    void ReturnToTray();
    void OnReturned();
    void Rotate();
    void SetItemsRotation(float degrees);
    void SetShadowsActive(bool active);
    Routine PlaceIndicatorWhenIdle();
    void SetIndicatorShown(bool shown);

    static Figure* s_selectedFigure;

    const FieldItemsProvider* m_itemsProvider;
    NodeRef m_cellsParent;
    CanvasGroup* m_group;
    NodeRef m_dragRoot;
    NodeRef m_shadowsRoot;

    std::vector<FieldItem*> m_items;
    PointerEventData* m_pointerData = nullptr;
    std::vector<FieldSlot*> m_hoveredSlots;
    std::vector<FieldSlot*> m_singlePositionSlots;
    FieldMatrix* m_fieldMatrix = nullptr;
    bool m_interactable = true;
    int m_rotationCount = 0;
    InteractableCallback m_interactableCallback;
    Vec2 m_cellSize;
    IGamePanel* m_gamePanel = nullptr;
    const FigureConfig* m_config = nullptr;
    const FigureConfig* m_currentConfig = nullptr;
    const RectSettings* m_figureColor = nullptr;
    bool m_forceDrop = false;
    FiguresContainer* m_container = nullptr;
    bool m_isMoving = false;
    NodeRef m_rotationIndicatorNode;
    FigureRotationIndicator* m_rotationIndicator = nullptr;
    NodeRef m_trayPoint;
    Vec2 m_startPosition;
    Vec2 m_startPointerPosition;
    RoutineHandle m_followRoutine;
    RoutineHandle m_indicatorRoutine;
};

} // namespace bw
