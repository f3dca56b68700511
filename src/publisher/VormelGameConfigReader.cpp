/*
 * Reads a remote configuration file into a RemoteConfiguration that starts out with defaults.
 * ReadObject loads and parses the file, then Read sends each top-level entry either to
 * ReadLocalizedMessages or, through the REMOTE_KEYS table, to ReadKey. The table ties a key to a
 * member pointer, and the type of that member selects the conversion. Faults stay local: a bad
 * value costs only its own field or text, and a bad file leaves all defaults in place.
 */
#include "publisher/VormelGameConfigReader.h"

#include "engine/AtomicFile.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <variant>

namespace bw {

namespace {

using Json = nlohmann::json;

using Field = std::variant<int VormelGameConfig::*, float VormelGameConfig::*, std::string VormelGameConfig::*>;

// The alternative held by Member also fixes which JSON type the key accepts, so the type is not
// stated a second time.
struct RemoteKey
{
    std::string_view Name;
    Field Member;
};

// A field of VormelGameConfig can be delivered only if it is listed here; without an entry its key
// is logged as unknown and the default stays. Name and member are paired by hand, and a wrong pair
// of the same type would compile.
constexpr std::array REMOTE_KEYS = {
    RemoteKey{"endlessModeScoreConfig", &VormelGameConfig::endlessModeScoreConfig},
    RemoteKey{"endlessModeFigureWeights", &VormelGameConfig::endlessModeFigureWeights},
    RemoteKey{"endlessModeDifficultyProgress", &VormelGameConfig::endlessModeDifficultyProgress},
    RemoteKey{"questModeScoreConfig", &VormelGameConfig::questModeScoreConfig},
    RemoteKey{"questModeFigureWeights", &VormelGameConfig::questModeFigureWeights},
    RemoteKey{"questDifficultyProgress", &VormelGameConfig::questDifficultyProgress},
    RemoteKey{"questScoreMultiplier", &VormelGameConfig::questScoreMultiplier},
    RemoteKey{"questGemsMultiplier", &VormelGameConfig::questGemsMultiplier},
    RemoteKey{"disableFiguresWithoutPlaceOnField", &VormelGameConfig::disableFiguresWithoutPlaceOnField},
    RemoteKey{"showUniquePlaceOnField", &VormelGameConfig::showUniquePlaceOnField},
    RemoteKey{"needShowInterstitialAtHomeButton", &VormelGameConfig::needShowInterstitialAtHomeButton},
    RemoteKey{"needShowInterstitialAtClassicEnter", &VormelGameConfig::needShowInterstitialAtClassicEnter},
    RemoteKey{"saveQuestModeAfterInterstitial", &VormelGameConfig::saveQuestModeAfterInterstitial},
    RemoteKey{"remoteLocalizationEnabled", &VormelGameConfig::remoteLocalizationEnabled},
    RemoteKey{"soundsOverridePresetName", &VormelGameConfig::soundsOverridePresetName},
    RemoteKey{"findBestFiguresList", &VormelGameConfig::findBestFiguresList},
    RemoteKey{"figuresMoveSpeed", &VormelGameConfig::figuresMoveSpeed},
    RemoteKey{"effectsSpeed", &VormelGameConfig::effectsSpeed},
    RemoteKey{"musicEnabledByDefault", &VormelGameConfig::musicEnabledByDefault},
    RemoteKey{"losesCountToUnlockMenu", &VormelGameConfig::losesCountToUnlockMenu},
    RemoteKey{"endlessModeScoreToWin", &VormelGameConfig::endlessModeScoreToWin},
    RemoteKey{"reviveEndlessModeMinBestScore", &VormelGameConfig::reviveEndlessModeMinBestScore},
    RemoteKey{"reviveEndlessModeScorePercents", &VormelGameConfig::reviveEndlessModeScorePercents},
    RemoteKey{"reviveQuestModeProgressPercents", &VormelGameConfig::reviveQuestModeProgressPercents},
    RemoteKey{"reviveTimer", &VormelGameConfig::reviveTimer},
    RemoteKey{"endlessModeFlowType", &VormelGameConfig::endlessModeFlowType},
    RemoteKey{"generatorTimeout", &VormelGameConfig::generatorTimeout},
};

// The match is exact, including upper and lower case. The pointer leads into the constant table
// and stays valid for the whole run.
const RemoteKey* FindKey(std::string_view name)
{
    for (const RemoteKey& key : REMOTE_KEYS)
        if (key.Name == name)
            return &key;
    return nullptr;
}

// Only JSON integers pass: 100 is taken, while 100.0, "100" and true are refused. A value outside
// the range of int is refused too, not cut to fit.
std::optional<int> ToInt(const Json& value)
{
    if (!value.is_number_integer())
        return std::nullopt;
    // The parser stores non-negative integers as unsigned. Read as signed, 18446744073709551615
    // would turn into -1 and pass the range test, so this case is compared unsigned.
    if (value.is_number_unsigned())
    {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return std::nullopt;
        return static_cast<int>(number);
    }
    const auto number = value.get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(number);
}

std::optional<float> ToFloat(const Json& value)
{
    // Integers are welcome here, so a speed may be delivered as 1 as well as 1.0.
    if (!value.is_number())
        return std::nullopt;
    const auto number = value.get<double>();
    // The limit is tested while the value is still a double: 1e39 is finite there but too large
    // for a float.
    if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(number);
}

// Fields that hold JSON text need it wrapped in a string; an object or array written directly is
// refused.
std::optional<std::string> ToString(const Json& value)
{
    if (!value.is_string())
        return std::nullopt;
    return value.get<std::string>();
}

// Supplies the words for ReadKey's error line. Its branches must match those of Convert, or the
// message would name the wrong type.
template <class T>
constexpr std::string_view ExpectedType()
{
    if constexpr (std::is_same_v<T, int>)
        return "an integer";
    else if constexpr (std::is_same_v<T, float>)
        return "a number";
    else
        return "a string";
}

template <class T>
std::optional<T> Convert(const Json& value)
{
    // The three helpers return different optional types, so the choice is made at compile time and
    // the branches not taken are discarded. The last branch takes whatever is neither int nor
    // float; a new alternative in Field needs a branch of its own.
    if constexpr (std::is_same_v<T, int>)
        return ToInt(value);
    else if constexpr (std::is_same_v<T, float>)
        return ToFloat(value);
    else
        return ToString(value);
}

void ReadKey(const RemoteKey& key, const Json& value, VormelGameConfig& config)
{
    // The lambda is compiled once for each member type in Field. The expression config.*member is
    // a reference, which must be stripped before T can be compared with int or float.
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(config.*member)>;
            // The field is written only after a successful conversion, so a refused value leaves
            // the default untouched. The test asks whether a value is present, so 0 and an empty
            // string are stored as well.
            if (const std::optional<T> converted = Convert<T>(value))
                config.*member = *converted;
            else
                Log::Error("Remote config value of {0} must be {1}, not {2}; its default is kept", key.Name,
                    ExpectedType<T>(), value.dump());
        },
        key.Member);
}

// A table of the wrong type is refused as a whole, but within a good table a wrong entry is
// skipped alone and the other texts are still taken.
void ReadLocalizedMessages(const Json& table, RemoteConfiguration& remote)
{
    if (!table.is_object())
    {
        Log::Error("Remote config value of {0} must be an object of texts; no remote texts are used",
            VormelGameConfigReader::LOCALIZED_MESSAGES_KEY);
        return;
    }
    for (const auto& [key, text] : table.items())
    {
        if (text.is_string())
            remote.LocalizedMessages.emplace(key, text.get<std::string>());
        else
            Log::Error("Remote text {0} must be a string, not {1}; it is ignored", key, text.dump());
    }
}

// An object without entries is a valid document and passes; Read then finds nothing to change.
// Both an array and a bare value are refused, since Read needs named entries.
std::optional<Json> ReadObject(const std::filesystem::path& file)
{
    const std::optional<std::string> text = AtomicFile::Read(file);
    if (!text)
    {
        Log::Error("Remote config {0} cannot be read; every default is kept", file.string());
        return std::nullopt;
    }
    try
    {
        // This form of parse throws on bad text, which lets the handler log the parser's own
        // explanation.
        Json document = Json::parse(*text);
        if (document.is_object())
            return document;
        Log::Error("Remote config {0} is not a JSON object; every default is kept", file.string());
    }
    catch (const Json::exception& error)
    {
        // A number too large for a double is reported as out of range rather than as a parse error.
        Log::Error("Remote config {0} is not valid JSON ({1}); every default is kept", file.string(), error.what());
    }
    return std::nullopt;
}

} // namespace

// The caller gets no sign of failure except the log: an unreadable file gives the same result as
// an empty object, with default fields and no texts.
RemoteConfiguration VormelGameConfigReader::Read(const std::filesystem::path& file)
{
    RemoteConfiguration remote;
    const std::optional<Json> document = ReadObject(file);
    if (!document)
        return remote;
    for (const auto& [name, value] : document->items())
    {
        // The texts go to a table of their own, not to a field of the record, so their key is
        // tested before the lookup.
        if (name == LOCALIZED_MESSAGES_KEY)
            ReadLocalizedMessages(value, remote);
        else if (const RemoteKey* key = FindKey(name))
            ReadKey(*key, value, remote.GameConfig);
        else
            Log::Warning("Remote config key {0} is unknown and ignored", name);
    }
    return remote;
}

} // namespace bw
