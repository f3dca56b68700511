/*
 * Runs one item's picture, its clearing and its shadow. ChangeSprite and RestoreSprite work as a
 * pair around m_defaultSprite, the picture saved before the first change. The shadow is held
 * through a node reference, since it can be moved under another parent or taken over by another
 * item, and the methods that move or switch it do nothing once it is gone.
 */
#include "board/FieldItem.h"

#include "board/RectTypeExt.h"
#include "engine/AnimationPlayer.h"
#include "engine/Log.h"
#include "engine/Node.h"

#include <stdexcept>
#include <utility>

namespace bw {

FieldItem::FieldItem(const Parts& parts)
    : m_image(parts.Picture),
      m_spriteShadow(parts.SpriteShadow != nullptr ? parts.SpriteShadow->Ref() : NodeRef()),
      m_shadowPos(parts.ShadowPos != nullptr ? parts.ShadowPos->Ref() : NodeRef()),
      m_attachAnimation(parts.AttachAnimation)
{
    if (m_image == nullptr)
        throw std::invalid_argument("A field item needs a picture");
}

std::optional<RectType> FieldItem::Kind() const
{
    if (RectSettings == nullptr)
        return std::nullopt;
    return RectSettings->rectType;
}

bool FieldItem::Collapse()
{
    // From here on, RestoreSprite and unforced ChangeSprite calls leave the picture alone.
    IsCollapsing = true;
    GetNode().Destroy();
    return true;
}

void FieldItem::OnAttached()
{
    if (m_attachAnimation != nullptr)
        m_attachAnimation->Play();
}

bool FieldItem::IsOrdinary() const
{
    return RectSettings != nullptr && RectTypeExt::IsOrdinary(RectSettings->rectType);
}

void FieldItem::ChangeSprite(SpritePtr newSprite, bool force)
{
    if ((IsCollapsing && !force) || !IsOrdinary())
        return;
    // Only the first change saves the picture; otherwise a second preview would save the first
    // preview's picture as the item's own.
    if (!m_defaultSprite)
    {
        m_defaultSprite = m_image->Picture;
        if (!m_defaultSprite)
            Log::Error("FieldItem tried to save defaultSprite, but it is NULL!");
    }
    const bool isNull = !newSprite;
    m_image->Picture = std::move(newSprite);
    if (isNull)
        Log::Error("Called ChangeSprite with NULL sprite!");
}

void FieldItem::RestoreSprite()
{
    if (!IsCollapsing && IsOrdinary() && m_defaultSprite)
        m_image->Picture = m_defaultSprite;
}

// The shadow keeps its place and size on screen, whatever the rectangle of its new parent.
void FieldItem::SetShadowRoot(Node& root)
{
    Node* shadow = m_spriteShadow.Get();
    if (shadow == nullptr)
        return;
    RectTransform& rect = shadow->Transform();
    // Size and world position are read before the move, since both are written back afterwards.
    // With the two anchors at the same point, the size delta alone gives the size.
    const Vec2 size = rect.Size();
    const Vec2 position = rect.WorldPosition();
    shadow->SetParent(root, true);
    rect.SetAnchors(Vec2::Half(), Vec2::Half()).SetSizeDelta(size);
    rect.SetWorldPosition(position);
}

void FieldItem::UpdateShadowPos()
{
    Node* shadow = m_spriteShadow.Get();
    const Node* anchor = m_shadowPos.Get();
    if (shadow != nullptr && anchor != nullptr)
        shadow->Transform().SetWorldPosition(anchor->Transform().WorldPosition());
}

void FieldItem::SetShadowActive(bool isActive)
{
    if (Node* shadow = m_spriteShadow.Get())
        shadow->SetActive(isActive);
}

void FieldItem::DestroyShadow()
{
    if (Node* shadow = m_spriteShadow.Get())
        shadow->Destroy();
    m_spriteShadow = NodeRef();
}

void FieldItem::GetShadowFrom(FieldItem& source)
{
    // Without this check the item would destroy its own shadow and then take back an empty
    // reference.
    if (&source == this)
        return;
    DestroyShadow();
    m_spriteShadow = std::exchange(source.m_spriteShadow, NodeRef());
}

} // namespace bw
