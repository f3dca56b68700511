// One request to each classic generation flow on fixed 8 by 8 fields: empty, broken up and nearly full. The adaptive
// flow is measured for a new player (way 1) and for a practised one (a higher way), whose requests lead to other
// generators. The generators' time budget runs on real time, as in the game, so a search that would take longer is
// cut short where the game would cut it.

#include "board/FieldItem.h"
#include "board/FieldItemsProvider.h"
#include "board/FieldMatrix.h"
#include "board/FieldSlot.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "generation/EndlessModeGenerationFlow.h"
#include "generation/OldEndlessModeGenerationFlow.h"
#include "persistence/SaveData.h"
#include "persistence/UserData.h"
#include "services/ConfigLoader.h"
#include "services/GameConfig.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>

namespace bw {
namespace {

constexpr int SIDE = 8;

enum class FieldKind : int
{
    Empty = 0,
    // About two cells in five, scattered: many short runs and holes.
    BrokenUp = 1,
    // One free cell per row and column, so that no line is full.
    NearlyFull = 2,
};

bool IsFilled(FieldKind kind, int x, int y)
{
    switch (kind)
    {
    case FieldKind::Empty:
        return false;
    case FieldKind::BrokenUp:
        return (x + 2 * y) % 5 == 0 || (x + 2 * y) % 5 == 2;
    case FieldKind::NearlyFull:
        return (x + 3 * y) % SIDE != 0;
    }
    return false;
}

// The engine, the configuration and a live field of the given kind, with the records of a game in progress.
class FlowBench
{
public:
    FlowBench(FieldKind kind, int bestScore, int score) : m_engine(m_clock), m_field(SIDE, SIDE), m_save("Bench")
    {
        m_config = ConfigLoader::Load(std::filesystem::path(__FILE__).parent_path().parent_path() / "assets");
        if (m_config == nullptr)
            throw std::runtime_error("The design data cannot be read");
        m_config->Initialize();
        Node& root = m_engine.Scenes().Create("Bench").Root();
        for (int x = 0; x < SIDE; ++x)
        {
            for (int y = 0; y < SIDE; ++y)
            {
                FieldSlot& slot = FieldSlot::Create(root);
                m_field(x, y) = &slot;
                if (IsFilled(kind, x, y))
                    slot.Attach(*FieldItemsProvider::BuildDefaultItem(slot.GetNode()).GetComponent<FieldItem>(), false);
            }
        }
        m_save.SizeX = SIDE;
        m_save.SizeY = SIDE;
        m_save.Score = score;
        m_user.BestEndlessModeScore = bestScore;
        m_user.EndlessModeGamesCounter = 10;
    }

    const FieldMatrix& Field() const { return m_field; }
    UserData& User() { return m_user; }
    SaveData& Save() { return m_save; }
    GameConfig& Config() { return *m_config; }

private:
    SteadyClock m_clock;
    Engine m_engine;
    FieldMatrix m_field;
    std::unique_ptr<GameConfig> m_config;
    UserData m_user;
    SaveData m_save;
};

void RunRequests(benchmark::State& state, FlowBench& bench, IGenerationFlow& flow)
{
    std::uint64_t seed = 0;
    GeneratedFigures figures;
    for (auto _ : state)
    {
        // Each request draws differently, so the mean covers the flow's choices rather than one path.
        Random::InitState(++seed);
        figures.clear();
        flow.Get(bench.Field(), figures);
        benchmark::DoNotOptimize(figures.data());
        // Only the counters of a request change the records; a puzzle given must not change later choices.
        bench.Save().PuzzleCount = 0;
    }
}

void BM_AdaptiveFlowRequest(benchmark::State& state)
{
    FlowBench bench(static_cast<FieldKind>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    std::uint64_t waySeed = 0;
    EndlessModeGenerationFlow flow(bench.User(), bench.Save(), bench.Config(), [&waySeed] { return ++waySeed; });
    RunRequests(state, bench, flow);
}

void BM_OlderFlowRequest(benchmark::State& state)
{
    FlowBench bench(static_cast<FieldKind>(state.range(0)), 0, 0);
    OldEndlessModeGenerationFlow flow(
        bench.Save(), bench.Config(), bench.Config().endlessModeDifficultyProgressConfig.GetPreset());
    RunRequests(state, bench, flow);
}

// Field kind, best score, score of the game: a new player at the start of a game (way 1), and a practised one
// part way to the best score (way 3).
BENCHMARK(BM_AdaptiveFlowRequest)
    ->ArgNames({"field", "best", "score"})
    ->ArgsProduct({{0, 1, 2}, {300}, {0}})
    ->ArgsProduct({{0, 1, 2}, {10000}, {6000}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OlderFlowRequest)->ArgName("field")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace bw
