/*
 * Checks sound playback from the manager and its helper components down to the reader of the
 * sounds asset and the synthesis of clips and music. The manager tests replace the engine's audio
 * output with a recorder, build a manager from a small JSON asset, then look at the recorded
 * voices and the pool of sources while stepping a headless app. Another suite loads the
 * repository's own asset once and shares the result between its tests. The reader tests compare
 * the captured log with the resulting config, and the synthesis tests measure the rendered samples
 * directly.
 */
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PreferenceStore.h"
#include "engine/Scene.h"
#include "engine/Task.h"
#include "engine/Toggle.h"
#include "platform/headless/HeadlessApp.h"
#include "publisher/Vormel.h"
#include "publisher/VormelStandIn.h"
#include "services/sound/MusicComposer.h"
#include "services/sound/PlaySoundAnimationEvent.h"
#include "services/sound/PlaySoundOnClick.h"
#include "services/sound/PlaySoundOnToggle.h"
#include "services/sound/SoundManager.h"
#include "services/sound/SoundManagerExt.h"
#include "services/sound/SoundsConfigReader.h"
#include "services/sound/Synthesizer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace bw {
namespace {

using Json = nlohmann::json;

// Remembers every voice the sound manager starts, so tests can tell what was heard, how loud and how high.
class RecordingAudioOutput final : public AudioOutput
{
public:
    // One call of Start and what has happened to it since. Entries are marked rather than removed
    // when they stop, so a voice number keeps pointing at the same entry.
    struct Voice
    {
        AudioClipPtr Clip;
        // The latest volume, not the starting one: SetVolume overwrites it. Muting a running voice
        // therefore shows up here as 0.
        float Volume = 0.0f;
        float Pitch = 0.0f;
        bool Loop = false;
        bool Stopped = false;
    };

    // In order of starting. A voice number is the position in this list plus one, so clearing the
    // list restarts the numbering at 1, and a number handed out earlier then means another voice
    // or none.
    std::vector<Voice> Voices;

    bool IsAvailable() const override { return true; }
    // Returns the size after the push as the voice number: the third call returns 3 and its entry
    // is at index 2. Numbers begin at 1, so 0 never names a voice.
    int Start(const AudioClipPtr& clip, float volume, float pitch, bool loop) override
    {
        Voices.push_back({clip, volume, pitch, loop, false});
        return static_cast<int>(Voices.size());
    }
    // Number 0, or a number past the end, makes at() throw std::out_of_range, so a call for a
    // voice that was never started fails the test instead of passing unnoticed.
    void SetVolume(int voice, float volume) override { Voices.at(static_cast<std::size_t>(voice - 1)).Volume = volume; }
    void Stop(int voice) override { Voices.at(static_cast<std::size_t>(voice - 1)).Stopped = true; }

    // Names of the clips in starting order, with repeats and with voices that have stopped since.
    // Each voice must hold a clip, because the pointer is followed without a check.
    std::vector<std::string> StartedNames() const
    {
        std::vector<std::string> names;
        for (const Voice& voice : Voices)
            names.push_back(voice.Clip->Name);
        return names;
    }
};

// Short clips at a low rate keep these tests fast: a 0.1 s beep, a 0.2 s boop, a preset that changes x3 only.
const char* const SMALL_ASSET = R"({
    "sampleRate": 8000,
    "recipes": {
        "beep": {"layers": [{"wave": "sine", "note": "A4", "length": 0.05, "release": 0.05}]},
        "boop": {"layers": [{"wave": "triangle", "note": "D4", "length": 0.1, "release": 0.1}]}
    },
    "m_settings": [
        {"name": "x3", "clip": {"recipe": "beep"}, "volume": 0.5},
        {"name": "x4", "clip": {"recipe": "beep", "transpose": 2}},
        {"name": "slow", "clip": {"recipe": "boop"}, "volume": 0.4, "pitch": 0.5}
    ],
    "m_overrides": [{"name": "retro", "settings": [{"name": "x3", "clip": {"recipe": "boop"}}]}],
    "music": {"sampleRate": 8000, "volume": 0.3, "tempo": 120, "beatsPerBar": 1, "barsPerChord": 1,
        "chords": [[0, 2, 3]], "parts": [{"voice": {"wave": "sine", "release": 0.1}, "pattern": [0]}]}
})";

// Selects a remote preset through the publisher's remote configuration file, and forgets it afterwards.
class RemotePreset
{
public:
    explicit RemotePreset(const std::string& presetName)
        : m_file(std::filesystem::path(::testing::TempDir()) / "blockwise_sound_remote.json")
    {
        std::ofstream(m_file) << Json{{"soundsOverridePresetName", presetName}}.dump();
        VormelStandIn::Configure({{}, m_file, 0.0});
        Vormel::init(VormelConfig{"blkwise"});
    }
    ~RemotePreset()
    {
        VormelStandIn::Configure({});
        std::filesystem::remove(m_file);
    }
    // A copy would share the file and the global configuration, and the first of the two to be
    // destroyed would take both away from the other.
    RemotePreset(const RemotePreset&) = delete;
    RemotePreset& operator=(const RemotePreset&) = delete;

private:
    std::filesystem::path m_file;
};

// Gives each test its own app, recording output and manager built from SMALL_ASSET, since gtest
// constructs a new fixture object for every test.
class SoundManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The recorder is put in place before the manager exists, so no voice can start on another
        // output and be missed by the test.
        app.GetEngine().SetAudioOutput(&output);
        manager = &SoundManager::CreateIn(app.Root(), SoundsConfigReader::Read(Json::parse(SMALL_ASSET)));
    }

    PreferenceStore& Preferences() { return app.GetEngine().Preferences(); }

    // Counts the pool's enabled sources. A source is enabled while its sound is being played and
    // disabled once that sound has run its length, so this is the number of sounds still holding a
    // source.
    std::size_t BusySources() const
    {
        const auto& sources = manager->SourcesPool().Sources();
        return static_cast<std::size_t>(
            std::count_if(sources.begin(), sources.end(), [](const AudioSource* source) { return source->Enabled(); }));
    }

    // Must stay declared above app. Members are destroyed in reverse order, and the engine inside
    // app is given the address of this object, so the output has to outlive the app.
    RecordingAudioOutput output;
    HeadlessApp app;
    // Not owned here: it refers to the manager that CreateIn put under the app's root, and is set
    // in SetUp before each test body runs.
    SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, SwitchesAreOnOnlyWhenStoredAsOneAndMissingCountsAsOn)
{
    struct Case
    {
        // An empty value means that the key is absent, which is a different case from a stored 0:
        // absent reads as on, 0 as off.
        std::optional<int> Stored;
        bool Expected;
    };
    for (const char* key : {SoundManager::SOUND_ENABLED_KEY, SoundManager::MUSIC_ENABLED_KEY})
    {
        // The value 2 shows that the switch is compared with 1 and not merely tested for being
        // non-zero.
        for (const Case& test : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{2, false}})
        {
            // Removes what the previous case wrote; otherwise the case without a stored value
            // would read an old number instead of a missing key.
            Preferences().DeleteKey(key);
            if (test.Stored)
                Preferences().SetInt(key, *test.Stored);
            const bool read = std::string(key) == SoundManager::SOUND_ENABLED_KEY ? SoundManager::IsSoundEnabled()
                                                                                  : SoundManager::IsMusicEnabled();
            EXPECT_EQ(read, test.Expected) << key << " stored as " << test.Stored.value_or(-99);
        }
    }
    SoundManager::SetIsSoundEnabled(false);
    SoundManager::SetIsMusicEnabled(false);
    // The keys are spelled out here instead of using the constants, so a changed constant, which
    // would lose the players' stored choice, fails the test. The fallback -1 tells a missing key
    // from a stored 0.
    EXPECT_EQ(Preferences().GetInt("IsSoundEnabled", -1), 0);
    EXPECT_EQ(Preferences().GetInt("IsMusicEnabled", -1), 0);
    SoundManager::SetIsSoundEnabled(true);
    SoundManager::SetIsMusicEnabled(true);
    EXPECT_EQ(Preferences().GetInt("IsSoundEnabled", -1), 1);
    EXPECT_EQ(Preferences().GetInt("IsMusicEnabled", -1), 1);
}

TEST_F(SoundManagerTest, WithSoundOffNothingIsTakenStartedOrAwaited)
{
    SoundManager::SetIsSoundEnabled(false);
    // Taken before the call, because the engine may already be running routines of its own; only a
    // rise would mean that something is waiting for the sound to end.
    const std::size_t routines = app.GetEngine().Sequences().FiberCount();

    manager->PlaySound("x3");

    EXPECT_EQ(BusySources(), 0u);
    EXPECT_TRUE(output.Voices.empty());
    EXPECT_EQ(app.GetEngine().Sequences().FiberCount(), routines);
}

TEST_F(SoundManagerTest, AnUnknownSoundPlaysNothingAndLogsNothing)
{
    LogCapture capture;
    manager->PlaySound("no_such_sound");
    EXPECT_TRUE(output.Voices.empty());
    EXPECT_EQ(BusySources(), 0u);
    EXPECT_TRUE(capture.Records().empty());
}

TEST_F(SoundManagerTest, ASoundPlaysWithItsVolumeAndPitchAndFreesItsSourceOnceHeardInFull)
{
    manager->PlaySound("slow");

    // Must be an ASSERT: the lines below index the first voice, which would be undefined behaviour
    // on an empty list.
    ASSERT_EQ(output.Voices.size(), 1u);
    EXPECT_EQ(output.Voices[0].Clip->Name, "slow");
    EXPECT_FLOAT_EQ(output.Voices[0].Volume, 0.4f);
    EXPECT_FLOAT_EQ(output.Voices[0].Pitch, 0.5f);
    // The 0.2 s clip at half speed lasts 0.4 s: its source must not be cut off and reused before then.
    app.Step(21);
    // The limits come from the steps: 21 of them must fall short of 0.4 s and 21 + 6 = 27 must go
    // past it, which holds for a step of roughly 15 to 19 ms. A different step length needs
    // different counts.
    EXPECT_EQ(BusySources(), 1u);
    app.Step(6);
    EXPECT_EQ(BusySources(), 0u);
    EXPECT_FALSE(manager->SourcesPool().Sources()[0]->GetNode().ActiveSelf());
}

TEST_F(SoundManagerTest, ThePoolStartsWithThreeHiddenCopiesAndGrowsByOneCopyThatStays)
{
    // Kept as a reference to the pool's own list, so the growth to four sources further down is
    // visible through it without asking again.
    const auto& sources = manager->SourcesPool().Sources();
    ASSERT_EQ(sources.size(), 3u);
    const Node* parent = sources[0]->GetNode().Parent();
    ASSERT_NE(parent, nullptr);
    EXPECT_FALSE(parent->Find("SoundSource")->ActiveSelf());
    for (std::size_t i = 0; i < sources.size(); ++i)
    {
        EXPECT_EQ(sources[i]->GetNode().Name(), "AudioSource_" + std::to_string(i));
        EXPECT_EQ(sources[i]->GetNode().Parent(), parent);
        EXPECT_FALSE(sources[i]->Enabled());
        EXPECT_FALSE(sources[i]->GetNode().ActiveSelf());
    }

    // The clip x3 lasts 0.1 s and no step is taken between the calls, so all three pooled sources
    // are still busy at the fourth call and the pool has to add one.
    for (int i = 0; i < 4; ++i)
        manager->PlaySound("x3");

    ASSERT_EQ(sources.size(), 4u);
    EXPECT_EQ(sources[3]->GetNode().Name(), "AudioSource_3");
    EXPECT_EQ(BusySources(), 4u);
    app.Step(10);
    EXPECT_EQ(BusySources(), 0u);
    // With all four sources free again, two more sounds reuse existing ones: the pool neither
    // shrinks back to three nor grows to five.
    manager->PlaySound("x3");
    manager->PlaySound("x3");
    EXPECT_EQ(sources.size(), 4u);
    EXPECT_EQ(BusySources(), 2u);
}

TEST_F(SoundManagerTest, MusicStartsOnceFollowsTheStoredSwitchAndKeepsRunningWhileMuted)
{
    struct Case
    {
        // The stored switch wins over EnabledByDefault whenever it is there: stored 1 with default
        // false is audible, stored 0 with default true is not. The default decides only when
        // nothing is stored.
        std::optional<int> Stored;
        bool EnabledByDefault;
        bool Audible;
    };
    for (const Case& test : {Case{std::nullopt, false, false}, Case{std::nullopt, true, true}, Case{1, false, true},
             Case{0, true, false}})
    {
        Preferences().DeleteKey("IsMusicEnabled");
        if (test.Stored)
            Preferences().SetInt("IsMusicEnabled", *test.Stored);
        // Stops the old music before the list of voices is emptied. In the other order the stop
        // could arrive with a number that is no longer in the list, and at() would throw.
        manager->MusicSource().Stop();
        output.Voices.clear();

        manager->InitializeMusic(test.EnabledByDefault);
        // Follows InitializeMusic on purpose: together the two calls must leave one voice, so
        // asking for music that already plays does not start it a second time.
        manager->PlayMusic();

        ASSERT_EQ(output.Voices.size(), 1u);
        EXPECT_EQ(output.Voices[0].Clip->Name, "music");
        EXPECT_TRUE(output.Voices[0].Loop);
        // Afterwards the key is present even if it was missing before, holding 1 or 0 according to
        // the default. Each round therefore has to delete it again.
        EXPECT_EQ(Preferences().GetInt("IsMusicEnabled", -1), test.Audible ? 1 : 0);
        // Muted music is still started, at volume 0, rather than left out. That is what lets the
        // switch bring it back later without starting the loop anew.
        EXPECT_FLOAT_EQ(output.Voices[0].Volume, test.Audible ? 0.3f : 0.0f);
    }

    SoundManager::SetIsMusicEnabled(true);
    // The loop is one beat at tempo 120, so 0.5 s long. These steps run far past its end, and the
    // single voice found below shows that it repeats by itself instead of being started again.
    app.Step(600);
    SoundManager::SetIsMusicEnabled(false);

    ASSERT_EQ(output.Voices.size(), 1u);
    EXPECT_FALSE(output.Voices[0].Stopped);
    EXPECT_TRUE(manager->MusicSource().IsPlaying());
    EXPECT_FLOAT_EQ(output.Voices[0].Volume, 0.0f);
    SoundManager::SetIsMusicEnabled(true);
    EXPECT_FLOAT_EQ(output.Voices[0].Volume, 0.3f);
}

TEST_F(SoundManagerTest, ARemotePresetReplacesOnlyTheSoundsItHolds)
{
    const SoundsConfig& sounds = manager->Sounds();
    // Clips are compared by address, not by name: both versions of x3 carry the same name, so only
    // the pointer tells which one was played.
    const AudioClip* presetX3 = sounds.Overrides().at(0).settings.Find("x3")->clip.get();
    const AudioClip* defaultX3 = sounds.Settings().Find("x3")->clip.get();
    const AudioClip* defaultX4 = sounds.Settings().Find("x4")->clip.get();
    struct Case
    {
        const char* Preset;
        const AudioClip* X3;
    };
    // With "retro", x3 comes from the preset while x4, which the preset lacks, stays the default.
    // A name that matches no preset leaves both sounds at their defaults.
    for (const Case& test : {Case{"retro", presetX3}, Case{"no_such_preset", defaultX3}, Case{"", defaultX3}})
    {
        // Lives for one round of the loop, so its destructor takes the preset back before the next
        // one is configured.
        RemotePreset remote(test.Preset);
        output.Voices.clear();

        manager->PlaySound("x3");
        manager->PlaySound("x4");

        ASSERT_EQ(output.Voices.size(), 2u);
        EXPECT_EQ(output.Voices[0].Clip.get(), test.X3) << "preset '" << test.Preset << "'";
        EXPECT_EQ(output.Voices[1].Clip.get(), defaultX4) << "preset '" << test.Preset << "'";
    }
}

TEST_F(SoundManagerTest, SoundComponentsPlayTheirSoundsOnlyWhileEnabled)
{
    Node& buttonNode = app.Root().CreateChild("Button");
    auto& button = buttonNode.AddComponent<Button>();
    auto& onClick = buttonNode.AddComponent<PlaySoundOnClick>("x3");
    Node& toggleNode = app.Root().CreateChild("Toggle");
    auto& toggle = toggleNode.AddComponent<Toggle>();
    toggleNode.AddComponent<PlaySoundOnToggle>("x4");
    auto& events = app.Root().CreateChild("Animation").AddComponent<PlaySoundAnimationEvent>("slow");
    auto& silentEvents = app.Root().CreateChild("SilentAnimation").AddComponent<PlaySoundAnimationEvent>();

    button.OnClick.Invoke();
    // The two assignments together are heard as a single x4, not two: the component does not play
    // on both directions of the toggle.
    toggle.IsOn = true;
    toggle.IsOn = false;
    events.OnPlaySound();
    silentEvents.OnPlaySound();
    silentEvents.PlayCustomSound("");
    silentEvents.PlayCustomSound("x4");
    // Disabling the component must silence it while the button still raises its click, so the
    // second Invoke adds nothing to the expected list.
    onClick.SetEnabled(false);
    button.OnClick.Invoke();

    // The order shows the source of each entry: x3 from the first click, x4 from the toggle, slow
    // from the animation event, and the last x4 from PlayCustomSound, the only one of the three
    // silentEvents calls that is heard.
    EXPECT_EQ(output.StartedNames(), (std::vector<std::string>{"x3", "x4", "slow", "x4"}));
}

TEST(SoundManagerLifetimeTest, AManagerMadeWithItsSceneOutlivesTheSceneUntilItIsDestroyed)
{
    // Declared before app so that it is destroyed after it; the engine holds its address.
    RecordingAudioOutput output;
    HeadlessApp app;
    app.GetEngine().SetAudioOutput(&output);
    SceneManager& scenes = app.GetEngine().Scenes();
    // The manager is made by the scene's own set-up callback, under that scene's root, so
    // unloading the scene would destroy it if it had not moved elsewhere.
    scenes.Register("GameScene", [](Scene& scene) {
        SoundManager::CreateIn(scene.Root(), SoundsConfigReader::Read(Json::parse(SMALL_ASSET)));
    });
    ASSERT_NE(scenes.Load("GameScene"), nullptr);
    SoundManager* manager = SoundManager::Instance();
    ASSERT_NE(manager, nullptr);
    manager->InitializeMusic(true);

    Task<> unloading = scenes.UnloadAsync("GameScene");
    // Unloading is asynchronous and advances only while the app is stepped; the task is checked
    // for completion before anything is concluded about the manager.
    app.Step(2);

    ASSERT_TRUE(unloading.IsCompleted());
    EXPECT_EQ(SoundManager::Instance(), manager);
    // The reason it survives: its node belongs to the persistent scene, not to the one that was
    // unloaded.
    EXPECT_EQ(manager->GetNode().GetScene(), &scenes.Persistent());
    EXPECT_TRUE(manager->MusicSource().IsPlaying());
    manager->PlaySound("x3");
    EXPECT_EQ(output.StartedNames(), (std::vector<std::string>{"music", "x3"}));
    manager->GetNode().Destroy();
    // The instance is checked only after a step, which gives the requested destruction a frame in
    // which to take place.
    app.Step();
    EXPECT_EQ(SoundManager::Instance(), nullptr);
}

TEST(SoundManagerExtTest, WithoutASoundManagerEveryOperationIsSilentlySkipped)
{
    HeadlessApp app;
    // Guards the premise of the test: a manager left behind by an earlier test would make the
    // calls below prove nothing.
    ASSERT_EQ(SoundManager::Instance(), nullptr);
    SoundManagerExt::PlayCollapse(3);
    SoundManagerExt::PlaySound("x1");
}

// The shipped asset, made once: rendering every clip takes a while in a debug build.
class ShippedSoundsTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite. Application has to be configured before
    // LoadAsset, which gets no path of its own, and is reset at the end so that the tests can set
    // up their own HeadlessApp.
    static void SetUpTestSuite()
    {
        LogCapture capture;
        // Climbs from tests/services/SoundTests.cpp through services and tests to the repository
        // root, so moving this source file to another depth breaks the lookup.
        const auto assets = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
        Application::Configure("com.blockwise.test", "0", ::testing::TempDir(), assets);
        s_sounds = SoundsConfigReader::LoadAsset();
        // Copied out because the capture ends with this function, while the records are checked
        // later in a test.
        s_loadLog = capture.Records();
        Application::Reset();
    }
    static void TearDownTestSuite() { s_sounds.reset(); }

    // Default sounds first, then those of every preset. The pointers lead into s_sounds and hold
    // only until the suite is torn down.
    static std::vector<const SoundSettings*> AllSounds()
    {
        std::vector<const SoundSettings*> all;
        for (const SoundSettings& settings : s_sounds->Settings().Settings())
            all.push_back(&settings);
        for (const OverrideSoundsPreset& preset : s_sounds->Overrides())
            for (const SoundSettings& settings : preset.settings.Settings())
                all.push_back(&settings);
        return all;
    }

    // Optional so that it can be filled late, in SetUpTestSuite, and released in TearDownTestSuite
    // instead of at program exit.
    static std::optional<SoundsConfig> s_sounds;
    static std::vector<LogRecord> s_loadLog;
};

std::optional<SoundsConfig> ShippedSoundsTest::s_sounds;
std::vector<LogRecord> ShippedSoundsTest::s_loadLog;

// Largest absolute sample, or 0 for an empty list. NaN samples slip through, because std::max
// keeps its first argument when the comparison with NaN is false.
float Peak(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (const float sample : samples)
        peak = std::max(peak, std::abs(sample));
    return peak;
}

// The ASSERT inside leaves only this helper, not the calling test, so a caller looping over clips
// goes on to the next one after a failure.
void ExpectAudible(const AudioClip& clip)
{
    ASSERT_FALSE(clip.Samples.empty()) << clip.Name;
    const auto isFinite = [](float sample) { return std::isfinite(sample); };
    // Checked apart from the peak, since Peak skips NaN and a clip with such samples could
    // otherwise pass the range checks below.
    EXPECT_TRUE(std::all_of(clip.Samples.begin(), clip.Samples.end(), isFinite)) << clip.Name;
    const float peak = Peak(clip.Samples);
    EXPECT_LE(peak, 1.0f) << clip.Name;
    EXPECT_GT(peak, 0.05f) << clip.Name << " is all but silent";
}

TEST_F(ShippedSoundsTest, EveryClipLoadsWithoutComplaintAndIsAudibleFiniteAndInRange)
{
    for (const LogRecord& record : s_loadLog)
        EXPECT_NE(record.Level, LogLevel::Error) << record.Message;
    for (const SoundSettings* settings : AllSounds())
    {
        ASSERT_NE(settings->clip, nullptr) << settings->name;
        ExpectAudible(*settings->clip);
        EXPECT_EQ(settings->clip->Name, settings->name);
    }
    ASSERT_NE(s_sounds->MusicClip(), nullptr);
    ExpectAudible(*s_sounds->MusicClip());
    EXPECT_GE(s_sounds->MusicClip()->Length(), 16.0);
}

TEST_F(ShippedSoundsTest, EveryDefaultSoundHasItsOwnClip)
{
    // Compares the sample data of each pair once, with j starting after i. Presets are left out,
    // so a preset sound may repeat a default one.
    const auto& sounds = s_sounds->Settings().Settings();
    for (std::size_t i = 0; i < sounds.size(); ++i)
        for (std::size_t j = i + 1; j < sounds.size(); ++j)
            EXPECT_NE(sounds[i].clip->Samples, sounds[j].clip->Samples) << sounds[i].name << " and " << sounds[j].name;
}

TEST_F(ShippedSoundsTest, EveryNamedOperationPlaysItsOwnSoundFromTheAsset)
{
    RecordingAudioOutput output;
    HeadlessApp app;
    app.GetEngine().SetAudioOutput(&output);
    SoundManager::CreateIn(app.Root(), *s_sounds);
    struct Case
    {
        std::function<void()> Operation;
        const char* Sound;
    };
    // Several operations turn a number into a name, and the cases sit at the ends of the range.
    // PlayCollapse(n) plays x followed by n + 1, held between 1 and 16: -2 and 0 give x1, 7 gives
    // x8, 15 and 20 give x16. Gems count from 1 (0 gives gem1), as do picture colours (0 gives
    // daily_01), while endless levels start one lower: 1 gives daily_00, 5 gives daily_04, and 12
    // stops at daily_07.
    const std::vector<Case> cases = {
        {SoundManagerExt::PlayFigureGrab, "block_grab"},
        {SoundManagerExt::PlayFigurePlacedOnField, "block_install"},
        {SoundManagerExt::PlayFigurePlacedInSaveSlot, "block_install"},
        {SoundManagerExt::PlayButtonClickSound, "buttons_click"},
        {[] { SoundManagerExt::PlayBoosterActivated(BoosterType::Lightning); }, "booster_bolt"},
        {[] { SoundManagerExt::PlayBoosterActivated(BoosterType::Magnet); }, "booster_magnet"},
        {[] { SoundManagerExt::PlayBoosterActivated(BoosterType::TNT); }, "booster_tnt"},
        {SoundManagerExt::PlayChestOpen, "chest_open"},
        {[] { SoundManagerExt::PlayResultPopup(true); }, "new_record"},
        {[] { SoundManagerExt::PlayResultPopup(false); }, "game_over_popup"},
        {SoundManagerExt::PlayNewRecord, "new_record"},
        {SoundManagerExt::PlayNoMoreMoves, "no_more_moves"},
        {SoundManagerExt::PlaySaveSlotOpen, "tray_rotate"},
        {SoundManagerExt::PlayFigureRotate, "tray_rotate"},
        {[] { SoundManagerExt::PlayCollapse(-2); }, "x1"},
        {[] { SoundManagerExt::PlayCollapse(0); }, "x1"},
        {[] { SoundManagerExt::PlayCollapse(7); }, "x8"},
        {[] { SoundManagerExt::PlayCollapse(15); }, "x16"},
        {[] { SoundManagerExt::PlayCollapse(20); }, "x16"},
        {SoundManagerExt::PlayStarPickup, "star_pickup"},
        {SoundManagerExt::PlayCrownPickup, "crown_pickup"},
        {SoundManagerExt::PlayChestBar, "chest_bar"},
        {SoundManagerExt::PlayBadgePopup, "badge_popup"},
        {SoundManagerExt::PlayQuestAnimatedScore, "score_run"},
        {SoundManagerExt::PlayQuestResultContinue, "questlevel_goal"},
        {SoundManagerExt::PlayQuestResultScoreAppears, "chest_bar"},
        {[] { SoundManagerExt::PlayQuestResultGemAppears(0); }, "gem1"},
        {[] { SoundManagerExt::PlayQuestResultGemAppears(6); }, "gem7"},
        {SoundManagerExt::PlayQuestResultGemHighlight, "gem_highlight"},
        {[] { SoundManagerExt::PlayWellDone(true); }, "gem_highlight"},
        {[] { SoundManagerExt::PlayWellDone(false); }, "questlevel_completed_gems"},
        {SoundManagerExt::PlayConfetti, "confetti"},
        {SoundManagerExt::PlayLogo, "logo"},
        {SoundManagerExt::PlayQuestMapLevelAppears, "level_map"},
        {[] { SoundManagerExt::PlayQuestResultPopup(true); }, "questlevel_completed"},
        {[] { SoundManagerExt::PlayQuestResultPopup(false); }, "questlevel_failed"},
        {SoundManagerExt::PlayQuestGoalFlyCompleted, "questlevel_goal"},
        {SoundManagerExt::PlayQuestGoalPopup, "questlevel_goal"},
        {SoundManagerExt::PlayQuestGemCollected, "gem_in"},
        {SoundManagerExt::PlayQuestCup, "quest_cup"},
        {SoundManagerExt::PlayReceiveDailyGiftReward, "questlevel_completed"},
        {SoundManagerExt::PlayDailyPictureAnimatedScore, "score_run"},
        {SoundManagerExt::PlayDailyPictureCellAppears, "pixel"},
        {[] { SoundManagerExt::PlayDailyPictureColorCompleted(0); }, "daily_01"},
        {[] { SoundManagerExt::PlayDailyPictureColorCompleted(6); }, "daily_07"},
        {SoundManagerExt::PlayDailyPictureCompleted, "quest_cup"},
        {SoundManagerExt::PlayEndlessModeLevelStarted, "classic_start"},
        {[] { SoundManagerExt::PlayEndlessModeLevelReached(1); }, "daily_00"},
        {[] { SoundManagerExt::PlayEndlessModeLevelReached(5); }, "daily_04"},
        {[] { SoundManagerExt::PlayEndlessModeLevelReached(12); }, "daily_07"},
        {[] { SoundManagerExt::PlaySound("continue_button"); }, "continue_button"},
    };
    for (const Case& test : cases)
    {
        output.Voices.clear();
        test.Operation();
        // Comparing whole lists checks three things at once: the name, that one sound is played
        // and not two, and that the asset really has a clip under that name.
        EXPECT_EQ(output.StartedNames(), std::vector<std::string>{test.Sound});
    }
    // These boosters have no activation sound; the call must do nothing rather than fall back to
    // another booster's sound.
    for (const BoosterType silent : {BoosterType::None, BoosterType::Rotate, BoosterType::SaveSlot, BoosterType::SecondChance})
    {
        output.Voices.clear();
        SoundManagerExt::PlayBoosterActivated(silent);
        EXPECT_TRUE(output.StartedNames().empty());
    }

    output.Voices.clear();
    // Enough repeats for every variant to turn up. If each were drawn evenly from five, the chance
    // of missing a given one would be 0.8 to the power of 60, about 1.5 in a million.
    for (int i = 0; i < 60; ++i)
        SoundManagerExt::PlayDailyPictureItemCollected();
    const std::vector<std::string> painted = output.StartedNames();
    // Sets drop order and repeats, so the test asks only that all five variants occur and that no
    // other name does.
    EXPECT_EQ(std::set<std::string>(painted.begin(), painted.end()),
        (std::set<std::string>{"paint_0", "paint_1", "paint_2", "paint_3", "paint_4"}));
}

// A bad entry costs its own sound only, and the log says which one and why.
TEST(SoundsConfigReaderTest, AMalformedSoundIsLoggedAndSilentWhileTheRestLoads)
{
    struct Case
    {
        Json Entry;
        // Part of the expected message; Contains accepts a fragment, so an entry may stop at the
        // member's name where the rest of the wording does not matter.
        const char* Logged;
    };
    const std::vector<Case> cases = {
        {Json::parse(R"({"name": "bad", "clip": {"recipe": "missing"}})"),
            "Sound bad is silent: clip.recipe: there is no recipe named 'missing'"},
        {Json::parse(R"({"name": "bad", "clip": {"recipe": "broken"}})"),
            "Sound bad is silent: clip.recipe: the recipe 'broken' cannot be read"},
        {Json::parse(R"({"name": "bad", "clip": {"recipe": "beep"}, "volume": -1})"),
            "Sound bad is silent: volume: must be between 0 and 1"},
        {Json::parse(R"({"name": "bad", "clip": {"recipe": "beep"}, "pitch": "high"})"), "Sound bad is silent: pitch"},
        {Json::parse(R"({"name": "bad"})"), "Sound bad is silent: clip: is missing"},
        {Json::parse("42"), "Sound m_settings[0] is silent: expected an object"},
    };
    for (const Case& test : cases)
    {
        Json asset = Json::parse(R"({
            "sampleRate": 8000,
            "recipes": {
                "beep": {"layers": [{"note": "A4", "length": 0.05}]},
                "broken": {"layers": [{"wave": "violin"}]}
            },
            "m_settings": [{"name": "good", "clip": {"recipe": "beep"}}]
        })");
        // Put in front of the good sound for two reasons: the reader must carry on past the
        // failure to reach it, and an entry without a readable name is reported by its position,
        // here m_settings[0].
        asset["m_settings"].insert(asset["m_settings"].begin(), test.Entry);
        LogCapture capture;

        const SoundsConfig sounds = SoundsConfigReader::Read(asset);

        EXPECT_TRUE(capture.Contains(LogLevel::Error, test.Logged)) << test.Logged;
        // A recipe that cannot be read is reported in every case, even where no sound refers to
        // it.
        EXPECT_TRUE(
            capture.Contains(LogLevel::Error, "Sound recipe broken cannot be read: layers[0].wave: unknown wave"));
        const SoundSettings* bad = sounds.Get("bad");
        // Both results count as silent: the entry may be missing altogether, as for 42, which has
        // no name to look up, or be kept without a clip.
        EXPECT_TRUE(bad == nullptr || bad->clip == nullptr);
        ASSERT_NE(sounds.Get("good"), nullptr);
        EXPECT_NE(sounds.Get("good")->clip, nullptr);
    }
}

TEST(SoundsConfigReaderTest, RecipeRulesAreEnforcedWithTheMemberNamed)
{
    struct Case
    {
        const char* Layer;
        const char* Logged;
    };
    for (const Case& test : {
             Case{R"({"note": "H4"})", "layers[0].note: 'H4' is not a note"},
             Case{R"({"frequency": 0})", "layers[0].frequency: must be between 0 and 20000 Hz"},
             Case{R"({"length": 60})", "layers: must end within 10 seconds"},
             Case{R"({"sustain": 2})", "layers[0].sustain: must be between 0 and 1"},
             Case{R"({"gain": "loud"})", "layers[0].gain"},
             Case{R"({"arpeggio": [0, 100]})", "layers[0].arpeggio: notes must be within 48 semitones"},
         })
    {
        // In this notation a list made only of pairs that begin with a string becomes an object,
        // and any other list an array. So "layers" is an array holding the one parsed layer, and
        // "m_settings" an array holding one sound. Dropping a pair of braces changes the shape.
        const Json asset = {{"recipes", {{"tone", {{"layers", {Json::parse(test.Layer)}}}}}},
            {"m_settings", {{{"name", "tone"}, {"clip", {{"recipe", "tone"}}}}}}};
        LogCapture capture;
        const SoundsConfig sounds = SoundsConfigReader::Read(asset);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, test.Logged)) << test.Logged;
        // The entry itself must still be found, only without a clip: a broken recipe does not
        // remove the sounds that use it.
        EXPECT_EQ(sounds.Get("tone")->clip, nullptr);
    }
}

TEST(SoundsConfigReaderTest, ABrokenFileOrMusicFallsBackToSilenceWithALogLine)
{
    const auto file = std::filesystem::path(::testing::TempDir()) / "blockwise_broken_sounds.json";
    std::ofstream(file) << "{ not json";
    {
        LogCapture capture;
        const SoundsConfig fromBrokenFile = SoundsConfigReader::ReadFile(file);
        const SoundsConfig fromMissingFile = SoundsConfigReader::ReadFile(file.string() + ".missing");
        // One error for each of the two files, the unreadable and the absent one. The inner block
        // ends this capture before the next one begins, so the counts do not mix.
        EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "The sounds asset " + file.string() + " cannot be read"));
        EXPECT_EQ(fromBrokenFile.Get("x1"), nullptr);
        EXPECT_EQ(fromMissingFile.MusicClip(), nullptr);
    }
    // A number beyond a double is an out-of-range error of the JSON reader, not a parse error.
    std::ofstream(file) << R"({"sampleRate": 1e400})";
    {
        LogCapture capture;
        const SoundsConfig fromHugeNumber = SoundsConfigReader::ReadFile(file);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "The sounds asset " + file.string() + " cannot be read"));
        EXPECT_EQ(fromHugeNumber.MusicClip(), nullptr);
    }
    std::filesystem::remove(file);

    Json asset = Json::parse(SMALL_ASSET);
    asset["music"]["chords"] = Json::array();
    // Two independent faults in one asset: the missing chords cost only the music, and the
    // impossible rate is replaced, so x3 is still rendered, at 44100.
    asset["sampleRate"] = 1000000;
    LogCapture capture;
    const SoundsConfig sounds = SoundsConfigReader::Read(asset);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "The music cannot be made: chords: must hold at least one chord"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "sampleRate 1000000 is not between 8000 and 48000; 44100 is used"));
    EXPECT_EQ(sounds.MusicClip(), nullptr);
    ASSERT_NE(sounds.Get("x3"), nullptr);
    EXPECT_EQ(sounds.Get("x3")->clip->SampleRate, 44100);
}

TEST(SoundsConfigReaderTest, ALaterSoundOfTheSameNameReplacesTheEarlierOne)
{
    Json asset = Json::parse(SMALL_ASSET);
    asset["m_settings"].push_back(Json::parse(R"({"name": "x3", "clip": {"recipe": "boop"}, "volume": 0.9})"));
    const SoundsConfig sounds = SoundsConfigReader::Read(asset);
    // The appended entry wins with 0.9 over the earlier 0.5. The x4 entry gives no volume and so
    // shows the default of 1.
    EXPECT_FLOAT_EQ(sounds.Get("x3")->volume, 0.9f);
    EXPECT_FLOAT_EQ(sounds.Get("x4")->volume, 1.0f);
}

// Counts steps from below zero to zero or above, which happens once in each cycle of a plain tone,
// so the count divided by the length in seconds is the frequency. Starting at 1 keeps the look
// back in range and gives 0 for lists of fewer than two samples.
std::size_t RisingZeroCrossings(const std::vector<float>& samples)
{
    std::size_t crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        crossings += samples[i - 1] < 0.0f && samples[i] >= 0.0f ? 1 : 0;
    return crossings;
}

TEST(SynthesizerTest, TransposingAnOctaveDoublesThePitchAndKeepsTheLength)
{
    SoundRecipe recipe;
    recipe.Layers.push_back(SoundLayer{});
    recipe.Layers[0].Frequency = 200.0f;
    recipe.Layers[0].Length = 0.5f;

    const AudioClip base = Synthesizer::Render(recipe, "base", 8000);
    const AudioClip octave = Synthesizer::Render(recipe, "octave", 8000, 12.0f);

    EXPECT_EQ(base.Samples.size(), octave.Samples.size());
    // The 0.5 s set above plus 0.1 s that the layer's defaults add. At 200 Hz that makes 120
    // cycles, and 240 an octave higher; the margin of 3 allows for the ends of the tone.
    EXPECT_NEAR(static_cast<double>(base.Length()), 0.6, 1e-3);
    EXPECT_NEAR(static_cast<double>(RisingZeroCrossings(base.Samples)), 0.6 * 200, 3);
    EXPECT_NEAR(static_cast<double>(RisingZeroCrossings(octave.Samples)), 0.6 * 400, 3);
}

// Loads every waveform with high gain, a wide sweep, modulation, detuning, both filters, echo and
// reverb at once, so that the limit on the finished clip is tested and not just a quiet signal
// that would fit anyway.
TEST(SynthesizerTest, EveryWaveStaysFiniteAndWithinRangeEvenWhenPushedHard)
{
    for (const Waveform wave : {Waveform::Sine, Waveform::Triangle, Waveform::Square, Waveform::Saw, Waveform::Noise,
             Waveform::Pluck})
    {
        SoundRecipe recipe;
        SoundLayer layer;
        layer.Wave = wave;
        layer.Gain = 2.0f;
        layer.Sweep = 48.0f;
        layer.FmRatio = 3.0f;
        layer.FmIndex = 5.0f;
        layer.Detune = 20.0f;
        layer.Lowpass = 3000.0f;
        layer.LowpassEnd = 200.0f;
        layer.Highpass = 100.0f;
        layer.Arpeggio = {0.0f, 0.0f, 0.0f};
        recipe.Layers = {layer};
        recipe.Echo = EchoSettings{};
        recipe.Reverb = ReverbSettings{};
        const AudioClip clip = Synthesizer::Render(recipe, "loud", 22050);
        ExpectAudible(clip);
        // Stricter than the limit of 1 in ExpectAudible: the renderer's own ceiling applies. The
        // small addition only absorbs float rounding.
        EXPECT_LE(Peak(clip.Samples), Synthesizer::PEAK + 1e-6f);
    }
}

// Root of the mean square, a measure of loudness that does not depend on where in a cycle the
// range begins. The range must not be empty, or the division becomes 0 / 0 and the result NaN.
float Rms(std::vector<float>::const_iterator first, std::vector<float>::const_iterator last)
{
    double sum = 0.0;
    for (auto it = first; it != last; ++it)
        sum += static_cast<double>(*it) * static_cast<double>(*it);
    return static_cast<float>(std::sqrt(sum / static_cast<double>(std::distance(first, last))));
}

TEST(MusicComposerTest, NotesRingingPastTheEndAreHeardOverTheStartSoTheLoopHasNoSeam)
{
    // One note held for the whole loop, fading in slowly and out after the loop's end.
    const auto recipe = Json::parse(R"({"tempo": 60, "beatsPerBar": 2, "barsPerChord": 1, "chords": [[0]],
        "parts": [{"voice": {"wave": "sine", "attack": 0.5, "decay": 0, "sustain": 1, "release": 0.5},
            "pattern": [0], "stepBeats": 2, "noteBeats": 2}]})").get<MusicRecipe>();

    const AudioClip clip = MusicComposer::Compose(recipe, "loop", 8000);

    // One chord of one bar of two beats at tempo 60 lasts 2 s, so 2 x 8000 samples. The release
    // after the end must not lengthen the clip, or the loop would drift from the beat.
    ASSERT_EQ(clip.Samples.size(), 16000u);
    const auto window = static_cast<std::ptrdiff_t>(clip.SampleRate / 50);
    // Compares 160 samples, 20 ms, at either end. The attack takes 0.5 s, so by itself the opening
    // would be almost silent; it can match the closing only if the note's release has been mixed
    // in over the start.
    const float opening = Rms(clip.Samples.begin(), clip.Samples.begin() + window);
    const float closing = Rms(clip.Samples.end() - window, clip.Samples.end());
    EXPECT_GT(opening, 0.8f * closing);
    EXPECT_LT(opening, 1.25f * closing);
}

TEST(MusicRecipeTest, ChordTonesCountOnThroughTheScaleIntoOtherOctaves)
{
    MusicRecipe recipe;
    recipe.Key = 100.0f;
    recipe.Scale = {0, 2, 4, 7, 9};
    const std::vector<int> chord = {0, 2, 3};
    struct Case
    {
        int Tone;
        int Octave;
        int Semitones;
    };
    // The chord picks scale steps 0, 2 and 3, so semitones 0, 4 and 7. Tones past its end continue
    // an octave up: tone 5 is the third note again, 7 + 12 = 19. Negative tones go down the same
    // way: -1 is the third note an octave lower, 7 - 12 = -5, which needs division that rounds
    // down, not towards zero. The octave adds 12 each: tone 1 in octave 2 is 4 + 24 = 28.
    for (const Case& test : {Case{0, 0, 0}, Case{1, 0, 4}, Case{2, 0, 7}, Case{3, 0, 12}, Case{5, 0, 19},
             Case{-1, 0, -5}, Case{-3, 0, -12}, Case{0, -1, -12}, Case{1, 2, 28}})
    {
        // Twelve semitones double the frequency, so from a key of 100 Hz an offset of 12 must give
        // 200 Hz and -12 must give 50 Hz.
        EXPECT_NEAR(recipe.ToneFrequency(chord, test.Tone, test.Octave),
            100.0f * std::exp2(static_cast<float>(test.Semitones) / 12.0f), 0.01f)
            << "tone " << test.Tone << " octave " << test.Octave;
    }
}

TEST(NoteFrequencyTest, NotesByNameAndNothingForOtherText)
{
    // Equal temperament around A4 = 440 Hz: C4 lies nine semitones below, 440 x 2^(-9/12) =
    // 261.63, and Bb3 eleven below, 233.08.
    EXPECT_NEAR(*NoteFrequency("A4"), 440.0f, 0.01f);
    EXPECT_NEAR(*NoteFrequency("C4"), 261.63f, 0.01f);
    EXPECT_NEAR(*NoteFrequency("C#5"), 554.37f, 0.01f);
    EXPECT_NEAR(*NoteFrequency("Bb3"), 233.08f, 0.01f);
    // The whole text has to match: a letter from A to G, an optional sharp or flat, and one octave
    // digit. A missing octave, a second digit, a minus sign or a trailing space gives no value
    // instead of a near guess.
    for (const char* text : {"", "A", "H4", "A#", "A10", "A-1", "4A", "A4 "})
        EXPECT_FALSE(NoteFrequency(text).has_value()) << "'" << text << "'";
}

} // namespace
} // namespace bw
