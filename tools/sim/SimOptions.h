#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bw::sim {

// The classic flows, numbered as the remote endlessModeFlowType numbers them.
enum class FlowChoice : int
{
    Older = 0,
    Adaptive = 1,
};

enum class PlayerKind : int
{
    // Takes the placement that clears the most lines, then the one that leaves the fewest edges.
    Greedy = 0,
    // Takes any placement that fits, all equally likely.
    Random = 1,
};

struct SimOptions
{
    FlowChoice flow = FlowChoice::Adaptive;
    PlayerKind player = PlayerKind::Greedy;
    std::uint64_t seed = 1;
    int games = 200;
    // Games one simulated player plays in a row, keeping the records (history, best score) between them.
    int careerLength = 20;
    int threads = 1;
    // Play time each drop takes, which the forced-puzzle timers count.
    double secondsPerDrop = 4.0;
    // A game that reaches this many drops is stopped and counted as capped.
    int maxDrops = 3000;
    bool json = false;
    bool progress = true;
    std::filesystem::path assets;

    int CareerCount() const { return (games + careerLength - 1) / careerLength; }
    // Games of the career, which are careerLength but for the last.
    int GamesInCareer(int career) const;
};

// The options of the command line; none, with the text to print (usage or the fault), for --help or bad input.
std::optional<SimOptions> ParseOptions(const std::vector<std::string>& arguments, std::string& message);

std::string Usage();

} // namespace bw::sim
