#include "SimReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <numeric>

namespace bw::sim {

namespace {

// The games of a career that are compared, to see how the first games differ from the later ones.
struct CareerStage
{
    const char* name;
    int firstGame;
    int lastGame;
};
constexpr std::array<CareerStage, 5> CAREER_STAGES{{
    {"game 1", 1, 1},
    {"games 2-3", 2, 3},
    {"games 4-10", 4, 10},
    {"games 11-20", 11, 20},
    {"games 21+", 21, 1 << 30},
}};

// The field weights at which the adaptive flow's ways 2 to 4 change their choice.
constexpr std::array<const char*, 4> WEIGHT_BANDS{"below 200", "200 to 310", "310 to 430", "above 430"};

std::size_t WeightBand(double weight)
{
    if (weight < 200.0)
        return 0;
    if (weight <= 310.0)
        return 1;
    return weight <= 430.0 ? 2 : 3;
}

constexpr std::size_t LOG_LINES_SHOWN = 5;

// Nearest-rank percentile of sorted values.
double Percentile(const std::vector<double>& sorted, double share)
{
    if (sorted.empty())
        return 0.0;
    const auto rank = static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(rank, sorted.size() - 1)];
}

nlohmann::json Spread(std::vector<double> values)
{
    std::ranges::sort(values);
    const double sum = std::accumulate(values.begin(), values.end(), 0.0);
    return {{"mean", values.empty() ? 0.0 : sum / static_cast<double>(values.size())},
        {"median", Percentile(values, 0.5)}, {"p10", Percentile(values, 0.1)}, {"p90", Percentile(values, 0.9)},
        {"max", values.empty() ? 0.0 : values.back()}};
}

template <class Game>
std::vector<double> Each(const std::vector<Game>& games, const std::function<double(const Game&)>& value)
{
    std::vector<double> values;
    values.reserve(games.size());
    for (const Game& game : games)
        values.push_back(value(game));
    return values;
}

int Sum(const std::vector<GameRecord>& games, int GameRecord::*member)
{
    return std::accumulate(games.begin(), games.end(), 0, [member](int total, const GameRecord& game) { return total + game.*member; });
}

nlohmann::json Stages(const std::vector<GameRecord>& games)
{
    nlohmann::json stages = nlohmann::json::array();
    for (const CareerStage& stage : CAREER_STAGES)
    {
        std::vector<GameRecord> inStage;
        std::ranges::copy_if(games, std::back_inserter(inStage),
            [&stage](const GameRecord& game) { return game.gameInCareer >= stage.firstGame && game.gameInCareer <= stage.lastGame; });
        if (inStage.empty())
            continue;
        nlohmann::json levels = nlohmann::json::object();
        for (const GameRecord& game : inStage)
            levels[std::to_string(game.levelAtStart)] = levels.value(std::to_string(game.levelAtStart), 0) + 1;
        stages.push_back({{"stage", stage.name}, {"games", inStage.size()},
            {"score", Spread(Each<GameRecord>(inStage, [](const GameRecord& g) { return g.score; }))},
            {"levelsAtStart", levels}});
    }
    return stages;
}

struct GeneratorUse
{
    int asked = 0;
    int kept = 0;
    int timeouts = 0;
    std::vector<double> milliseconds;
};

nlohmann::json Generators(const std::vector<GameRecord>& games, double budgetSeconds)
{
    std::map<std::string, GeneratorUse> uses;
    for (const GameRecord& game : games)
    {
        for (const RequestRecord& request : game.requests)
        {
            GeneratorUse& use = uses[request.asked];
            ++use.asked;
            use.kept += request.produced == request.asked ? 1 : 0;
            use.timeouts += request.seconds >= budgetSeconds ? 1 : 0;
            use.milliseconds.push_back(request.seconds * 1000.0);
        }
    }
    nlohmann::json table = nlohmann::json::array();
    for (auto& [name, use] : uses)
    {
        std::ranges::sort(use.milliseconds);
        table.push_back({{"generator", name}, {"calls", use.asked}, {"kept", use.kept},
            {"medianMs", Percentile(use.milliseconds, 0.5)}, {"p99Ms", Percentile(use.milliseconds, 0.99)},
            {"maxMs", use.milliseconds.back()}, {"timeouts", use.timeouts}});
    }
    return table;
}

nlohmann::json FieldWeights(const std::vector<GameRecord>& games)
{
    std::vector<double> weights;
    std::array<int, WEIGHT_BANDS.size()> bands{};
    for (const GameRecord& game : games)
    {
        for (const RequestRecord& request : game.requests)
        {
            if (request.revive)
                continue;
            weights.push_back(request.fieldWeight);
            ++bands[WeightBand(request.fieldWeight)];
        }
    }
    std::ranges::sort(weights);
    nlohmann::json shares = nlohmann::json::object();
    for (std::size_t i = 0; i < bands.size(); ++i)
        shares[WEIGHT_BANDS[i]] = weights.empty() ? 0.0 : static_cast<double>(bands[i]) / static_cast<double>(weights.size());
    return {{"requests", weights.size()}, {"p10", Percentile(weights, 0.1)}, {"p25", Percentile(weights, 0.25)},
        {"median", Percentile(weights, 0.5)}, {"p75", Percentile(weights, 0.75)}, {"p90", Percentile(weights, 0.9)},
        {"bands", shares}};
}

nlohmann::json Ways(const std::vector<GameRecord>& games)
{
    nlohmann::json ways = nlohmann::json::object();
    nlohmann::json capacityWays = nlohmann::json::object();
    int forced = 0;
    int forcedGiven = 0;
    int configurationErrors = 0;
    for (const GameRecord& game : games)
    {
        for (const RequestRecord& request : game.requests)
        {
            if (request.way > 0)
                ways[std::to_string(request.way)] = ways.value(std::to_string(request.way), 0) + 1;
            if (!request.capacityWay.empty())
                capacityWays[request.capacityWay] = capacityWays.value(request.capacityWay, 0) + 1;
            forced += request.forcedPuzzle ? 1 : 0;
            forcedGiven += request.forcedPuzzle && request.produced == request.asked ? 1 : 0;
            configurationErrors += request.configurationError ? 1 : 0;
        }
    }
    return {{"byWay", ways}, {"byCapacityWay", capacityWays}, {"forcedPuzzleRequests", forced},
        {"forcedPuzzlesGiven", forcedGiven}, {"configurationErrors", configurationErrors}};
}

nlohmann::json LogLines(const std::vector<GameRecord>& games, std::vector<std::string> GameRecord::*lines)
{
    std::map<std::string, int> counts;
    int total = 0;
    for (const GameRecord& game : games)
    {
        for (const std::string& line : game.*lines)
        {
            ++counts[line];
            ++total;
        }
    }
    std::vector<std::pair<std::string, int>> ranked(counts.begin(), counts.end());
    std::ranges::sort(ranked, [](const auto& a, const auto& b) { return a.second > b.second; });
    nlohmann::json top = nlohmann::json::array();
    for (std::size_t i = 0; i < ranked.size() && i < LOG_LINES_SHOWN; ++i)
        top.push_back({{"line", ranked[i].first}, {"count", ranked[i].second}});
    return {{"count", total}, {"most frequent", top}};
}

std::string SpreadLine(const char* name, const nlohmann::json& spread)
{
    return fmt::format("{0:<22} mean {1:>8.1f}  median {2:>7.0f}  p10 {3:>7.0f}  p90 {4:>7.0f}  max {5:>7.0f}\n", name,
        spread.at("mean").get<double>(), spread.at("median").get<double>(), spread.at("p10").get<double>(),
        spread.at("p90").get<double>(), spread.at("max").get<double>());
}

std::string ObjectLine(const nlohmann::json& counts)
{
    std::string line;
    for (const auto& [key, value] : counts.items())
        line += fmt::format("{0}{1}: {2}", line.empty() ? "" : ", ", key, value.dump());
    return line.empty() ? "none" : line;
}

} // namespace

SimReport::SimReport(const SimOptions& options, double generatorBudgetSeconds)
    : m_options(options), m_generatorBudget(generatorBudgetSeconds)
{
}

nlohmann::json SimReport::ToJson(double wallSeconds) const
{
    const auto& games = m_games;
    const int puzzles = Sum(games, &GameRecord::puzzles);
    return {
        {"run", {{"flow", m_options.flow == FlowChoice::Adaptive ? "adaptive" : "older"},
                    {"player", m_options.player == PlayerKind::Greedy ? "greedy" : "random"}, {"games", games.size()},
                    {"careerLength", m_options.careerLength}, {"seed", m_options.seed}, {"workers", m_options.threads},
                    {"secondsPerDrop", m_options.secondsPerDrop}, {"generatorBudgetSeconds", m_generatorBudget},
                    {"wallSeconds", wallSeconds}}},
        {"score", Spread(Each<GameRecord>(games, [](const GameRecord& g) { return g.score; }))},
        {"drops", Spread(Each<GameRecord>(games, [](const GameRecord& g) { return g.drops; }))},
        {"clears", Spread(Each<GameRecord>(games, [](const GameRecord& g) { return g.clears; }))},
        {"linesCleared", Spread(Each<GameRecord>(games, [](const GameRecord& g) { return g.linesCleared; }))},
        {"combos", Spread(Each<GameRecord>(games, [](const GameRecord& g) { return g.combos; }))},
        {"longestComboChain", Spread(Each<GameRecord>(games, [](const GameRecord& g) { return g.longestComboChain; }))},
        {"puzzles", {{"given", puzzles}, {"solved", Sum(games, &GameRecord::puzzlesSolved)}}},
        {"reviveSets", Sum(games, &GameRecord::revives)},
        {"cappedGames", std::ranges::count_if(games, [](const GameRecord& g) { return g.capped; })},
        {"careerStages", Stages(games)},
        {"ways", Ways(games)},
        {"fieldWeightAtRequests", FieldWeights(games)},
        {"generators", Generators(games, m_generatorBudget)},
        {"errors", LogLines(games, &GameRecord::errors)},
        {"warnings", LogLines(games, &GameRecord::warnings)},
    };
}

std::string SimReport::ToText(double wallSeconds) const
{
    const nlohmann::json report = ToJson(wallSeconds);
    const nlohmann::json& run = report.at("run");
    std::string text = fmt::format("blockwise-sim: {0} flow, {1} player, {2} games ({3} per player), seed {4}, {5} "
                                   "workers, {6:.1f} s\n\n",
        run.at("flow").get<std::string>(), run.at("player").get<std::string>(), run.at("games").get<int>(),
        m_options.careerLength, m_options.seed, m_options.threads, wallSeconds);
    text += SpreadLine("score", report.at("score"));
    text += SpreadLine("drops (turns)", report.at("drops"));
    text += SpreadLine("clearing drops", report.at("clears"));
    text += SpreadLine("lines cleared", report.at("linesCleared"));
    text += SpreadLine("combos (2+ lines)", report.at("combos"));
    text += SpreadLine("longest combo chain", report.at("longestComboChain"));
    text += fmt::format("puzzles given {0}, solved {1}; revive sets {2}; games stopped at {3} drops: {4}\n\n",
        report.at("puzzles").at("given").get<int>(), report.at("puzzles").at("solved").get<int>(),
        report.at("reviveSets").get<int>(), m_options.maxDrops, report.at("cappedGames").get<int>());

    const bool adaptive = m_options.flow == FlowChoice::Adaptive;
    text += adaptive ? "score by game of a player (rating levels at the games' start):\n" : "score by game of a player:\n";
    for (const nlohmann::json& stage : report.at("careerStages"))
        text += fmt::format("  {0:<12} {1:>5} games  mean {2:>8.1f}  median {3:>7.0f}  p90 {4:>7.0f}{5}\n",
            stage.at("stage").get<std::string>(), stage.at("games").get<int>(),
            stage.at("score").at("mean").get<double>(), stage.at("score").at("median").get<double>(),
            stage.at("score").at("p90").get<double>(), adaptive ? "  levels " + ObjectLine(stage.at("levelsAtStart")) : "");

    const nlohmann::json& ways = report.at("ways");
    if (adaptive)
        text += fmt::format("\nrequests by way: {0}; by capacity way: {1}\nforced puzzles: {2} requests, {3} given; "
                            "configuration errors: {4}\n",
            ObjectLine(ways.at("byWay")), ObjectLine(ways.at("byCapacityWay")),
            ways.at("forcedPuzzleRequests").get<int>(), ways.at("forcedPuzzlesGiven").get<int>(),
            ways.at("configurationErrors").get<int>());

    const nlohmann::json& weights = report.at("fieldWeightAtRequests");
    text += fmt::format("field weight at {0} requests: p10 {1:.0f}, p25 {2:.0f}, median {3:.0f}, p75 {4:.0f}, p90 {5:.0f}\n",
        weights.at("requests").get<std::size_t>(), weights.at("p10").get<double>(), weights.at("p25").get<double>(),
        weights.at("median").get<double>(), weights.at("p75").get<double>(), weights.at("p90").get<double>());
    std::string bands;
    for (const auto& [band, share] : weights.at("bands").items())
        bands += fmt::format("{0}{1} {2:.0f} %", bands.empty() ? "  " : ", ", band, share.get<double>() * 100.0);
    text += bands + "\n\n";

    text += fmt::format("{0:<34} {1:>7} {2:>7} {3:>10} {4:>9} {5:>9} {6:>9}\n", "generator asked", "calls", "kept",
        "median ms", "p99 ms", "max ms", "time-outs");
    for (const nlohmann::json& row : report.at("generators"))
        text += fmt::format("{0:<34} {1:>7} {2:>7} {3:>10.3f} {4:>9.3f} {5:>9.3f} {6:>9}\n",
            row.at("generator").get<std::string>(), row.at("calls").get<int>(), row.at("kept").get<int>(),
            row.at("medianMs").get<double>(), row.at("p99Ms").get<double>(), row.at("maxMs").get<double>(),
            row.at("timeouts").get<int>());
    text += fmt::format("(a time-out is a call that reached the {0:.3f} s budget; kept: the set came from the "
                        "generator asked, not its fallback)\n",
        m_generatorBudget);

    for (const char* level : {"errors", "warnings"})
    {
        text += fmt::format("\nlog {0}: {1}\n", level, report.at(level).at("count").get<int>());
        for (const nlohmann::json& line : report.at(level).at("most frequent"))
            text += fmt::format("  {0:>6} x {1}\n", line.at("count").get<int>(), line.at("line").get<std::string>());
    }
    return text;
}

} // namespace bw::sim
