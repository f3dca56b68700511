/*
 * Holds the process-wide settings as static state and passes web addresses on to the host, if one
 * is set. Configure fills in the identity and paths and restarts the launch clock, so it belongs
 * before code that reads them.
 */
#include "engine/Application.h"

#include "engine/Log.h"

namespace bw {

int Application::s_targetFrameRate = 60;
bool Application::s_multiTouch = false;
bool Application::s_quitRequested = false;
std::string Application::s_identifier = "com.blockwise.game";
std::string Application::s_version = "0.0.0";
std::filesystem::path Application::s_dataPath;
std::filesystem::path Application::s_assetsPath = "assets";
ApplicationHost* Application::s_host = nullptr;
std::chrono::steady_clock::time_point Application::s_launchTime = std::chrono::steady_clock::now();

bool Application::OpenUrl(std::string_view url)
{
    const bool isWebAddress = url.starts_with("https://") || url.starts_with("http://");
    if (!isWebAddress)
    {
        Log::Error("Refusing to open '{0}': only web addresses are opened", url);
        return false;
    }
    if (s_host == nullptr)
    {
        Log::Info("Would open {0} (no system browser here)", url);
        return false;
    }
    s_host->OpenUrl(std::string(url));
    // True means only that the host was given the address; its OpenUrl reports no result.
    return true;
}

void Application::Configure(
    std::string identifier, std::string version, std::filesystem::path dataPath, std::filesystem::path assetsPath)
{
    s_identifier = std::move(identifier);
    s_version = std::move(version);
    s_dataPath = std::move(dataPath);
    s_assetsPath = std::move(assetsPath);
    s_launchTime = std::chrono::steady_clock::now();
}

std::chrono::milliseconds Application::SinceLaunch()
{
    // The steady clock keeps this duration unaffected by changes to the system time.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - s_launchTime);
}

void Application::Reset()
{
    // The identity, the paths and the launch time stay as Configure set them.
    s_targetFrameRate = 60;
    s_multiTouch = false;
    s_quitRequested = false;
    s_host = nullptr;
}

} // namespace bw
