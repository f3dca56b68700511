#include "SimOptions.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <thread>

namespace bw::sim {

namespace {

template <class Number>
bool ParseNumber(const std::string& text, Number& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

// Reads one option's value into the options; false for a value that does not fit.
using ValueReader = std::function<bool(const std::string&, SimOptions&)>;

template <class Number>
ValueReader NumberAtLeast(Number SimOptions::*member, Number minimum)
{
    return [member, minimum](const std::string& text, SimOptions& options) {
        Number value{};
        if (!ParseNumber(text, value) || value < minimum)
            return false;
        options.*member = value;
        return true;
    };
}

const std::map<std::string, ValueReader>& ValueOptions()
{
    static const std::map<std::string, ValueReader> options{
        {"--flow", [](const std::string& text, SimOptions& o) {
             if (text != "adaptive" && text != "older")
                 return false;
             o.flow = text == "adaptive" ? FlowChoice::Adaptive : FlowChoice::Older;
             return true;
         }},
        {"--player", [](const std::string& text, SimOptions& o) {
             if (text != "greedy" && text != "random")
                 return false;
             o.player = text == "greedy" ? PlayerKind::Greedy : PlayerKind::Random;
             return true;
         }},
        {"--seed", NumberAtLeast(&SimOptions::seed, std::uint64_t{0})},
        {"--games", NumberAtLeast(&SimOptions::games, 1)},
        {"--career", NumberAtLeast(&SimOptions::careerLength, 1)},
        {"--threads", NumberAtLeast(&SimOptions::threads, 1)},
        {"--seconds-per-drop", NumberAtLeast(&SimOptions::secondsPerDrop, 0.0)},
        {"--max-drops", NumberAtLeast(&SimOptions::maxDrops, 1)},
        {"--assets", [](const std::string& text, SimOptions& o) {
             o.assets = text;
             return !text.empty();
         }},
    };
    return options;
}

} // namespace

int SimOptions::GamesInCareer(int career) const
{
    return std::min(careerLength, games - career * careerLength);
}

std::string Usage()
{
    return "usage: blockwise-sim [--flow adaptive|older] [--player greedy|random] [--games N] [--career N]\n"
           "                     [--seed N] [--threads N] [--seconds-per-drop S] [--max-drops N] [--assets DIR]\n"
           "                     [--json] [--no-progress]\n"
           "Plays classic games headless and reports scores, turns, clears, combos, puzzles, revives and the use\n"
           "and cost of every generator. Games are played by simulated players of --career games each, who keep\n"
           "their history and best score from game to game; --threads worker processes share the players.\n";
}

std::optional<SimOptions> ParseOptions(const std::vector<std::string>& arguments, std::string& message)
{
    SimOptions options;
    options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    options.assets = BLOCKWISE_ASSETS_DIR;
    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& name = arguments[i];
        if (name == "--help" || name == "-h")
        {
            message = Usage();
            return std::nullopt;
        }
        if (name == "--json")
        {
            options.json = true;
            continue;
        }
        if (name == "--no-progress")
        {
            options.progress = false;
            continue;
        }
        const auto option = ValueOptions().find(name);
        if (option == ValueOptions().end())
        {
            message = fmt::format("unknown option {0}\n{1}", name, Usage());
            return std::nullopt;
        }
        if (i + 1 == arguments.size() || !option->second(arguments[i + 1], options))
        {
            message = fmt::format("{0} needs a valid value\n{1}", name, Usage());
            return std::nullopt;
        }
        ++i;
    }
    options.threads = std::min(options.threads, options.CareerCount());
    return options;
}

} // namespace bw::sim
