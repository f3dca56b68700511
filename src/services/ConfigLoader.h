#pragma once

#include <filesystem>
#include <memory>

namespace bw {

class GameConfig;

// Loads the root configuration from the design data: <assets>/config/GameConfig.json names one file of the same
// folder for every asset it references ({"figuresConfig": "FiguresConfig.json", ..., "settings": [...]}).
class ConfigLoader
{
public:
    static constexpr const char* CONFIG_FOLDER = "config";
    static constexpr const char* ROOT_FILE = "GameConfig.json";

    // None when a file is missing, is not JSON or holds a value of the wrong kind: one error line then names the
    // file and what failed, and nothing of the configuration is kept. The quest content is checked once every asset
    // is read: its repairable faults are logged and repaired, and content without a quest to play loads nothing.
    static std::unique_ptr<GameConfig> Load(const std::filesystem::path& assetsDirectory);
};

} // namespace bw
