/*
 * Builds the node tree of one cell and keeps its item, its hover state and its overlays together.
 * Attach, Detach and Collapse change AttachedItem, the property that outside watchers subscribe
 * to. When the item leaves, the hover is ended through HoverOff, so the property and the outline
 * change together. Pieces other than the background may be absent, and the code that uses them
 * tests for that.
 */
#include "board/FieldSlot.h"

#include "board/FieldItem.h"
#include "board/ThemePainter.h"
#include "engine/Log.h"
#include "engine/Node.h"

#include <stdexcept>

namespace bw {

namespace {

constexpr float HOVER_OPACITY = 0.7f;
constexpr Color BLAST_TINT = Color::Hex(0xFF6A3D);
constexpr Vec2 DEFAULT_SLOT_SIZE = {112.0f, 112.0f};

NodeRef RefOf(Node* node)
{
    return node != nullptr ? node->Ref() : NodeRef();
}

Node& StretchedChild(Node& parent, const char* name)
{
    Node& child = parent.CreateChild(name);
    child.Transform().Stretch();
    return child;
}

Node& Overlay(Node& parent, const char* name, SpritePtr picture, Color tint)
{
    Node& overlay = StretchedChild(parent, name);
    auto& image = overlay.AddComponent<bw::Image>();
    image.Picture = std::move(picture);
    image.Tint = tint;
    // The overlays cover the whole slot, so they must not take the pointer hits meant for the
    // raycast image, which SetInteractable switches.
    image.RaycastTarget = false;
    return overlay;
}

} // namespace

FieldSlot::FieldSlot(const Parts& parts)
    : m_background(parts.Background),
      m_raycastImage(parts.RaycastImage != nullptr ? parts.RaycastImage : parts.Background),
      m_hoverObject(RefOf(parts.HoverObject)),
      m_itemPreview(RefOf(parts.ItemPreview)),
      m_attachedItemRoot(RefOf(parts.AttachedItemRoot)),
      m_tntHoverObject(RefOf(parts.TNTHoverObject)),
      m_tntHoverRoot(RefOf(parts.TNTHoverRoot))
{
    // The background also stands in for a missing raycast image, so this check guarantees that
    // both image pointers, used later without a test, are set.
    if (m_background == nullptr)
        throw std::invalid_argument("A field slot needs a background image");
}

FieldSlot& FieldSlot::Create(Node& parent)
{
    Node& node = parent.CreateChild("FieldSlot");
    node.Transform().Place(Vec2::Half(), DEFAULT_SLOT_SIZE);
    Parts parts;
    parts.Background = &node.AddComponent<bw::Image>();
    parts.ItemPreview = &Overlay(node, "ItemPreview", ThemePainter::ItemPreview(), Color::White());
    parts.AttachedItemRoot = &StretchedChild(node, "AttachedItemRoot");
    parts.HoverObject = &Overlay(node, "Hover", ThemePainter::HoverOutline(), Color::White().WithAlpha(HOVER_OPACITY));
    parts.TNTHoverRoot = &StretchedChild(node, "TNTHoverRoot");
    parts.TNTHoverObject = &Overlay(*parts.TNTHoverRoot, "TNTHover", ThemePainter::BlastPreview(), BLAST_TINT);
    return node.AddComponent<FieldSlot>(parts);
}

void FieldSlot::Awake()
{
    SetActive(m_itemPreview, false);
    SetActive(m_hoverObject, false);
    SetActive(m_tntHoverObject, false);
}

void FieldSlot::SetActive(const NodeRef& node, bool active)
{
    if (Node* target = node.Get())
        target->SetActive(active);
}

void FieldSlot::Attach(FieldItem& item, bool keepPosition)
{
    if (AttachedItem.Value() != nullptr)
        Log::Error("Two items in one slot!");
    AttachedItem = &item;
    Node& itemNode = item.GetNode();
    // The stretch is made directly under the slot, before the item moves to its final parent
    // below. With keepPosition only that last move takes place.
    if (!keepPosition)
    {
        itemNode.SetParent(GetNode());
        itemNode.Transform().Stretch();
    }
    Node* root = m_attachedItemRoot.Get();
    itemNode.SetParent(root != nullptr ? *root : GetNode(), true);
}

void FieldSlot::Detach(FieldItem& item)
{
    // Only the item held here can empty the slot; a call with another one changes nothing.
    if (AttachedItem.Value() != &item)
    {
        Log::Error("You try to detach wrong item!");
        return;
    }
    AttachedItem = nullptr;
    if (FieldItem* hovering = HoverItem.Value())
        HoverOff(*hovering);
}

bool FieldSlot::Collapse()
{
    FieldItem* item = AttachedItem.Value();
    // The item is asked before anything changes, so a refusal leaves the slot and its hovers as
    // they were.
    if (item == nullptr || !item->Collapse())
        return false;
    AttachedItem = nullptr;
    if (FieldItem* hovering = HoverItem.Value())
        HoverOff(*hovering);
    if (FieldItem* blast = TNTHoverItem.Value())
        TNTHoverOff(*blast);
    return true;
}

void FieldSlot::HoverOn(FieldItem& item)
{
    if (HoverItem.Value() == &item)
        return;
    HoverItem = &item;
    SetActive(m_hoverObject, true);
}

void FieldSlot::HoverOff(FieldItem& item)
{
    // A new item may take over the hover before the old one lets go. If A hovers, then B, a late
    // HoverOff from A is ignored and the outline stays on for B.
    if (HoverItem.Value() != &item)
        return;
    HoverItem = nullptr;
    SetActive(m_hoverObject, false);
}

void FieldSlot::TNTHoverOn(FieldItem& item)
{
    // This records the item only; the blast picture is switched separately by SetTNTAreaPreview.
    TNTHoverItem = &item;
}

void FieldSlot::TNTHoverOff(FieldItem& item)
{
    if (TNTHoverItem.Value() == &item)
        TNTHoverItem = nullptr;
}

void FieldSlot::SetTNTAreaPreview(bool isActive)
{
    Node* blast = m_tntHoverObject.Get();
    if (blast == nullptr)
        return;
    Node* root = m_tntHoverRoot.Get();
    // A blast overlay that sits elsewhere is moved under its root and fitted to it once. Later
    // calls, and slots made by Create, find it in place and skip this.
    if (root != nullptr && blast->Parent() != root)
    {
        blast->SetParent(*root);
        blast->Transform().Stretch();
    }
    blast->SetActive(isActive);
}

void FieldSlot::SetItemPreview(bool active)
{
    SetActive(m_itemPreview, active);
}

} // namespace bw
