/*
 * Passes file writes from callers to one worker thread through a queue guarded by m_mutex. Write
 * adds or updates a job and wakes the worker, and Run takes jobs from the front and writes them
 * with the mutex released.
 */
#include "engine/BackgroundFileWriter.h"

#include "engine/AtomicFile.h"

#include <algorithm>
#include <utility>

namespace bw {

BackgroundFileWriter::BackgroundFileWriter() : m_thread([this] { Run(); })
{
}

BackgroundFileWriter::~BackgroundFileWriter()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void BackgroundFileWriter::Write(const std::filesystem::path& path, std::string content, std::filesystem::perms permissions)
{
    {
        const std::lock_guard lock(m_mutex);
        const auto waiting = std::find_if(m_jobs.begin(), m_jobs.end(), [&](const Job& job) { return job.Path == path; });
        if (waiting != m_jobs.end())
        {
            // The job keeps its place in the queue. One already being written has left the queue,
            // so new content for it becomes a new job.
            waiting->Content = std::move(content);
            waiting->Permissions = permissions;
            return;
        }
        m_jobs.push_back({path, std::move(content), permissions});
    }
    m_wake.notify_one();
}

void BackgroundFileWriter::Flush()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_writing; });
}

void BackgroundFileWriter::Run()
{
    std::unique_lock lock(m_mutex);
    while (true)
    {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        // Tested instead of m_stopping, so the thread ends only when the queue is empty.
        if (m_jobs.empty())
            return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Keeps Flush waiting while the job is in neither the queue nor a finished file.
        m_writing = true;
        lock.unlock();
        AtomicFile::Write(job.Path, job.Content, job.Permissions);
        lock.lock();
        m_writing = false;
        if (m_jobs.empty())
            m_idle.notify_all();
    }
}

} // namespace bw
