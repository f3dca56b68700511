// The generators that search the live field: best fit, fit on field, random, the puzzle solver and the rule-driven
// fill with the shipped presets, on 8 by 8 fields that are empty, broken up, nearly full or an open lattice. Every
// measured loop must run without allocating once the generators have made their storage, which this program checks
// by counting the allocations made through operator new.

#include "board/FieldItemsProvider.h"
#include "board/FieldMatrix.h"
#include "board/FieldSlot.h"
#include "engine/Random.h"
#include "generation/FindBestFigureGenerator.h"
#include "generation/FitOnFieldFigureGenerator.h"
#include "generation/PuzzleSolverGenerator.h"
#include "generation/RandomFigureGenerator.h"
#include "generation/RuleDrivenFill.h"
#include "platform/headless/HeadlessApp.h"
#include "services/ConfigLoader.h"
#include "services/GameConfig.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace bw {
namespace {

constexpr int SIDE = 8;

const GameConfig& ShippedConfig()
{
    static const std::unique_ptr<GameConfig> s_config =
        ConfigLoader::Load(std::filesystem::path(__FILE__).parent_path().parent_path() / "assets");
    if (s_config == nullptr)
        throw std::runtime_error("The shipped configuration does not load");
    return *s_config;
}

enum class Field : int
{
    Empty = 0,
    Fragmented = 1,
    NearlyFull = 2,
    // Room for every small figure and no large one, and no pair completes a line: the puzzle solver's longest search.
    OpenLattice = 3,
};

std::vector<std::string> Rows(Field field)
{
    switch (field)
    {
    case Field::Empty:
        return std::vector<std::string>(SIDE, "........");
    case Field::Fragmented:
        return {"#..##.#.", ".##..#..", "#...##.#", "..#....#", "##.#.#..", ".#..#.##", "#.##...#", "..#.##.."};
    case Field::NearlyFull:
        return {"####.###", "##.#####", "#####.##", "###..###", "#.######", ".####.##", "###.####", "######.#"};
    case Field::OpenLattice:
        return {"#..#..#.", ".#..#..#", "#..#..#.", ".#..#..#", "#..#..#.", ".#..#..#", "#..#..#.", ".#..#..#"};
    }
    throw std::invalid_argument("unknown field");
}

// A live field of slots on a headless engine, '#' cells holding an item.
class LiveField
{
public:
    explicit LiveField(Field kind) : m_field(SIDE, SIDE)
    {
        Node& grid = m_app.Root().CreateChild("Grid");
        const auto& provider = m_app.Root().CreateChild("Items").AddComponent<FieldItemsProvider>();
        const std::vector<std::string> rows = Rows(kind);
        for (int x = 0; x < SIDE; ++x)
        {
            for (int y = 0; y < SIDE; ++y)
            {
                FieldSlot& slot = FieldSlot::Create(grid);
                m_field(x, y) = &slot;
                if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#')
                    slot.Attach(provider.Instantiate(RectType::OrdinaryBlue, m_app.Root()), false);
            }
        }
    }

    const FieldMatrix& Matrix() const { return m_field; }

private:
    HeadlessApp m_app;
    FieldMatrix m_field;
};

const char* Label(Field field)
{
    switch (field)
    {
    case Field::Empty:
        return "empty";
    case Field::Fragmented:
        return "fragmented";
    case Field::NearlyFull:
        return "nearly full";
    case Field::OpenLattice:
        return "open lattice";
    }
    return "";
}

// Reports the time per call and fails the run when the measured loop allocated.
class MeasuredLoop
{
public:
    explicit MeasuredLoop(benchmark::State& state) : m_state(state), m_allocationsBefore(bench::AllocationCount()) {}

    ~MeasuredLoop()
    {
        const std::size_t allocations = bench::AllocationCount() - m_allocationsBefore;
        if (allocations != 0)
            m_state.SkipWithError("the measured loop allocated memory");
        m_state.counters["allocations"] = static_cast<double>(allocations);
    }

    MeasuredLoop(const MeasuredLoop&) = delete;
    MeasuredLoop& operator=(const MeasuredLoop&) = delete;

private:
    benchmark::State& m_state;
    std::size_t m_allocationsBefore;
};

// The generators of one game on one field, with a tray list whose storage is made before measuring.
struct Setup
{
    explicit Setup(benchmark::State& state)
        : kind(static_cast<Field>(state.range(0))), field(kind), config(ShippedConfig()),
          weights(config.figuresConfig.EndlessModeWeights()), findBest(config), puzzleSolver(config),
          fitOnField(config, weights), random(config, weights)
    {
        state.SetLabel(Label(kind));
        figures.reserve(BaseGenerator::SET_SIZE);
        Random::InitState(1);
    }

    Field kind;
    LiveField field;
    const GameConfig& config;
    std::vector<WeightsGroup> weights;
    FindBestFigureGenerator findBest;
    PuzzleSolverGenerator puzzleSolver;
    FitOnFieldFigureGenerator fitOnField;
    RandomFigureGenerator random;
    GeneratedFigures figures;
};

void BM_FindBestFigure(benchmark::State& state)
{
    Setup setup(state);
    benchmark::DoNotOptimize(setup.findBest.Get(setup.field.Matrix()));
    const MeasuredLoop loop(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(setup.findBest.Get(setup.field.Matrix()));
}

void BM_FitOnFieldThree(benchmark::State& state)
{
    Setup setup(state);
    setup.fitOnField.Get(setup.field.Matrix(), 0, setup.figures, 3);
    const MeasuredLoop loop(state);
    for (auto _ : state)
    {
        setup.figures.clear();
        setup.fitOnField.Get(setup.field.Matrix(), 0, setup.figures, 3);
        benchmark::DoNotOptimize(setup.figures.data());
    }
}

void BM_RandomFigure(benchmark::State& state)
{
    Setup setup(state);
    const MeasuredLoop loop(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(setup.random.Get(2000));
}

void BM_PuzzleSolver(benchmark::State& state)
{
    Setup setup(state);
    setup.puzzleSolver.Get(setup.field.Matrix(), setup.figures);
    state.counters["solved"] = benchmark::Counter(0.0, benchmark::Counter::kAvgIterations);
    std::int64_t solved = 0;
    {
        const MeasuredLoop loop(state);
        for (auto _ : state)
        {
            setup.figures.clear();
            setup.puzzleSolver.Get(setup.field.Matrix(), setup.figures);
            solved += setup.figures.empty() ? 0 : 1;
        }
    }
    state.counters["solved"].value = static_cast<double>(solved);
}

// The older classic flow's request at a late score, where the shipped preset tries the puzzle first.
void BM_RuleDrivenFill(benchmark::State& state)
{
    Setup setup(state);
    const DifficultyPreset* preset = setup.config.endlessModeDifficultyProgressConfig.GetPreset();
    const RuleDrivenFill fill(setup.findBest, setup.puzzleSolver, setup.fitOnField, setup.random);
    for (int warmUp = 0; warmUp < 50; ++warmUp)
    {
        setup.figures.clear();
        fill.Fill(preset, 6000, setup.field.Matrix(), setup.figures);
    }
    const MeasuredLoop loop(state);
    for (auto _ : state)
    {
        setup.figures.clear();
        fill.Fill(preset, 6000, setup.field.Matrix(), setup.figures);
        benchmark::DoNotOptimize(setup.figures.data());
    }
}

void Fields(benchmark::internal::Benchmark* benchmark)
{
    benchmark->DenseRange(static_cast<int>(Field::Empty), static_cast<int>(Field::OpenLattice));
}

BENCHMARK(BM_FindBestFigure)->Apply(Fields);
BENCHMARK(BM_FitOnFieldThree)->Apply(Fields);
BENCHMARK(BM_RandomFigure)->Apply(Fields);
BENCHMARK(BM_PuzzleSolver)->Apply(Fields)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RuleDrivenFill)->Apply(Fields)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace bw
