/*
 * Turns a folder of JSON files into one GameConfig. Load opens the root file through AssetFiles,
 * LoadAssets asks that object for each asset by its root key, and the quest content is checked
 * against the figures last, because that check needs both assets filled. Failures in reading
 * travel up as ConfigFileError with the file at fault, and Load turns them into one error line and
 * a null result. A unique_ptr owns the configuration all along, so an exception halfway through
 * discards what was already read.
 */
#include "services/ConfigLoader.h"

#include "engine/Log.h"
#include "progression/QuestsListValidator.h"
#include "services/ConfigJson.h"
#include "services/GameConfig.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>
#include <string>

namespace bw {

namespace {

// Keeps the path apart from the reason so that Load can print both. It is the one type Load
// catches, so a new failure that should end in a null result has to be thrown as this type.
class ConfigFileError : public std::runtime_error
{
public:
    ConfigFileError(std::filesystem::path file, const std::string& reason)
        : std::runtime_error(reason), m_file(std::move(file))
    {
    }

    const std::filesystem::path& File() const { return m_file; }

private:
    std::filesystem::path m_file;
};

nlohmann::json ReadJsonFile(const std::filesystem::path& file)
{
    std::ifstream stream(file);
    if (!stream)
        throw ConfigFileError(file, "the file is missing or cannot be read");
    try
    {
        // An empty or malformed file makes parse throw, and the library's message says where the
        // parsing stopped.
        return nlohmann::json::parse(stream);
    }
    catch (const nlohmann::json::exception& error)
    {
        throw ConfigFileError(file, error.what());
    }
}

// Reads the assets that the root file names, each from its own file of the configuration folder.
class AssetFiles
{
public:
    // m_root is read from m_rootFile, not from the parameter, which has been moved from by then.
    // Members are initialized in the order of their declaration, so m_rootFile has to stay
    // declared before m_root.
    AssetFiles(std::filesystem::path directory, std::filesystem::path rootFile)
        : m_directory(std::move(directory)), m_rootFile(std::move(rootFile)), m_root(ReadJsonFile(m_rootFile))
    {
        // Looking up a key in a JSON value that is not an object finds nothing, so without this
        // check a root such as [] would be reported as a missing reference.
        if (!m_root.is_object())
            throw ConfigFileError(m_rootFile, fmt::format("expected an object, found {0}", m_root.type_name()));
    }

    template <class T>
    void Load(const std::string& key, T& asset) const
    {
        ReadAsset(FileName(key, Reference(key)), asset);
    }

    // Fills the list in the order of the root file, one file per element. An error names the
    // element by index: a bad second entry of "settings" is reported as settings[1].
    // GameConfig::GetCurrentSetting takes element 0, which is why an empty list is refused.
    template <class T>
    void LoadList(const std::string& key, std::vector<T>& assets) const
    {
        const nlohmann::json& references = Reference(key);
        if (!references.is_array() || references.empty())
            throw ConfigFileError(m_rootFile, fmt::format("{0}: expected a list of at least one file name", key));
        assets.resize(references.size());
        for (std::size_t i = 0; i < references.size(); ++i)
            ReadAsset(FileName(fmt::format("{0}[{1}]", key, i), references[i]), assets[i]);
    }

private:
    // The result points into m_root, so it is valid as long as this object lives.
    const nlohmann::json& Reference(const std::string& key) const
    {
        const auto found = m_root.find(key);
        if (found == m_root.end())
            throw ConfigFileError(m_rootFile, fmt::format("{0}: the asset reference is missing", key));
        return *found;
    }

    // The path serves the error message alone. The error blames the root file, since that is where
    // the faulty reference stands.
    std::string FileName(const std::string& path, const nlohmann::json& reference) const
    {
        if (!reference.is_string() || reference.get_ref<const std::string&>().empty())
            throw ConfigFileError(m_rootFile, fmt::format("{0}: expected a file name", path));
        return reference.get<std::string>();
    }

    // Errors of ReadValue are wrapped here so that the log names the asset's own file.
    // ReadJsonFile stays outside the try block because it already throws with that file attached.
    template <class T>
    void ReadAsset(const std::string& fileName, T& asset) const
    {
        const std::filesystem::path file = m_directory / fileName;
        const nlohmann::json json = ReadJsonFile(file);
        try
        {
            ReadValue(json, asset);
        }
        catch (const std::exception& error)
        {
            throw ConfigFileError(file, error.what());
        }
    }

    std::filesystem::path m_directory;
    std::filesystem::path m_rootFile;
    nlohmann::json m_root;
};

// The first asset that fails throws, so the ones after it are not read and one error line covers
// the whole load.
void LoadAssets(const AssetFiles& files, GameConfig& config)
{
    files.LoadList("settings", config.settings);
    files.Load("figuresConfig", config.figuresConfig);
    files.Load("scoreConfig", config.scoreConfig);
    files.Load("comboColorsConfig", config.comboColorsConfig);
    files.Load("questsList", config.questsList);
    files.Load("questPicturesColorsConfig", config.questPicturesColorsConfig);
    files.Load("visualEffectsConfig", config.visualEffectsConfig);
    files.Load("localizationConfig", config.localizationConfig);
    files.Load("questDifficultyProgressConfig", config.questDifficultyProgressConfig);
    files.Load("endlessModeDifficultyProgressConfig", config.endlessModeDifficultyProgressConfig);
    files.Load("reviveConfig", config.reviveConfig);
    files.Load("puzzleSolverGeneratorConfig", config.puzzleSolverGeneratorConfig);
    files.Load("endlessModeGenerationFlowConfig", config.endlessModeGenerationFlowConfig);
}

} // namespace

std::unique_ptr<GameConfig> ConfigLoader::Load(const std::filesystem::path& assetsDirectory)
{
    const std::filesystem::path directory = assetsDirectory / CONFIG_FOLDER;
    try
    {
        const AssetFiles files(directory, directory / ROOT_FILE);
        auto config = std::make_unique<GameConfig>();
        LoadAssets(files, *config);
        if (!QuestsListValidator::Check(config->questsList, config->figuresConfig))
        {
            Log::Error("Could not load the game configuration: the quest content leaves no quest to play");
            return nullptr;
        }
        return config;
    }
    catch (const ConfigFileError& error)
    {
        Log::Error("Could not load the game configuration: {0}: {1}", error.File().string(), error.what());
        return nullptr;
    }
}

} // namespace bw
