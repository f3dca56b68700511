#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace bw {

// What the operating system does for the application: opening web addresses.
class ApplicationHost
{
public:
    virtual ~ApplicationHost() = default;
    virtual void OpenUrl(const std::string& url) = 0;
};

// Application-wide settings and facts.
class Application
{
public:
    static int TargetFrameRate() { return s_targetFrameRate; }
    static void SetTargetFrameRate(int framesPerSecond) { s_targetFrameRate = framesPerSecond; }
    static bool MultiTouchEnabled() { return s_multiTouch; }
    static void SetMultiTouchEnabled(bool enabled) { s_multiTouch = enabled; }
    static const std::string& Identifier() { return s_identifier; }
    static const std::string& Version() { return s_version; }
    // Where stores and logs are kept for this user.
    static const std::filesystem::path& PersistentDataPath() { return s_dataPath; }
    static const std::filesystem::path& AssetsPath() { return s_assetsPath; }

    // Only web addresses (http or https) are handed to the system; anything else is refused and logged.
    static bool OpenUrl(std::string_view url);
    static void Quit() { s_quitRequested = true; }
    static bool IsQuitRequested() { return s_quitRequested; }

    // Also starts the launch clock.
    static void Configure(std::string identifier, std::string version, std::filesystem::path dataPath,
        std::filesystem::path assetsPath);
    // Real time since Configure, for start-up measurements.
    static std::chrono::milliseconds SinceLaunch();
    static void SetHost(ApplicationHost* host) { s_host = host; }
    static void Reset();

private:
    static int s_targetFrameRate;
    static bool s_multiTouch;
    static bool s_quitRequested;
    static std::string s_identifier;
    static std::string s_version;
    static std::filesystem::path s_dataPath;
    static std::filesystem::path s_assetsPath;
    static ApplicationHost* s_host;
    static std::chrono::steady_clock::time_point s_launchTime;
};

} // namespace bw
