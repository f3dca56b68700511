/*
 * Opens the SDL window and renderer, builds the font, drawing and sound objects on top of them,
 * and drives an engine frame by frame. Construction stops at the first step that fails, which
 * leaves no renderer, and Attach and Run test for that. Each pass of Run delivers input, runs the
 * engine, optionally saves the picture, presents it and sleeps for what is left of the frame.
 * Mouse positions pass through ToScreen into a pending motion that is flushed before a button
 * change and at the end of polling, so the engine gets moves and presses in order.
 */
#include "platform/sdl/SdlPlatform.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "platform/sdl/SdlAudioOutput.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <thread>

namespace bw {

namespace {

constexpr int DEFAULT_SCREENSHOT_FRAMES = 120;
constexpr int FALLBACK_FRAME_RATE = 60;
// With vsync the loop still sleeps, but only to this much above the refresh rate: enough to stop a vsync that
// does not really wait from spinning, without ever sleeping across the next blank.
constexpr double VSYNC_HEADROOM = 1.25;

class SdlApplicationHost final : public ApplicationHost
{
public:
    void OpenUrl(const std::string& url) override
    {
        if (SDL_OpenURL(url.c_str()) != 0)
            Log::Warning("Could not open {0}: {1}", url, SDL_GetError());
    }
};

} // namespace

void SdlPlatform::WindowDeleter::operator()(SDL_Window* window) const
{
    SDL_DestroyWindow(window);
}

void SdlPlatform::WindowDeleter::operator()(SDL_Renderer* renderer) const
{
    SDL_DestroyRenderer(renderer);
}

std::filesystem::path SdlPlatform::UserDataDirectory()
{
    std::filesystem::path directory;
    // An empty variable counts as unset, so it cannot turn into an empty path.
    if (const char* chosen = std::getenv("BLOCKWISE_DATA_DIR"); chosen != nullptr && *chosen != '\0')
    {
        directory = chosen;
    }
    else if (char* preferences = SDL_GetPrefPath("Blockwise", "Blockwise"); preferences != nullptr)
    {
        // The path takes its own copy, so SDL's buffer can be freed straight away.
        directory = preferences;
        SDL_free(preferences);
    }
    else
    {
        directory = std::filesystem::current_path() / "blockwise-data";
        Log::Warning("No per-user data folder ({0}); using {1}", SDL_GetError(), directory.string());
    }
    // SDL's path ends in a separator, which leaves the last component empty: "/data/game/" becomes
    // "/data/game" here.
    if (!directory.has_filename())
        directory = directory.parent_path();
    std::error_code error;
    // The error_code overload does not throw for file system errors. A failure is logged and the
    // path is still returned.
    std::filesystem::create_directories(directory, error);
    if (error)
        Log::Error("Cannot create the data folder {0}: {1}", directory.string(), error.message());
    return directory;
}

std::filesystem::path SdlPlatform::ExecutableDirectory()
{
    char* base = SDL_GetBasePath();
    if (base == nullptr)
    {
        Log::Warning("Cannot tell where the game's executable is: {0}", SDL_GetError());
        return {};
    }
    std::filesystem::path directory = base;
    SDL_free(base);
    return directory;
}

SdlPlatform::SdlPlatform(SdlOptions options) : m_options(std::move(options))
{
    // Lets the click that brings the window to the front also arrive as a button event instead of
    // being swallowed.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        Log::Warning("No display could be opened ({0}); there is no window", SDL_GetError());
        return;
    }
    // Set before the display and window checks, so the destructor shuts SDL down even when no
    // window follows.
    m_sdlReady = true;
    if (!HasDisplay())
        return;
    if (!OpenWindow())
        return;
    m_fonts = std::make_unique<SdlFonts>();
    // The drawer keeps the raw renderer and a reference to the fonts, so both must exist first and
    // outlive it.
    m_drawer = std::make_unique<SdlRenderer>(m_renderer.get(), *m_fonts);
    m_audio = SdlAudioOutput::Open();
    m_host = std::make_unique<SdlApplicationHost>();
}

SdlPlatform::~SdlPlatform()
{
    // Application holds a plain pointer to the host, so it is cleared before the host is
    // destroyed. Attaching without a window sets m_attached but installs no host, hence both
    // tests.
    if (m_attached != nullptr && m_host)
        Application::SetHost(nullptr);
    // Textures before their renderer, fonts before SDL_ttf stops, everything before SDL stops.
    m_host.reset();
    m_audio.reset();
    m_drawer.reset();
    m_fonts.reset();
    m_renderer.reset();
    m_window.reset();
    if (m_sdlReady)
        SDL_Quit();
}

bool SdlPlatform::HasDisplay()
{
    // SDL falls back on drivers that show nothing; a window there is only wanted when asked for by name.
    const std::string_view driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    const bool invisible = driver == "offscreen" || driver == "dummy";
    // SDL_GetHint also sees the environment variable, so starting with SDL_VIDEODRIVER=dummy
    // counts as asking by name.
    if (invisible && SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr)
    {
        Log::Warning("No display could be opened (only the '{0}' video driver answered); there is no window", driver);
        return false;
    }
    return true;
}

bool SdlPlatform::OpenWindow()
{
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (m_options.Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    m_window.reset(SDL_CreateWindow(m_options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        m_options.WindowWidth, m_options.WindowHeight, flags));
    if (!m_window)
    {
        Log::Warning("No window could be opened ({0})", SDL_GetError());
        return false;
    }
    CreateRenderer();
    if (!m_renderer)
    {
        Log::Warning("No renderer could be made for the window ({0})", SDL_GetError());
        // A window without a renderer is of no use here, and dropping it keeps the two members
        // either both set or both null.
        m_window.reset();
        return false;
    }
    return true;
}

void SdlPlatform::CreateRenderer()
{
    // Index -1 takes the first driver that supports the flags. The software fallback is requested
    // without vsync.
    m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!m_renderer)
        m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!m_renderer)
        return;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(m_renderer.get(), &info) == 0)
    {
        // Read back from the renderer rather than assumed from the request, since the fallback may
        // be in use; WaitForNextFrame paces by it.
        m_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        SDL_DisplayMode mode;
        // The display index is negative on failure, and the first display is then used. A refresh
        // rate of 0 means unknown, in which case the target rate wins in WaitForNextFrame.
        if (SDL_GetCurrentDisplayMode(std::max(SDL_GetWindowDisplayIndex(m_window.get()), 0), &mode) == 0)
            m_refreshRate = mode.refresh_rate;
        Log::Info("Rendering with {0}{1}", info.name, m_vsync ? ", vsync on" : "");
    }
}

void SdlPlatform::Attach(Engine& engine)
{
    // Remembered so that Run does not install everything again for an engine that is already
    // attached.
    m_attached = &engine;
    if (!HasWindow())
        return;
    UpdateResolution();
    engine.SetRenderer(m_drawer.get());
    if (m_fonts->IsAvailable())
        engine.SetTextMeasurer(m_fonts.get());
    // Without a device the engine keeps its silent output.
    engine.SetAudioOutput(m_audio.get());
    Application::SetHost(m_host.get());
}

int SdlPlatform::Run(Engine& engine, std::optional<int> frameLimit, std::optional<std::filesystem::path> screenshotPath)
{
    if (!HasWindow())
    {
        Log::Error("Cannot run in a window: no display");
        return 1;
    }
    if (m_attached != &engine)
        Attach(engine);
    // A screenshot always gives the loop an end, so limit can be dereferenced wherever a
    // screenshot path is set. With the default of 120 the picture is taken when frame is 119.
    const std::optional<int> limit = screenshotPath ? frameLimit.value_or(DEFAULT_SCREENSHOT_FRAMES) : frameLimit;
    bool saved = false;
    int frame = 0;
    for (; !limit || frame < *limit; ++frame)
    {
        // Taken before the events are polled, so input, game work and the wait inside present all
        // count towards the frame's time.
        const double frameStart = m_clock.Now();
        if (!PollEvents(engine) || Application::IsQuitRequested())
            break;
        engine.RunFrame();
        // Read back before presenting: after it the back buffer's content is undefined.
        if (screenshotPath && frame + 1 == *limit)
            saved = SaveScreenshot(*screenshotPath);
        SDL_RenderPresent(m_renderer.get());
        WaitForNextFrame(frameStart);
    }
    if (!screenshotPath)
        return 0;
    // An early break leaves frame at the number of frames completed, which is below the limit.
    if (frame < *limit)
        Log::Error("No screenshot: the game stopped after {0} of {1} frames", frame, *limit);
    return saved ? 0 : 1;
}

bool SdlPlatform::PollEvents(Engine& engine)
{
    bool open = true;
    SDL_Event event;
    // The queue is drained even after a quit event, so input that arrived with it is still
    // delivered before the loop ends.
    while (SDL_PollEvent(&event) != 0)
    {
        switch (event.type)
        {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_WINDOWEVENT:
            // This event comes for changes made by the user and by the program alike, so the
            // resolution is refreshed in one place.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                UpdateResolution();
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                ReleaseWhereLastSeen(engine);
            break;
        case SDL_MOUSEMOTION:
            // Overwrites any earlier motion still waiting; FlushMotion sends only the newest.
            m_pendingMotion = ToScreen(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT)
                SetPointerDown(engine, event.type == SDL_MOUSEBUTTONDOWN, ToScreen(event.button.x, event.button.y));
            break;
        case SDL_RENDER_DEVICE_RESET:
            // After a device reset the old textures are lost, so they are dropped and made again
            // when next drawn.
            m_drawer->ReleaseTextures();
            break;
        default:
            break;
        }
    }
    FlushMotion(engine);
    return open;
}

void SdlPlatform::SetPointerDown(Engine& engine, bool down, Vec2 position)
{
    // Earlier motion has to reach the engine before the button does, or the order of the two would
    // be reversed.
    FlushMotion(engine);
    // Repeats are dropped. After a focus loss has released the pointer, the real button-up that
    // may follow changes nothing.
    if (down == m_pointerDown)
        return;
    m_pointer = position;
    m_pointerDown = down;
    if (down)
        engine.Pointer().Press(position);
    else
        engine.Pointer().Release(position);
}

void SdlPlatform::ReleaseWhereLastSeen(Engine& engine)
{
    // A press must not stay down while another window has the mouse.
    FlushMotion(engine);
    // The flush has made m_pointer the newest known position. When the pointer is not down this
    // call does nothing.
    SetPointerDown(engine, false, m_pointer);
}

void SdlPlatform::FlushMotion(Engine& engine)
{
    // Motion is coalesced: one move per frame, or before a button, is all the game needs.
    if (!m_pendingMotion)
        return;
    m_pointer = *m_pendingMotion;
    m_pendingMotion.reset();
    engine.Pointer().MoveTo(m_pointer);
}

void SdlPlatform::UpdateResolution() const
{
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(m_renderer.get(), &width, &height);
    Screen::SetResolution(width, height);
    int windowWidth = 0;
    SDL_GetWindowSize(m_window.get(), &windowWidth, nullptr);
    float dpi = 0.0f;
    // The reported DPI is scaled to drawable pixels: 96 with a 540-unit window and 1080 pixels
    // across gives 192. When the width is 0 or the query fails, the previous DPI stays.
    if (windowWidth > 0 && SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(m_window.get()), &dpi, nullptr, nullptr) == 0)
        Screen::SetDpi(dpi * static_cast<float>(width) / static_cast<float>(windowWidth));
}

Vec2 SdlPlatform::ToScreen(int x, int y) const
{
    // Window units, origin top-left, to drawable pixels, origin bottom-left; the pixel's centre is the point.
    int windowWidth = 1;
    int windowHeight = 1;
    int width = 1;
    int height = 1;
    SDL_GetWindowSize(m_window.get(), &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(m_renderer.get(), &width, &height);
    // The lower bound of 1 prevents a division by zero if the window reports no size.
    const float scaleX = static_cast<float>(width) / static_cast<float>(std::max(windowWidth, 1));
    const float scaleY = static_cast<float>(height) / static_cast<float>(std::max(windowHeight, 1));
    // In a 540 x 960 window with 1080 x 1920 pixels the scale is 2, so (10, 20) becomes (10.5 * 2,
    // 1920 - 20.5 * 2) = (21, 1879).
    return {(static_cast<float>(x) + 0.5f) * scaleX, static_cast<float>(height) - (static_cast<float>(y) + 0.5f) * scaleY};
}

void SdlPlatform::WaitForNextFrame(double frameStart) const
{
    const int target = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : FALLBACK_FRAME_RATE;
    // With vsync the faster of target and refresh rate counts: 60 and 144 give 180 per second,
    // about 5.6 ms a frame. A target below the refresh rate therefore does not slow a vsynced
    // loop. Without vsync a target of 60 gives about 16.7 ms.
    const double rate = m_vsync ? std::max(target, m_refreshRate) * VSYNC_HEADROOM : target;
    const double remaining = 1.0 / rate - (m_clock.Now() - frameStart);
    // A frame that has already used up its time goes on without sleeping; the delay is not carried
    // over to the next one.
    if (remaining > 0.0)
        std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
}

bool SdlPlatform::SaveScreenshot(const std::filesystem::path& path) const
{
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(m_renderer.get(), &width, &height);
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface || SDL_RenderReadPixels(m_renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) != 0)
    {
        Log::Error("Cannot read the frame for the screenshot: {0}", SDL_GetError());
        return false;
    }
    // The frame is opaque on screen whatever alpha blending left in the buffer.
    auto* bytes = static_cast<Uint8*>(surface->pixels);
    // Rows are addressed by pitch, which may be larger than width * 4. In RGBA32 the alpha is the
    // fourth byte on every byte order.
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            bytes[row * surface->pitch + column * 4 + 3] = 0xFF;

    std::error_code error;
    // A bare file name has no parent, and there is no folder to create for it.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    // Written next to the target and renamed only when complete, so a failed write never leaves
    // half a picture under the final name. For "shot.png" the temporary is "shot.png.tmp".
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    if (IMG_SavePNG(surface.get(), temporary.string().c_str()) != 0)
    {
        Log::Error("Cannot write the screenshot {0}: {1}", path.string(), IMG_GetError());
        return false;
    }
    std::filesystem::rename(temporary, path, error);
    if (error)
    {
        Log::Error("Cannot write the screenshot {0}: {1}", path.string(), error.message());
        // Reuses error, which is fine only because its message has already been logged.
        std::filesystem::remove(temporary, error);
        return false;
    }
    Log::Info("Screenshot of frame {0} written to {1}", Time::FrameCount(), path.string());
    return true;
}

} // namespace bw
