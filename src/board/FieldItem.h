#pragma once

#include "board/SettingConfig.h"
#include "board/Vec2Int.h"
#include "engine/Component.h"
#include "engine/Graphics.h"
#include "engine/NodeRef.h"
#include "engine/Sprite.h"

#include <optional>

namespace bw {

class AnimationPlayer;
class FieldSlot;
class Node;
class RectTransform;

// One cell item on screen: a coloured block, a gem or a special item, on the field or in a figure.
class FieldItem : public Component
{
public:
    // The pieces of the item's template. Only the picture is required.
    struct Parts
    {
        bw::Image* Picture = nullptr;
        // Shown under the item while it belongs to a figure; may live under another parent meanwhile.
        Node* SpriteShadow = nullptr;
        // Where the shadow sits, a child of the item.
        Node* ShadowPos = nullptr;
        AnimationPlayer* AttachAnimation = nullptr;
    };

    explicit FieldItem(const Parts& parts);

    bw::Image& Image() const { return *m_image; }
    RectTransform& ScreenRect() const { return Transform(); }

    // When false, hovering this item over the field never previews a full line.
    bool CanAffectLineOnHover = true;
    // The slot the item occupies or is dragged over.
    FieldSlot* Slot = nullptr;
    // The item's own kind and picture; owned by the theme.
    const bw::RectSettings* RectSettings = nullptr;
    // The settings of the figure the item came with, used for the line preview and the magnet clear.
    const bw::RectSettings* HoverRectSettings = nullptr;
    bool IsCollapsing = false;
    // The item's cell within its figure's current shape.
    Vec2Int CoordInFigure;

    // The kind, or none for an item without settings.
    std::optional<RectType> Kind() const;

    // Marks the item as cleared and destroys its object.
    virtual bool Collapse();
    void OnAttached();
    // Shows another picture on an ordinary item, remembering its own picture the first time.
    void ChangeSprite(SpritePtr newSprite, bool force);
    void RestoreSprite();

    void SetShadowRoot(Node& root);
    void UpdateShadowPos();
    void SetShadowActive(bool isActive);
    void DestroyShadow();
    // Destroys this item's shadow and takes over the one of source.
    void GetShadowFrom(FieldItem& source);
    // None once the shadow is destroyed or handed over.
    Node* SpriteShadow() const { return m_spriteShadow.Get(); }

private:
    bool IsOrdinary() const;

    bw::Image* m_image;
    NodeRef m_spriteShadow;
    NodeRef m_shadowPos;
    AnimationPlayer* m_attachAnimation;
    SpritePtr m_defaultSprite;
};

} // namespace bw
