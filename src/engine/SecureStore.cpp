/*
 * Keeps int, float and string values in a map and mirrors them to a JSON file where each value
 * carries a MAC, so an entry altered outside is noticed on loading. The constructor obtains the
 * MAC key first and then loads the file. Getters read the map; a set or delete that changes
 * something rewrites the whole file through Save. Entries that fail their check are held in
 * m_rejected as raw JSON and written back until a new value replaces them. When the key or file
 * cannot be handled, StayInMemory drops the store path.
 */
#include "engine/SecureStore.h"

#include "engine/AtomicFile.h"
#include "engine/BackgroundFileWriter.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>
#include <sodium.h>

#include <bit>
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
using MacBytes = std::array<unsigned char, crypto_auth_BYTES>;

// crypto_auth reads crypto_auth_KEYBYTES bytes from the key pointer, so the array must have
// exactly that size.
static_assert(SecureStore::MAC_KEY_BYTES == crypto_auth_KEYBYTES);

// File layout: {"format": 1, "entries": {"<key>": {"type": ..., "value": ..., "mac": "<hex>"}}}.
constexpr int FORMAT_VERSION = 1;
constexpr const char* FORMAT_FIELD = "format";
constexpr const char* ENTRIES_FIELD = "entries";
constexpr const char* TYPE_FIELD = "type";
constexpr const char* VALUE_FIELD = "value";
constexpr const char* MAC_FIELD = "mac";
// These names are part of the signed message as well as the file; changing one makes saved entries
// of that type fail their check.
constexpr std::string_view INT_TYPE = "int";
constexpr std::string_view FLOAT_TYPE = "float";
constexpr std::string_view STRING_TYPE = "string";
// Ties every MAC to this use, so a MAC made for anything else with the same key can never pass here.
constexpr std::string_view MAC_DOMAIN = "blockwise.secure-store.v1";

bool SodiumReady()
{
    // A local static, so initialisation is tried once and its result, good or bad, is kept.
    // sodium_init gives 1 when the library is already set up, hence the test for a negative
    // result.
    static const bool ready = [] {
        if (sodium_init() < 0)
        {
            Log::Error("libsodium failed to initialise; secure values will not be saved");
            return false;
        }
        return true;
    }();
    return ready;
}

// Lets the JSON library judge the text: dump() throws a type_error on invalid UTF-8. Testing
// before a value is stored keeps that exception out of Save.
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

template <std::size_t N>
std::string ToHex(const std::array<unsigned char, N>& bytes)
{
    // sodium_bin2hex also writes a terminating zero, which needs the extra byte; pop_back then
    // takes it off.
    std::string hex(N * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
    hex.pop_back();
    return hex;
}

// Only exactly 2 * N hex digits and nothing else.
template <std::size_t N>
std::optional<std::array<unsigned char, N>> FromHex(std::string_view hex)
{
    std::array<unsigned char, N> bytes{};
    std::size_t length = 0;
    const char* end = nullptr;
    // Given an end pointer, sodium_hex2bin stops at the first character that is not a hex digit
    // without reporting an error, so the length and end position must be checked too.
    if (hex.size() != N * 2
        || sodium_hex2bin(bytes.data(), bytes.size(), hex.data(), hex.size(), nullptr, &length, &end) != 0
        || length != N || end != hex.data() + hex.size())
        return std::nullopt;
    return bytes;
}

void AppendField(std::string& message, std::string_view field)
{
    // The length goes in as eight bytes, lowest first, on any machine: "int" becomes 3, seven zero
    // bytes and then the three letters. Without it, the fields "ab", "c" and "a", "bc" would run
    // together into the same text.
    std::uint64_t length = field.size();
    for (int i = 0; i < 8; ++i)
    {
        message.push_back(static_cast<char>(length & 0xFFu));
        length >>= 8;
    }
    message.append(field);
}

std::string FourBytes(std::uint32_t bits)
{
    // Lowest byte first by shifting, so the result does not depend on the machine's byte order:
    // 258 gives 2, 1, 0, 0.
    std::string bytes(4, '\0');
    for (char& byte : bytes)
    {
        byte = static_cast<char>(bits & 0xFFu);
        bits >>= 8;
    }
    return bytes;
}

std::string_view TypeName(const std::variant<int, float, std::string>& value)
{
    // The cases follow the order of the variant's alternatives; reordering those would mislabel
    // values.
    switch (value.index())
    {
    case 0: return INT_TYPE;
    case 1: return FLOAT_TYPE;
    default: return STRING_TYPE;
    }
}

// Length-prefixed fields, so no two different (key, type, value) triples give the same message.
// Numbers go in by their bits, which do not depend on how the JSON text spells them.
MacBytes ComputeMac(const std::array<unsigned char, SecureStore::MAC_KEY_BYTES>& macKey, std::string_view key,
    const std::variant<int, float, std::string>& value)
{
    std::string message;
    AppendField(message, MAC_DOMAIN);
    // With the key in the message, an entry copied under another key no longer matches its MAC.
    AppendField(message, key);
    AppendField(message, TypeName(value));
    if (const int* number = std::get_if<int>(&value))
        AppendField(message, FourBytes(static_cast<std::uint32_t>(*number)));
    else if (const float* real = std::get_if<float>(&value))
        AppendField(message, FourBytes(std::bit_cast<std::uint32_t>(*real)));
    else
        AppendField(message, std::get<std::string>(value));

    MacBytes mac{};
    crypto_auth(mac.data(), reinterpret_cast<const unsigned char*>(message.data()), message.size(), macKey.data());
    return mac;
}

std::optional<int> ReadIntValue(const Json& value)
{
    // Must come first: is_number_integer() is true for unsigned numbers too, and a huge one would
    // turn negative when read as int64. The parser stores non-negative integers as unsigned, so 7
    // is handled here and -7 below, while 3000000000 exceeds the int range and gives nullopt.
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

std::optional<float> ReadFloatValue(const Json& value)
{
    if (!value.is_number())
        return std::nullopt;
    // Read as double and checked before narrowing, since converting a double outside float's range
    // is undefined. A float saved by Save comes back with the same bits: 0.1f is written as the
    // double it widens to, and narrowing that gives 0.1f again, so its MAC still matches.
    const auto number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(number);
}

// The entry's value if it is well formed and its MAC matches; nullopt for anything else.
std::optional<std::variant<int, float, std::string>> VerifiedValue(
    const std::array<unsigned char, SecureStore::MAC_KEY_BYTES>& macKey, const std::string& key, const Json& entry)
{
    // The contains() tests must precede the lookups, because operator[] on a const Json requires
    // the key to exist.
    if (!entry.is_object() || !entry.contains(TYPE_FIELD) || !entry.contains(VALUE_FIELD)
        || !entry.contains(MAC_FIELD) || !entry[TYPE_FIELD].is_string() || !entry[MAC_FIELD].is_string())
        return std::nullopt;

    const auto& type = entry[TYPE_FIELD].get_ref<const std::string&>();
    const Json& json = entry[VALUE_FIELD];
    std::optional<std::variant<int, float, std::string>> value;
    if (type == INT_TYPE)
    {
        if (const std::optional<int> number = ReadIntValue(json))
            value = *number;
    }
    else if (type == FLOAT_TYPE)
    {
        if (const std::optional<float> number = ReadFloatValue(json))
            value = *number;
    }
    else if (type == STRING_TYPE && json.is_string())
    {
        value = json.get<std::string>();
    }
    // Empty for an unknown type name as well as for a value that does not fit its type.
    if (!value)
        return std::nullopt;

    const auto stored = FromHex<crypto_auth_BYTES>(entry[MAC_FIELD].get_ref<const std::string&>());
    if (!stored)
        return std::nullopt;
    // Computed from the parsed value and not from the file's text, so a change of spacing or
    // number spelling that keeps the value does not break the match.
    const MacBytes expected = ComputeMac(macKey, key, *value);
    // Compares in constant time, so the duration does not tell how many leading bytes agree.
    if (sodium_memcmp(stored->data(), expected.data(), expected.size()) != 0)
        return std::nullopt;
    return value;
}

} // namespace

SecureStore::SecureStore(std::filesystem::path storeFile, std::filesystem::path keyFile)
    : m_storeFile(std::move(storeFile))
    , m_keyFile(std::move(keyFile))
{
    // The order matters: making a key needs libsodium, and checking entries needs the key. If
    // either step fails, the store starts empty.
    if (!SodiumReady())
        StayInMemory("libsodium is unavailable");
    else if (LoadOrCreateKey())
        Load();
}

SecureStore::~SecureStore()
{
    // sodium_memzero is not optimised away, as a plain memset just before the object's end could
    // be.
    sodium_memzero(m_key.data(), m_key.size());
}

int SecureStore::GetInt(std::string_view key, int defaultValue) const
{
    const auto found = m_values.find(key);
    if (found == m_values.end())
        return defaultValue;
    // A value of another type counts as missing; nothing is converted. After SetInt(key, 3),
    // GetFloat(key, 0.5f) gives 0.5.
    const int* value = std::get_if<int>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

float SecureStore::GetFloat(std::string_view key, float defaultValue) const
{
    const auto found = m_values.find(key);
    if (found == m_values.end())
        return defaultValue;
    const float* value = std::get_if<float>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

std::string SecureStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    const auto found = m_values.find(key);
    if (found == m_values.end())
        return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&found->second);
    return value != nullptr ? *value : std::string(defaultValue);
}

void SecureStore::SetInt(std::string_view key, int value)
{
    Set(key, value);
}

void SecureStore::SetFloat(std::string_view key, float value)
{
    // JSON has no NaN or infinity; the library would write null, which ReadFloatValue turns down
    // on the next load.
    if (!std::isfinite(value))
    {
        Log::Error("Secure value {0} not set: {1} cannot be stored", key, value);
        return;
    }
    Set(key, value);
}

void SecureStore::SetString(std::string_view key, std::string_view value)
{
    if (!IsUtf8(value))
    {
        Log::Error("Secure value {0} not set: its text is not valid UTF-8", key);
        return;
    }
    Set(key, std::string(value));
}

std::optional<std::string> SecureStore::RejectedEntry(std::string_view key) const
{
    // Gives the entry's JSON text as it was loaded. HasKey and the getters do not look here, so to
    // them such a key is missing.
    const auto rejected = m_rejected.find(key);
    if (rejected == m_rejected.end())
        return std::nullopt;
    return rejected->second;
}

bool SecureStore::HasKey(std::string_view key) const
{
    return m_values.find(key) != m_values.end();
}

void SecureStore::DeleteKey(std::string_view key)
{
    // Looks among accepted values alone: a rejected entry under this key stays and is written
    // again by later saves.
    const auto found = m_values.find(key);
    if (found == m_values.end())
        return;
    m_values.erase(found);
    Save();
}

void SecureStore::DeleteAll()
{
    // An empty map returns without a write; rejected entries are kept here too.
    if (m_values.empty())
        return;
    m_values.clear();
    Save();
}

void SecureStore::Set(std::string_view key, Value value)
{
    if (!IsUtf8(key))
    {
        Log::Error("Secure value not set: its key is not valid UTF-8");
        return;
    }
    const auto rejected = m_rejected.find(key);
    const bool replacedRejected = rejected != m_rejected.end();
    // Must go before Save, which writes the rejected entries after the values and would put the
    // old entry over the new one.
    if (replacedRejected)
        m_rejected.erase(rejected);
    const auto found = m_values.find(key);
    if (found != m_values.end())
    {
        // Setting an equal value again costs no file write. Variants compare by type first, so int
        // 1 and float 1 differ and the new one is saved.
        if (found->second == value && !replacedRejected)
            return;
        found->second = std::move(value);
    }
    else
    {
        m_values.emplace(std::string(key), std::move(value));
    }
    Save();
}

bool SecureStore::LoadOrCreateKey()
{
    AtomicFile::RemoveStaleTemporaries(m_keyFile);
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::status(m_keyFile, ec)))
    {
        std::string_view why = "key file cannot be read";
        if (const std::optional<std::string> text = AtomicFile::Read(m_keyFile))
        {
            // The key file ends with a line break, written below, and FromHex accepts nothing but
            // digits.
            std::string_view hex = *text;
            while (!hex.empty() && (hex.back() == '\n' || hex.back() == '\r'))
                hex.remove_suffix(1);
            if (const auto key = FromHex<MAC_KEY_BYTES>(hex))
            {
                m_key = *key;
                return true;
            }
            why = "key file is corrupt";
        }
        // Old values will fail their MAC under the new key; they stay in the store file, and the old key stays
        // beside it, so nothing is lost.
        if (AtomicFile::KeepAside(m_keyFile, fmt::format("{0}; making a new key", why)).empty())
        {
            StayInMemory("its unusable key file could not be kept aside");
            return false;
        }
    }

    randombytes_buf(m_key.data(), m_key.size());
    std::string text = ToHex(m_key) + "\n";
    const bool written = AtomicFile::Write(m_keyFile, text, AtomicFile::PRIVATE_PERMISSIONS);
    // This string is a second copy of the key, so it is wiped, and before the result is tested so
    // that both outcomes pass through here.
    sodium_memzero(text.data(), text.size());
    if (!written)
    {
        // Values signed with a key that was never saved could not be checked next time.
        StayInMemory("its new key could not be saved");
        return false;
    }
    return true;
}

void SecureStore::Load()
{
    AtomicFile::RemoveStaleTemporaries(m_storeFile);
    std::error_code ec;
    // No file yet is the normal first start: the store is empty but still saves.
    if (!std::filesystem::exists(std::filesystem::status(m_storeFile, ec)))
        return;

    // For faults of the file as a whole: it is put aside and the store starts empty. If it cannot
    // be put aside, the store stays in memory so that a later Save does not overwrite it. A single
    // bad entry goes to m_rejected instead and leaves the others usable.
    auto reject = [this](std::string_view why) {
        m_values.clear();
        m_rejected.clear();
        const std::filesystem::path kept = AtomicFile::KeepAside(m_storeFile, fmt::format("secure store {0}", why));
        if (kept.empty())
            StayInMemory("its unusable file could not be kept aside");
    };

    const std::optional<std::string> text = AtomicFile::Read(m_storeFile);
    if (!text)
        return reject("cannot be read");
    // With exceptions turned off, a parse error yields a discarded value, tested next.
    const Json root = Json::parse(*text, nullptr, false);
    if (root.is_discarded())
        return reject("is not valid JSON");
    // is_object() comes first because value() throws on other types. A missing format field gives
    // null, which is not equal to 1 and so is turned down.
    if (!root.is_object() || root.value(FORMAT_FIELD, Json()) != FORMAT_VERSION || !root.contains(ENTRIES_FIELD)
        || !root[ENTRIES_FIELD].is_object())
        return reject("has an unknown layout");

    for (const auto& [key, entry] : root[ENTRIES_FIELD].items())
    {
        if (std::optional<Value> value = VerifiedValue(m_key, key, entry))
        {
            m_values.emplace(key, std::move(*value));
            continue;
        }
        Log::Error("Secure value {0} in {1} failed its integrity check; treating it as missing", key,
            m_storeFile.string());
        // Kept as text so that Save can write the entry back with its old MAC, which may match
        // again if the former key returns.
        m_rejected.emplace(key, entry.dump());
    }
}

void SecureStore::Save() const
{
    if (!IsPersistent())
        return;

    Json entries = Json::object();
    // Every MAC is computed afresh from the value in memory, under the key now in use.
    for (const auto& [key, value] : m_values)
    {
        Json entry;
        entry[TYPE_FIELD] = TypeName(value);
        // Stores the held alternative as a JSON number or string, the kind VerifiedValue expects
        // for the type name beside it.
        std::visit([&entry](const auto& held) { entry[VALUE_FIELD] = held; }, value);
        entry[MAC_FIELD] = ToHex(ComputeMac(m_key, key, value));
        entries[key] = std::move(entry);
    }
    // The text came from dump(), so it parses again. Set removes a rejected entry before storing
    // under its key, so nothing written above is replaced here.
    for (const auto& [key, raw] : m_rejected)
        entries[key] = Json::parse(raw);
    const Json root = {{FORMAT_FIELD, FORMAT_VERSION}, {ENTRIES_FIELD, std::move(entries)}};
    // A writer, if there is one, gets the finished text, so it needs no access to the maps;
    // without one the file is written before Save returns.
    if (m_writer != nullptr)
        m_writer->Write(m_storeFile, root.dump(1, '\t'), AtomicFile::DEFAULT_PERMISSIONS);
    else
        AtomicFile::Write(m_storeFile, root.dump(1, '\t'));
}

void SecureStore::StayInMemory(std::string_view reason)
{
    // Logged before the path is cleared, as the message names the file. Values set from now on are
    // still readable through this object.
    Log::Error("Secure store {0} kept in memory only: {1}", m_storeFile.string(), reason);
    m_storeFile.clear();
}

} // namespace bw
