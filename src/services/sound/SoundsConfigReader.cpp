/*
 * Reads the sounds asset from JSON and renders its sounds and music into audio clips. Read takes
 * the sample rate and the recipes first, because the default sounds and the override presets are
 * both rendered from them. Errors are contained at the smallest part they affect: a bad recipe
 * silences the sounds that use it, a bad sound only itself, and bad music leaves the rest in
 * place. Each of these is logged. Only a file that cannot be opened or parsed, or whose root is
 * not an object, gives an empty configuration.
 */
#include "services/sound/SoundsConfigReader.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "services/ConfigJson.h"
#include "services/sound/MusicComposer.h"
#include "services/sound/Synthesizer.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace bw {

namespace {

using Json = nlohmann::json;

// The limits for a sound's pitch, two octaves down to two octaves up. The error text in ReadSound
// repeats the numbers.
constexpr float MIN_PITCH = 0.25f;
constexpr float MAX_PITCH = 4.0f;
constexpr float MAX_TRANSPOSE = 48.0f;

// Each recipe is read once; a sound that names a broken one is silent.
using Recipes = std::map<std::string, std::optional<SoundRecipe>, std::less<>>;

// A sound's "clip" member: the recipe to render and how many semitones to shift it. Several sounds
// can share one recipe at different pitches.
struct ClipReference
{
    std::string Recipe;
    float Transpose = 0.0f;
};

void from_json(const Json& json, ClipReference& reference)
{
    ReadField(json, "recipe", reference.Recipe);
    ReadField(json, "transpose", reference.Transpose);
    // The name starts out empty, so this rule also catches an entry that gives no recipe.
    RequireRecipeRule(!reference.Recipe.empty(), "recipe", "must name a recipe");
    RequireRecipeRule(std::abs(reference.Transpose) <= MAX_TRANSPOSE, "transpose", "must be within 48 semitones");
}

int ReadSampleRate(const Json& json)
{
    const auto found = json.find("sampleRate");
    if (found == json.end())
        return Synthesizer::DEFAULT_SAMPLE_RATE;
    // The type is tested first, so the comparisons only see whole numbers. A rate written as
    // 44100.0 is a floating-point value in JSON and is refused.
    if (found->is_number_integer() && *found >= Synthesizer::MIN_SAMPLE_RATE && *found <= Synthesizer::MAX_SAMPLE_RATE)
        return found->get<int>();
    Log::Error("The sounds asset's sampleRate {0} is not between {1} and {2}; {3} is used", found->dump(),
        Synthesizer::MIN_SAMPLE_RATE, Synthesizer::MAX_SAMPLE_RATE, Synthesizer::DEFAULT_SAMPLE_RATE);
    return Synthesizer::DEFAULT_SAMPLE_RATE;
}

Recipes ReadRecipes(const Json& json)
{
    // A recipe that fails stays in the map with an empty value. That lets RenderClip tell a broken
    // recipe from a name that does not exist.
    Recipes recipes;
    const auto found = json.find("recipes");
    if (found == json.end())
        return recipes;
    if (!found->is_object())
    {
        Log::Error("The sounds asset's recipes are ignored: expected an object, found {0}", found->type_name());
        return recipes;
    }
    for (const auto& [name, recipeJson] : found->items())
    {
        // The try block is inside the loop so that one bad recipe does not stop the others from
        // being read.
        try
        {
            recipes[name] = ReadValue<SoundRecipe>(recipeJson);
        }
        catch (const std::exception& error)
        {
            Log::Error("Sound recipe {0} cannot be read: {1}", name, error.what());
            recipes[name] = std::nullopt;
        }
    }
    return recipes;
}

AudioClipPtr RenderClip(const ClipReference& reference, const std::string& soundName, const Recipes& recipes,
    int sampleRate)
{
    const auto found = recipes.find(reference.Recipe);
    if (found == recipes.end())
        throw JsonReadError("clip.recipe", "there is no recipe named '" + reference.Recipe + "'");
    if (!found->second)
        throw JsonReadError("clip.recipe", "the recipe '" + reference.Recipe + "' cannot be read");
    // Each sound gets a clip of its own, even when two sounds name the same recipe, because the
    // sound's name and transposition go into the rendering.
    return std::make_shared<const AudioClip>(
        Synthesizer::Render(*found->second, soundName, sampleRate, reference.Transpose));
}

SoundSettings ReadSound(const Json& json, const std::string& place, const Recipes& recipes, int sampleRate)
{
    // Declared outside the try block so that the name read before a failure is kept. The entry
    // stays in the list under that name, without a clip.
    SoundSettings settings;
    try
    {
        ConfigJson::RequireObject(json);
        // The name is read first so that errors in the later members can be logged with it.
        // Without a name, the log shows the place in the asset, such as "m_settings[3]".
        ReadField(json, "name", settings.name);
        ReadField(json, "volume", settings.volume);
        ReadField(json, "pitch", settings.pitch);
        RequireRecipeRule(settings.volume >= 0.0f && settings.volume <= 1.0f, "volume", "must be between 0 and 1");
        RequireRecipeRule(settings.pitch >= MIN_PITCH && settings.pitch <= MAX_PITCH, "pitch",
            "must be between 0.25 and 4");
        // A missing clip gets a message of its own here, ahead of the less specific error that
        // at() would throw.
        RequireRecipeRule(json.contains("clip"), "clip", "is missing");
        // Rendering comes last, after the cheaper checks, so a sound with a bad volume or pitch is
        // never rendered.
        settings.clip = RenderClip(ReadValue<ClipReference>(json.at("clip")), settings.name, recipes, sampleRate);
    }
    catch (const std::exception& error)
    {
        Log::Error("Sound {0} is silent: {1}", settings.name.empty() ? place : settings.name, error.what());
        settings.clip = nullptr;
    }
    return settings;
}

// Entries that are not a list are logged and read as an empty list.
const Json& ListOrEmpty(const Json& json, const char* key, const std::string& owner)
{
    // Static because the function returns a reference, which would dangle if it referred to a
    // local value.
    static const Json EMPTY = Json::array();
    const auto found = json.find(key);
    if (found == json.end())
        return EMPTY;
    if (found->is_array())
        return *found;
    Log::Error("The {0} {1} are ignored: expected a list, found {2}", owner, key, found->type_name());
    return EMPTY;
}

std::vector<SoundSettings> ReadSounds(const Json& list, const std::string& place, const Recipes& recipes,
    int sampleRate)
{
    std::vector<SoundSettings> sounds;
    // A broken sound still adds an entry, so the result has as many entries as the list, in the
    // same order.
    for (std::size_t i = 0; i < list.size(); ++i)
        sounds.push_back(ReadSound(list[i], place + "[" + std::to_string(i) + "]", recipes, sampleRate));
    return sounds;
}

std::vector<OverrideSoundsPreset> ReadPresets(const Json& json, const Recipes& recipes, int sampleRate)
{
    std::vector<OverrideSoundsPreset> presets;
    const Json& list = ListOrEmpty(json, "m_overrides", "sounds asset's");
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const std::string place = "m_overrides[" + std::to_string(i) + "]";
        // The object test has to come first, as value() throws on anything else. A missing name
        // becomes null, which is not a string and is refused as well.
        if (!list[i].is_object() || !list[i].value("name", Json()).is_string())
        {
            Log::Error("Sound preset {0} is ignored: it needs to be an object with a name", place);
            continue;
        }
        const auto name = list[i].at("name").get<std::string>();
        // A preset without "settings" is kept with an empty table, so every sound looked up in it
        // falls back to the default.
        const Json& sounds = ListOrEmpty(list[i], "settings", "sound preset " + name);
        presets.push_back({name, SoundSettingsTable(ReadSounds(sounds, place + ".settings", recipes, sampleRate))});
    }
    return presets;
}

struct MusicTrack
{
    AudioClipPtr Clip;
    float Volume = SoundsConfig::DEFAULT_MUSIC_VOLUME;
};

MusicTrack ReadMusic(const Json& json, int sampleRate)
{
    const auto found = json.find("music");
    if (found == json.end())
        return {};
    try
    {
        const auto recipe = ReadValue<MusicRecipe>(*found);
        // The music may have a sample rate of its own; 0 or less means the rate of the asset.
        const int musicRate = recipe.SampleRate > 0 ? recipe.SampleRate : sampleRate;
        auto clip = MusicComposer::Compose(recipe, SoundsConfigReader::MUSIC_CLIP_NAME, musicRate);
        return {std::make_shared<const AudioClip>(std::move(clip)), recipe.Volume};
    }
    catch (const std::exception& error)
    {
        Log::Error("The music cannot be made: {0}", error.what());
        // The track returned has no clip and the default volume, the same as when the asset has no
        // music.
        return {};
    }
}

} // namespace

SoundsConfig SoundsConfigReader::LoadAsset()
{
    return ReadFile(Application::AssetsPath() / ASSET_FILE);
}

SoundsConfig SoundsConfigReader::ReadFile(const std::filesystem::path& file)
{
    std::ifstream stream(file);
    if (!stream)
    {
        Log::Error("The sounds asset {0} cannot be read: the file cannot be opened", file.string());
        return {};
    }
    try
    {
        // Read runs inside the try block too, so a JSON error that escapes its own handlers is
        // also logged here.
        return Read(Json::parse(stream));
    }
    catch (const Json::exception& error)
    {
        // A number too large for a double is reported as out of range rather than as a parse error.
        Log::Error("The sounds asset {0} cannot be read: {1}", file.string(), error.what());
        return {};
    }
}

SoundsConfig SoundsConfigReader::Read(const Json& json)
{
    if (!json.is_object())
    {
        Log::Error("The sounds asset cannot be read: expected an object, found {0}", json.type_name());
        return {};
    }
    // The rate and the recipes must be ready before the lines below, which render clips from them.
    // The recipes are dropped on return; the configuration keeps only the finished clips.
    const int sampleRate = ReadSampleRate(json);
    const Recipes recipes = ReadRecipes(json);
    std::vector<SoundSettings> sounds =
        ReadSounds(ListOrEmpty(json, "m_settings", "sounds asset's"), "m_settings", recipes, sampleRate);
    std::vector<OverrideSoundsPreset> presets = ReadPresets(json, recipes, sampleRate);
    MusicTrack music = ReadMusic(json, sampleRate);
    return SoundsConfig(std::move(sounds), std::move(presets), std::move(music.Clip), music.Volume);
}

} // namespace bw
