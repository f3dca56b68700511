#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bw {

// Whole-file reads and crash-safe whole-file writes for small save files. A reader only ever sees either the
// previous complete content or the new complete content, never a torn mix, even if the process dies mid-write.
namespace AtomicFile {

inline constexpr std::filesystem::perms DEFAULT_PERMISSIONS = std::filesystem::perms::owner_read
    | std::filesystem::perms::owner_write | std::filesystem::perms::group_read | std::filesystem::perms::others_read;

inline constexpr std::filesystem::perms PRIVATE_PERMISSIONS =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// Writes into a uniquely named temporary next to `path`, syncs it, renames it over `path` and syncs the folder.
// On failure the error is logged, the temporary removed, the old file left as it was, and false returned.
bool Write(const std::filesystem::path& path, std::string_view content,
    std::filesystem::perms permissions = DEFAULT_PERMISSIONS);

// Removes the temporaries that writes of `path` left behind when the process died before their rename. Only the
// owner of `path` may call it (a store at load): a write in flight elsewhere would lose its temporary. Returns how
// many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& path);

// The file's bytes, or nullopt if it does not exist or cannot be read (the latter is logged).
std::optional<std::string> Read(const std::filesystem::path& path);

// Moves a bad file out of the way as `<name>.corrupt-<UTC yyyymmdd-hhmmss>[-n]` so it can be inspected later.
// Never deletes and never replaces an earlier kept-aside file. Returns the new path, or an empty path on failure.
std::filesystem::path KeepAside(const std::filesystem::path& file, std::string_view reason);

} // namespace AtomicFile

inline bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content)
{
    return AtomicFile::Write(path, content);
}

inline std::optional<std::string> ReadWholeFile(const std::filesystem::path& path)
{
    return AtomicFile::Read(path);
}

} // namespace bw
