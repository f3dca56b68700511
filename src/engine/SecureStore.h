#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace bw {

class BackgroundFileWriter;

// A key-value store for values the player should not be able to edit by hand (currency, unlocks). Every value is
// signed with a keyed MAC over its key name, type and value, using a random key made once per installation and
// kept in its own file. A value whose MAC does not check out reads as missing and is logged; its entry stays in
// the file untouched until that key is set again, so nothing is ever lost to a wrong or replaced key file.
// Every change is written through at once, atomically, unless a background writer takes the saves.
// Not thread safe: use it from the game thread.
class SecureStore
{
public:
    static constexpr std::size_t MAC_KEY_BYTES = 32;

    // In memory only; nothing touches the disk and no MAC is needed.
    SecureStore() = default;
    // Loads (or creates) the MAC key from `keyFile`, then loads `storeFile` if it exists. Unreadable or corrupt
    // files are kept aside; a new key is made when the old one is unusable.
    SecureStore(std::filesystem::path storeFile, std::filesystem::path keyFile);

    // Two stores writing the same file would silently undo each other's changes.
    SecureStore(const SecureStore&) = delete;
    SecureStore& operator=(const SecureStore&) = delete;
    SecureStore(SecureStore&&) noexcept = default;
    SecureStore& operator=(SecureStore&&) noexcept = default;
    ~SecureStore();

    // A missing key, one holding another type, or one that failed its MAC gives the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    // Setting a key replaces whatever it held, including an entry that failed its MAC. Non-finite floats and
    // text that is not UTF-8 are refused with an error and the key keeps its old value.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // Entries that failed their MAC are invisible here, and are kept by DeleteKey and DeleteAll: only a new
    // value for that key replaces them.
    bool HasKey(std::string_view key) const;
    // The stored entry of a key whose MAC did not match, as raw JSON text, so that callers can keep it aside
    // before they overwrite the key; none when the key is valid or absent.
    std::optional<std::string> RejectedEntry(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // From now on each save of the store file is handed to `writer`, so the caller never waits for the disk; a
    // crash may then lose the saves the writer has not written yet. The writer must outlive the store; null
    // writes through again. The key file is always written at once.
    void SetBackgroundWriter(BackgroundFileWriter* writer) { m_writer = writer; }

    bool IsPersistent() const { return !m_storeFile.empty(); }
    const std::filesystem::path& FilePath() const { return m_storeFile; }
    const std::filesystem::path& KeyFilePath() const { return m_keyFile; }

private:
    using Value = std::variant<int, float, std::string>;

    void Set(std::string_view key, Value value);
    bool LoadOrCreateKey();
    void Load();
    void Save() const;
    void StayInMemory(std::string_view reason);

    std::filesystem::path m_storeFile;
    std::filesystem::path m_keyFile;
    std::array<unsigned char, MAC_KEY_BYTES> m_key{};
    std::map<std::string, Value, std::less<>> m_values;
    // Entries that failed their MAC, as the JSON text read from the file, written back unchanged.
    std::map<std::string, std::string, std::less<>> m_rejected;
    BackgroundFileWriter* m_writer = nullptr;
};

} // namespace bw
