/*
 * Keeps one process-wide object that answers the SDK's calls locally, made by Configure or by the
 * first call to Current. Init reads the remote configuration on the spot and then sets m_readyAt;
 * IsInitialized just compares that moment with the real-time clock, so no timer or callback is
 * involved. Until Init has read a file, the lookups work on a default-constructed configuration.
 */
#include "publisher/VormelStandIn.h"

#include "engine/Log.h"
#include "engine/Time.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace bw {

namespace {

constexpr std::size_t APP_KEY_LENGTH = 7;

bool IsValidAppKey(std::string_view key)
{
    const auto isLowercaseLetter = [](char c) { return c >= 'a' && c <= 'z'; };
    return key.size() == APP_KEY_LENGTH && std::all_of(key.begin(), key.end(), isLowercaseLetter);
}

} // namespace

std::unique_ptr<VormelStandIn> VormelStandIn::s_current;

// Destroys the previous object, so references from Current() and pointers from
// FindLocalizedMessage must not be kept across this call.
void VormelStandIn::Configure(Settings settings)
{
    s_current = std::make_unique<VormelStandIn>(std::move(settings));
}

VormelStandIn& VormelStandIn::Current()
{
    if (!s_current)
        Configure({});
    return *s_current;
}

std::optional<std::filesystem::path> VormelStandIn::RemoteConfigFileFrom(
    std::optional<std::filesystem::path> commandLineFile)
{
    if (commandLineFile)
        return commandLineFile;
    const char* fromEnvironment = std::getenv(REMOTE_CONFIG_VARIABLE);
    if (fromEnvironment == nullptr || *fromEnvironment == '\0')
        return std::nullopt;
    return std::filesystem::path(fromEnvironment);
}

// The members after m_settings read DataDirectory from it, not from the moved-from parameter, so
// m_settings must stay declared first.
VormelStandIn::VormelStandIn(Settings settings)
    : m_settings(std::move(settings))
    , m_tracking(m_settings.DataDirectory)
    , m_ratePrompt(m_settings.DataDirectory)
{
}

void VormelStandIn::Init(const VormelConfig& config)
{
    if (m_readyAt)
    {
        Log::Warning("Vormel.init was called again; the call is ignored");
        return;
    }
    // A malformed key is only logged; initialisation goes on.
    if (!IsValidAppKey(config.appKey))
        Log::Error("Vormel application key '{0}' is not seven lowercase letters", config.appKey);
    if (m_settings.RemoteConfigFile)
        m_remote = VormelGameConfigReader::Read(*m_settings.RemoteConfigFile);
    else
        Log::Info("No remote config file given; the remote defaults are in force");
    // A negative delay counts as zero. At clock 12.0 with a delay of 0.5 the SDK is ready from
    // 12.5.
    m_readyAt = Time::RealtimeSinceStartup() + std::max(0.0, m_settings.InitializationSeconds);
}

bool VormelStandIn::IsInitialized() const
{
    return m_readyAt && Time::RealtimeSinceStartup() >= *m_readyAt;
}

const std::string* VormelStandIn::FindLocalizedMessage(std::string_view key) const
{
    const auto found = m_remote.LocalizedMessages.find(key);
    return found != m_remote.LocalizedMessages.end() ? &found->second : nullptr;
}

} // namespace bw
