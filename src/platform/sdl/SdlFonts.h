#pragma once

#include "engine/DrawList.h"
#include "platform/sdl/SdlHandles.h"

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

namespace bw {

// The game's sans-serif font, found through fontconfig and opened with SDL_ttf at the sizes asked for.
// Also measures text the way it will be drawn.
class SdlFonts final : public TextMeasurer
{
public:
    SdlFonts();
    ~SdlFonts() override;
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // False when no usable font file was found (logged once); text is then not drawn.
    bool IsAvailable() const { return !m_regularFile.empty(); }
    // The font at a size in pixels, drawing only its outline when `outline` (pixels) is not 0; null if unavailable.
    TTF_Font* Get(int pixelSize, bool bold, int outline) const;
    Vec2 Measure(std::string_view text, float fontSize, bool bold) const override;
    // Closes sizes no longer used once too many are open.
    void EndFrame();

private:
    using Key = std::tuple<int, bool, int>;
    struct Entry
    {
        FontPtr Font;
        std::uint64_t LastUsed = 0;
    };

    bool m_ttfReady = false;
    std::string m_regularFile;
    std::string m_boldFile;
    bool m_syntheticBold = false;
    std::uint64_t m_frame = 0;
    mutable std::map<Key, Entry> m_fonts;
};

} // namespace bw
