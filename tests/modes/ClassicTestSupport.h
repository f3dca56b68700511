#pragma once

#include "services/ServicesTestSupport.h"

#include "app/GameLauncher.h"
#include "app/ServiceLocator.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Haptics.h"
#include "engine/Log.h"
#include "modes/classic/ClassicPopups.h"
#include "persistence/SaveData.h"
#include "persistence/UserData.h"
#include "publisher/StandInTestSupport.h"
#include "publisher/VormelApp.h"
#include "services/ConfigLoader.h"
#include "services/GameConfig.h"
#include "services/LocalizationManager.h"
#include "services/ServiceTemplates.h"
#include "services/VibrationsManager.h"
#include "services/sound/SoundManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace bw::testing {

// What the player hears and feels, in order: "sound <name>" and "haptic <preset number>".
class FeedbackRecorder final : public AudioOutput, public HapticsDevice
{
public:
    std::vector<std::string> Events;

    bool IsAvailable() const override { return true; }
    int Start(const AudioClipPtr& clip, float, float, bool) override
    {
        Events.push_back("sound " + clip->Name);
        return static_cast<int>(Events.size());
    }
    void SetVolume(int, float) override {}
    void Stop(int) override {}

    bool IsSupported() const override { return true; }
    void Play(HapticPreset preset) override { Events.push_back(Haptic(preset)); }

    static std::string Haptic(HapticPreset preset) { return "haptic " + std::to_string(static_cast<int>(preset)); }
};

// The classic screens' surroundings: the shipped configuration in the registry with its localisation, the panel
// manager's layers with the classic and service popups, sound and vibration feeding a recorder, and fresh user
// and classic records.
class ClassicScreenTest : public StandInTest
{
public:
    ClassicScreenTest()
    {
        Engine& engine = m_app.GetEngine();
        engine.SetAudioOutput(&feedback);
        engine.SetHaptics(&feedback);
        ResetRecords();
        if (!Config)
            throw std::runtime_error("The shipped configuration does not load");
        Config->Initialize();
        Node& root = m_app.Root();
        Node& registryNode = root.CreateChild("ServiceLocator");
        registryNode.AddComponent<ServiceLocator>().AddAutoBindConfig(*Config);
        ServiceLocator& registry = ServiceLocator::I();
        registry.Bind(registry.GetNode().AddComponent<LocalizationManager>(*Config));
        root.CreateChild("Vibrations").AddComponent<VibrationsManager>();
        std::vector<SoundSettings> sounds;
        for (const char* name : SOUNDS)
            sounds.push_back({name, Clip(name)});
        SoundManager::CreateIn(root, SoundsConfig(std::move(sounds), {}, Clip("music"), 1.0f));
        ClassicPopups::Register(engine);
        ServiceTemplates::Register(engine);
    }

    ~ClassicScreenTest() override
    {
        // A failing test shows what the game logged on the way.
        if (HasFailure())
            for (const LogRecord& record : capture.Records())
                std::cerr << "log: " << record.Message << '\n';
        m_app.GetEngine().SetAudioOutput(nullptr);
        m_app.GetEngine().SetHaptics(nullptr);
        ResetRecords();
    }

    void SetRemote(const nlohmann::json& values)
    {
        StartStandIn(m_folder.Write("remote.json", values.dump()), 0.0);
        VormelApp::init();
    }

    // The tracking calls made so far with the operation's name, as their argument lists.
    std::vector<nlohmann::json> Tracked(const std::string& operation) const
    {
        std::vector<nlohmann::json> calls;
        for (const nlohmann::json& line : TrackedLines())
            if (line["operation"] == operation)
                calls.push_back(line["args"]);
        return calls;
    }

    // The middle of a node's rectangle on the canvas, wherever its pivot is.
    static Vec2 Middle(Node& node) { return node.Transform().TransformPoint(node.Transform().LocalRect().Center()); }
    void Tap(Node& node)
    {
        m_app.Click(Middle(node));
        m_app.Step(2);
    }

    void StepSeconds(float seconds) { m_app.Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    FeedbackRecorder feedback;
    LogCapture capture;
    std::unique_ptr<GameConfig> Config = ConfigLoader::Load(ShippedAssets());
    PopupLayers layers{m_app.Root()};

private:
    static constexpr const char* SOUNDS[] = {
        "new_record", "continue_button", "game_over_popup", "buttons_click", "quest_cup", "badge_popup"};

    static std::shared_ptr<AudioClip> Clip(const std::string& name)
    {
        auto clip = std::make_shared<AudioClip>();
        clip->Name = name;
        clip->Samples.assign(441, 0.0f);
        return clip;
    }

    static void ResetRecords()
    {
        GameLauncher::SetUserData(std::make_unique<UserData>());
        GameLauncher::EndlessModeSaveData() = SaveData(GameLauncher::ENDLESS_MODE_SAVE_KEY);
    }
};

} // namespace bw::testing
