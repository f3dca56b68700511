#pragma once

#include "board/Vec2Int.h"
#include "engine/Component.h"
#include "engine/Graphics.h"
#include "engine/NodeRef.h"
#include "engine/Observable.h"

namespace bw {

class FieldItem;
class Node;
class RectTransform;

// One cell of the field on screen: holds at most one item and shows what hovers over it.
class FieldSlot : public Component
{
public:
    // The pieces of the slot's template. Only the background is required; it is also the raycast image unless
    // another one is given.
    struct Parts
    {
        bw::Image* Background = nullptr;
        bw::Image* RaycastImage = nullptr;
        // Shown while a figure item hovers over the slot.
        Node* HoverObject = nullptr;
        // Marks the cells of the only position where a dragged figure fits.
        Node* ItemPreview = nullptr;
        // The parent of the attached item; the slot itself when not given.
        Node* AttachedItemRoot = nullptr;
        Node* TNTHoverObject = nullptr;
        Node* TNTHoverRoot = nullptr;
    };

    explicit FieldSlot(const Parts& parts);

    // A slot with every piece, filling its parent's rectangle, under parent.
    static FieldSlot& Create(Node& parent);

    RectTransform& ScreenRect() const { return Transform(); }
    bw::Image& Image() const { return *m_background; }

    Vec2Int Coord;
    ObservableProperty<FieldItem*> AttachedItem{nullptr};
    ObservableProperty<FieldItem*> HoverItem{nullptr};
    ObservableProperty<FieldItem*> TNTHoverItem{nullptr};

    bool IsEmpty() const { return AttachedItem.Value() == nullptr; }
    // An occupied slot's item may be moved down by the magnet booster.
    bool IsAllowMoveDownByMagnet() const { return !IsEmpty(); }

    // An occupied slot logs "Two items in one slot!" and takes the new item all the same. Without keepPosition
    // the item is stretched over the slot first.
    void Attach(FieldItem& item, bool keepPosition);
    void Detach(FieldItem& item);
    // Clears the slot's item; false when there is none or it refuses.
    bool Collapse();

    void HoverOn(FieldItem& item);
    void HoverOff(FieldItem& item);
    void TNTHoverOn(FieldItem& item);
    void TNTHoverOff(FieldItem& item);
    void SetTNTAreaPreview(bool isActive);
    void SetItemPreview(bool active);

    // A slot that is not interactable receives no pointer hits and takes no drops.
    bool Interactable() const { return m_raycastImage->RaycastTarget; }
    void SetInteractable(bool interactable) { m_raycastImage->RaycastTarget = interactable; }

protected:
    void Awake() override;

private:
    static void SetActive(const NodeRef& node, bool active);

    bw::Image* m_background;
    bw::Image* m_raycastImage;
    NodeRef m_hoverObject;
    NodeRef m_itemPreview;
    NodeRef m_attachedItemRoot;
    NodeRef m_tntHoverObject;
    NodeRef m_tntHoverRoot;
};

} // namespace bw
