#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace bw {

// Writes files through AtomicFile on a thread of its own, so that the game thread never waits for the disk.
// A file's write that is still waiting is replaced by the next one for the same file, so only its newest content
// is written; files are written in the order they were first handed over. Each write stays atomic and synced:
// a crash loses at most the writes still waiting, never leaves a torn file.
class BackgroundFileWriter
{
public:
    BackgroundFileWriter();
    // Writes everything still waiting, then stops its thread.
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    void Write(const std::filesystem::path& path, std::string content, std::filesystem::perms permissions);
    // Returns once everything handed over before the call is on disk.
    void Flush();

private:
    struct Job
    {
        std::filesystem::path Path;
        std::string Content;
        std::filesystem::perms Permissions;
    };

    void Run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    bool m_writing = false;
    bool m_stopping = false;
    // Last, so that it starts once everything above exists.
    std::thread m_thread;
};

} // namespace bw
