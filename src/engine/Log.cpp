/*
 * Sends each log line to the live captures and, unless one of them silences it, to spdlog.
 * Captures register themselves in a shared list on construction and leave it on destruction. One
 * mutex guards both that list and the records of every capture, so lines may come from different
 * threads.
 */
#include "engine/Log.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

namespace bw {

namespace {

// A function-local static is built on first use, so logging also works during static
// initialisation elsewhere.
std::mutex& LogMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<LogCapture*>& Captures()
{
    static std::vector<LogCapture*> captures;
    return captures;
}

spdlog::level::level_enum ToSpdlog(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::err;
}

} // namespace

void Log::Write(LogLevel level, std::string_view message)
{
    std::lock_guard lock(LogMutex());
    bool silenced = false;
    for (LogCapture* capture : Captures())
    {
        capture->Append({level, std::string(message)});
        silenced = silenced || capture->m_silenceConsole;
    }
    // The message goes in as an argument, so braces in it are not read as format markers.
    if (!silenced)
        spdlog::log(ToSpdlog(level), "{}", message);
}

LogCapture::LogCapture(bool silenceConsole)
    : m_silenceConsole(silenceConsole)
{
    std::lock_guard lock(LogMutex());
    Captures().push_back(this);
}

LogCapture::~LogCapture()
{
    std::lock_guard lock(LogMutex());
    std::erase(Captures(), this);
}

std::vector<LogRecord> LogCapture::Records() const
{
    std::lock_guard lock(LogMutex());
    return m_records;
}

std::size_t LogCapture::Count(LogLevel level) const
{
    std::lock_guard lock(LogMutex());
    return static_cast<std::size_t>(std::count_if(m_records.begin(), m_records.end(),
        [level](const LogRecord& record) { return record.Level == level; }));
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const
{
    std::lock_guard lock(LogMutex());
    return std::any_of(m_records.begin(), m_records.end(), [&](const LogRecord& record) {
        return record.Level == level && record.Message.find(fragment) != std::string::npos;
    });
}

void LogCapture::Clear()
{
    std::lock_guard lock(LogMutex());
    m_records.clear();
}

// Takes no lock: Write calls it with the mutex already held, and one thread must not lock a
// std::mutex twice.
void LogCapture::Append(const LogRecord& record)
{
    m_records.push_back(record);
}

} // namespace bw
