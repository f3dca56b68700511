#pragma once

#include "publisher/RatePrompt.h"
#include "publisher/TrackingLog.h"
#include "publisher/VormelConfig.h"
#include "publisher/VormelGameConfigReader.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace bw {

// The local stand-in behind the publisher SDK's static operations (Vormel). It never has an advert, reads its
// remote configuration from a JSON file (see VormelGameConfigReader), appends the tracking calls to
// analytics.jsonl in the data directory and keeps the rating prompt's state in a file of its own there.
class VormelStandIn
{
public:
    static constexpr double DEFAULT_INITIALIZATION_SECONDS = 0.5;
    static constexpr const char* REMOTE_CONFIG_VARIABLE = "BLOCKWISE_REMOTE_CONFIG";

    struct Settings
    {
        // Where the tracking log and the rating prompt's state are kept; empty keeps nothing on disk.
        std::filesystem::path DataDirectory;
        std::optional<std::filesystem::path> RemoteConfigFile;
        // Real time from init until the SDK reports itself initialised.
        double InitializationSeconds = DEFAULT_INITIALIZATION_SECONDS;
    };

    // Replaces the stand-in in use with a fresh one: main.cpp calls it before VormelApp::init, tests call it to
    // start from a clean state.
    static void Configure(Settings settings);
    // The stand-in in use; one that keeps nothing on disk when none was configured.
    static VormelStandIn& Current();
    // The file given on the command line, else the one named by BLOCKWISE_REMOTE_CONFIG, else none.
    static std::optional<std::filesystem::path> RemoteConfigFileFrom(
        std::optional<std::filesystem::path> commandLineFile);

    explicit VormelStandIn(Settings settings);

    // Reads the remote configuration at once; initialisation is reported finished after the configured delay.
    void Init(const VormelConfig& config);
    bool IsInitialized() const;
    const VormelGameConfig& GameConfig() const { return m_remote.GameConfig; }
    // The remote text of the key, or null when the catalogue has none.
    const std::string* FindLocalizedMessage(std::string_view key) const;
    TrackingLog& Tracking() { return m_tracking; }
    RatePrompt& RateRule() { return m_ratePrompt; }

private:
    static std::unique_ptr<VormelStandIn> s_current;

    Settings m_settings;
    std::optional<double> m_readyAt;
    RemoteConfiguration m_remote;
    TrackingLog m_tracking;
    RatePrompt m_ratePrompt;
};

} // namespace bw
