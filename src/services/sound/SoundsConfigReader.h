#pragma once

#include "services/sound/SoundsConfig.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>

namespace bw {

// Makes the sounds asset from its design data, rendering every clip at once. The data holds named recipes, the
// sounds that play them (with a transposition, a volume and a pitch), the override presets and the music:
//   {"sampleRate": 44100, "recipes": {"name": recipe, ...},
//    "m_settings": [{"name": "x1", "clip": {"recipe": "combo", "transpose": 0}, "volume": 0.5, "pitch": 1}, ...],
//    "m_overrides": [{"name": "preset", "settings": [sound, ...]}, ...], "music": music recipe}
// Bad data never stops the game: a sound that cannot be made is logged with its name and the reason and stays
// silent, and everything else still loads.
class SoundsConfigReader
{
public:
    static constexpr const char* ASSET_FILE = "config/Sounds.json";
    static constexpr const char* MUSIC_CLIP_NAME = "music";

    // The asset shipped under the application's assets folder.
    static SoundsConfig LoadAsset();
    static SoundsConfig ReadFile(const std::filesystem::path& file);
    static SoundsConfig Read(const nlohmann::json& json);
};

} // namespace bw
