/*
 * Turns each tracking call into a JSON line and appends it to the log file. Append builds the
 * record, LocalIsoTime stamps it and AppendWhole writes it, handing back an error number instead
 * of throwing. The m_failing flag carries the outcome to the next call, so a run of failures is
 * logged once.
 */
#include "publisher/TrackingLog.h"

#include "engine/Log.h"
#include "engine/Time.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>

namespace bw {

namespace {

constexpr mode_t FILE_PERMISSIONS = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;

std::string LocalIsoTime(std::chrono::system_clock::time_point when)
{
    using namespace std::chrono;
    // Rounding down, not towards zero, keeps the milliseconds between 0 and 999 even for times
    // before 1970.
    const auto wholeSeconds = floor<seconds>(when);
    const auto milliseconds = duration_cast<std::chrono::milliseconds>(when - wholeSeconds).count();
    const std::time_t stamp = system_clock::to_time_t(wholeSeconds);
    std::tm local{};
    ::localtime_r(&stamp, &local);
    // The offset is in seconds east of UTC: -12600 gives -210 minutes, written as -03:30. The sign
    // is written apart from the hours, or an offset of -30 minutes would lose it.
    const long offsetMinutes = local.tm_gmtoff / 60;
    const long absoluteOffset = std::labs(offsetMinutes);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}{}{:02}:{:02}", local.tm_year + 1900,
        local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, milliseconds,
        offsetMinutes < 0 ? '-' : '+', absoluteOffset / 60, absoluteOffset % 60);
}

// Returns 0 or the errno of the failure. A write that stops part way is cut back, so that the next line does not
// join a torn one.
int AppendWhole(const std::filesystem::path& file, std::string_view line)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, FILE_PERMISSIONS);
    if (fd < 0)
        return errno;
    struct stat before{};
    const bool sized = ::fstat(fd, &before) == 0;
    std::string_view rest = line;
    while (!rest.empty())
    {
        // One write may take only part of the line, so the loop goes on with the rest. A call
        // interrupted by a signal is simply repeated.
        const ssize_t written = ::write(fd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            // The error is saved before ftruncate and close, which may overwrite errno. A write of
            // 0 bytes sets none, so EIO stands in and the loop cannot spin forever.
            const int error = written < 0 ? errno : EIO;
            if (sized && rest.size() != line.size())
                (void)::ftruncate(fd, before.st_size);
            ::close(fd);
            return error;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    // A failure that shows only on closing also counts as a failed append.
    return ::close(fd) == 0 ? 0 : errno;
}

} // namespace

TrackingLog::TrackingLog(const std::filesystem::path& folder)
    : m_file(folder.empty() ? std::filesystem::path() : folder / FILE_NAME)
{
}

void TrackingLog::Append(std::string_view operation, nlohmann::ordered_json arguments)
{
    if (m_file.empty())
        return;
    nlohmann::ordered_json record;
    // An ordered_json keeps the keys in the order they are added, so each line starts with its
    // time.
    record["time"] = LocalIsoTime(Time::LocalNow());
    record["operation"] = operation;
    record["args"] = std::move(arguments);
    // Tracked texts come from anywhere; a byte that is not UTF-8 is replaced rather than losing the call.
    const std::string line = record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";

    const int error = AppendWhole(m_file, line);
    if (error != 0 && !m_failing)
        Log::Error("Could not append to {0} ({1}); tracking calls are dropped until it works again",
            m_file.string(), std::error_code(error, std::generic_category()).message());
    // One success clears the flag, so the next failure after it is logged again.
    m_failing = error != 0;
}

} // namespace bw
