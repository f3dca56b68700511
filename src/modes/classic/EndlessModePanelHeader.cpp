/*
 * Builds and runs the band above a classic game. Build lays out the nodes and hands their pointers
 * to the component, Initialize ties it to one panel and its save, and DeInitialize undoes that
 * tie. Score deltas raise a target that a count-up routine chases; when the routine lands, the
 * shown value is checked against the record to beat. Combo changes arrive through a second event
 * and drive the glow and its ring. The settings button opens a popup whose callbacks lead back
 * here.
 */
#include "modes/classic/EndlessModePanelHeader.h"

#include "app/GameLauncher.h"
#include "app/Palette.h"
#include "app/ServiceLocator.h"
#include "app/UIManager.h"
#include "app/UiBuilder.h"
#include "engine/AnimationPlayer.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/SpritePainter.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "modes/classic/ClassicIcons.h"
#include "modes/classic/ClassicNavigation.h"
#include "modes/classic/EndlessModePanel.h"
#include "persistence/SaveData.h"
#include "publisher/Vormel.h"
#include "services/Analytics.h"
#include "services/DestroyAfterDelay.h"
#include "services/GameConfig.h"
#include "services/RateUsHelper.h"
#include "services/SettingsPanel.h"
#include "services/sound/SoundManagerExt.h"

#include <cmath>
#include <optional>
#include <string>

namespace bw {

namespace {

constexpr float BAND_HEIGHT = 300.0f;
constexpr float CROWN_SIZE = 76.0f;
// Positions are of the centres (the best score's: of its left edge), measured from the band's top corners.
constexpr Vec2 CROWN_POSITION = {84, -90};
constexpr Vec2 BEST_LABEL_SIZE = {420, 90};
// The crown is 76 wide around x = 84 and so ends at 122, which leaves 14 units before the label's
// left edge at 136.
constexpr Vec2 BEST_LABEL_POSITION = {136, -90};
constexpr float BEST_FONT_SIZE = 60.0f;
constexpr float GEAR_SIZE = 112.0f;
constexpr Vec2 GEAR_POSITION = {-110, -90};
constexpr Vec2 SCORE_SIZE = {760, 170};
constexpr Vec2 SCORE_POSITION = {0, -235};
constexpr float SCORE_FONT_SIZE = 150.0f;
constexpr Vec2 GLOW_SIZE = {720, 300};
constexpr Vec2 OUTLINE_SIZE = {560, 190};
constexpr float SCORE_PUNCH = 0.3f;
constexpr float SCORE_PUNCH_TIME = 0.3f;
constexpr int SCORE_PUNCH_VIBRATO = 10;
constexpr float OUTLINE_PULSE_TIME = 0.45f;

// Halves go to the even number: 2.5 becomes 2 and 3.5 becomes 4, where std::lround would give 3
// and 4.
int RoundHalfToEven(float value)
{
    // The default rounding mode sends halves to the even neighbour.
    return static_cast<int>(std::nearbyint(value));
}

Node& PlaceCentre(Node& node, Vec2 anchor, Vec2 size, Vec2 centre)
{
    node.Transform().Place(anchor, size, centre).SetPivot(Vec2::Half());
    return node;
}

Button& MakeSettingsButton(Node& band)
{
    Node& node = band.CreateChild("SettingsButton");
    PlaceCentre(node, {1.0f, 1.0f}, {GEAR_SIZE, GEAR_SIZE}, GEAR_POSITION);
    // Takes the clicks over the whole square, gaps between the teeth included.
    node.AddComponent<Image>().Tint = Color::Clear();
    ClassicIcons::Gear(node, GEAR_SIZE, Palette::TEXT_MUTED, Palette::BACKGROUND_TOP);
    return node.AddComponent<Button>();
}

Text& MakeBestScore(Node& band)
{
    Node& crown = ClassicIcons::Crown(band, CROWN_SIZE, Palette::ACCENT);
    crown.Transform().SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f}).SetAnchoredPosition(CROWN_POSITION);
    Node& label = band.CreateChild("BestScore");
    label.Transform().Place({0.0f, 1.0f}, BEST_LABEL_SIZE, BEST_LABEL_POSITION).SetPivot({0.0f, 0.5f});
    Text& text = UiBuilder::AddText(label, "0", BEST_FONT_SIZE, Palette::ACCENT);
    text.Alignment = TextAlignment::Left;
    return text;
}

// The ring grows from 0.9 to 1.25 of its size while it fades out. The event at the end switches
// the node off, so PlayOutline has to switch it on again before the next pulse.
AnimationClip OutlinePulseClip(Node& outline)
{
    AnimationClip clip;
    clip.Name = "OutlinePulse";
    clip.Length = OUTLINE_PULSE_TIME;
    clip.Tracks.push_back({AnimatedProperty::Scale, {{0.0f, 0.9f}, {OUTLINE_PULSE_TIME, 1.25f}}});
    clip.Tracks.push_back({AnimatedProperty::Alpha, {{0.0f, 1.0f}, {OUTLINE_PULSE_TIME, 0.0f}}});
    clip.Events.push_back({OUTLINE_PULSE_TIME, [&outline] { outline.SetActive(false); }});
    return clip;
}

// A soft light behind the score and a ring that pulses out of it when the combo grows.
void MakeComboGlow(Node& band, EndlessModePanelHeader::Parts& parts)
{
    // The two pictures are static, so they are painted on the first call and shared by later
    // headers. Both are white, which lets TintGlow give them the combo's colour.
    static const SpritePtr light = SpritePainter::Glow({"ComboGlow", 128, Color::White(), Color::White().WithAlpha(0.0f), 1.6f});
    static const SpritePtr ring = [] {
        RoundedRectStyle style;
        style.Name = "ComboOutline";
        style.Width = 128;
        style.Height = 128;
        style.Radius = 48.0f;
        style.Fill = Color::Clear();
        style.OutlineColor = Color::White();
        style.OutlineWidth = 8.0f;
        return SpritePainter::RoundedRect(style);
    }();
    Node& glow = band.CreateChild("ComboGlow");
    PlaceCentre(glow, {0.5f, 1.0f}, GLOW_SIZE, SCORE_POSITION);
    Image& lightImage = UiBuilder::AddImage(glow, light);
    lightImage.Type = ImageType::Simple;
    lightImage.Tint = Color::White().WithAlpha(0.55f);
    lightImage.Material = ImageMaterial::Additive;
    lightImage.RaycastTarget = false;

    Node& outline = glow.CreateChild("Outline");
    outline.Transform().Place(Vec2::Half(), OUTLINE_SIZE);
    Image& ringImage = UiBuilder::AddImage(outline, ring);
    ringImage.RaycastTarget = false;
    auto& pulse = outline.AddComponent<AnimationPlayer>();
    pulse.PlayAutomatically = false;
    pulse.AddClip(OutlinePulseClip(outline));

    parts.ComboGlow = &glow;
    parts.GlowImages = {&lightImage, &ringImage};
    parts.OutlineAnim = &pulse;
    parts.OutlineObject = &outline;
}

} // namespace

EndlessModePanelHeader::EndlessModePanelHeader(Parts parts)
    : m_settingsButton(parts.SettingsButton)
    , m_bestScoreLabel(parts.BestScoreLabel)
    , m_currentScoreLabel(parts.CurrentScoreLabel)
    , m_comboGlow(parts.ComboGlow)
    , m_newRecordEffectRoot(parts.NewRecordEffectRoot)
    , m_glowImages(std::move(parts.GlowImages))
    , m_outlineAnim(parts.OutlineAnim)
    , m_outlineObject(parts.OutlineObject)
{
}

void EndlessModePanelHeader::Initialize(EndlessModePanel& panel, SaveData& saveData)
{
    // Drops the ties of an earlier game first; otherwise a second Initialize would leave two sets
    // of subscriptions, and a delta would be added to the target twice.
    DeInitialize();
    m_panel = &panel;
    m_saveData = &saveData;
    m_gameConfig = &ServiceLocator::I().Resolve<GameConfig>();
    m_outlineObject->SetActive(false);
    // -1 stands for no combo handled yet, so the refresh that ends Initialize runs even for combo
    // 0 and shows a resumed combo without a ring pulse.
    m_lastProceededComboNumber = -1;

    // A game resumed past its starting best, and a first game (best 0), have nothing left to celebrate.
    m_scoreForCrown = saveData.Score >= saveData.BestScoreOnStart ? -1 : saveData.BestScoreOnStart;

    m_disposable.Add(m_settingsButton->OnClick.Subscribe([this] { OnSettingsButtonClick(); }));
    ObservableProperty<int>& bestScore = GameLauncher::UserData().BestEndlessModeScore;
    m_bestScoreLabel->Value = std::to_string(bestScore.Value());
    m_disposable.Add(bestScore.Subscribe([this](int, int best) { m_bestScoreLabel->Value = std::to_string(best); }));

    m_currentScoreValue = m_targetScoreValue = saveData.Score;
    ShowCurrentScore();

    m_disposable.Add(panel.EventScoreDeltaAdded.Subscribe([this](int scoreDelta) { OnScoreDeltaAdded(scoreDelta); }));
    m_disposable.Add(
        panel.EventRefreshComboView.Subscribe([this](const SaveData& record) { OnRefreshComboView(record); }));
    OnRefreshComboView(saveData);
}

// Also stops a count-up in progress, since its end would still touch the label and could set off
// the record celebration. The null panel makes OnReplay and OnHomeButtonClick return without
// effect, should a settings popup opened earlier call them.
void EndlessModePanelHeader::DeInitialize()
{
    m_disposable.Clear();
    if (m_countUp)
        StopRoutine(std::exchange(m_countUp, {}));
    m_panel = nullptr;
    m_saveData = nullptr;
}

// Deltas add up in the target while the counter restarts from whatever it shows. With 100 shown,
// +20 makes the target 120; if +30 comes when the counter reads 110, the target becomes 150 and a
// new run of full duration goes from 110 to 150.
void EndlessModePanelHeader::OnScoreDeltaAdded(int scoreDelta)
{
    m_targetScoreValue += scoreDelta;
    if (m_countUp)
        StopRoutine(m_countUp);
    m_countUp = StartRoutine(CountUp());
}

Routine EndlessModePanelHeader::CountUp()
{
    PunchCurrentScore();
    const int start = m_currentScoreValue;
    float elapsed = 0.0f;
    while (elapsed <= m_updateScoreTime)
    {
        elapsed += Time::DeltaTime();
        const float progress = elapsed / m_updateScoreTime;
        // Interpolates from the fixed start to the target: between 100 and 150, 0.1 s into the 0.5
        // s gives 0.2 * 50 + 100 = 110.
        m_currentScoreValue = RoundHalfToEven(progress * static_cast<float>(m_targetScoreValue - start) + static_cast<float>(start));
        ShowCurrentScore();
        co_await NextFrame();
    }
    // The loop stops on a frame boundary, so the last computed value need not be the target. It is
    // set exactly here, before the record check reads it.
    m_currentScoreValue = m_targetScoreValue;
    ShowCurrentScore();
    // The routine is about to end; dropping its handle keeps OnScoreDeltaAdded from stopping a
    // finished one.
    m_countUp = {};
    TryCelebrateRecord();
}

void EndlessModePanelHeader::PunchCurrentScore()
{
    Node& label = m_currentScoreLabel->GetNode();
    // A punch cut off midway leaves the label at an odd scale, so the scale goes back to 1 before
    // the next punch, or quick scoring would distort the label bit by bit.
    Tween::Kill(label);
    label.Transform().SetLocalScale(1.0f);
    Tween::PunchScale(label, {SCORE_PUNCH, SCORE_PUNCH}, SCORE_PUNCH_TIME, SCORE_PUNCH_VIBRATO, 1.0f);
}

const std::string& EndlessModePanelHeader::CurrentScoreText() const
{
    return m_currentScoreLabel->Value;
}

const std::string& EndlessModePanelHeader::BestScoreText() const
{
    return m_bestScoreLabel->Value;
}

void EndlessModePanelHeader::ShowCurrentScore()
{
    m_currentScoreLabel->Value = std::to_string(m_currentScoreValue);
}

// Runs when a count-up completes, so a record reached during a chain of deltas is celebrated once
// the counter rests. If the game began at score 200 with a best of 500, the crown score is 500,
// and a shown 500 is enough.
void EndlessModePanelHeader::TryCelebrateRecord()
{
    if (m_scoreForCrown <= 0 || m_currentScoreValue < m_scoreForCrown)
        return;
    // Keeps the celebration to one per Initialize, even when no effect could be instantiated.
    m_scoreForCrown = -1;
    Node* effect = Engine::Current().Templates().Instantiate(
        m_gameConfig->visualEffectsConfig.newRecordEffect, *m_newRecordEffectRoot);
    if (effect != nullptr)
        effect->AddComponent<DestroyAfterDelay>(RECORD_EFFECT_LIFETIME);
    SoundManagerExt::PlayNewRecord();
}

// Returns early for a combo already handled, so repeated refreshes do not restart the ring. Combos
// 0 and 1 switch the glow off; going from 1 to 2 shows it, tints it and pulses the ring.
void EndlessModePanelHeader::OnRefreshComboView(const SaveData& saveData)
{
    const int comboNumber = saveData.CurrentComboNumber;
    if (comboNumber == m_lastProceededComboNumber)
        return;
    const bool comboRuns = comboNumber > 1;
    m_comboGlow->SetActive(comboRuns);
    if (comboRuns)
    {
        if (const std::optional<Color> color = m_gameConfig->comboColorsConfig.ForCombo(comboNumber))
            TintGlow(*color);
        if (m_lastProceededComboNumber != -1)
            PlayOutline();
    }
    m_lastProceededComboNumber = comboNumber;
}

void EndlessModePanelHeader::TintGlow(Color color)
{
    // Replaces the colour but keeps the opacity of the image, such as 0.55 for the light.
    for (Image* image : m_glowImages)
        image->Tint = color.WithAlpha(image->Tint.a);
}

// The ring is switched on first because the clip's last event switched it off. A pulse still
// running is stopped so that the new one starts over.
void EndlessModePanelHeader::PlayOutline()
{
    m_outlineObject->SetActive(true);
    m_outlineAnim->Stop();
    m_outlineAnim->Play();
}

void EndlessModePanelHeader::SetInteractable(bool isInteractable)
{
    m_settingsButton->Interactable = isInteractable;
}

void EndlessModePanelHeader::OnSettingsButtonClick()
{
    auto data = std::make_shared<SettingsPanelData>();
    data->ReplayCallback = [this] { OnReplay(); };
    data->HomeCallback = [this] { OnHomeButtonClick(); };
    UIManager::I().ShowPopup<SettingsPanel>(std::move(data));
}

void EndlessModePanelHeader::OnReplay()
{
    if (m_panel == nullptr)
        return;
    if (RateUsHelper::IsRateUsShown())
        Vormel::showInterstitial(REPLAY_INTERSTITIAL, {}, 0);
    Analytics::TrackClassicLevelFailed(GameLauncher::UserData().EndlessModeLevel, m_currentScoreValue);
    // The save is emptied before the panel is reopened, so that the next game does not pick up the
    // abandoned one.
    m_saveData->Clear();
    ClassicNavigation::ReopenClassicPanel(m_panel->Data);
}

// Unlike a replay, this leaves the save untouched and tracks no failure.
void EndlessModePanelHeader::OnHomeButtonClick()
{
    if (m_panel == nullptr)
        return;
    if (m_gameConfig->NeedShowInterstitialAtHomeButton() && RateUsHelper::IsRateUsShown())
        Vormel::showInterstitial(HOME_INTERSTITIAL, {}, 0);
    ClassicNavigation::ChangeToMainMenu();
}

EndlessModePanelHeader& EndlessModePanelHeader::Build(Node& parent)
{
    Node& band = parent.CreateChild("Header");
    band.Transform().SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f}).SetPivot({0.5f, 1.0f}).SetSizeDelta({0.0f, BAND_HEIGHT});
    Parts parts;
    parts.BestScoreLabel = &MakeBestScore(band);
    parts.SettingsButton = &MakeSettingsButton(band);
    // Created before the score text, which puts the light behind the digits.
    MakeComboGlow(band, parts);

    Node& score = band.CreateChild("CurrentScore");
    PlaceCentre(score, {0.5f, 1.0f}, SCORE_SIZE, SCORE_POSITION);
    parts.CurrentScoreLabel = &UiBuilder::AddText(score, "0", SCORE_FONT_SIZE, Color::White());

    parts.NewRecordEffectRoot = &band.CreateChild("NewRecordEffectRoot");
    PlaceCentre(*parts.NewRecordEffectRoot, {0.5f, 1.0f}, {0.0f, 0.0f}, SCORE_POSITION);
    return band.AddComponent<EndlessModePanelHeader>(std::move(parts));
}

} // namespace bw
