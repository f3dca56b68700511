// blockwise-icon: writes the application icon as PNG files in the freedesktop icon theme layout,
// OUTPUT/<size>x<size>/apps/blockwise.png, one per size given.
#include "IconPainter.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace {

bool WritePng(const bw::Sprite& sprite, const std::filesystem::path& path)
{
    std::error_code error;
    // create_directories also returns false for a folder that already exists, so the error code is
    // what tells a failure.
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
    {
        bw::Log::Error("Cannot create the folder {0}: {1}", path.parent_path().string(), error.message());
        return false;
    }
    // SDL only reads the pixels; the sprite stays unchanged.
    void* pixels = const_cast<std::uint32_t*>(sprite.Pixels().data());
    // The surface borrows the sprite's pixels without copying them, so the sprite must outlive it.
    // Rows are width * 4 bytes apart, with no padding.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, sprite.Width(), sprite.Height(), 32,
        sprite.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr)
    {
        bw::Log::Error("Cannot wrap the icon pixels: {0}", SDL_GetError());
        return false;
    }
    const bool written = IMG_SavePNG(surface, path.string().c_str()) == 0;
    if (!written)
        bw::Log::Error("Cannot write {0}: {1}", path.string(), IMG_GetError());
    // Frees the surface alone; the borrowed pixels stay with the sprite.
    SDL_FreeSurface(surface);
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        bw::Log::Error("Usage: blockwise-icon OUTPUT_DIR SIZE...");
        return 2;
    }
    const std::filesystem::path output = argv[1];
    // Sizes are checked and written one at a time, so a bad size late in the list leaves the
    // earlier files on disk.
    for (int i = 2; i < argc; ++i)
    {
        const std::string_view text = argv[i];
        int size = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
        // Text such as "64px" parses to 64 but stops before the end, so it is refused, as are
        // overflowing numbers and sizes for which Paint would return null. The dereference below
        // relies on this.
        if (error != std::errc() || end != text.data() + text.size() || !bw::IconPainter::IsSupportedSize(size))
        {
            bw::Log::Error("'{0}' is not an icon size: sizes divide {1} evenly", text, bw::IconPainter::MASTER_SIZE);
            return 2;
        }
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        if (!WritePng(*bw::IconPainter::Paint(size), output / folder / "apps" / "blockwise.png"))
            return 1;
    }
    return 0;
}
