// blockwise-sim: plays many classic games headless with a chosen generation flow and simulated player, using the
// game's own flows, generators, scoring rules and records, and reports what the games were like.

#include "SimOptions.h"
#include "SimReport.h"
#include "SimWorkers.h"
#include "publisher/Vormel.h"

#include <fmt/format.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>

namespace {

using namespace bw::sim;

// Redraws the bar on the terminal once a run has lasted long enough to need one.
class ProgressBar
{
public:
    static constexpr double SHOW_AFTER_SECONDS = 1.0;
    static constexpr int WIDTH = 40;

    ProgressBar(bool enabled, int total) : m_enabled(enabled && isatty(STDERR_FILENO) != 0), m_total(total) {}

    void Update(int done, double elapsed)
    {
        if (!m_enabled || elapsed < SHOW_AFTER_SECONDS)
            return;
        const int filled = done * WIDTH / m_total;
        std::fprintf(stderr, "\r[%s%s] %d/%d games, %.0f s", std::string(static_cast<std::size_t>(filled), '#').c_str(),
            std::string(static_cast<std::size_t>(WIDTH - filled), '.').c_str(), done, m_total, elapsed);
        std::fflush(stderr);
        m_drawn = true;
    }

    void Finish()
    {
        if (m_drawn)
            std::fprintf(stderr, "\r\033[K");
    }

private:
    bool m_enabled;
    int m_total;
    bool m_drawn = false;
};

} // namespace

int main(int argc, char** argv)
{
    std::string message;
    const std::optional<SimOptions> options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), message);
    if (!options)
    {
        std::cerr << message;
        return message.starts_with("usage") ? 0 : 2;
    }

    const auto started = std::chrono::steady_clock::now();
    const auto elapsed = [started] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };
    SimReport report(*options, bw::Vormel::gameConfig().generatorTimeout);
    ProgressBar progress(options->progress, options->games);
    std::string failure;
    const bool ok = RunWorkers(*options, [&](GameRecord game) {
        report.Add(std::move(game));
        progress.Update(report.GameCount(), elapsed());
    }, failure);
    progress.Finish();
    if (!ok)
    {
        std::cerr << "blockwise-sim: " << failure << "\n";
        return 1;
    }

    if (options->json)
        std::cout << report.ToJson(elapsed()).dump(2) << "\n";
    else
        std::cout << report.ToText(elapsed());
    return 0;
}
