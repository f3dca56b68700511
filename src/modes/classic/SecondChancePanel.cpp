/*
 * Runs the revive offer from opening to its single outcome. Build assembles the card, the
 * countdown, the advert button and the decline button; Show connects the clicks and starts the
 * advert poll and the countdown. A decline or the end of the countdown goes straight to Finish,
 * while the revive button pauses the countdown, plays an advert and lets OnAdvertClosed decide.
 * m_advertOpen blocks a second advert while one is open, and m_finished makes the first outcome
 * the only one, whatever order clicks, ticks and advert answers arrive in.
 */
#include "modes/classic/SecondChancePanel.h"

#include "app/Palette.h"
#include "app/UIManager.h"
#include "app/UiBuilder.h"
#include "board/IGamePanel.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/SpritePainter.h"
#include "modes/classic/ReviveTimerView.h"
#include "modes/classic/RewardedAdverts.h"
#include "modes/classic/RewardedVideoButton.h"
#include "publisher/Vormel.h"
#include "services/Analytics.h"
#include "services/PopupWidgets.h"

namespace bw {

namespace {

constexpr Vec2 CARD_SIZE = {840, 960};
constexpr Vec2 REVIVE_SIZE = {600, 150};
constexpr Vec2 NO_THANKS_SIZE = {600, 110};
constexpr float BUTTON_RADIUS = 34.0f;
constexpr float ICON_SIZE = 84.0f;
constexpr float ICON_X = 70.0f;
constexpr Color REVIVE_ACCENT = Palette::BLOCKS[3];
constexpr Color INACTIVE_ACCENT = Color::Hex(0x46597F);
constexpr Color NO_THANKS_ACCENT = Color::Hex(0x3D5291);
constexpr Color ICON_DISC = Color::Hex(0x15213F, 0.55f);

SpritePtr ButtonPicture(const char* name, Color fill, float bevel)
{
    RoundedRectStyle style;
    style.Name = name;
    style.Width = 96;
    style.Height = 96;
    style.Radius = BUTTON_RADIUS;
    style.Fill = fill;
    style.Bevel = bevel;
    return SpritePainter::RoundedRect(style);
}

const SpritePtr& ActivePicture()
{
    // Painted at the first call and then shared, so panels built later reuse it.
    static const SpritePtr picture = ButtonPicture("ReviveButton", REVIVE_ACCENT, 0.3f);
    return picture;
}

const SpritePtr& InactivePicture()
{
    static const SpritePtr picture = ButtonPicture("ReviveButtonInactive", INACTIVE_ACCENT, 0.0f);
    return picture;
}

Node& MakeIcon(Node& button, const char* name)
{
    static const SpritePtr disc = SpritePainter::Disc(128, Color::White());
    Node& icon = button.CreateChild(name);
    icon.Transform().Place({0.0f, 0.5f}, {ICON_SIZE, ICON_SIZE}, {ICON_X, 0});
    // The icon lies over the button and must not catch the click meant for it.
    UiBuilder::AddImage(icon, disc, ICON_DISC).RaycastTarget = false;
    return icon;
}

// A play mark: the advert is ready.
Node& MakeAvailableIcon(Node& button)
{
    // A three-pointed star with its inner corners halfway out is a triangle.
    static const SpritePtr triangle = SpritePainter::Star({"PlayMark", 96, Color::White(), 3, 0.5f});
    Node& icon = MakeIcon(button, "RvAvailable");
    Node& mark = icon.CreateChild("Play");
    mark.Transform().Place(Vec2::Half(), {56, 56}, {4, 0}).SetLocalRotation(-90.0f);
    UiBuilder::AddImage(mark, triangle).RaycastTarget = false;
    return icon;
}

// Three dots: no advert yet.
Node& MakeNotAvailableIcon(Node& button)
{
    static const SpritePtr dot = SpritePainter::Disc(32, Color::White());
    Node& icon = MakeIcon(button, "RvNotAvailable");
    for (const float x : {-20.0f, 0.0f, 20.0f})
    {
        Node& node = icon.CreateChild("Dot");
        node.Transform().Place(Vec2::Half(), {12, 12}, {x, 0});
        UiBuilder::AddImage(node, dot, Palette::TEXT_MUTED).RaycastTarget = false;
    }
    return icon;
}

// Returns the component that polls for adverts and hands the plain button out through the second
// parameter, as the panel needs both.
RewardedVideoButton& MakeReviveButton(Node& card, Button*& button)
{
    button = &PopupWidgets::ActionButton(card, "ReviveForAdsButton", "button_revive", Color::White());
    Node& node = button->GetNode();
    node.Transform().Place(Vec2::Half(), REVIVE_SIZE, {0, -170});
    // The picture carries the colour, so that the inactive material can take it away.
    Image& image = *node.GetComponent<Image>();
    // This must come before the RewardedVideoButton is added: its constructor keeps the current
    // picture as the active one.
    image.Picture = ActivePicture();
    RewardedVideoButton::Parts parts;
    parts.RvAvailableRoot = &MakeAvailableIcon(node);
    parts.RvNotAvailableRoot = &MakeNotAvailableIcon(node);
    parts.ButtonImage = &image;
    parts.InactiveSprite = InactivePicture();
    parts.InactiveMaterial = ImageMaterial::Grayscale;
    return node.AddComponent<RewardedVideoButton>(parts);
}

void MakeTexts(Node& card)
{
    Node& title = card.CreateChild("Title");
    title.Transform().Place(Vec2::Half(), {760, 110}, {0, 380});
    PopupWidgets::StaticLabel(title, "revive_title", 72, Color::White());
    Node& message = card.CreateChild("Message");
    message.Transform().Place(Vec2::Half(), {700, 120}, {0, 270});
    PopupWidgets::StaticLabel(message, "revive_message", 44, Palette::TEXT_MUTED, false).WordWrap = true;
}

} // namespace

SecondChancePanel::SecondChancePanel(const Parts& parts)
    : m_rewardedVideoButton(parts.VideoButton)
    , m_reviveForAdsButton(parts.ReviveForAdsButton)
    , m_noThanksButton(parts.NoThanksButton)
    , m_timerView(parts.TimerView)
{
}

void SecondChancePanel::Show(const std::shared_ptr<UIPanelData>& data)
{
    UIPanelOf<SecondChancePanelData>::Show(data);
    m_subscriptions.Add(m_reviveForAdsButton->OnClick.Subscribe([this] { OnReviveForAdsClick(); }));
    m_subscriptions.Add(m_noThanksButton->OnClick.Subscribe([this] { OnNoThanksButtonClick(); }));
    m_rewardedVideoButton->Initialize(REVIVE_PLACE);
    Analytics::TrackRewardedOffer(REVIVE_PLACE);
    // Running out counts as a decline: with a timer of 5 the label goes from 5 to 0 and the sixth
    // tick declines.
    m_timerView->Initialize(Vormel::gameConfig().reviveTimer, [this] { OnNoThanksButtonClick(); });
}

void SecondChancePanel::Hide()
{
    m_subscriptions.Clear();
    // Closing from outside also ends the offer, so an advert answer that arrives later is ignored
    // by Finish and OnComplete is not called.
    m_finished = true;
    GetNode().StopAllRoutines();
    UIPanelOf<SecondChancePanelData>::Hide();
}

void SecondChancePanel::OnReviveForAdsClick()
{
    if (m_finished || m_advertOpen)
        return;
    // Without a game panel there is no game to revive, so no advert is played and the offer just
    // closes.
    if (!UIManager::I().HasPanel<IGamePanel>())
    {
        Finish(false);
        return;
    }
    m_advertOpen = true;
    // The countdown stands still while the advert plays; otherwise it could decline the offer
    // before the reward arrives.
    m_timerView->SetPauseState(true);
    // The answer may come on the SDK's thread: only the queue is touched there.
    MainThreadQueue& mainThread = Engine::Current().MainThread();
    // The node reference travels with both callbacks and is tested on the main thread before the
    // panel is used, because the panel may be gone by then.
    RewardedAdverts::Current().Show(REVIVE_PLACE, [&mainThread, self = GetNode().Ref(), this](bool rewardEarned) {
        mainThread.Post([self, this, rewardEarned] {
            if (self.IsAlive())
                OnAdvertClosed(rewardEarned);
        });
    });
}

void SecondChancePanel::OnNoThanksButtonClick()
{
    Finish(false);
}

void SecondChancePanel::OnAdvertClosed(bool rewardEarned)
{
    m_advertOpen = false;
    m_timerView->SetPauseState(false);
    // Without a reward the offer stays open: the countdown goes on from the number it had and the
    // advert can be tried again.
    if (rewardEarned)
        Finish(true);
}

void SecondChancePanel::Finish(bool revived)
{
    if (m_finished)
        return;
    // Set before the callback, so that a nested call coming from it cannot report a second
    // outcome.
    m_finished = true;
    // Only the report depends on these checks; the popup is hidden either way.
    if (UIManager::I().HasPanel<IGamePanel>() && Data && Data->OnComplete)
        Data->OnComplete(revived);
    UIManager::I().HidePopup<SecondChancePanel>();
}

Node& SecondChancePanel::Build(Node& parent)
{
    Node& root = parent.CreateChild("SecondChancePanel");
    root.Transform().Stretch();
    Node& card = PopupWidgets::Card(root, CARD_SIZE);
    MakeTexts(card);
    Parts parts;
    parts.TimerView = &ReviveTimerView::Build(card);
    parts.TimerView->Transform().SetAnchoredPosition({0, 60});
    parts.VideoButton = &MakeReviveButton(card, parts.ReviveForAdsButton);
    parts.NoThanksButton = &PopupWidgets::ActionButton(card, "NoThanksButton", "button_noThanks", NO_THANKS_ACCENT);
    parts.NoThanksButton->Transform().Place(Vec2::Half(), NO_THANKS_SIZE, {0, -340});
    root.AddComponent<SecondChancePanel>(parts);
    return root;
}

} // namespace bw
