/*
 * Takes a figure from press to drop. The pointer handlers mostly record which pointer holds it,
 * while the FollowSequence routine does the work frame by frame: it lifts the figure, moves it,
 * marks the slots below and, once the pointer data is cleared, settles the drop. Hovering leaves a
 * slot in every item or in none, and the drop is decided from those slots. Initialize has to run
 * before the first press, because dragging and rotating use the configuration, field and container
 * it stores. A drag that fails ends in OnReturned, which makes the figure available again.
 */
#include "board/Figure.h"

#include "board/FieldItem.h"
#include "board/FieldItemsProvider.h"
#include "board/FieldMatrix.h"
#include "board/FieldSlot.h"
#include "board/FigureConfig.h"
#include "board/FigureRotationIndicator.h"
#include "board/FiguresContainer.h"
#include "board/IGamePanel.h"
#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/Tween.h"
#include "services/GameConfig.h"
#include "services/VibrationsManager.h"
#include "services/sound/SoundManagerExt.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace bw {

// Shared by all figures as the lock on dragging: while it is set, OnPointerDown refuses every
// press.
Figure* Figure::s_selectedFigure = nullptr;

namespace {

NodeRef RefOf(Node* node)
{
    return node != nullptr ? node->Ref() : NodeRef();
}

// World position of the middle of the rectangle, which differs from the node's own position when
// the pivot is off centre.
Vec2 CentreOf(const Node& node)
{
    const RectTransform& rect = node.Transform();
    return rect.TransformPoint(rect.LocalRect().Center());
}

} // namespace

Figure::Figure(const Parts& parts)
    : m_itemsProvider(parts.ItemsProvider),
      m_cellsParent(RefOf(parts.CellsParent)),
      m_group(parts.Group),
      m_dragRoot(RefOf(parts.DragRoot)),
      m_shadowsRoot(RefOf(parts.ShadowsRoot))
{
    // The shadows root is left out of this check because Initialize can do without it.
    if (m_itemsProvider == nullptr || !m_cellsParent || m_group == nullptr || !m_dragRoot)
        throw std::invalid_argument("A figure needs an items provider, a cells parent, a group and a drag root");
}

Figure& Figure::Create(Node& parent, Node& dragRoot, const FieldItemsProvider& itemsProvider)
{
    Node& node = parent.CreateChild("Figure");
    node.Transform().Place(Vec2::Half(), {});
    Parts parts;
    parts.ItemsProvider = &itemsProvider;
    parts.DragRoot = &dragRoot;
    // The image is invisible and serves only to give the figure a surface that pointer events can
    // hit between its cells.
    node.AddComponent<bw::Image>().Tint = Color::Clear();
    parts.Group = &node.AddComponent<CanvasGroup>();
    parts.ShadowsRoot = &node.CreateChild("Shadows");
    parts.ShadowsRoot->Transform().Stretch();
    parts.CellsParent = &node.CreateChild("Cells");
    parts.CellsParent->Transform().Stretch();
    return node.AddComponent<Figure>(parts);
}

void Figure::Initialize(IGamePanel* gamePanel, const FigureConfig& config, Vec2 cellSize, const RectSettings& rectSettings,
    FieldMatrix& fieldMatrix, FiguresContainer& container)
{
    m_gamePanel = gamePanel;
    if (m_gamePanel == nullptr)
        Log::Error("IGamePanel is NULL!");
    // Only the addresses are kept here and below, so the configuration, colour, field and
    // container must outlive the figure. The current shape starts as the original one and changes
    // with rotation.
    m_config = &config;
    m_currentConfig = &config;
    m_cellSize = cellSize;
    m_figureColor = &rectSettings;
    m_fieldMatrix = &fieldMatrix;
    m_container = &container;

    for (const Vec2Int cell : config.cells)
    {
        FieldItem& item = MakeItem(rectSettings);
        item.HoverRectSettings = &rectSettings;
        item.CoordInFigure = cell;
        item.ScreenRect().SetAnchoredPosition(CellPosition(cell));
        item.SetShadowActive(true);
        if (Node* shadowsRoot = m_shadowsRoot.Get())
            item.SetShadowRoot(*shadowsRoot);
        item.UpdateShadowPos();
        m_items.push_back(&item);
    }
    // With cells of 80 units, a shape one cell wide and two high gets a rectangle of 240 by 240.
    // The items don't shift, since they are placed from the centre.
    const int columns = std::max(MIN_GRAB_CELLS, config.SizeX());
    const int rows = std::max(MIN_GRAB_CELLS, config.SizeY());
    Transform().SetSize({cellSize.x * static_cast<float>(columns), cellSize.y * static_cast<float>(rows)});
    // Runs parallel to the items: entry i is the slot that item i would take.
    m_hoveredSlots.assign(m_items.size(), nullptr);
}

// Relative to the figure's centre; cells count downwards, the screen upwards.
Vec2 Figure::CellPosition(Vec2Int cell) const
{
    // With three columns the half is 1.5, so cells 0, 1 and 2 land at -1, 0 and +1 cell widths.
    // With two columns they land at -0.5 and +0.5. This centring expects the shape's cells to
    // start at 0.
    const float halfColumns = static_cast<float>(m_config->SizeX()) / 2.0f;
    const float halfRows = static_cast<float>(m_config->SizeY()) / 2.0f;
    return {m_cellSize.x * (static_cast<float>(cell.x) - halfColumns + 0.5f),
        -m_cellSize.y * (static_cast<float>(cell.y) - halfRows + 0.5f)};
}

// Shared by Initialize and InsertNewCell, which add the position, the cell and the shadow
// themselves. The item keeps the address of the settings, so these must outlive it. Without a
// sprite in the settings, the picture of the instantiated item stays.
FieldItem& Figure::MakeItem(const RectSettings& settings)
{
    FieldItem& item = m_itemsProvider->Instantiate(settings.rectType, *m_cellsParent.Get());
    item.GetNode().SetActive(true);
    if (settings.sprite)
        item.Image().Picture = settings.sprite;
    item.ScreenRect().SetSize(m_cellSize);
    item.RectSettings = &settings;
    return item;
}

void Figure::InsertNewCell(int index, const RectSettings& newCellSettings)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_items.size())
        return;
    FieldItem& old = *m_items[static_cast<std::size_t>(index)];
    FieldItem& item = MakeItem(newCellSettings);
    item.HoverRectSettings = m_figureColor;
    // The position comes from the unrotated shape because the items turn along with the figure's
    // node. The coordinate is copied from the old item instead, as it may already have been
    // rotated.
    item.ScreenRect().SetAnchoredPosition(CellPosition(m_config->cells[static_cast<std::size_t>(index)]));
    item.CoordInFigure = old.CoordInFigure;
    // Shadow and sibling index are taken over while the old item still exists; its node is
    // destroyed only afterwards.
    item.GetShadowFrom(old);
    item.GetNode().SetSiblingIndex(old.GetNode().SiblingIndex());
    old.GetNode().Destroy();
    m_items[static_cast<std::size_t>(index)] = &item;
}

void Figure::Interactable(bool interactable)
{
    m_interactable = interactable;
    if (!interactable && s_selectedFigure == this)
        Log::Error("Set interactable is false for current selected figure!");
}

void Figure::SetInteractable(bool isInteractable)
{
    // When the configuration doesn't ask for it, both the flag and the alpha stay as they are.
    if (m_container == nullptr || !m_container->GameConfig().NeedDisableFiguresWithoutPlaceOnField())
        return;
    Interactable(isInteractable);
    m_group->Alpha = isInteractable ? 1.0f : DISABLED_ALPHA;
}

bool Figure::IsHeldBy(const PointerEventData& eventData) const
{
    // Comparing pointer ids keeps a second finger from moving or releasing a figure that the first
    // one holds.
    return s_selectedFigure == this && m_pointerData != nullptr && m_pointerData->PointerId == eventData.PointerId;
}

void Figure::OnPointerDown(PointerEventData& eventData)
{
    // A figure still finishing its last drag is not taken again, or two follow sequences would drop it twice.
    if (m_pointerData != nullptr || s_selectedFigure != nullptr || m_isMoving)
        return;
    s_selectedFigure = this;
    m_pointerData = &eventData;
    // A figure that is not interactable is still marked as held, without a follow routine. In
    // rotate mode its release therefore still counts as a tap and turns it.
    if (!m_interactable)
        return;
    // The negative delay makes FollowSequence skip its wait, so without an indicator the drag
    // needs no long press.
    m_followRoutine = StartRoutine(FollowSequence(RotationIndicator() == nullptr ? -1.0f : DelayInRotateMode));
}

void Figure::OnDrag(PointerEventData& eventData)
{
    if (IsHeldBy(eventData))
        m_pointerData = &eventData;
}

void Figure::OnPointerUp(PointerEventData& eventData)
{
    if (!IsHeldBy(eventData))
        return;
    // Clearing the pointer data is what ends the loop in FollowSequence. If the figure is already
    // moving, that routine finishes the drop and nothing more is done here.
    s_selectedFigure = nullptr;
    m_pointerData = nullptr;
    if (m_isMoving)
        return;
    // Nothing is carried back to the tray, so a force drop must not spoil the next drag.
    m_forceDrop = false;
    if (RotationIndicator() == nullptr)
        return;
    // The press ended before the delay ran out, so it is a tap. The waiting routine must be
    // stopped, or it would begin a drag with no pointer data for Lift to read.
    StopRoutine(m_followRoutine);
    m_followRoutine = {};
    Rotate();
}

void Figure::TryForceDropFigure()
{
    Figure* figure = s_selectedFigure;
    if (figure == nullptr || figure->m_pointerData == nullptr)
        return;
    // The flag is set before the release, so that FinishDrop finds it when the loop ends. Passing
    // the figure's own pointer data satisfies the IsHeldBy check.
    figure->m_forceDrop = true;
    figure->OnPointerUp(*figure->m_pointerData);
}

Routine Figure::FollowSequence(float delay)
{
    if (delay > 0.0f)
        co_await WaitSeconds(delay);
    BeginDrag();
    while (m_pointerData != nullptr)
    {
        FollowPointer();
        UpdateHover();
        co_await NextFrame();
    }
    FinishDrop();
}

// The order matters: the tray point is read before the figure moves under the drag root, and Lift
// comes last because it takes the start position from the figure as it then stands.
void Figure::BeginDrag()
{
    VibrationsManager::TryVibrate(HapticPreset::LightImpact);
    m_isMoving = true;
    SetIndicatorShown(false);
    SoundManagerExt::PlayFigureGrab();
    m_trayPoint = RefOf(GetNode().Parent());
    // The appear animation may still be growing the figure.
    Tween::Kill(GetNode(), true);
    if (Node* dragRoot = m_dragRoot.Get())
        GetNode().SetParent(*dragRoot, true);
    Transform().SetLocalScale(1.0f);
    ShowSinglePositionHint();
    SetShadowsActive(false);
    Lift();
}

void Figure::ShowSinglePositionHint()
{
    // Filled in by the search, which is skipped when the hint is switched off. The current shape
    // is used, so the hint fits a rotated figure, and the marked slots are remembered for
    // HideSinglePositionHint to reset.
    Vec2Int position;
    if (!m_container->GameConfig().NeedShowUniquePlaceOnField()
        || !m_fieldMatrix->HasUniquePositionToPlace(*m_currentConfig, position))
        return;
    for (const Vec2Int cell : m_currentConfig->cells)
    {
        FieldSlot* slot = nullptr;
        if (m_fieldMatrix->TryGetSlot(position.x + cell.x, position.y + cell.y, slot) && slot != nullptr)
        {
            slot->SetItemPreview(true);
            m_singlePositionSlots.push_back(slot);
        }
    }
}

void Figure::HideSinglePositionHint()
{
    for (FieldSlot* slot : m_singlePositionSlots)
        slot->SetItemPreview(false);
    m_singlePositionSlots.clear();
}

// Holds the figure above the finger, so that the finger does not hide where it lands.
void Figure::Lift()
{
    const Vec2 screenPoint = Screen::WorldToScreen(Transform().WorldPosition());
    const float halfHeight = m_cellSize.y * static_cast<float>(m_currentConfig->SizeY()) * 0.5f;
    // The lift is scaled from the reference height to the real screen. For an offset of 100 and a
    // figure two cells of 80 high, (100 + 80) / 1920 * 2400 gives 225 pixels on a screen 2400
    // high.
    const float lift = (DragVerticalOffset + halfHeight) / REFERENCE_SCREEN_HEIGHT * static_cast<float>(Screen::Height());
    m_startPosition = Screen::ScreenToWorld(screenPoint + Vec2{0.0f, lift});
    Transform().SetWorldPosition(m_startPosition);
    m_startPointerPosition = Screen::ScreenToWorld(m_pointerData->Position);
}

void Figure::FollowPointer()
{
    const Vec2 pointer = Screen::ScreenToWorld(m_pointerData->Position);
    const float speed = m_container->GameConfig().FiguresMoveSpeed();
    // The position is worked out from the start of the drag, not added up per frame, so errors
    // don't accumulate and the lift is kept. At a speed of 1.5, a pointer movement of 100 moves
    // the figure by 150.
    Transform().SetWorldPosition(m_startPosition + (pointer - m_startPointerPosition) * speed);
}

// All or nothing: if one item has no free slot, every item loses its hover. Otherwise only the
// items whose slot changed are updated, leaving the old slot before entering the new one.
void Figure::UpdateHover()
{
    FieldSlot* anchor = FindAnchor();
    if (anchor == nullptr || !FindTargets(*anchor))
    {
        ClearHover();
        return;
    }
    for (std::size_t i = 0; i < m_items.size(); ++i)
    {
        FieldItem& item = *m_items[i];
        FieldSlot* target = m_hoveredSlots[i];
        if (item.Slot == target)
            continue;
        if (item.Slot != nullptr)
            item.Slot->HoverOff(item);
        item.Slot = target;
        target->HoverOn(item);
    }
}

// The empty slot under the first item, found the way the pointer finds UI: slots that are not interactable
// receive no hits.
FieldSlot* Figure::FindAnchor() const
{
    // Only the centre of the first item is tested against the screen; FindTargets derives the
    // other slots from it.
    if (m_items.empty())
        return nullptr;
    std::vector<Node*> hits;
    Engine::Current().Events().RaycastAll(Screen::WorldToScreen(m_items.front()->ScreenRect().WorldPosition()), hits);
    for (Node* hit : hits)
    {
        FieldSlot* slot = hit->GetComponent<FieldSlot>();
        if (slot != nullptr && slot->IsEmpty())
            return slot;
    }
    return nullptr;
}

// Offsets are taken from the first item's cell, which need not be (0, 0). With the first item at
// (1, 0) over slot (4, 5), an item at (0, 1) needs slot (3, 6). On failure the list may be partly
// overwritten, so it counts only when the result is true.
bool Figure::FindTargets(FieldSlot& anchor)
{
    const Vec2Int origin = m_items.front()->CoordInFigure;
    m_hoveredSlots[0] = &anchor;
    for (std::size_t i = 1; i < m_items.size(); ++i)
    {
        const Vec2Int cell = m_items[i]->CoordInFigure;
        FieldSlot* slot = nullptr;
        const bool found = m_fieldMatrix->TryGetSlot(anchor.Coord.x + cell.x - origin.x, anchor.Coord.y + cell.y - origin.y, slot);
        if (!found || slot == nullptr || !slot->IsEmpty() || !slot->Interactable())
            return false;
        m_hoveredSlots[i] = slot;
    }
    return true;
}

void Figure::ClearHover()
{
    for (FieldItem* item : m_items)
    {
        if (item->Slot == nullptr)
            continue;
        item->Slot->HoverOff(*item);
        item->Slot = nullptr;
    }
}

void Figure::FinishDrop()
{
    if (!m_interactable)
    {
        Log::Error("A figure that is not interactable reached the end of its drag! Its follow sequence may have been started twice.");
        return;
    }
    // Relies on the slots set by the last UpdateHover; nothing is searched again at release.
    const bool overFreeSlots = std::all_of(m_items.begin(), m_items.end(), [](const FieldItem* item) { return item->Slot != nullptr; });
    const bool accepted = !m_forceDrop && overFreeSlots && m_gamePanel != nullptr;
    HideSinglePositionHint();
    if (!accepted)
    {
        ReturnToTray();
        return;
    }
    // The slots keep the items as their hover items until the items are attached and the slots change again.
    m_gamePanel->AttachFigureToField(*this);
    VibrationsManager::TryVibrate(HapticPreset::LightImpact);
}

void Figure::ReturnToTray()
{
    ClearHover();
    SetShadowsActive(true);
    // Blocks a new drag during the flight; OnReturned lifts the block.
    Interactable(false);
    m_forceDrop = false;
    const Node* trayPoint = m_trayPoint.Get();
    // If the tray point is gone, the figure moves to where it already is, so that the tween still
    // completes and OnReturned still runs.
    const Vec2 target = trayPoint != nullptr ? CentreOf(*trayPoint) : Transform().WorldPosition();
    Tween::Kill(GetNode());
    Tween::Scale(GetNode(), m_container->ScaleInContainer, RETURN_TIME);
    Tween::Move(GetNode(), target, RETURN_TIME).OnComplete([this] { OnReturned(); });
}

void Figure::OnReturned()
{
    if (Node* trayPoint = m_trayPoint.Get())
    {
        GetNode().SetParent(*trayPoint);
        Transform().SetAnchors(Vec2::Half(), Vec2::Half()).SetPivot(Vec2::Half()).SetAnchoredPosition({});
    }
    Interactable(true);
    // Allows the next press, and releases PlaceIndicatorWhenIdle if it has been waiting for the
    // drag to end.
    m_isMoving = false;
    SetIndicatorShown(true);
}

void Figure::Rotate()
{
    // If the catalogue has no turned form, the tap changes nothing.
    const FigureConfig* rotated = m_container->GameConfig().figuresConfig.GetByID(m_currentConfig->rotatedFigureID);
    if (rotated == nullptr)
        return;
    ++m_rotationCount;
    // The angle is absolute, so a tap that interrupts the previous turn still ends on a right
    // angle: the fifth turn gives 5 % 4 = 1 and a target of -90 degrees.
    const float quarterTurns = static_cast<float>(m_rotationCount % 4);
    Tween::Kill(GetNode());
    Tween::Rotate(GetNode(), -90.0f * quarterTurns, ROTATE_TIME);
    // Set before the callback, so that a check made there sees the new shape through
    // CurrentConfig.
    m_currentConfig = rotated;
    if (m_interactableCallback)
        m_interactableCallback(*this);
    // The items turn back against the figure, so that their pictures stay upright.
    SetItemsRotation(90.0f * quarterTurns);
    for (FieldItem* item : m_items)
    {
        const Vec2Int cell = item->CoordInFigure;
        // A clockwise quarter turn with y counting downwards. When a shape two wide and three high
        // becomes three wide, cell (0, 0) goes to (2, 0) and cell (1, 2) goes to (0, 1). The item
        // order stays the same.
        item->CoordInFigure = {rotated->SizeX() - 1 - cell.y, cell.x};
    }
    SoundManagerExt::PlayFigureRotate();
    VibrationsManager::TryVibrate(HapticPreset::LightImpact);
}

void Figure::SetItemsRotation(float degrees)
{
    for (FieldItem* item : m_items)
    {
        item->ScreenRect().SetLocalRotation(degrees);
        item->UpdateShadowPos();
    }
}

void Figure::SetShadowsActive(bool active)
{
    for (FieldItem* item : m_items)
        item->SetShadowActive(active);
}

void Figure::EnableRotateMode(FigureRotationIndicator& indicator, InteractableCallback checkInteractableCallback)
{
    m_rotationIndicator = &indicator;
    // Kept beside the raw pointer, so that RotationIndicator can tell when the indicator's node
    // has been destroyed.
    m_rotationIndicatorNode = indicator.GetNode().Ref();
    m_interactableCallback = std::move(checkInteractableCallback);
    indicator.Hide();
    m_indicatorRoutine = StartRoutine(PlaceIndicatorWhenIdle());
}

Routine Figure::PlaceIndicatorWhenIdle()
{
    // During a drag the parent is the drag root, and the indicator would be attached there instead
    // of to the tray.
    co_await WaitWhile([this] { return m_isMoving; });
    FigureRotationIndicator* indicator = RotationIndicator();
    Node* parent = GetNode().Parent();
    if (indicator != nullptr && parent != nullptr)
    {
        indicator->GetNode().SetParent(*parent);
        indicator->Transform().SetAnchors(Vec2::Half(), Vec2::Half()).SetPivot(Vec2::Half()).SetAnchoredPosition({});
        SetIndicatorShown(GetNode().ActiveInHierarchy());
    }
    m_rotationCount = 0;
}

void Figure::DisableRotateMode()
{
    // Stopped first, so that a pending placement can't run after the mode has ended.
    StopRoutine(m_indicatorRoutine);
    m_indicatorRoutine = {};
    if (Node* indicator = m_rotationIndicatorNode.Get())
        indicator->Destroy();
    m_rotationIndicator = nullptr;
    m_rotationIndicatorNode = {};
    m_currentConfig = m_config;
    m_rotationCount = 0;
    Tween::Rotate(GetNode(), 0.0f, ROTATE_TIME);
    SetItemsRotation(0.0f);
    // Item i belongs to cell i, so the original coordinates can be copied back without undoing the
    // turns one by one.
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->CoordInFigure = m_config->cells[i];
}

FigureRotationIndicator* Figure::RotationIndicator() const
{
    // The raw pointer is handed out only while its node lives. The null result also stands for
    // rotate mode being off.
    return m_rotationIndicatorNode.IsAlive() ? m_rotationIndicator : nullptr;
}

void Figure::SetIndicatorShown(bool shown)
{
    FigureRotationIndicator* indicator = RotationIndicator();
    if (indicator == nullptr)
        return;
    if (shown)
        indicator->Show();
    else
        indicator->Hide();
}

void Figure::OnEnable()
{
    SetIndicatorShown(true);
}

void Figure::OnDisable()
{
    // The indicator is a sibling of the figure, not its child, so it has to be hidden separately.
    SetIndicatorShown(false);
}

void Figure::OnDestroy()
{
    // Otherwise the pointer would dangle and no figure could be picked up any more.
    if (s_selectedFigure == this)
        s_selectedFigure = nullptr;
}

} // namespace bw
