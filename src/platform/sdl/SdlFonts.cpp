/*
 * Looks up a regular and a bold font file through fontconfig once, at construction, and then
 * serves SDL_ttf fonts from a cache keyed by pixel size, boldness and outline. Get opens a font on
 * first request and stamps it with the current frame; Measure goes through the same cache.
 * EndFrame advances the frame counter and closes idle entries, so a pointer from Get should not be
 * kept past it.
 */
#include "platform/sdl/SdlFonts.h"

#include "engine/Log.h"

#include <fontconfig/fontconfig.h>

#include <optional>

namespace bw {

namespace {

constexpr const char* FAMILY = "DejaVu Sans";
// Measuring happens at one size and scales, so layouts do not open a font for every size they try.
constexpr int MEASURE_SIZE = 100;
constexpr std::size_t MAX_OPEN_FONTS = 24;
constexpr std::uint64_t FONT_IDLE_FRAMES = 300;

struct FontFile
{
    std::string Path;
    int Weight = FC_WEIGHT_REGULAR;
};

// The closest scalable font fontconfig has for the family and weight; it falls back on other sans faces.
std::optional<FontFile> FindFont(int weight)
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(FAMILY));
    if (pattern == nullptr)
        return std::nullopt;
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must come before FcFontMatch: they add the configured fallback families
    // and fill in the defaults the matcher relies on.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr)
        return std::nullopt;
    std::optional<FontFile> found;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr)
    {
        // The string belongs to the match pattern, so it is copied into FontFile before the
        // pattern is destroyed.
        found = FontFile{reinterpret_cast<const char*>(file), FC_WEIGHT_REGULAR};
        FcPatternGetInteger(match, FC_WEIGHT, 0, &found->Weight);
    }
    FcPatternDestroy(match);
    return found;
}

} // namespace

SdlFonts::SdlFonts()
{
    if (TTF_Init() != 0)
    {
        Log::Warning("Text will not be drawn: SDL_ttf did not start ({0})", TTF_GetError());
        return;
    }
    m_ttfReady = true;
    const std::optional<FontFile> regular = FcInit() ? FindFont(FC_WEIGHT_REGULAR) : std::nullopt;
    FontPtr probe(regular ? TTF_OpenFont(regular->Path.c_str(), MEASURE_SIZE) : nullptr);
    if (!probe)
    {
        Log::Warning("Text will not be drawn: no usable '{0}' or other sans-serif font was found", FAMILY);
        return;
    }
    // Set only after the probe has opened the file, because a non-empty path is what IsAvailable
    // reports.
    m_regularFile = regular->Path;
    const std::optional<FontFile> bold = FindFont(FC_WEIGHT_BOLD);
    // Fontconfig may answer a bold request with a lighter face. The regular file then serves for
    // both, and Get emboldens it.
    m_syntheticBold = !bold || bold->Weight < FC_WEIGHT_BOLD;
    m_boldFile = m_syntheticBold ? m_regularFile : bold->Path;
    Log::Info("Fonts: {0} and {1}{2}", m_regularFile, m_boldFile, m_syntheticBold ? " (emboldened)" : "");
}

SdlFonts::~SdlFonts()
{
    // Fonts must be closed before TTF_Quit, and the map itself is destroyed only after this body.
    m_fonts.clear();
    if (m_ttfReady)
        TTF_Quit();
}

TTF_Font* SdlFonts::Get(int pixelSize, bool bold, int outline) const
{
    if (!IsAvailable())
        return nullptr;
    const Key key = {pixelSize, bold, outline};
    auto found = m_fonts.find(key);
    if (found == m_fonts.end())
    {
        FontPtr font(TTF_OpenFont((bold ? m_boldFile : m_regularFile).c_str(), pixelSize));
        if (!font)
            return nullptr;
        if (bold && m_syntheticBold)
            TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
        TTF_SetFontOutline(font.get(), outline);
        found = m_fonts.emplace(key, Entry{std::move(font), m_frame}).first;
    }
    found->second.LastUsed = m_frame;
    return found->second.Font.get();
}

Vec2 SdlFonts::Measure(std::string_view text, float fontSize, bool bold) const
{
    TTF_Font* font = Get(MEASURE_SIZE, bold, 0);
    int width = 0;
    int height = 0;
    if (font == nullptr || TTF_SizeUTF8(font, std::string(text).c_str(), &width, &height) != 0)
        return {};
    const float scale = fontSize / static_cast<float>(MEASURE_SIZE);
    // Text 250 pixels wide at size 100 measures 100 at font size 40.
    return {static_cast<float>(width) * scale, static_cast<float>(height) * scale};
}

void SdlFonts::EndFrame()
{
    ++m_frame;
    if (m_fonts.size() <= MAX_OPEN_FONTS)
        return;
    // An entry last used in frame 100 survives frame 400 and goes at 401, provided more than 24
    // fonts are open.
    std::erase_if(m_fonts, [this](const auto& item) { return m_frame - item.second.LastUsed > FONT_IDLE_FRAMES; });
}

} // namespace bw
