// The design data: a temporary assets folder holds the shipped configuration with one file replaced by the
// input (its first byte picks the file). The configuration either loads whole or not at all, with one error
// line naming the file; the sounds and tutorial assets always load, with bad parts logged and left out.
#include "FuzzSupport.h"

#include "menu/TutorialConfig.h"
#include "services/ConfigLoader.h"
#include "services/GameConfig.h"
#include "services/sound/SoundsConfigReader.h"

#include <array>
#include <string_view>

namespace {

// GameConfig.json and every file it names, then the assets read on their own.
constexpr std::array<std::string_view, 16> FILES = {
    "GameConfig.json",
    "SettingConfig.json",
    "FiguresConfig.json",
    "ScoreConfig.json",
    "ComboColorsConfig.json",
    "QuestsList.json",
    "QuestPicturesColorsConfig.json",
    "VisualEffectsConfig.json",
    "LocalizationConfig.json",
    "QuestDifficultyProgressConfig.json",
    "EndlessModeDifficultyProgressConfig.json",
    "ReviveConfig.json",
    "PuzzleSolverGeneratorConfig.json",
    "EndlessModeGenerationFlowConfig.json",
    "Sounds.json",
    "Tutorial.json",
};

const std::filesystem::path& AssetsCopy()
{
    static const std::filesystem::path s_assets = [] {
        const std::filesystem::path assets = bw::fuzz::Scratch().Path() / "assets";
        std::filesystem::create_directories(assets);
        std::filesystem::copy(std::filesystem::path(BLOCKWISE_ASSETS_DIR) / bw::ConfigLoader::CONFIG_FOLDER,
            assets / bw::ConfigLoader::CONFIG_FOLDER, std::filesystem::copy_options::recursive);
        return assets;
    }();
    return s_assets;
}

std::string ReadShipped(std::string_view name)
{
    std::ifstream in(std::filesystem::path(BLOCKWISE_ASSETS_DIR) / bw::ConfigLoader::CONFIG_FOLDER / name,
        std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view name = FILES[data[0] % FILES.size()];
    const std::filesystem::path file = AssetsCopy() / bw::ConfigLoader::CONFIG_FOLDER / name;
    WriteFile(file, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    {
        bw::LogCapture capture;
        if (name == "Sounds.json")
        {
            (void)bw::SoundsConfigReader::ReadFile(file);
        }
        else if (name == "Tutorial.json")
        {
            (void)bw::TutorialConfig::ReadFile(file);
        }
        else
        {
            const std::unique_ptr<bw::GameConfig> config = bw::ConfigLoader::Load(AssetsCopy());
            BW_FUZZ_CHECK(config != nullptr || capture.Count(bw::LogLevel::Error) > 0,
                "a configuration that does not load is logged");
        }
    }
    static std::array<std::string, FILES.size()> s_shipped;
    std::string& shipped = s_shipped[data[0] % FILES.size()];
    if (shipped.empty())
        shipped = ReadShipped(name);
    WriteFile(file, shipped);
    return 0;
}
