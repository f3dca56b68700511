#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace bw {

class BackgroundFileWriter;

// Player preferences: a flat map of named ints, floats and strings. On disk every change is written through at
// once, atomically, so a crash never loses more than the change in flight and never leaves a torn file; with a
// background writer the change is handed to the writer's thread instead (see SetBackgroundWriter).
// Not thread safe: use it from the game thread.
class PreferenceStore
{
public:
    // In memory only; nothing touches the disk.
    PreferenceStore() = default;
    // Loads `file` if it exists. A file that cannot be read or understood is kept aside and the store starts empty.
    explicit PreferenceStore(std::filesystem::path file);

    // Two stores writing the same file would silently undo each other's changes.
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    PreferenceStore(PreferenceStore&&) noexcept = default;
    PreferenceStore& operator=(PreferenceStore&&) noexcept = default;
    ~PreferenceStore() = default;

    // A missing key, or one holding another type, gives the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    // Setting a key replaces whatever it held, whatever its type. Non-finite floats and text that is not UTF-8
    // cannot be stored as JSON: they are refused with an error and the key keeps its old value.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // From now on each save is handed to `writer`, so the caller never waits for the disk; a crash may then lose
    // the saves the writer has not written yet. The writer must outlive the store; null writes through again.
    void SetBackgroundWriter(BackgroundFileWriter* writer) { m_writer = writer; }

    bool IsPersistent() const { return !m_file.empty(); }
    const std::filesystem::path& FilePath() const { return m_file; }

private:
    using Value = std::variant<int, float, std::string>;

    void Set(std::string_view key, Value value);
    void Load();
    void Save() const;

    std::filesystem::path m_file;
    std::map<std::string, Value, std::less<>> m_values;
    BackgroundFileWriter* m_writer = nullptr;
};

} // namespace bw
