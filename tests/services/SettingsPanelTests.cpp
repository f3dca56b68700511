/*
 * Opens the settings popup in a headless app and checks what taps do to the stored switches, to
 * sound and vibration, and to the popup itself. SettingsPanelTest connects the sound and vibration
 * managers to one FeedbackLog, so clicks and vibrations land in a single list whose order can be
 * compared. Switch values are stored before the popup opens, because the toggles take over the
 * stored state at that point; parts are then tapped by their path. VibrationTest and
 * SettingsToggleTest check the vibration components and the toggle without the popup.
 */
#include "services/ServicesTestSupport.h"

#include "app/GameLauncher.h"
#include "app/UIManager.h"
#include "engine/Audio.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/Haptics.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/SecureStore.h"
#include "engine/Toggle.h"
#include "persistence/UserData.h"
#include "publisher/StandInTestSupport.h"
#include "services/ServiceTemplates.h"
#include "services/SettingsPanel.h"
#include "services/SettingsToggle.h"
#include "services/VibrateAnimationEvent.h"
#include "services/VibrateOnClick.h"
#include "services/VibrateOnToggle.h"
#include "services/VibrationsManager.h"
#include "services/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace bw {
namespace {

// Has to equal what FeedbackLog::Start writes: the prefix "sound " and the name of the clip that
// the fixture registers.
constexpr const char* CLICK = "sound buttons_click";
constexpr const char* LIGHT_VIBRATION = "vibration light";

// What the player hears and feels, in the order it happens.
class FeedbackLog final : public AudioOutput, public HapticsDevice
{
public:
    // Set to false to play a device without haptics; the sound side is not affected.
    bool Supported = true;
    std::vector<std::string> Events;

    bool IsAvailable() const override { return true; }
    // The returned handle is the length of the list after the push, so it is at least 1 and
    // differs for each sound. After a click, a vibration and another click the two sounds hold 1
    // and 3. The clip must not be null, as its name is read.
    int Start(const AudioClipPtr& clip, float, float, bool) override
    {
        Events.push_back("sound " + clip->Name);
        return static_cast<int>(Events.size());
    }
    void SetVolume(int, float) override {}
    void Stop(int) override {}

    bool IsSupported() const override { return Supported; }
    void Play(HapticPreset preset) override
    {
        // Any preset but LightImpact becomes the same "vibration other", which is enough to make a
        // comparison with LIGHT_VIBRATION fail.
        Events.push_back(preset == HapticPreset::LightImpact ? LIGHT_VIBRATION : "vibration other");
    }
};

// Makes a silent clip, 441 samples of zero. The tests recognise it by its name alone.
std::shared_ptr<AudioClip> Clip(std::string name)
{
    auto clip = std::make_shared<AudioClip>();
    clip->Name = std::move(name);
    clip->Samples.assign(441, 0.0f);
    return clip;
}

class SettingsPanelTest : public testing::StandInTest
{
protected:
    // The member initialisers run before this body, so the text registry, the popup layers and the
    // log are in place when the managers are created.
    SettingsPanelTest()
    {
        Engine& engine = m_app.GetEngine();
        engine.SetAudioOutput(&feedback);
        engine.SetHaptics(&feedback);
        // The user record is shared through GameLauncher, not held by the fixture, so each test
        // starts from a fresh one.
        GameLauncher::SetUserData(std::make_unique<UserData>());
        Node& root = m_app.Root();
        root.CreateChild("Vibrations").AddComponent<VibrationsManager>();
        sound = &SoundManager::CreateIn(root, SoundsConfig({{"buttons_click", Clip("buttons_click")}}, {}, Clip("music"), 1.0f));
        ServiceTemplates::Register(engine);
    }

    ~SettingsPanelTest() override
    {
        // The log goes before the engine and whatever still plays in it.
        m_app.GetEngine().SetAudioOutput(nullptr);
        m_app.GetEngine().SetHaptics(nullptr);
        // Leaves a default record behind, so that switches changed here do not reach a later test.
        GameLauncher::SetUserData(std::make_unique<UserData>());
    }

    PreferenceStore& Preferences() { return m_app.GetEngine().Preferences(); }

    // Three switches are stored as 1 or 0 in the preferences, while the shake switch belongs to
    // the user record and is set in memory only, without saving. Call it before Open, since the
    // popup reads the values when it opens.
    void StoreSwitches(bool vibro, bool soundOn, bool music, bool shake)
    {
        Preferences().SetInt(VibrationsManager::VIBRO_ENABLED_KEY, vibro ? 1 : 0);
        Preferences().SetInt(SoundManager::SOUND_ENABLED_KEY, soundOn ? 1 : 0);
        Preferences().SetInt(SoundManager::MUSIC_ENABLED_KEY, music ? 1 : 0);
        GameLauncher::UserData().IsCameraShakeEnabled = shake;
    }

    // An argument left out gives an empty function, which stands for a game that offers no such
    // callback. The 30 frames give the popup time to appear before the check.
    void Open(std::function<void()> replay = {}, std::function<void()> home = {})
    {
        auto data = std::make_shared<SettingsPanelData>();
        data->ReplayCallback = std::move(replay);
        data->HomeCallback = std::move(home);
        UIManager::I().ShowPopup<SettingsPanel>(std::move(data));
        m_app.Step(30);
        ASSERT_NE(Panel(), nullptr);
    }

    Node* Panel() const { return layers.Popups->Find("SettingsPanel"); }
    // Throws with the path when a part is missing, which names the culprit where a null pointer
    // would just crash. The popup itself must be open, as Panel() is dereferenced unchecked.
    Node& Part(const std::string& path) const
    {
        Node* part = Panel()->Find(path);
        if (part == nullptr)
            throw std::runtime_error("No part " + path);
        return *part;
    }
    SettingsToggle& Toggle(const std::string& row) const
    {
        return *Part("Card/" + row + "/Toggle").GetComponent<SettingsToggle>();
    }
    // Steps only two frames, enough for the tap to take effect. Tests that expect the popup to
    // close call IsClosed, which steps further.
    void Tap(const std::string& path)
    {
        m_app.Click(Part(path).Transform().WorldPosition());
        m_app.Step(2);
    }
    // Not a plain query: it moves the app on by 30 frames first. Both the node and the manager's
    // count have to be gone, so a popup left in only one of them is noticed.
    bool IsClosed()
    {
        m_app.Step(30);
        return Panel() == nullptr && UIManager::I().PanelCount() == 0;
    }

    FeedbackLog feedback;
    // Filled in by the constructor body; the fixture does not own it.
    SoundManager* sound = nullptr;
    LogCapture capture;
    testing::LocalizedRegistry services{m_app.Root(), testing::ShippedTexts()};
    testing::PopupLayers layers{m_app.Root()};
};

struct StoredSwitches
{
    bool Vibro;
    bool Sound;
    bool Music;
    bool Shake;
};

class SettingsOpenTest : public SettingsPanelTest, public ::testing::WithParamInterface<StoredSwitches>
{
};

TEST_P(SettingsOpenTest, OpeningShowsTheStoredSwitchesAndChangesNothing)
{
    const StoredSwitches stored = GetParam();
    StoreSwitches(stored.Vibro, stored.Sound, stored.Music, stored.Shake);
    // The whole record is compared as text, so a change to any field that it writes out would be
    // noticed, not just one to the shake switch.
    const std::string userRecordBefore = GameLauncher::UserData().ToJson();

    Open();

    EXPECT_EQ(Toggle("VibroRow").IsOn(), stored.Vibro);
    EXPECT_EQ(Toggle("SoundRow").IsOn(), stored.Sound);
    EXPECT_EQ(Toggle("MusicRow").IsOn(), stored.Music);
    EXPECT_EQ(Toggle("ShakeRow").IsOn(), stored.Shake);
    EXPECT_EQ(Part("Card/MusicRow/Toggle/On").ActiveSelf(), stored.Music) << "each switch shows its own state";
    EXPECT_EQ(Part("Card/MusicRow/Toggle/Off").ActiveSelf(), !stored.Music);
    EXPECT_EQ(VibrationsManager::IsVibroEnabled(), stored.Vibro);
    EXPECT_EQ(SoundManager::IsSoundEnabled(), stored.Sound);
    EXPECT_EQ(SoundManager::IsMusicEnabled(), stored.Music);
    EXPECT_EQ(GameLauncher::UserData().ToJson(), userRecordBefore);
    EXPECT_FALSE(m_app.GetEngine().Secure().HasKey(UserData::KEY)) << "the record was not saved";
    EXPECT_TRUE(feedback.Events.empty()) << "no click, no vibration";
}

// Beside all on and all off, the two alternating patterns give neighbouring rows opposite values,
// so a row that showed its neighbour's switch would fail.
INSTANTIATE_TEST_SUITE_P(Switches, SettingsOpenTest,
    ::testing::Values(StoredSwitches{true, true, true, true}, StoredSwitches{false, false, false, false},
        StoredSwitches{false, true, false, true}, StoredSwitches{true, false, true, false}));

// An absent key counts as on, and reading it must not write that default back to the preferences.
TEST_F(SettingsPanelTest, OpeningWithNothingStoredShowsEverySwitchOnAndStoresNothing)
{
    Open();
    for (const char* row : {"VibroRow", "SoundRow", "MusicRow", "ShakeRow"})
        EXPECT_TRUE(Toggle(row).IsOn()) << row;
    for (const char* key : {VibrationsManager::VIBRO_ENABLED_KEY, SoundManager::SOUND_ENABLED_KEY,
             SoundManager::MUSIC_ENABLED_KEY})
        EXPECT_FALSE(Preferences().HasKey(key)) << key;
    EXPECT_TRUE(feedback.Events.empty());
}

struct SwitchCase
{
    const char* Name;
    const char* Row;
    bool WasOn;
    // The complete expected list in order. A sound or vibration too many fails the case just as a
    // missing one does.
    std::vector<std::string> Feedback;
    // Reads the stored switch after the tap.
    std::function<bool()> Stored;
};

class SwitchHandlerTest : public SettingsPanelTest, public ::testing::WithParamInterface<SwitchCase>
{
public:
    // Public and static because the suite is instantiated outside the class, before a fixture
    // exists. The lambdas only name what to read; they run inside the test, when there is an
    // engine to ask.
    static std::vector<SwitchCase> Cases()
    {
        const auto vibro = [] { return VibrationsManager::IsVibroEnabled(); };
        const auto soundOn = [] { return SoundManager::IsSoundEnabled(); };
        const auto music = [] { return SoundManager::IsMusicEnabled(); };
        // Reads the record back from the secure store and not from memory, so the case passes only
        // if the tap also saved it.
        const auto shake = [] { return UserData::FromJson(Engine::Current().Secure().GetString(UserData::KEY))->IsCameraShakeEnabled; };
        // The lists show that the new value applies before the feedback it governs. Switching
        // sound off silences its own click and leaves the vibration, while switching it on already
        // clicks. In the same way vibration is felt when switched on and not when switched off.
        // Music and shake silence neither, so they give both, click first.
        return {
            {"VibrationOn", "VibroRow", false, {CLICK, LIGHT_VIBRATION}, vibro},
            {"VibrationOff", "VibroRow", true, {CLICK}, vibro},
            {"SoundOff", "SoundRow", true, {LIGHT_VIBRATION}, soundOn},
            {"SoundOn", "SoundRow", false, {CLICK, LIGHT_VIBRATION}, soundOn},
            {"MusicOff", "MusicRow", true, {CLICK, LIGHT_VIBRATION}, music},
            {"MusicOn", "MusicRow", false, {CLICK, LIGHT_VIBRATION}, music},
            {"ShakeOff", "ShakeRow", true, {CLICK, LIGHT_VIBRATION}, shake},
            {"ShakeOn", "ShakeRow", false, {CLICK, LIGHT_VIBRATION}, shake},
        };
    }
};

TEST_P(SwitchHandlerTest, ATapStoresTheNewValueWithClickAndVibrationInTheSwitchsOrder)
{
    const SwitchCase& switchCase = GetParam();
    // Every other switch on, so that the click and the vibration are heard and felt unless the tapped switch
    // itself silences them.
    const bool vibroRow = std::string(switchCase.Row) == "VibroRow";
    const bool soundRow = std::string(switchCase.Row) == "SoundRow";
    // For "SoundOn" this gives vibration true, as its row is not the tapped one, and sound false,
    // the value of WasOn. Music and shake take WasOn whichever row is tapped, since neither of
    // them affects the click or the vibration.
    StoreSwitches(!vibroRow || switchCase.WasOn, !soundRow || switchCase.WasOn, switchCase.WasOn, switchCase.WasOn);
    Open();

    Tap("Card/" + std::string(switchCase.Row) + "/Toggle");

    EXPECT_EQ(Toggle(switchCase.Row).IsOn(), !switchCase.WasOn);
    EXPECT_EQ(switchCase.Stored(), !switchCase.WasOn);
    // Holds the tap's feedback alone, because opening the popup adds no event.
    EXPECT_EQ(feedback.Events, switchCase.Feedback);
    EXPECT_EQ(Panel()->ActiveSelf(), true) << "a switch leaves the popup open";
}

INSTANTIATE_TEST_SUITE_P(Switches, SwitchHandlerTest, ::testing::ValuesIn(SwitchHandlerTest::Cases()),
    [](const ::testing::TestParamInfo<SwitchCase>& testInfo) { return std::string(testInfo.param.Name); });

TEST_F(SettingsPanelTest, TheMusicSwitchMutesAndUnmutesTheRunningMusic)
{
    // The fixture only creates the manager. Music has to be running before the popup opens, or
    // there would be nothing to tell muting from stopping.
    sound->InitializeMusic(true);
    Open();
    Tap("Card/MusicRow/Toggle");
    EXPECT_TRUE(sound->MusicSource().Mute());
    EXPECT_TRUE(sound->MusicSource().IsPlaying()) << "muted, not stopped";
    Tap("Card/MusicRow/Toggle");
    EXPECT_FALSE(sound->MusicSource().Mute());
}

TEST_F(SettingsPanelTest, WithoutHapticsEveryVibrationIsSkippedWhateverTheSwitchSays)
{
    feedback.Supported = false;
    Open();
    Tap("Card/SoundRow/Toggle");
    Tap("Card/SoundRow/Toggle");
    Tap("Card/VibroRow/Toggle");
    Tap("Card/VibroRow/Toggle");
    // Nothing is stored, so both switches start on. The four taps turn sound off (silent), sound
    // on (click), vibration off (click) and vibration on (click), which makes three clicks and no
    // vibration.
    EXPECT_EQ(feedback.Events, (std::vector<std::string>{CLICK, CLICK, CLICK}));
}

TEST_F(SettingsPanelTest, ReplayRunsTheGamesCallbackThenCloses)
{
    std::vector<std::string> calls;
    // The callback notes whether the popup still exists when it runs, which is how the order of
    // callback and closing is observed. The home callback is given too, so a wrong call would add
    // a second entry.
    Open([&] { calls.push_back(Panel() != nullptr ? "replay while open" : "replay after close"); },
        [&] { calls.push_back("home"); });
    ASSERT_TRUE(Part("Card/ReplayRoot").ActiveSelf());

    Tap("Card/ReplayRoot/ReplayButton");
    EXPECT_TRUE(IsClosed());
    EXPECT_EQ(calls, std::vector<std::string>{"replay while open"});
}

TEST_F(SettingsPanelTest, WithoutAReplayCallbackOnlyHomeAndBackAreOfferedAndHomeStillWorks)
{
    int homeCalls = 0;
    // The empty replay function is what hides the replay row; the home callback is counted to show
    // that it runs exactly once.
    Open({}, [&] { ++homeCalls; });
    EXPECT_FALSE(Part("Card/ReplayRoot").ActiveInHierarchy());
    EXPECT_FLOAT_EQ(Part("Card/HomeButton").Transform().AnchoredPosition().x, 0.0f) << "home takes the middle";

    Tap("Card/HomeButton");
    EXPECT_TRUE(IsClosed());
    EXPECT_EQ(homeCalls, 1);
}

TEST_F(SettingsPanelTest, HomeWithoutACallbackJustCloses)
{
    // Both callbacks are empty here. Calling an empty std::function throws, so the popup has to
    // test for one before it closes.
    Open();
    Tap("Card/HomeButton");
    EXPECT_TRUE(IsClosed());
}

TEST_F(SettingsPanelTest, BackAndATapBesideTheCardClose)
{
    Open();
    Tap("Card/BackButton");
    EXPECT_TRUE(IsClosed());

    // Opening again after a close also shows that the popup can be shown more than once.
    Open();
    // Takes a corner of the card and goes 60 units further down, so that the click misses the
    // card.
    const Vec2 belowTheCard = Part("Card").Transform().WorldCorners()[0] - Vec2{0, 60};
    m_app.Click(belowTheCard);
    EXPECT_TRUE(IsClosed());
}

TEST_F(SettingsPanelTest, ATapOnTheCardItselfKeepsItOpen)
{
    Open();
    m_app.Click(Part("Card/Title").Transform().WorldPosition());
    // Waits as long as IsClosed does, so a closing that takes some frames would not be missed.
    m_app.Step(30);
    EXPECT_NE(Panel(), nullptr);
}

TEST_F(SettingsPanelTest, TheRevokeRowIsHiddenWhenTheSdkCannotTellWhetherConsentRulesApply)
{
    Open();
    // Part throws for an unknown path, so the row must exist and be inactive; leaving it out of
    // the popup would fail too.
    EXPECT_FALSE(Part("Card/RevokeConsentRoot").ActiveSelf());
}

TEST_F(SettingsPanelTest, TheBuildVersionLineShowsTheSdksBuildVersionWithEveryTextTranslated)
{
    Open();
    EXPECT_EQ(Part("Card/BuildVersion").GetComponent<Text>()->Value, "Version " + Vormel::BuildVersion());
    EXPECT_EQ(Part("Card/Title").GetComponent<Text>()->Value, "Settings");
    // "is missed" is the wording of the error that the text table logs for an unknown key, so this
    // covers labels not compared above.
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "is missed")) << "every key of the popup is in the table";
}

// A lighter fixture with no popup and no texts: an app, a recording device and the vibrations
// manager.
class VibrationTest : public ::testing::Test
{
protected:
    VibrationTest()
    {
        app.GetEngine().SetHaptics(&haptics);
        app.Root().CreateChild("Vibrations").AddComponent<VibrationsManager>();
    }
    // The device is declared after the app and destroyed before it, so the engine has to drop its
    // pointer while both still exist.
    ~VibrationTest() override { app.GetEngine().SetHaptics(nullptr); }

    HeadlessApp app;
    RecordingHaptics haptics;
};

struct VibrateCase
{
    const char* Name;
    // Empty means that the key is not written at all, which is a different case from a stored 0.
    std::optional<int> StoredSwitch;
    bool Supported;
    bool Plays;
};

class VibrateTest : public VibrationTest, public ::testing::WithParamInterface<VibrateCase>
{
};

TEST_P(VibrateTest, PlaysOnlyWithTheSwitchOnAndAMotor)
{
    if (GetParam().StoredSwitch)
        app.GetEngine().Preferences().SetInt(VibrationsManager::VIBRO_ENABLED_KEY, *GetParam().StoredSwitch);
    haptics.Supported = GetParam().Supported;
    VibrationsManager::Instance()->Vibrate(HapticPreset::MediumImpact);
    EXPECT_EQ(haptics.Played, GetParam().Plays ? std::vector<HapticPreset>{HapticPreset::MediumImpact}
                                              : std::vector<HapticPreset>{});
}

// The switch is compared with 1 and not with zero: a stored 2 counts as off, while an absent key
// counts as on. Without a motor nothing plays, whatever is stored.
INSTANTIATE_TEST_SUITE_P(Switches, VibrateTest,
    ::testing::Values(VibrateCase{"NothingStored", std::nullopt, true, true}, VibrateCase{"On", 1, true, true},
        VibrateCase{"Off", 0, true, false}, VibrateCase{"OnlyOneMeansOn", 2, true, false},
        VibrateCase{"NoMotor", 1, false, false}, VibrateCase{"NoMotorNothingStored", std::nullopt, false, false}),
    [](const ::testing::TestParamInfo<VibrateCase>& testInfo) { return std::string(testInfo.param.Name); });

TEST_F(VibrationTest, ClickVibrationFollowsTheComponentsEnabling)
{
    Node& node = app.Root().CreateChild("Button");
    Button& button = node.AddComponent<Button>();
    auto& vibrate = node.AddComponent<VibrateOnClick>(HapticPreset::Success);
    // Invokes the event directly, without a click on screen. Of the three calls the middle one
    // meets a disabled component, which leaves two vibrations and shows that enabling it again
    // connects it once, not twice.
    button.OnClick.Invoke();
    vibrate.SetEnabled(false);
    button.OnClick.Invoke();
    vibrate.SetEnabled(true);
    button.OnClick.Invoke();
    EXPECT_EQ(haptics.Played, (std::vector<HapticPreset>{HapticPreset::Success, HapticPreset::Success}));
}

TEST_F(VibrationTest, AToggleVibratesWhenSwitchedOnOnly)
{
    Node& node = app.Root().CreateChild("Toggle");
    auto& toggle = node.AddComponent<Toggle>();
    node.AddComponent<VibrateOnToggle>();
    // Assigning to IsOn is enough to notify the listeners. Of the changes on, off, on, the two to
    // on vibrate, with LightImpact as the preset used when none is given.
    toggle.IsOn = true;
    toggle.IsOn = false;
    toggle.IsOn = true;
    EXPECT_EQ(haptics.Played, (std::vector<HapticPreset>{HapticPreset::LightImpact, HapticPreset::LightImpact}));
}

TEST_F(VibrationTest, AnAnimationEventVibratesWithItsPresetAndWithoutOneDoesNothing)
{
    // Built without a preset, so the event must pass without playing a default one. The single
    // entry below belongs to the second component.
    app.Root().CreateChild("Silent").AddComponent<VibrateAnimationEvent>().OnVibrate();
    app.Root().CreateChild("Felt").AddComponent<VibrateAnimationEvent>(HapticPreset::MediumImpact).OnVibrate();
    EXPECT_EQ(haptics.Played, std::vector<HapticPreset>{HapticPreset::MediumImpact});
}

TEST(SettingsToggleTest, OnlyARealChangeIsAnnouncedAndATapFlipsTheSwitch)
{
    HeadlessApp app;
    Node& node = app.Root().CreateChild("Toggle");
    // The toggle is clicked through the app at its position, so it needs a place and a size.
    node.Transform().Place(Vec2::Half(), {200, 100});
    Node& on = node.CreateChild("On");
    Node& off = node.CreateChild("Off");
    on.Transform().Stretch();
    off.Transform().Stretch();
    on.AddComponent<Image>();
    off.AddComponent<Image>();
    auto& toggle = node.AddComponent<SettingsToggle>(on, off, true);
    EXPECT_TRUE(on.ActiveSelf());
    EXPECT_FALSE(off.ActiveSelf());

    std::vector<bool> announced;
    // Declared after the list it writes to, so the subscription ends before the list is destroyed.
    Disposable subscription = toggle.OnValueChanged.Subscribe([&](bool isOn) { announced.push_back(isOn); });
    // The toggle was created on, so this sets the value it already has and must stay silent.
    toggle.SetIsOn(true);
    EXPECT_TRUE(announced.empty());

    app.Click(node.Transform().WorldPosition());
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(on.ActiveSelf());
    EXPECT_TRUE(off.ActiveSelf());
    toggle.Interactable = false;
    app.Click(node.Transform().WorldPosition());
    // One entry for three attempts: setting the same value announces nothing, the first click
    // announces false, and the click on the toggle that is not interactable is ignored.
    EXPECT_EQ(announced, std::vector<bool>{false});
}

} // namespace
} // namespace bw
