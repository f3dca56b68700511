/*
 * Splits the careers of a run over forked processes and brings their games back to the parent as
 * text. Each child builds its own engine and board, plays its share and writes one line of JSON
 * per game to its pipe. The parent polls the pipes, joins the bytes into lines and passes each
 * parsed game to the callback, so games of different workers arrive interleaved. Once every pipe
 * is at its end, the parent reaps the children and checks their exit status.
 */
#include "SimWorkers.h"

#include "SimBoard.h"
#include "SimCareer.h"
#include "engine/Time.h"
#include "generation/GeneratorClock.h"
#include "platform/headless/HeadlessApp.h"
#include "services/ConfigLoader.h"
#include "services/GameConfig.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

namespace bw::sim {

namespace {

// A worker's line that reports a fault instead of a game starts with this.
constexpr char FAILURE_MARK = '!';

struct Worker
{
    pid_t pid = -1;
    int output = -1;
    // Bytes read but not yet ended by a newline; one read can stop in the middle of a record.
    std::string pending;
};

void WriteAll(int fd, const std::string& text)
{
    // A single write may take only part of the text, so the loop goes on from where the last one
    // stopped.
    std::size_t written = 0;
    while (written < text.size())
    {
        const ssize_t count = write(fd, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return;
        written += static_cast<std::size_t>(count);
    }
}

// The worker's whole life: its own engine, configuration and board, then every career whose number falls to it.
int PlayCareers(const SimOptions& options, int worker, int output)
{
    HeadlessApp app;
    const SteadyClock realTime;
    GeneratorClock::SetSource([&realTime] { return realTime.Now(); });
    const std::unique_ptr<GameConfig> config = ConfigLoader::Load(options.assets);
    if (config == nullptr)
    {
        WriteAll(output, fmt::format("{0}the design data in {1} cannot be read\n", FAILURE_MARK, options.assets.string()));
        return 1;
    }
    config->Initialize();
    SimBoard board(app.Root());
    // Careers are dealt out in strides: with 4 threads, worker 1 plays careers 1, 5, 9 and so on,
    // so no career is played twice.
    for (int career = worker; career < options.CareerCount(); career += options.threads)
    {
        SimCareer player(options, *config, app, board, career);
        for (int game = 1; game <= options.GamesInCareer(career); ++game)
            WriteAll(output, nlohmann::json(player.PlayGame(game)).dump() + "\n");
    }
    // The source refers to the local realTime, so it is dropped before that clock goes out of
    // scope.
    GeneratorClock::SetSource({});
    return 0;
}

bool Spawn(const SimOptions& options, int index, Worker& worker, std::string& failure)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
    {
        failure = "no pipe for a worker";
        return false;
    }
    // The child inherits copies of unflushed stdio buffers and would print them a second time.
    std::fflush(nullptr);
    worker.pid = fork();
    if (worker.pid < 0)
    {
        failure = "no worker process";
        return false;
    }
    if (worker.pid == 0)
    {
        close(pipeEnds[0]);
        const int status = PlayCareers(options, index, pipeEnds[1]);
        close(pipeEnds[1]);
        std::fflush(nullptr);
        // Skips the exit handlers and static destructors inherited from the parent.
        _exit(status);
    }
    // While the parent held this end, reading would never reach end of file, and workers forked
    // later would inherit it too.
    close(pipeEnds[1]);
    worker.output = pipeEnds[0];
    return true;
}

// Hands over every complete line of the worker's output; false when one reports a fault.
bool TakeLines(Worker& worker, const std::function<void(GameRecord)>& onGame, std::string& failure)
{
    std::size_t end;
    while ((end = worker.pending.find('\n')) != std::string::npos)
    {
        const std::string line = worker.pending.substr(0, end);
        worker.pending.erase(0, end + 1);
        if (!line.empty() && line.front() == FAILURE_MARK)
        {
            failure = line.substr(1);
            return false;
        }
        onGame(nlohmann::json::parse(line).get<GameRecord>());
    }
    return true;
}

bool Collect(std::vector<Worker>& workers, const std::function<void(GameRecord)>& onGame, std::string& failure)
{
    bool ok = true;
    std::vector<pollfd> open;
    for (const Worker& worker : workers)
        open.push_back({worker.output, POLLIN, 0});
    std::size_t remaining = workers.size();
    char buffer[65536];
    while (remaining > 0)
    {
        if (poll(open.data(), open.size(), -1) < 0 && errno != EINTR)
            return false;
        for (std::size_t i = 0; i < open.size(); ++i)
        {
            if (open[i].fd < 0 || open[i].revents == 0)
                continue;
            const ssize_t count = read(open[i].fd, buffer, sizeof buffer);
            if (count > 0)
            {
                workers[i].pending.append(buffer, static_cast<std::size_t>(count));
                // TakeLines stands first so that it still runs after a fault; the other workers'
                // games keep being taken.
                ok = TakeLines(workers[i], onGame, failure) && ok;
                continue;
            }
            if (count < 0 && errno == EINTR)
                continue;
            close(open[i].fd);
            // poll ignores negative descriptors, so the entry can stay and the indexes still match
            // those of workers.
            open[i].fd = -1;
            --remaining;
        }
    }
    return ok;
}

} // namespace

bool RunWorkers(const SimOptions& options, const std::function<void(GameRecord)>& onGame, std::string& failure)
{
    std::vector<Worker> workers(static_cast<std::size_t>(options.threads));
    for (std::size_t i = 0; i < workers.size(); ++i)
    {
        if (!Spawn(options, static_cast<int>(i), workers[i], failure))
            return false;
    }
    bool ok = Collect(workers, onGame, failure);
    for (const Worker& worker : workers)
    {
        int status = 0;
        waitpid(worker.pid, &status, 0);
        // An earlier reason is kept, yet the loop still waits for each remaining child.
        if (ok && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        {
            failure = fmt::format("worker {0} stopped before it finished its games", worker.pid);
            ok = false;
        }
    }
    return ok;
}

} // namespace bw::sim
