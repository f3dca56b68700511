/*
 * Starts the game, runs it in a window or headless, and turns the outcome into an exit code. The
 * command line is read first, then the application paths, the stores and the publisher SDK are set
 * up, the configuration is loaded, and only then are the window and engine created. The engine
 * gets its clock from whichever loop will drive it. Objects in main are destroyed in reverse order
 * of declaration, so the stores, configuration and window outlive the engine that uses them.
 */
#include "app/Autoplay.h"
#include "app/GameScenes.h"
#include "app/GameLauncher.h"
#include "app/Sandbox.h"
#include "app/StateDump.h"
#include "engine/Application.h"
#include "engine/BackgroundFileWriter.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/SecureStore.h"
#include "platform/headless/HeadlessLoop.h"
#include "platform/sdl/SdlPlatform.h"
#include "publisher/VormelApp.h"
#include "publisher/VormelStandIn.h"
#include "services/ConfigLoader.h"
#include "services/GameConfig.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <type_traits>

namespace {

// The parsed options. An empty optional means that the option was not given, which main can tell
// apart from an explicit 0.
struct CommandLine
{
    bool Headless = false;
    bool Sandbox = false;
    bool Autoplay = false;
    std::optional<int> Games;
    std::optional<int> QuestLevels;
    std::optional<std::uint64_t> Seed;
    std::optional<std::filesystem::path> RemoteConfig;
    std::optional<int> Frames;
    std::optional<std::filesystem::path> Screenshot;
    // Cleared by a malformed number; parsing continues, so that one run reports every such
    // mistake.
    bool Valid = true;
};

// Accepts text only if all of it is a number that fits T: "12" gives 12, while "12x", an empty
// text and an overflowing value give none.
template <class T>
std::optional<T> ParseCount(std::string_view text)
{
    T value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    // For an unsigned T, from_chars already rejects a minus sign, so only signed types need the
    // test.
    if constexpr (std::is_signed_v<T>)
    {
        if (value < 0)
            return std::nullopt;
    }
    return value;
}

CommandLine ParseCommandLine(int argc, char** argv)
{
    CommandLine line;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view argument = argv[i];
        // An option that needs a value but stands last fails its branch and ends up in the warning
        // about unknown arguments, without making the line invalid.
        const bool hasValue = i + 1 < argc;
        if (argument == "--headless")
        {
            line.Headless = true;
        }
        else if (argument == "--frames" && hasValue)
        {
            // The increment consumes the value, so the loop does not read it as an option and
            // argv[i] in the message is the value itself.
            line.Frames = ParseCount<int>(argv[++i]);
            if (!line.Frames)
            {
                bw::Log::Error("--frames needs a whole number of frames, not '{0}'", argv[i]);
                line.Valid = false;
            }
        }
        else if (argument == "--screenshot" && hasValue)
        {
            line.Screenshot = std::filesystem::path(argv[++i]);
        }
        else if (argument == "--remote-config" && hasValue)
        {
            line.RemoteConfig = std::filesystem::path(argv[++i]);
        }
        else if (argument == "--sandbox")
        {
            line.Sandbox = true;
        }
        else if (argument == "--autoplay")
        {
            line.Autoplay = true;
        }
        else if (argument == "--games" && hasValue)
        {
            line.Games = ParseCount<int>(argv[++i]);
            if (!line.Games)
            {
                bw::Log::Error("--games needs a whole number of games, not '{0}'", argv[i]);
                line.Valid = false;
            }
        }
        else if (argument == "--quest-levels" && hasValue)
        {
            line.QuestLevels = ParseCount<int>(argv[++i]);
            if (!line.QuestLevels)
            {
                bw::Log::Error("--quest-levels needs a whole number of levels, not '{0}'", argv[i]);
                line.Valid = false;
            }
        }
        else if (argument == "--seed" && hasValue)
        {
            line.Seed = ParseCount<std::uint64_t>(argv[++i]);
            if (!line.Seed)
            {
                bw::Log::Error("--seed needs a whole number, not '{0}'", argv[i]);
                line.Valid = false;
            }
        }
        else
        {
            bw::Log::Warning("Ignoring the unknown argument '{0}'", argument);
        }
    }
    return line;
}

// BLOCKWISE_ASSETS_DIR when set; an installed game keeps its data at a fixed place relative to its executable;
// a game run from its build tree reads the source tree's.
std::filesystem::path AssetsDirectory()
{
    // A set variable wins without a check that the directory exists.
    if (const char* overridden = std::getenv("BLOCKWISE_ASSETS_DIR"))
        return overridden;
    if (const std::filesystem::path executable = bw::SdlPlatform::ExecutableDirectory(); !executable.empty())
    {
        const std::filesystem::path installed = (executable / BLOCKWISE_INSTALLED_ASSETS_DIR).lexically_normal();
        // With an error code, is_directory reports a failure as false instead of throwing, and the
        // search moves on to the build-time path.
        std::error_code error;
        if (std::filesystem::is_directory(installed, error))
            return installed;
    }
    return BLOCKWISE_ASSETS_DIR;
}

// Frames to run before a screenshot when --frames is not given.
constexpr int DEFAULT_SCREENSHOT_FRAMES = 120;

} // namespace

int main(int argc, char** argv)
{
    const CommandLine commandLine = ParseCommandLine(argc, argv);
    // Exit code 2 marks a bad command line; failures during start-up give 1.
    if (!commandLine.Valid)
        return 2;

    const std::filesystem::path dataDirectory = bw::SdlPlatform::UserDataDirectory();
    // Must run before the first use of AssetsPath below.
    bw::Application::Configure("com.blockwise.game", BLOCKWISE_VERSION, dataDirectory, AssetsDirectory());
    bw::Log::Info("Assets from {0}, records in {1}", bw::Application::AssetsPath().string(), dataDirectory.string());
    // Saves reach the disk on the writer's thread, so a slow disk never stalls a frame; the writer outlives the
    // stores and writes what is still waiting when the game ends.
    bw::BackgroundFileWriter storeWriter;
    bw::PreferenceStore preferences(dataDirectory / "preferences.json");
    bw::SecureStore secure(dataDirectory / "secure.json", dataDirectory / "secure.key");
    preferences.SetBackgroundWriter(&storeWriter);
    secure.SetBackgroundWriter(&storeWriter);

    // The start-up hook: the publisher SDK starts initialising before anything else.
    bw::VormelStandIn::Configure({dataDirectory, bw::VormelStandIn::RemoteConfigFileFrom(commandLine.RemoteConfig),
        bw::VormelStandIn::DEFAULT_INITIALIZATION_SECONDS});
    bw::VormelApp::init();

    std::unique_ptr<bw::GameConfig> config = bw::ConfigLoader::Load(bw::Application::AssetsPath());
    if (!config)
    {
        bw::Log::Error("The game cannot start without its configuration (see the errors above)");
        return 1;
    }

    // Stays empty in a headless run; the code below tests it to choose the clock, the loop and the
    // autoplay setup.
    std::optional<bw::SdlPlatform> window;
    if (!commandLine.Headless)
    {
        window.emplace();
        // The platform object can exist without a window, so it is dropped again and the rest of
        // main sees an ordinary headless run.
        if (!window->HasWindow())
        {
            bw::Log::Warning("No window could be opened; running headless instead");
            window.reset();
        }
    }

    bw::HeadlessLoop headless;
    bw::Engine engine(window ? window->GetClock() : headless.GetClock());
    engine.SetStores(&preferences, &secure);
    if (window)
        window->Attach(engine);
    // The sandbox replaces the game: neither the game scenes nor the loading scene is set up.
    if (commandLine.Sandbox)
    {
        bw::Sandbox::Show(engine);
    }
    else
    {
        bw::GameScenes::Register(engine, *config);
        engine.Scenes().Load(bw::GameLauncher::LOADING_SCENE);
    }
    // Stays null without --autoplay, which also suppresses the report at the end.
    bw::Autoplay* autoplay = nullptr;
    if (commandLine.Autoplay)
    {
        if (!window)
            headless.PrepareFrames(engine);
        // Counts left out are passed as 0, while the seed stays optional, so a missing seed
        // differs from a seed of 0.
        autoplay = &bw::Autoplay::Attach(engine, {.Games = commandLine.Games.value_or(0),
            .QuestLevels = commandLine.QuestLevels.value_or(0), .Seed = commandLine.Seed});
    }

    int exitCode = 0;
    if (window)
    {
        // A screenshot needs a frame limit, so 120 stands in when none is given; with --frames 30
        // it is 30. Without a screenshot the limit may stay empty.
        const auto frames = commandLine.Screenshot ? commandLine.Frames.value_or(DEFAULT_SCREENSHOT_FRAMES) : commandLine.Frames;
        exitCode = window->Run(engine, frames, commandLine.Screenshot);
    }
    else if (commandLine.Screenshot)
    {
        // Also reached when a window was wanted but could not be opened. It returns before any
        // frame is run and before the report and the state dump.
        bw::Log::Error("A screenshot needs a window; none was written");
        return 1;
    }
    else
    {
        exitCode = headless.Run(engine, commandLine.Frames);
    }
    // Printed after the loop has ended, so that it covers the whole run.
    if (autoplay != nullptr)
        std::fputs(autoplay->Report().c_str(), stdout);
    bw::StateDump::WriteIfRequested();
    return exitCode;
}
