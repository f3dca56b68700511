/*
 * Builds the popup parts as child nodes of the node passed in and returns the component or node
 * that the caller still has to place, fill or subscribe to. Labels get their text component before
 * their localised one, because the latter looks for it on waking. Action buttons share one body
 * builder and differ in whether the label has a fixed key or is set later by code.
 */
#include "services/PopupWidgets.h"

#include "app/Palette.h"
#include "app/UiBuilder.h"
#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/SpritePainter.h"
#include "services/LocalizedUIText.h"

namespace bw::PopupWidgets {

namespace {

constexpr float CARD_RADIUS = 44.0f;
constexpr float BUTTON_RADIUS = 34.0f;
constexpr float BUTTON_BEVEL = 0.3f;
constexpr float BUTTON_FONT_SIZE = 54.0f;
constexpr Vec2 CROSS_BAR = {60.0f, 14.0f};

SpritePtr CardSprite()
{
    // Painted at the first call and shared by every card afterwards, so the style must not depend
    // on a particular card.
    static const SpritePtr sprite = [] {
        RoundedRectStyle style;
        style.Name = "PopupCard";
        style.Width = 128;
        style.Height = 128;
        style.Radius = CARD_RADIUS;
        style.OutlineColor = CARD_OUTLINE;
        style.OutlineWidth = 4.0f;
        return SpritePainter::RoundedRect(style);
    }();
    return sprite;
}

// The bevelled body of an action button and the node of its label.
Node& ActionButtonBody(Node& parent, const std::string& name, Color accent)
{
    Node& node = parent.CreateChild(name);
    UiBuilder::AddImage(node, UiBuilder::RoundedSprite(BUTTON_RADIUS, BUTTON_BEVEL), accent);
    Node& label = node.CreateChild("Label");
    label.Transform().Stretch();
    return label;
}

} // namespace

Button& BackgroundTap(Node& root)
{
    Node& background = root.CreateChild("BackgroundBackButton");
    background.Transform().Stretch();
    // The clear image draws nothing; it gives the button an area to be tapped.
    background.AddComponent<Image>().Tint = Color::Clear();
    auto& button = background.AddComponent<Button>();
    // A scale of 1 keeps the area at full size while it is pressed.
    button.PressedScale = 1.0f;
    return button;
}

Node& Card(Node& root, Vec2 size)
{
    Node& card = root.CreateChild("Card");
    card.Transform().Place(Vec2::Half(), size);
    UiBuilder::AddImage(card, CardSprite(), CARD);
    return card;
}

Text& StaticLabel(Node& node, std::string key, float fontSize, Color color, bool bold)
{
    Text& text = UiBuilder::AddText(node, "", fontSize, color, bold);
    node.AddComponent<LocalizedUIText>(LocalizedTextType::Static, std::move(key));
    return text;
}

Button& ActionButton(Node& parent, const std::string& name, std::string labelKey, Color accent)
{
    Node& label = ActionButtonBody(parent, name, accent);
    StaticLabel(label, std::move(labelKey), BUTTON_FONT_SIZE, Color::White());
    // The button goes on the body, the label's parent, so the caller places the whole button
    // through the returned component's node.
    return label.Parent()->AddComponent<Button>();
}

Button& ActionButton(Node& parent, const std::string& name, Color accent, LocalizedUIText*& label)
{
    Node& labelNode = ActionButtonBody(parent, name, accent);
    UiBuilder::AddText(labelNode, "", BUTTON_FONT_SIZE, Color::White());
    // Starts empty and has no key yet; the caller keeps this pointer to set the text.
    label = &labelNode.AddComponent<LocalizedUIText>(LocalizedTextType::Dynamic);
    return labelNode.Parent()->AddComponent<Button>();
}

Button& CloseButton(Node& parent)
{
    Node& node = parent.CreateChild("BackButton");
    UiBuilder::AddImage(node, UiBuilder::RoundedSprite(CLOSE_SIZE.y / 2.0f - 8.0f, BUTTON_BEVEL), Palette::BLOCKS[0]);
    // Two 60 by 14 bars on the same centre, turned 45 degrees either way, make the cross. They
    // take no taps, which leaves those to the button beneath.
    for (const float angle : {45.0f, -45.0f})
    {
        Node& bar = node.CreateChild("Cross");
        bar.Transform().Place(Vec2::Half(), CROSS_BAR).SetLocalRotation(angle);
        UiBuilder::AddImage(bar, UiBuilder::RoundedSprite(6.0f), Color::White()).RaycastTarget = false;
    }
    return node.AddComponent<Button>();
}

} // namespace bw::PopupWidgets
