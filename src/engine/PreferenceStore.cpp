/*
 * Keeps typed preferences in a map and mirrors the whole map to one JSON file. The constructor
 * loads that file once; after that, reads come from memory alone, and each change that alters the
 * map rewrites the full file through Save. Setters check that a value can be written as JSON
 * before it enters the map, so Save needs no checks of its own. An empty file path is the shared
 * sign for memory-only use, which Load also sets when a bad file could not be moved out of the
 * way.
 */
#include "engine/PreferenceStore.h"

#include "engine/AtomicFile.h"
#include "engine/BackgroundFileWriter.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>
#include <type_traits>
#include <utility>

namespace bw {

namespace {

using Json = nlohmann::json;

// File layout: {"format": 1, "entries": {"<key>": {"type": "int" | "float" | "string", "value": ...}}}.
// The explicit type keeps 1 and 1.0 apart, which plain JSON numbers would not.
constexpr int FORMAT_VERSION = 1;
constexpr const char* FORMAT_FIELD = "format";
constexpr const char* ENTRIES_FIELD = "entries";
constexpr const char* TYPE_FIELD = "type";
constexpr const char* VALUE_FIELD = "value";
constexpr const char* INT_TYPE = "int";
constexpr const char* FLOAT_TYPE = "float";
constexpr const char* STRING_TYPE = "string";

// The JSON library checks UTF-8 only when it serializes, so a trial dump is the test: its strict
// mode throws type_error on invalid bytes. Without this gate the same exception would come out of
// Save, after the map had already changed.
bool IsUtf8(std::string_view text)
{
    try
    {
        (void)Json(text).dump();
        return true;
    }
    catch (const Json::type_error&)
    {
        return false;
    }
}

// Gives the number only if it is a JSON integer that fits an int. A value such as 1.0 is a JSON
// float and gives nothing, as does 3000000000.
std::optional<int> ReadIntValue(const Json& value)
{
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
    // too. They must be tested first, because a huge unsigned value read as int64 could wrap to a
    // negative and pass the range check below.
    if (value.is_number_unsigned())
    {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return static_cast<int>(number);
        return std::nullopt;
    }
    if (value.is_number_integer())
    {
        const auto number = value.get<std::int64_t>();
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            return static_cast<int>(number);
    }
    return std::nullopt;
}

// Any JSON number within float range; a wider one would not convert meaningfully.
std::optional<float> ReadFloatValue(const Json& value)
{
    // Integers are accepted as well, so a hand-edited 2 loads as 2.0.
    if (!value.is_number())
        return std::nullopt;
    const auto number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(number);
}

} // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file)
    : m_file(std::move(file))
{
    Load();
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const
{
    const auto found = m_values.find(key);
    if (found == m_values.end())
        return defaultValue;
    // get_if gives null when the key holds another type, so a stored float 3.0 is not converted:
    // GetInt returns the default although HasKey says true.
    const int* value = std::get_if<int>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const
{
    const auto found = m_values.find(key);
    if (found == m_values.end())
        return defaultValue;
    const float* value = std::get_if<float>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    const auto found = m_values.find(key);
    if (found == m_values.end())
        return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&found->second);
    return value != nullptr ? *value : std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value)
{
    Set(key, value);
}

void PreferenceStore::SetFloat(std::string_view key, float value)
{
    // JSON has no NaN or infinity; the library would write null, which Load rejects together with
    // the whole file.
    if (!std::isfinite(value))
    {
        Log::Error("Preference {0} not set: {1} cannot be stored", key, value);
        return;
    }
    Set(key, value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value)
{
    if (!IsUtf8(value))
    {
        Log::Error("Preference {0} not set: its text is not valid UTF-8", key);
        return;
    }
    Set(key, std::string(value));
}

bool PreferenceStore::HasKey(std::string_view key) const
{
    return m_values.find(key) != m_values.end();
}

void PreferenceStore::DeleteKey(std::string_view key)
{
    const auto found = m_values.find(key);
    if (found == m_values.end())
        return;
    // A missing key returned above, so the file is rewritten only when something was really
    // removed.
    m_values.erase(found);
    Save();
}

void PreferenceStore::DeleteAll()
{
    if (m_values.empty())
        return;
    m_values.clear();
    Save();
}

// All setters end here. The key is checked before the map is touched, so a refused call changes
// nothing in memory or on disk.
void PreferenceStore::Set(std::string_view key, Value value)
{
    if (!IsUtf8(key))
    {
        Log::Error("Preference not set: its key is not valid UTF-8");
        return;
    }
    const auto found = m_values.find(key);
    if (found != m_values.end())
    {
        // Variants are equal only if both type and value match. Setting 1 over 1 skips the write,
        // while setting 1.0f over the int 1 replaces it and saves.
        if (found->second == value)
            return;
        found->second = std::move(value);
    }
    else
    {
        m_values.emplace(std::string(key), std::move(value));
    }
    Save();
}

// Loading is all or nothing: one bad entry rejects the file and drops the entries already read. A
// file that does not exist simply leaves the store empty, with its path kept for the first save.
void PreferenceStore::Load()
{
    AtomicFile::RemoveStaleTemporaries(m_file);
    std::error_code ec;
    const auto status = std::filesystem::status(m_file, ec);
    if (!std::filesystem::exists(status))
        return;

    auto reject = [this](std::string_view why) {
        m_values.clear();
        if (AtomicFile::KeepAside(m_file, fmt::format("preferences file {0}; starting with none", why)).empty())
        {
            // Saving now would overwrite the only copy of whatever was in there.
            Log::Error("Preferences {0} kept in memory only", m_file.string());
            // With the path empty, IsPersistent is false and each later Save returns early.
            m_file.clear();
        }
    };

    const std::optional<std::string> text = AtomicFile::Read(m_file);
    if (!text)
        return reject("cannot be read");

    // With exceptions turned off, a syntax error comes back as a discarded value.
    const Json root = Json::parse(*text, nullptr, false);
    if (root.is_discarded())
        return reject("is not valid JSON");
    // The order of the tests matters: value() throws on anything but an object, and operator[] on
    // a const object needs a key that exists. A missing format reads as null, which differs from
    // the version and is rejected.
    if (!root.is_object() || root.value(FORMAT_FIELD, Json()) != FORMAT_VERSION || !root.contains(ENTRIES_FIELD)
        || !root[ENTRIES_FIELD].is_object())
        return reject("has an unknown layout");

    for (const auto& [key, entry] : root[ENTRIES_FIELD].items())
    {
        if (!entry.is_object() || !entry.contains(TYPE_FIELD) || !entry.contains(VALUE_FIELD))
            return reject(fmt::format("has a malformed entry {0}", key));
        const Json& type = entry[TYPE_FIELD];
        const Json& value = entry[VALUE_FIELD];
        // A type that is not a JSON string equals none of the names and falls through to the last
        // rejection.
        if (type == INT_TYPE)
        {
            const std::optional<int> number = ReadIntValue(value);
            if (!number)
                return reject(fmt::format("has a bad int for {0}", key));
            m_values.emplace(key, *number);
        }
        else if (type == FLOAT_TYPE)
        {
            const std::optional<float> number = ReadFloatValue(value);
            if (!number)
                return reject(fmt::format("has a bad float for {0}", key));
            m_values.emplace(key, *number);
        }
        else if (type == STRING_TYPE && value.is_string())
        {
            m_values.emplace(key, value.get<std::string>());
        }
        else
        {
            return reject(fmt::format("has a bad entry {0}", key));
        }
    }
}

void PreferenceStore::Save() const
{
    if (!IsPersistent())
        return;

    // Starts as an object rather than null, so that a store emptied by DeleteAll writes {} and
    // loads again.
    Json entries = Json::object();
    for (const auto& [key, value] : m_values)
    {
        Json entry;
        std::visit(
            [&entry](const auto& held) {
                using Held = std::decay_t<decltype(held)>;
                if constexpr (std::is_same_v<Held, int>)
                    entry[TYPE_FIELD] = INT_TYPE;
                else if constexpr (std::is_same_v<Held, float>)
                    entry[TYPE_FIELD] = FLOAT_TYPE;
                else
                    entry[TYPE_FIELD] = STRING_TYPE;
                // A float is widened to double here and narrowed again by ReadFloatValue, which
                // gives back the same float.
                entry[VALUE_FIELD] = held;
            },
            value);
        entries[key] = std::move(entry);
    }
    const Json root = {{FORMAT_FIELD, FORMAT_VERSION}, {ENTRIES_FIELD, std::move(entries)}};
    // Both paths receive finished text, so the background writer never reads the map while the
    // game thread changes it.
    if (m_writer != nullptr)
        m_writer->Write(m_file, root.dump(1, '\t'), AtomicFile::DEFAULT_PERMISSIONS);
    else
        AtomicFile::Write(m_file, root.dump(1, '\t'));
}

} // namespace bw
