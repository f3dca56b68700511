/*
 * Replaces whole files by way of a temporary in the same folder, and reads them back in chunks.
 * Write goes through a fixed order: fill the temporary, sync it, close it, rename it over the
 * target, then sync the folder. RemoveStaleTemporaries finds what an interrupted Write left by the
 * name pattern both take from TemporaryPrefix. KeepAside moves a bad file to a free name without
 * overwriting another. Failures are reported through return values and the log, and helpers hand
 * errno values back to their callers.
 */
#include "engine/AtomicFile.h"

#include "engine/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <vector>

namespace bw::AtomicFile {

namespace {

namespace fs = std::filesystem;

// Kept-aside names within one second get a counter; beyond this many something else is badly wrong.
constexpr int MAX_KEEP_ASIDE_ATTEMPTS = 1000;
constexpr std::size_t READ_CHUNK_BYTES = std::size_t{64} * 1024;
// The characters mkostemp puts in place of "XXXXXX".
constexpr std::size_t TEMPORARY_SUFFIX_LENGTH = 6;

std::string ErrnoText(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

// A bare name such as "save.json" has an empty parent path, which could not be opened as a folder,
// so it becomes ".".
fs::path FolderOf(const fs::path& path)
{
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// The rename itself lives in the folder's metadata: without this a power cut can bring the old file back.
bool SyncFolder(const fs::path& folder, int& error)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
    {
        error = errno;
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    // errno is taken before close, which may overwrite it.
    error = synced ? 0 : errno;
    ::close(fd);
    return synced;
}

// write may accept only part of the data: if 4 of 10 bytes go out, the next round sends the
// remaining 6. A call interrupted by a signal before it wrote anything is simply repeated.
bool WriteAll(int fd, std::string_view content, int& error)
{
    while (!content.empty())
    {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string UtcStamp()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &utc);
    return std::string(text.data(), length);
}

// Renames without ever replacing an existing file; falls back to check-then-rename where the filesystem
// cannot do that atomically (single-process game, so the window is harmless).
int RenameNoReplace(const fs::path& from, const fs::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // These two codes mean that the filesystem or the kernel does not support the no-replace flag.
    // Other errors, EEXIST among them, are final and go to the caller.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    std::error_code ec;
    // symlink_status does not follow links, so even a dangling link counts as an existing name and
    // is not replaced.
    if (fs::exists(fs::symlink_status(to, ec)))
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// For "save.json" this gives ".save.json.tmp-". Changing the pattern would keep
// RemoveStaleTemporaries from recognising temporaries written under the old one.
std::string TemporaryPrefix(const fs::path& path)
{
    return "." + path.filename().string() + ".tmp-";
}

} // namespace

bool Write(const fs::path& path, std::string_view content, fs::perms permissions)
{
    if (!path.has_filename())
    {
        Log::Error("Could not write {0}: the path names no file", path.string());
        return false;
    }

    const fs::path folder = FolderOf(path);
    // The temporary must share the target's folder, because rename cannot move a file to another
    // filesystem.
    std::string tempName = (folder / (TemporaryPrefix(path) + "XXXXXX")).string();
    // mkostemp writes the chosen name back into tempName, which the cleanup and the rename then
    // use.
    int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0)
    {
        Log::Error("Could not write {0}: cannot create a temporary file in {1} ({2})", path.string(),
            folder.string(), ErrnoText(errno));
        return false;
    }

    // The error code arrives as an argument, so it is read before close and unlink can change
    // errno.
    auto fail = [&](std::string_view step, int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(tempName.c_str());
        Log::Error("Could not write {0}: {1} failed ({2})", path.string(), step, ErrnoText(error));
        return false;
    };

    int error = 0;
    // mkostemp creates the file for its owner only. fchmod sets the requested permissions exactly,
    // as the umask does not apply to it, and does so before the file appears under its real name.
    if (::fchmod(fd, static_cast<mode_t>(permissions)) != 0)
        return fail("setting permissions", errno);
    if (!WriteAll(fd, content, error))
        return fail("writing", error);
    // The data must reach the disk before the rename does; otherwise a power cut could leave the
    // real name pointing at an empty or partial file.
    if (::fsync(fd) != 0)
        return fail("syncing", errno);
    const int closeResult = ::close(fd);
    // Cleared before the result is checked, so that fail does not close the descriptor a second
    // time.
    fd = -1;
    if (closeResult != 0)
        return fail("closing", errno);
    if (::rename(tempName.c_str(), path.c_str()) != 0)
        return fail("replacing the old file", errno);

    // The new content is already in place and visible, so this is not a failed write, only a weaker one.
    if (!SyncFolder(folder, error))
        Log::Warning("Wrote {0} but could not sync its folder ({1})", path.string(), ErrnoText(error));
    return true;
}

int RemoveStaleTemporaries(const fs::path& path)
{
    const std::string prefix = TemporaryPrefix(path);
    const fs::path folder = FolderOf(path);
    std::error_code error;
    std::vector<fs::path> stale;
    // Names are gathered first and removed afterwards, because the iteration need not reflect
    // changes made to the folder meanwhile. A folder that cannot be opened ends the loop at once,
    // and the result is 0.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        const std::string name = it->path().filename().string();
        // The exact length guards against longer names that merely begin alike: for "save.json"
        // only names of 15 + 6 = 21 characters match.
        if (name.size() == prefix.size() + TEMPORARY_SUFFIX_LENGTH && name.starts_with(prefix))
            stale.push_back(it->path());
    }
    int removed = 0;
    for (const fs::path& file : stale)
        removed += fs::remove(file, error) ? 1 : 0;
    if (removed > 0)
        Log::Info("Removed {0} temporary files that unfinished writes of {1} left behind", removed, path.string());
    return removed;
}

std::optional<std::string> Read(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        // A missing file is an ordinary answer and is not logged. An empty file differs from it by
        // returning an empty string.
        if (errno != ENOENT)
            Log::Error("Could not read {0}: {1}", path.string(), ErrnoText(errno));
        return std::nullopt;
    }

    std::string content;
    struct stat info{};
    // The size only saves reallocations; the loop reads until the end of the file, so a wrong or
    // zero size does no harm.
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        content.reserve(static_cast<std::size_t>(info.st_size));

    std::array<char, READ_CHUNK_BYTES> chunk{};
    while (true)
    {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got == 0)
            break;
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            Log::Error("Could not read {0}: {1}", path.string(), ErrnoText(error));
            return std::nullopt;
        }
        content.append(chunk.data(), static_cast<std::size_t>(got));
    }
    ::close(fd);
    return content;
}

fs::path KeepAside(const fs::path& file, std::string_view reason)
{
    const std::string base = file.filename().string() + ".corrupt-" + UtcStamp();
    const fs::path folder = FolderOf(file);
    for (int attempt = 0; attempt < MAX_KEEP_ASIDE_ATTEMPTS; ++attempt)
    {
        // The first attempt uses the plain stamp, later ones append -1, -2 and so on up to -999.
        // Only a name already taken leads to another attempt.
        fs::path target = folder / (attempt == 0 ? base : base + "-" + std::to_string(attempt));
        const int error = RenameNoReplace(file, target);
        if (error == EEXIST)
            continue;
        if (error != 0)
        {
            Log::Error("Could not keep aside {0} ({1}): renaming to {2} failed ({3})", file.string(), reason,
                target.string(), ErrnoText(error));
            return {};
        }
        int syncError = 0;
        // A failed sync is ignored, since the file already has its new name and the caller needs
        // that path.
        SyncFolder(folder, syncError);
        Log::Error("Kept aside {0} as {1}: {2}", file.string(), target.string(), reason);
        return target;
    }
    Log::Error("Could not keep aside {0} ({1}): too many earlier kept-aside copies", file.string(), reason);
    return {};
}

} // namespace bw::AtomicFile
