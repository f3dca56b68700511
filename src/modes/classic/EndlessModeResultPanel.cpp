/*
 * Shows how a classic game ended and leads on from there. Build makes two layouts on one card, one
 * for a new best and one for other endings, and collects their labels and buttons in shared lists.
 * Show fills the labels, activates one layout and subscribes the buttons; the first press drops
 * those subscriptions and either reopens the game or goes to the main menu. The opening animation
 * calls back for sound and vibration.
 */
#include "modes/classic/EndlessModeResultPanel.h"

#include "app/GameLauncher.h"
#include "app/Palette.h"
#include "app/ServiceLocator.h"
#include "app/UIManager.h"
#include "app/UiBuilder.h"
#include "engine/AnimationPlayer.h"
#include "engine/Button.h"
#include "engine/Graphics.h"
#include "engine/Node.h"
#include "modes/classic/ClassicIcons.h"
#include "modes/classic/ClassicNavigation.h"
#include "services/GameConfig.h"
#include "services/PopupWidgets.h"
#include "services/VibrationsManager.h"
#include "services/sound/SoundManagerExt.h"

#include <string>

namespace bw {

namespace {

constexpr Vec2 CARD_SIZE = {840, 1080};
constexpr Vec2 CONTINUE_SIZE = {600, 150};
// Measured from the card's centre: the button's lower edge is at -435, 105 units above the card's
// edge at -540.
constexpr float CONTINUE_Y = -360.0f;
constexpr Color CONTINUE_ACCENT = Palette::BLOCKS[3];
constexpr float OPEN_TIME = 0.3f;
constexpr float OPEN_SOUND_AT = 0.1f;

// Both roots cover the whole card, one over the other, so Show has to leave just one of them
// active.
Node& MakeVariantRoot(Node& card, const char* name)
{
    Node& root = card.CreateChild(name);
    root.Transform().Stretch();
    return root;
}

void MakeStaticText(Node& root, const char* name, const char* key, Vec2 size, float y, float fontSize, Color color)
{
    Node& node = root.CreateChild(name);
    node.Transform().Place(Vec2::Half(), size, {0, y});
    PopupWidgets::StaticLabel(node, key, fontSize, color);
}

// The box is 1.2 times as high as the font size, for example 216 for a size of 180. The 0 stands
// until Show writes the real number.
Text& MakeNumber(Node& root, const char* name, float y, float fontSize, Color color)
{
    Node& node = root.CreateChild(name);
    node.Transform().Place(Vec2::Half(), {760, fontSize * 1.2f}, {0, y});
    return UiBuilder::AddText(node, "0", fontSize, color);
}

Button& MakeContinueButton(Node& root)
{
    Button& button = PopupWidgets::ActionButton(root, "ContinueButton", "button_continue", CONTINUE_ACCENT);
    button.Transform().Place(Vec2::Half(), CONTINUE_SIZE, {0, CONTINUE_Y});
    return button;
}

// A new best: the crown, the banner and the score, which is the best.
void MakeBestScoreVariant(Node& card, EndlessModeResultPanel::Parts& parts)
{
    Node& root = MakeVariantRoot(card, "BestScoreRoot");
    ClassicIcons::Crown(root, 170.0f, Palette::ACCENT).Transform().SetAnchoredPosition({0, 330});
    MakeStaticText(root, "Banner", "result_newBestScore", {760, 100}, 170, 72, Palette::ACCENT);
    parts.ScoreLabels.push_back(&MakeNumber(root, "Score", -10, 180, Color::White()));
    parts.ContinueButtons.push_back(&MakeContinueButton(root));
    parts.BestScoreRoot = &root;
}

// Any other end: the score, and the best score under it.
void MakeNoBestScoreVariant(Node& card, EndlessModeResultPanel::Parts& parts)
{
    Node& root = MakeVariantRoot(card, "NoBestScoreRoot");
    MakeStaticText(root, "Title", "result_gameOver", {760, 110}, 400, 72, Color::White());
    MakeStaticText(root, "ScoreTitle", "result_score", {600, 70}, 250, 48, Palette::TEXT_MUTED);
    parts.ScoreLabels.push_back(&MakeNumber(root, "Score", 130, 150, Color::White()));
    ClassicIcons::Crown(root, 64.0f, Palette::ACCENT).Transform().SetAnchoredPosition({0, -10});
    MakeStaticText(root, "BestScoreTitle", "result_bestScore", {600, 64}, -80, 44, Palette::TEXT_MUTED);
    parts.BestScoreLabels.push_back(&MakeNumber(root, "BestScore", -170, 84, Palette::ACCENT));
    parts.ContinueButtons.push_back(&MakeContinueButton(root));
    parts.NoBestScoreRoot = &root;
}

// Overshoots to 1.05 at 0.2 s before settling at 1, with full opacity from 0.15 s. The sound event
// comes at 0.1 s, while the card is still growing. It holds the panel by reference, so the panel
// must live as long as the clip.
AnimationClip OpenClip(EndlessModeResultPanel& panel)
{
    AnimationClip clip;
    clip.Name = "Open";
    clip.Length = OPEN_TIME;
    clip.Tracks.push_back({AnimatedProperty::Scale, {{0.0f, 0.6f}, {0.2f, 1.05f}, {OPEN_TIME, 1.0f}}});
    clip.Tracks.push_back({AnimatedProperty::Alpha, {{0.0f, 0.0f}, {0.15f, 1.0f}}});
    clip.Events.push_back({OPEN_SOUND_AT, [&panel] { panel.PlaySoundAnimationEvent(); }});
    return clip;
}

} // namespace

EndlessModeResultPanel::EndlessModeResultPanel(Parts parts)
    : m_bestScoreRoot(parts.BestScoreRoot)
    , m_noBestScoreRoot(parts.NoBestScoreRoot)
    , m_scoreLabels(std::move(parts.ScoreLabels))
    , m_bestScoreLabels(std::move(parts.BestScoreLabels))
    , m_continueButtons(std::move(parts.ContinueButtons))
{
}

void EndlessModeResultPanel::Show(const std::shared_ptr<UIPanelData>& data)
{
    // The base class comes first, because the lines below read Data. Without data the popup shows
    // a score of 0 and no record.
    UIPanelOf<EndlessModeResultPanelData>::Show(data);
    m_gameConfig = &ServiceLocator::I().Resolve<GameConfig>();
    const bool isNewBestScore = Data && Data->IsNewBestScore;
    m_bestScoreRoot->SetActive(isNewBestScore);
    m_noBestScoreRoot->SetActive(!isNewBestScore);
    const std::string score = std::to_string(Data ? Data->Score : 0);
    for (Text* label : m_scoreLabels)
        label->Value = score;
    const std::string bestScore = std::to_string(GameLauncher::UserData().BestEndlessModeScore.Value());
    for (Text* label : m_bestScoreLabels)
        label->Value = bestScore;
    for (Button* button : m_continueButtons)
        m_subscriptions.Add(button->OnClick.Subscribe([this] { OnContinueButtonClick(); }));
}

// Undoes the subscriptions made in Show, so that showing the panel again does not add a second
// handler to a button.
void EndlessModeResultPanel::Hide()
{
    m_subscriptions.Clear();
    UIPanelOf<EndlessModeResultPanelData>::Hide();
}

// Needs m_gameConfig, which Show sets. If the config's limit were 3, a player with 2 losses would
// go straight on; with 3 losses the next stop is the main menu, unless it is already unlocked.
bool EndlessModeResultPanel::OpensNextGameDirectly() const
{
    const UserData& user = GameLauncher::UserData();
    return user.EndlessModeLosesCount < m_gameConfig->LosesCountToUnlockMenu() || user.IsMenuUnlocked;
}

void EndlessModeResultPanel::OnContinueButtonClick()
{
    // One game follows one result, however often the button is pressed while the popup closes.
    m_subscriptions.Clear();
    UIManager& ui = UIManager::I();
    if (OpensNextGameDirectly())
    {
        // Passes on the finished game's panel data, so that the next game opens with the same
        // settings, or nullptr when the popup had no data.
        ClassicNavigation::ReopenClassicPanel(Data ? Data->PanelData : nullptr);
        ui.HidePopup<EndlessModeResultPanel>();
        return;
    }
    ui.HidePopup<EndlessModeResultPanel>();
    ClassicNavigation::ChangeToMainMenu();
}

// Reads Data when the event fires, not when the clip is built, so it follows the result that Show
// received.
void EndlessModeResultPanel::PlaySoundAnimationEvent()
{
    const bool isNewBestScore = Data && Data->IsNewBestScore;
    SoundManagerExt::PlaySound(CONTINUE_SOUND);
    SoundManagerExt::PlayResultPopup(isNewBestScore);
    VibrationsManager::TryVibrate(isNewBestScore ? HapticPreset::Success : HapticPreset::MediumImpact);
}

Node& EndlessModeResultPanel::Build(Node& parent)
{
    Node& root = parent.CreateChild("EndlessModeResultPanel");
    root.Transform().Stretch();
    Node& card = PopupWidgets::Card(root, CARD_SIZE);
    Parts parts;
    MakeBestScoreVariant(card, parts);
    MakeNoBestScoreVariant(card, parts);
    // The panel is added before the clip is made, because the clip's event needs a reference to
    // it. The animation sits on the card, so the root does not scale with it.
    auto& panel = root.AddComponent<EndlessModeResultPanel>(std::move(parts));
    auto& opening = card.AddComponent<AnimationPlayer>();
    opening.AddClip(OpenClip(panel));
    opening.Play();
    return root;
}

} // namespace bw
