/*
 * Builds the settings popup once as a node tree and refreshes it at each show. Build collects
 * pointers to the pieces in Parts and gives them to the component, which uses them from then on.
 * Show copies the stored values into the switches, then subscribes the handlers, then hides or
 * shows the replay and consent parts and fits the card to them. Each switch handler writes its
 * value straight to the setting's owner, so there is no apply step. Subscriptions gathered in Show
 * are dropped in Hide, so the two calls must alternate.
 */
#include "services/SettingsPanel.h"

#include "app/GameLauncher.h"
#include "app/Palette.h"
#include "app/UIManager.h"
#include "app/UiBuilder.h"
#include "engine/Button.h"
#include "engine/Node.h"
#include "publisher/Vormel.h"
#include "services/LocalizedUIText.h"
#include "services/PopupWidgets.h"
#include "services/SettingsToggle.h"
#include "services/VibrationsManager.h"
#include "services/sound/SoundManager.h"
#include "services/sound/SoundManagerExt.h"

#include <string>

namespace bw {

namespace {

// The card keeps its centre; its content hangs from its top edge, so that the card can end right below the
// last row shown. Offsets are measured down from the top.
constexpr float CARD_WIDTH = 880.0f;
// Both heights must follow the offsets below: this one has to reach past the revoke button at
// 1200, the other only past the build version at 1096.
constexpr float CARD_HEIGHT_WITH_CONSENT = 1300.0f;
constexpr float CARD_HEIGHT_WITHOUT_CONSENT = 1170.0f;
constexpr float TITLE_Y = 92.0f;
constexpr Vec2 CLOSE_OFFSET = {366, 70};
constexpr Vec2 ROW_SIZE = {780, 136};
constexpr float FIRST_ROW_Y = 272.0f;
// Rows are 136 high, so a step of 154 leaves a gap of 18 between them.
constexpr float ROW_STEP = 154.0f;
constexpr Vec2 TOGGLE_SIZE = {176, 88};
constexpr float KNOB_DIAMETER = 70.0f;
constexpr Vec2 GAME_BUTTON_SIZE = {360, 140};
constexpr float GAME_BUTTONS_Y = 934.0f;
// The buttons sit at -195 and +195, 390 apart; at 360 wide they leave a gap of 30.
constexpr float GAME_BUTTON_X = 195.0f;
constexpr float BUILD_VERSION_Y = 1096.0f;
constexpr Vec2 REVOKE_SIZE = {600, 96};
constexpr float REVOKE_Y = 1200.0f;

constexpr Color TOGGLE_OFF_TRACK = Color::Hex(0x2C3C69);
constexpr Color REPLAY_ACCENT = Palette::BLOCKS[3];
constexpr Color HOME_ACCENT = Color::Hex(0x3B82F6);

struct SwitchRow
{
    const char* Name;
    const char* LabelKey;
    Color Accent;
};

constexpr SwitchRow SOUND_ROW = {"SoundRow", "settings_sound", Palette::BLOCKS[4]};
constexpr SwitchRow MUSIC_ROW = {"MusicRow", "settings_music", Palette::BLOCKS[5]};
constexpr SwitchRow VIBRO_ROW = {"VibroRow", "settings_vibration", Palette::BLOCKS[1]};
constexpr SwitchRow SHAKE_ROW = {"ShakeRow", "settings_cameraShake", Palette::BLOCKS[6]};

// Takes y as a distance down from the parent's top edge and negates it, because anchored positions
// grow upwards: {0, 272} is placed at {0, -272}.
void PlaceFromTop(Node& node, Vec2 size, Vec2 offset)
{
    node.Transform().Place({0.5f, 1.0f}, size, {offset.x, -offset.y});
}

// Callers store the new value before calling this, so the click and the vibration already obey it.
// The vibration switch has its own order and does not use it.
void FeedbackForSwitch()
{
    SoundManagerExt::PlayButtonClickSound();
    VibrationsManager::TryVibrate(HapticPreset::LightImpact);
}

// Makes one complete look of the switch, track and knob. The knob's anchor also serves as its
// pivot, so 1 puts it against the right end and 0 against the left.
Node& MakeToggleState(Node& toggle, const char* name, Color track, Color knob, float knobAnchorX)
{
    Node& state = toggle.CreateChild(name);
    state.Transform().Stretch();
    UiBuilder::AddImage(state, UiBuilder::RoundedSprite(TOGGLE_SIZE.y / 2.0f - 4.0f, 0.2f), track);
    Node& knobNode = state.CreateChild("Knob");
    // (88 - 70) / 2 gives 9, the same margin as above and below the knob; it is negative at the
    // right end to point inwards.
    const float inset = (TOGGLE_SIZE.y - KNOB_DIAMETER) / 2.0f;
    knobNode.Transform()
        .Place({knobAnchorX, 0.5f}, {KNOB_DIAMETER, KNOB_DIAMETER}, {knobAnchorX > 0.5f ? -inset : inset, 0})
        .SetPivot({knobAnchorX, 0.5f});
    UiBuilder::AddImage(knobNode, UiBuilder::RoundedSprite(KNOB_DIAMETER / 2.0f, 0.25f), knob).RaycastTarget = false;
    return state;
}

// Both looks are built on top of each other and the toggle activates one of them. With the pivot
// on the right edge, the switch ends 36 inside the row whatever its width.
SettingsToggle& MakeToggle(Node& row, Color accent)
{
    Node& node = row.CreateChild("Toggle");
    node.Transform().Place({1.0f, 0.5f}, TOGGLE_SIZE, {-36, 0}).SetPivot({1.0f, 0.5f});
    Node& on = MakeToggleState(node, "On", accent, Color::White(), 1.0f);
    Node& off = MakeToggleState(node, "Off", TOGGLE_OFF_TRACK, Palette::TEXT_MUTED, 0.0f);
    return node.AddComponent<SettingsToggle>(on, off);
}

// A row of the card: a dark band with the row's accent mark, its label and its switch.
Node& MakeSwitchRow(Node& card, const SwitchRow& row, int index, SettingsToggle*& toggle)
{
    Node& node = card.CreateChild(row.Name);
    // Index 0 lands at 272 and index 3 at 272 + 3 * 154 = 734, above the game buttons at 934.
    PlaceFromTop(node, ROW_SIZE, {0, FIRST_ROW_Y + ROW_STEP * static_cast<float>(index)});
    UiBuilder::AddImage(node, UiBuilder::RoundedSprite(28.0f), PopupWidgets::ROW).RaycastTarget = false;
    Node& mark = node.CreateChild("Mark");
    mark.Transform().Place({0.0f, 0.5f}, {12, 72}, {30, 0});
    UiBuilder::AddImage(mark, UiBuilder::RoundedSprite(6.0f), row.Accent).RaycastTarget = false;
    Node& label = node.CreateChild("Label");
    label.Transform().Place({0.0f, 0.5f}, {460, 100}, {64, 0}).SetPivot({0.0f, 0.5f});
    PopupWidgets::StaticLabel(label, row.LabelKey, 54, Color::White()).Alignment = TextAlignment::Left;
    // Handed back through the reference, since the return value is the row's node, needed where
    // the row as a whole is switched on or off.
    toggle = &MakeToggle(node, row.Accent);
    return node;
}

// Fills the root it is given, so that root alone decides the button's place, size and visibility.
Button& MakeRevokeButton(Node& root)
{
    Node& node = root.CreateChild("RevokeConsentButton");
    node.Transform().Stretch();
    UiBuilder::AddImage(node, UiBuilder::RoundedSprite(28.0f), PopupWidgets::ROW);
    Node& label = node.CreateChild("Label");
    label.Transform().Stretch();
    PopupWidgets::StaticLabel(label, "settings_revokeConsent", 40, Palette::TEXT_MUTED);
    return node.AddComponent<Button>();
}

void MakeTitle(Node& card)
{
    Node& title = card.CreateChild("Title");
    PlaceFromTop(title, {640, 120}, {0, TITLE_Y});
    PopupWidgets::StaticLabel(title, "settings_title", 84, Color::White());
}

// The label stays empty until Show sets its text. The text component is added first because the
// localised one looks for it on waking.
AbstractLocalizedText& MakeBuildVersionLabel(Node& card)
{
    Node& node = card.CreateChild("BuildVersion");
    PlaceFromTop(node, {760, 60}, {0, BUILD_VERSION_Y});
    UiBuilder::AddText(node, "", 36, Palette::TEXT_MUTED, false);
    return node.AddComponent<LocalizedUIText>(LocalizedTextType::Dynamic);
}

} // namespace

// Every part must be set beforehand: Show and its helpers use the pointers without testing them.
SettingsPanel::SettingsPanel(const Parts& parts)
    : m_card(parts.Card)
    , m_vibroRoot(parts.VibroRoot)
    , m_vibroToggle(parts.VibroToggle)
    , m_soundToggle(parts.SoundToggle)
    , m_musicToggle(parts.MusicToggle)
    , m_shakeToggle(parts.ShakeToggle)
    , m_backButton(parts.BackButton)
    , m_backgroundBackButton(parts.BackgroundBackButton)
    , m_replayRoot(parts.ReplayRoot)
    , m_replayButton(parts.ReplayButton)
    , m_homeButton(parts.HomeButton)
    , m_revokeConsentRoot(parts.RevokeConsentRoot)
    , m_revokeConsentButton(parts.RevokeConsentButton)
    , m_buildVersionLabel(parts.BuildVersionLabel)
{
}

// Adds its subscriptions anew at each call, so a second Show without a Hide between would make one
// tap run its handler twice.
void SettingsPanel::Show(const std::shared_ptr<UIPanelData>& data)
{
    UIPanelOf<SettingsPanelData>::Show(data);
    // Before any handler is attached, so that showing the stored values runs none of them.
    ShowStoredSwitches();
    m_vibroRoot->SetActive(true);
    AttachSwitchHandlers();
    AttachButton(*m_backButton, OnBackClick);
    AttachButton(*m_backgroundBackButton, OnBackClick);

    // Data may be null, and a callback may be empty; both count as having no replay. The home
    // button stays visible either way.
    const bool hasReplay = Data && Data->ReplayCallback;
    m_replayRoot->SetActive(hasReplay);
    if (hasReplay)
        AttachButton(*m_replayButton, [this] { OnReplayButtonClick(); });
    AttachButton(*m_homeButton, [this] { OnHomeButtonClick(); });
    ArrangeGameButtons(hasReplay);

    // Only an answer of true brings up the revoke button; any other result keeps it hidden and the
    // card short.
    const bool consentApplies = Vormel::isGdprApplicable() == true;
    m_revokeConsentRoot->SetActive(consentApplies);
    // The short card is 130 lower in height; as the centre stays put, its top edge drops by 65 and
    // the content moves down with it.
    m_card->Transform().SetSize({CARD_WIDTH, consentApplies ? CARD_HEIGHT_WITH_CONSENT : CARD_HEIGHT_WITHOUT_CONSENT});
    AttachButton(*m_revokeConsentButton, OnRevokeConsentButtonClick);

    m_buildVersionLabel->Set(BUILD_VERSION_KEY, {Vormel::BuildVersion()});
}

void SettingsPanel::Hide()
{
    // Dropped first, so no tap or switch change reaches a handler while the base class hides the
    // panel.
    m_subscriptions.Clear();
    UIPanelOf<SettingsPanelData>::Hide();
}

// A toggle keeps its value between shows, and the settings may have changed elsewhere meanwhile.
// SetIsOn raises its event on a real change, hence the need to run this while nothing is
// subscribed.
void SettingsPanel::ShowStoredSwitches()
{
    m_vibroToggle->SetIsOn(VibrationsManager::IsVibroEnabled());
    m_soundToggle->SetIsOn(SoundManager::IsSoundEnabled());
    m_musicToggle->SetIsOn(SoundManager::IsMusicEnabled());
    m_shakeToggle->SetIsOn(GameLauncher::UserData().IsCameraShakeEnabled);
}

void SettingsPanel::AttachSwitchHandlers()
{
    m_subscriptions.Add(m_vibroToggle->OnValueChanged.Subscribe(OnVibroChanged));
    m_subscriptions.Add(m_soundToggle->OnValueChanged.Subscribe(OnSoundChanged));
    m_subscriptions.Add(m_musicToggle->OnValueChanged.Subscribe(OnMusicChanged));
    m_subscriptions.Add(m_shakeToggle->OnValueChanged.Subscribe(OnShakeChanged));
}

// Keeps the subscription for Hide to end. This matters most for the replay and home handlers,
// which capture this and must not outlive the panel.
void SettingsPanel::AttachButton(Button& button, std::function<void()> handler)
{
    m_subscriptions.Add(button.OnClick.Subscribe(std::move(handler)));
}

// Beside the replay button home goes to x = 195; alone it is centred at 0. The y is negated here
// because this call bypasses PlaceFromTop.
void SettingsPanel::ArrangeGameButtons(bool hasReplay)
{
    m_homeButton->Transform().SetAnchoredPosition({hasReplay ? GAME_BUTTON_X : 0.0f, -GAME_BUTTONS_Y});
}

void SettingsPanel::OnVibroChanged(bool isOn)
{
    // The click comes first and the vibration after the store, so switching on is felt at once and switching
    // off is not.
    SoundManagerExt::PlayButtonClickSound();
    VibrationsManager::SetIsVibroEnabled(isOn);
    VibrationsManager::TryVibrate(HapticPreset::LightImpact);
}

void SettingsPanel::OnSoundChanged(bool isOn)
{
    // Stored before the click, so the click is heard only when switching on.
    SoundManager::SetIsSoundEnabled(isOn);
    FeedbackForSwitch();
}

void SettingsPanel::OnMusicChanged(bool isOn)
{
    // Without a sound manager (tools) there is no music to mute and the switch stays as it was stored.
    if (SoundManager* sound = SoundManager::Instance())
        sound->SetIsMusicEnabled(isOn);
    FeedbackForSwitch();
}

// Camera shake has no manager of its own here: the flag lives in the user data and is saved at
// once, so it does not depend on how the popup is closed.
void SettingsPanel::OnShakeChanged(bool isOn)
{
    UserData& user = GameLauncher::UserData();
    user.IsCameraShakeEnabled = isOn;
    user.Save();
    FeedbackForSwitch();
}

// The callback runs while the popup is still open, because it belongs to Data, which must still be
// there when it is called.
void SettingsPanel::OnReplayButtonClick()
{
    if (Data && Data->ReplayCallback)
        Data->ReplayCallback();
    UIManager::I().HidePopup<SettingsPanel>();
}

void SettingsPanel::OnHomeButtonClick()
{
    // The home button is shown even without a callback; a tap then just closes the popup.
    if (Data && Data->HomeCallback)
        Data->HomeCallback();
    UIManager::I().HidePopup<SettingsPanel>();
}

// Serves both the cross and the tap beside the card.
void SettingsPanel::OnBackClick()
{
    UIManager::I().HidePopup<SettingsPanel>();
}

// Leaves the popup open, and the revoke button in view; whether it applies is asked again at the
// next Show.
void SettingsPanel::OnRevokeConsentButtonClick()
{
    Vormel::revokeGdprConsent();
}

// Creates the nodes first and the panel component last, because its constructor copies the
// pointers from Parts, a local that ends with this function.
Node& SettingsPanel::Build(Node& parent)
{
    Node& root = parent.CreateChild("SettingsPanel");
    root.Transform().Stretch();
    Parts parts;
    parts.BackgroundBackButton = &PopupWidgets::BackgroundTap(root);
    // Built at the larger height; Show sets the one that fits.
    parts.Card = &PopupWidgets::Card(root, {CARD_WIDTH, CARD_HEIGHT_WITH_CONSENT});
    Node& card = *parts.Card;
    MakeTitle(card);
    parts.BackButton = &PopupWidgets::CloseButton(card);
    PlaceFromTop(parts.BackButton->GetNode(), PopupWidgets::CLOSE_SIZE, CLOSE_OFFSET);

    MakeSwitchRow(card, SOUND_ROW, 0, parts.SoundToggle);
    MakeSwitchRow(card, MUSIC_ROW, 1, parts.MusicToggle);
    // The only row whose node is kept, for Show to activate; the others need just their toggles.
    parts.VibroRoot = &MakeSwitchRow(card, VIBRO_ROW, 2, parts.VibroToggle);
    MakeSwitchRow(card, SHAKE_ROW, 3, parts.ShakeToggle);

    parts.ReplayRoot = &card.CreateChild("ReplayRoot");
    // Stretched over the card, so offsets inside it equal offsets on the card and the replay
    // button lines up with the home button.
    parts.ReplayRoot->Transform().Stretch();
    parts.ReplayButton = &PopupWidgets::ActionButton(*parts.ReplayRoot, "ReplayButton", "settings_replay", REPLAY_ACCENT);
    PlaceFromTop(parts.ReplayButton->GetNode(), GAME_BUTTON_SIZE, {-GAME_BUTTON_X, GAME_BUTTONS_Y});
    parts.HomeButton = &PopupWidgets::ActionButton(card, "HomeButton", "settings_home", HOME_ACCENT);
    PlaceFromTop(parts.HomeButton->GetNode(), GAME_BUTTON_SIZE, {GAME_BUTTON_X, GAME_BUTTONS_Y});

    parts.RevokeConsentRoot = &card.CreateChild("RevokeConsentRoot");
    PlaceFromTop(*parts.RevokeConsentRoot, REVOKE_SIZE, {0, REVOKE_Y});
    parts.RevokeConsentButton = &MakeRevokeButton(*parts.RevokeConsentRoot);
    parts.BuildVersionLabel = &MakeBuildVersionLabel(card);

    root.AddComponent<SettingsPanel>(parts);
    return root;
}

} // namespace bw
