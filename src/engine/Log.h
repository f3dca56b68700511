#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

enum class LogLevel : int
{
    Info = 0,
    Warning = 1,
    Error = 2,
};

struct LogRecord
{
    LogLevel Level;
    std::string Message;
};

// Game-wide logging. Formats use fmt's positional markers, so "{0}" texts read as they do in the data.
class Log
{
public:
    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args)
    {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }

    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args)
    {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }

    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args)
    {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    // Thread safe; every active LogCapture sees the line, the console sees it unless a capture silences it.
    static void Write(LogLevel level, std::string_view message);
};

// Records every log line written while it is alive (from any thread). Captures nest; by default they keep the
// console quiet so that tests expecting errors do not flood the output.
class LogCapture
{
public:
    explicit LogCapture(bool silenceConsole = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogRecord> Records() const;
    std::size_t Count(LogLevel level) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    void Clear();

private:
    friend class Log;
    void Append(const LogRecord& record);

    bool m_silenceConsole;
    std::vector<LogRecord> m_records;
};

} // namespace bw
