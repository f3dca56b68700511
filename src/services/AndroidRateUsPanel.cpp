/*
 * Builds the rating popup and handles its two buttons. Build lays out the card, its texts, the
 * stars and the buttons, then attaches the panel component with references to those buttons. Show
 * subscribes to the clicks and Hide drops the subscriptions, so the handlers are connected only
 * while the panel is shown. Both handlers close the popup through UIManager instead of calling
 * Hide themselves; the rate handler opens the store page first.
 */
#include "services/AndroidRateUsPanel.h"

#include "app/Palette.h"
#include "app/UIManager.h"
#include "app/UiBuilder.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/SpritePainter.h"
#include "services/PopupWidgets.h"

#include <fmt/format.h>

namespace bw {

namespace {

constexpr Vec2 CARD_SIZE = {840, 860};
constexpr int STARS = 5;
constexpr float STAR_SIZE = 104.0f;
// Distance between star centres: with stars 104 wide, a step of 124 leaves gaps of 20.
constexpr float STAR_STEP = 124.0f;
constexpr float STARS_Y = 60.0f;
constexpr Vec2 RATE_SIZE = {600, 140};
constexpr Vec2 LATER_SIZE = {600, 110};
constexpr Color LATER_ACCENT = Color::Hex(0x3D5291);

// The characters that a URL may carry unescaped. The ranges are spelled out so that the result
// does not depend on the locale.
bool IsUnreserved(char character)
{
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
        (character >= '0' && character <= '9') || character == '-' || character == '_' || character == '.' ||
        character == '~';
}

// Works byte by byte, so a space becomes %20 and a two-byte UTF-8 character becomes two escapes.
std::string EscapeQueryValue(std::string_view value)
{
    std::string escaped;
    for (const char character : value)
    {
        if (IsUnreserved(character))
            escaped += character;
        else
            escaped += fmt::format("%{0:02X}", static_cast<unsigned char>(character));
    }
    return escaped;
}

void MakeTexts(Node& card)
{
    Node& title = card.CreateChild("Title");
    title.Transform().Place(Vec2::Half(), {760, 110}, {0, 320});
    PopupWidgets::StaticLabel(title, "rateUs_title", 64, Color::White());
    Node& message = card.CreateChild("Message");
    message.Transform().Place(Vec2::Half(), {740, 130}, {0, 200});
    PopupWidgets::StaticLabel(message, "rateUs_message", 44, Palette::TEXT_MUTED, false).WordWrap = true;
}

void MakeStars(Node& card)
{
    // Painted on the first call and shared by all stars of every panel built later.
    static const SpritePtr star = [] {
        StarStyle style;
        style.Name = "RateUsStar";
        style.Size = 128;
        style.Fill = Color::White();
        return SpritePainter::Star(style);
    }();
    Node& row = card.CreateChild("Stars");
    row.Transform().Place(Vec2::Half(), {STAR_STEP * STARS, STAR_SIZE}, {0, STARS_Y});
    for (int i = 0; i < STARS; ++i)
    {
        Node& node = row.CreateChild("Star" + std::to_string(i));
        // Centres the row on zero: for five stars the middle index is 2, so x runs from -248 over
        // 0 to 248. Dividing by 2.0f keeps the half step that an even number of stars would need.
        const float x = (static_cast<float>(i) - (STARS - 1) / 2.0f) * STAR_STEP;
        node.Transform().Place(Vec2::Half(), {STAR_SIZE, STAR_SIZE}, {x, 0});
        UiBuilder::AddImage(node, star, Palette::ACCENT).RaycastTarget = false;
    }
}

} // namespace

AndroidRateUsPanel::AndroidRateUsPanel(Button& rateButton, Button& laterButton, std::string storeAddress)
    : m_rateButton(&rateButton)
    , m_laterButton(&laterButton)
    , m_storeAddress(std::move(storeAddress))
{
}

void AndroidRateUsPanel::Show(const std::shared_ptr<UIPanelData>& data)
{
    UIPanelOf<AndroidRateUsPanelData>::Show(data);
    // The handler captures this, so the subscription must not outlive the panel.
    m_subscriptions.Add(m_rateButton->OnClick.Subscribe([this] { OnRateClick(); }));
    m_subscriptions.Add(m_laterButton->OnClick.Subscribe(OnLaterClick));
}

void AndroidRateUsPanel::Hide()
{
    // Disconnects the buttons before the base class hides the panel.
    m_subscriptions.Clear();
    UIPanelOf<AndroidRateUsPanelData>::Hide();
}

std::string AndroidRateUsPanel::StorePageUrl(std::string_view storeAddress, std::string_view applicationIdentifier)
{
    // Removes every trailing slash so that the path is joined by exactly one: "shop//" and "a.b"
    // give "shop/details?id=a.b". An empty address is left empty.
    while (!storeAddress.empty() && storeAddress.back() == '/')
        storeAddress.remove_suffix(1);
    return fmt::format("{0}/details?id={1}", storeAddress, EscapeQueryValue(applicationIdentifier));
}

void AndroidRateUsPanel::OnRateClick() const
{
    Application::OpenUrl(StorePageUrl(m_storeAddress, Application::Identifier()));
    UIManager::I().HidePopup<AndroidRateUsPanel>();
}

void AndroidRateUsPanel::OnLaterClick()
{
    UIManager::I().HidePopup<AndroidRateUsPanel>();
}

Node& AndroidRateUsPanel::Build(Node& parent)
{
    Node& root = parent.CreateChild("AndroidRateUsPanel");
    root.Transform().Stretch();
    Node& card = PopupWidgets::Card(root, CARD_SIZE);
    MakeTexts(card);
    MakeStars(card);
    Button& rate = PopupWidgets::ActionButton(card, "RateButton", "rateUs_rate", Palette::BLOCKS[3]);
    rate.Transform().Place(Vec2::Half(), RATE_SIZE, {0, -150});
    Button& later = PopupWidgets::ActionButton(card, "LaterButton", "rateUs_later", LATER_ACCENT);
    later.Transform().Place(Vec2::Half(), LATER_SIZE, {0, -310});
    // Added last because the constructor needs both buttons. No address is passed, so
    // DEFAULT_STORE_ADDRESS applies.
    root.AddComponent<AndroidRateUsPanel>(rate, later);
    return root;
}

} // namespace bw
