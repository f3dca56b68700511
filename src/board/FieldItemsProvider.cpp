/*
 * Builds the node trees of field items and picks which builder serves a kind. Instantiate runs the
 * chosen template under the parent and returns the FieldItem found on the resulting node. Both
 * standard builders start from ItemNode, which makes a centred node with a stretched picture
 * child, and add the FieldItem last, once its parts exist.
 */
#include "board/FieldItemsProvider.h"

#include "board/FieldItem.h"
#include "board/ThemePainter.h"
#include "engine/AnimationPlayer.h"
#include "engine/Graphics.h"
#include "engine/Node.h"

#include <stdexcept>
#include <utility>

namespace bw {

namespace {

constexpr Vec2 ITEM_SIZE = {112.0f, 112.0f};
constexpr Vec2 SHADOW_OFFSET = {0.0f, -10.0f};
constexpr Color SHADOW_TINT = Color::Black().WithAlpha(0.35f);
constexpr float ATTACH_POP_TIME = 0.18f;
constexpr float ATTACH_POP_SCALE = 1.12f;

AnimationClip AttachPopClip()
{
    AnimationClip clip;
    clip.Name = "Attach";
    clip.Length = ATTACH_POP_TIME;
    // Scale rises from 1 to 1.12 at time 0.072 (0.18 * 0.4) and is back at 1 at 0.18, so the item
    // ends at its normal size.
    clip.Tracks.push_back({AnimatedProperty::Scale, {{0.0f, 1.0f}, {ATTACH_POP_TIME * 0.4f, ATTACH_POP_SCALE}, {ATTACH_POP_TIME, 1.0f}}});
    return clip;
}

// The picture argument is an output: it receives the image on the child node, so that callers can
// fill FieldItem::Parts, whose picture must not be null.
Node& ItemNode(Node& parent, const char* name, bw::Image*& picture)
{
    Node& node = parent.CreateChild(name);
    node.Transform().Place(Vec2::Half(), ITEM_SIZE);
    Node& pictureNode = node.CreateChild("Picture");
    pictureNode.Transform().Stretch();
    picture = &pictureNode.AddComponent<bw::Image>();
    picture->RaycastTarget = false;
    return node;
}

} // namespace

FieldItemsProvider::FieldItemsProvider() : FieldItemsProvider(BuildDefaultItem, BuildPictureItem)
{
}

FieldItemsProvider::FieldItemsProvider(TemplateFactory defaultItem, TemplateFactory pictureItem)
    : m_defaultItem(std::move(defaultItem)), m_pictureItem(std::move(pictureItem))
{
}

const TemplateFactory& FieldItemsProvider::GetPrototype(RectType rectType) const
{
    return rectType == RectType::DailyPictureItem ? m_pictureItem : m_defaultItem;
}

FieldItem& FieldItemsProvider::Instantiate(RectType rectType, Node& parent) const
{
    Node& node = GetPrototype(rectType)(parent);
    FieldItem* item = node.GetComponent<FieldItem>();
    if (item == nullptr)
        throw std::logic_error("An item template made an object without a FieldItem");
    return *item;
}

Node& FieldItemsProvider::BuildDefaultItem(Node& parent)
{
    FieldItem::Parts parts;
    Node& node = ItemNode(parent, "FieldItem", parts.Picture);

    // The first child, so that it is drawn under the picture until a figure moves it to its shadows root.
    Node& shadow = node.CreateChild("ItemShadow");
    shadow.SetAsFirstSibling();
    shadow.Transform().Stretch();
    auto& shadowImage = shadow.AddComponent<bw::Image>();
    shadowImage.Picture = ThemePainter::Shadow();
    shadowImage.Tint = SHADOW_TINT;
    shadowImage.RaycastTarget = false;
    shadow.SetActive(false);
    parts.SpriteShadow = &shadow;

    Node& shadowPos = node.CreateChild("ShadowPos");
    // The marker has no size; only its position, 10 units off the item's centre along y, is read
    // by UpdateShadowPos.
    shadowPos.Transform().Place(Vec2::Half(), Vec2::Zero(), SHADOW_OFFSET);
    parts.ShadowPos = &shadowPos;

    auto& animation = node.AddComponent<AnimationPlayer>();
    animation.PlayAutomatically = false;
    animation.AddClip(AttachPopClip());
    parts.AttachAnimation = &animation;

    // The shadow was stretched over the item without an offset, so this first call moves it to the
    // marker before anything shows it.
    node.AddComponent<FieldItem>(parts).UpdateShadowPos();
    return node;
}

Node& FieldItemsProvider::BuildPictureItem(Node& parent)
{
    FieldItem::Parts parts;
    Node& node = ItemNode(parent, "FieldPictureItem", parts.Picture);
    parts.Picture->PreserveAspect = true;
    // The shadow parts stay null, so the calls that move, switch or destroy a shadow find none on
    // a picture item.
    node.AddComponent<FieldItem>(parts);
    return node;
}

} // namespace bw
