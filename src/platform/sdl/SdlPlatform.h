#pragma once

#include "engine/Math.h"
#include "engine/Time.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace bw {

class ApplicationHost;
class Engine;
class SdlAudioOutput;
class SdlFonts;
class SdlRenderer;

struct SdlOptions
{
    int WindowWidth = 540;
    int WindowHeight = 960;
    std::string Title = "Blockwise";
    bool Hidden = false;
};

// The desktop backend: a resizable, high-DPI portrait window, its renderer, fonts and sound, and the frame
// loop that feeds it mouse input. Make it before the engine and let the engine go first.
class SdlPlatform
{
public:
    // BLOCKWISE_DATA_DIR when set, otherwise SDL's per-user pref path (org "Blockwise", app "Blockwise");
    // created if missing.
    static std::filesystem::path UserDataDirectory();
    // The folder of the running executable; empty when the system cannot tell.
    static std::filesystem::path ExecutableDirectory();

    explicit SdlPlatform(SdlOptions options = {});
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // False when no display could be opened (one clear log line was written).
    bool HasWindow() const { return m_renderer != nullptr; }
    const Clock& GetClock() const { return m_clock; }
    // Installs the renderer, text measurer, audio output (none, with one log line, without a sound device),
    // the application host and the screen resolution.
    void Attach(Engine& engine);
    // Runs frames until the window is closed, Application::Quit() is called, or frameLimit frames have run.
    // With a screenshot path: runs frameLimit frames (120 when not given), writes a PNG of the last frame and
    // returns 0 on success, 1 on failure.
    int Run(Engine& engine, std::optional<int> frameLimit, std::optional<std::filesystem::path> screenshotPath);

private:
    struct WindowDeleter
    {
        void operator()(SDL_Window* window) const;
        void operator()(SDL_Renderer* renderer) const;
    };

    static bool HasDisplay();
    bool OpenWindow();
    void CreateRenderer();
    // False once the window was asked to close.
    bool PollEvents(Engine& engine);
    void SetPointerDown(Engine& engine, bool down, Vec2 position);
    void ReleaseWhereLastSeen(Engine& engine);
    void FlushMotion(Engine& engine);
    void UpdateResolution() const;
    Vec2 ToScreen(int x, int y) const;
    void WaitForNextFrame(double frameStart) const;
    bool SaveScreenshot(const std::filesystem::path& path) const;

    SdlOptions m_options;
    SteadyClock m_clock;
    bool m_sdlReady = false;
    std::unique_ptr<SDL_Window, WindowDeleter> m_window;
    std::unique_ptr<SDL_Renderer, WindowDeleter> m_renderer;
    bool m_vsync = false;
    int m_refreshRate = 0;
    std::unique_ptr<SdlFonts> m_fonts;
    std::unique_ptr<SdlRenderer> m_drawer;
    std::unique_ptr<SdlAudioOutput> m_audio;
    std::unique_ptr<ApplicationHost> m_host;
    Engine* m_attached = nullptr;
    bool m_pointerDown = false;
    Vec2 m_pointer;
    std::optional<Vec2> m_pendingMotion;
};

} // namespace bw
