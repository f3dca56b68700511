// The field bitmap is the inner loop of every generator: placement tests, trial placements and the field weight on
// 8 by 8 fields that are empty, broken up or nearly full. Every measured loop must run without allocating, which
// this program checks by counting the allocations made through operator new.

#include "board/FieldState.h"
#include "board/FiguresConfig.h"
#include "services/ConfigLoader.h"
#include "services/GameConfig.h"

#include "AllocationCounter.h"
#include "BenchFields.h"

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

// The configuration loads on the first call and stays until the program exits, so references and
// pointers into it, such as those from Shapes(), remain valid in all the benchmarks. The assets
// folder is found from this source file's own path, two levels up.
const GameConfig& ShippedConfig()
{
    static const std::unique_ptr<GameConfig> s_config =
        ConfigLoader::Load(std::filesystem::path(__FILE__).parent_path().parent_path() / "assets");
    if (s_config == nullptr)
        throw std::runtime_error("The shipped configuration does not load");
    return *s_config;
}

const std::vector<FigureConfig>& Shapes()
{
    return ShippedConfig().figuresConfig.figuresList;
}

using bench::Field;

// The figure with REVIVE_FIGURE_ID is the stamp for each '#', so it must exist in the
// configuration and fill a single cell. A larger one would also cover cells the drawing leaves
// free.
FieldState MakeField(Field field)
{
    return bench::MakeField(*ShippedConfig().figuresConfig.GetByID(FiguresConfig::REVIVE_FIGURE_ID), field);
}

// The first call also loads the configuration, so SetUp has to come before a MeasuredLoop is made;
// otherwise that loading would be counted as allocations of the loop.
void SetUp(benchmark::State& state, FieldState& field)
{
    field = MakeField(static_cast<Field>(state.range(0)));
    state.SetLabel(state.range(0) == 0 ? "empty" : state.range(0) == 1 ? "fragmented" : "nearly full");
}

// Reports the time per operation and fails the run when the measured loop allocated.
class MeasuredLoop
{
public:
    // The count is taken here, so construct this last, directly before the loop: whatever is
    // allocated between here and Finish() is charged to the loop.
    explicit MeasuredLoop(benchmark::State& state) : m_state(state), m_allocationsBefore(bench::AllocationCount()) {}

    void Finish(std::int64_t operationsPerIteration)
    {
        // Read before anything is reported, because adding entries to the counters map allocates
        // too.
        const std::size_t allocations = bench::AllocationCount() - m_allocationsBefore;
        if (allocations != 0)
            m_state.SkipWithError("the measured loop allocated memory");
        m_state.counters["allocations"] = static_cast<double>(allocations);
        // The two flags turn the value into seconds per operation: elapsed time divided by
        // iterations times operations. With 50 operations, 1000 iterations in 1 ms give 20 ns.
        m_state.counters["per_op"] = benchmark::Counter(static_cast<double>(operationsPerIteration),
            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

private:
    benchmark::State& m_state;
    std::size_t m_allocationsBefore;
};

// Every shape at every position of its scan, as the generators test them.
void BM_CanPlaceInPosition(benchmark::State& state)
{
    FieldState field(8, 8);
    SetUp(state, field);
    std::int64_t tests = 0;
    // A shape of width w has 9 - w columns to start from on a side of 8. One of 3 by 2 cells gives
    // 6 * 7 = 42 tests, the number the loops below make for it; change both together.
    for (const FigureConfig& figure : Shapes())
        tests += std::int64_t{9 - figure.SizeX()} * (9 - figure.SizeY());
    MeasuredLoop loop(state);
    for (auto _ : state)
    {
        int fits = 0;
        for (const FigureConfig& figure : Shapes())
            for (int x = 0; x + figure.SizeX() <= 8; ++x)
                for (int y = 0; y + figure.SizeY() <= 8; ++y)
                    fits += field.CanPlaceInPosition(figure, x, y);
        benchmark::DoNotOptimize(fits);
    }
    loop.Finish(tests);
}

// One operation here is a question about the whole field for one shape, so its per_op is not
// comparable with that of a single position test.
void BM_CanFitOnField(benchmark::State& state)
{
    FieldState field(8, 8);
    SetUp(state, field);
    MeasuredLoop loop(state);
    for (auto _ : state)
    {
        int fitting = 0;
        for (const FigureConfig& figure : Shapes())
            fitting += field.CanFitOnField(figure);
        benchmark::DoNotOptimize(fitting);
    }
    loop.Finish(static_cast<std::int64_t>(Shapes().size()));
}

struct Placement
{
    // Points into the shipped configuration's list, which outlives the placements and must not be
    // changed while they are in use.
    const FigureConfig* Figure;
    int X;
    int Y;
};

// Every position of every shape that the field admits, so that the trials below measure the trial alone.
std::vector<Placement> AdmittedPlacements(const FieldState& field)
{
    // The list grows as it is filled and so allocates, which is why it is built before the
    // MeasuredLoop.
    std::vector<Placement> placements;
    for (const FigureConfig& figure : Shapes())
        for (int x = 0; x + figure.SizeX() <= 8; ++x)
            for (int y = 0; y + figure.SizeY() <= 8; ++y)
                if (field.CanPlaceInPosition(figure, x, y))
                    placements.push_back({&figure, x, y});
    return placements;
}

// Place, collapse, measure the edges, undo, remove.
void BM_TrialPlacement(benchmark::State& state)
{
    FieldState field(8, 8);
    SetUp(state, field);
    const std::vector<Placement> placements = AdmittedPlacements(field);
    MeasuredLoop loop(state);
    for (auto _ : state)
    {
        int measured = 0;
        for (const auto& [figure, x, y] : placements)
        {
            field.PlaceFigureToBitmap(*figure, x, y);
            // The far bounds lie one past the figure: at x = 2 with a width of 3, columns 2 to 4
            // are covered and 5 is passed.
            measured += field.DoCollapses(x, y, x + figure->SizeX(), y + figure->SizeY());
            measured += field.GetEdgesCount();
            // Undone in reverse order and with the same bounds as the collapse, so that the field
            // is back in its starting state for the next trial. The placements were admitted
            // against that state alone.
            field.UndoCollapses(x, y, x + figure->SizeX(), y + figure->SizeY());
            field.RemoveFigureFromBitmap(*figure, x, y);
        }
        benchmark::DoNotOptimize(measured);
    }
    loop.Finish(static_cast<std::int64_t>(placements.size()));
}

void BM_GetEdgesCount(benchmark::State& state)
{
    FieldState field(8, 8);
    SetUp(state, field);
    MeasuredLoop loop(state);
    // Nothing changes the field between iterations, and DoNotOptimize keeps the compiler from
    // dropping a call whose result is unused.
    for (auto _ : state)
        benchmark::DoNotOptimize(field.GetEdgesCount());
    loop.Finish(1);
}

void BM_GetWeight(benchmark::State& state)
{
    FieldState field(8, 8);
    SetUp(state, field);
    const FiguresConfig& figures = ShippedConfig().figuresConfig;
    // One call ahead of the count keeps any first-call work out of the measured loop.
    benchmark::DoNotOptimize(field.GetWeight(figures));
    MeasuredLoop loop(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(field.GetWeight(figures));
    loop.Finish(1);
}

void Fields(benchmark::internal::Benchmark* benchmark)
{
    // Both ends are included, so each benchmark runs with 0, 1 and 2. SetUp casts these back to
    // Field, which needs the enum values to stay consecutive.
    benchmark->DenseRange(static_cast<int>(Field::Empty), static_cast<int>(Field::NearlyFull));
}

BENCHMARK(BM_CanPlaceInPosition)->Apply(Fields);
BENCHMARK(BM_CanFitOnField)->Apply(Fields);
BENCHMARK(BM_TrialPlacement)->Apply(Fields);
BENCHMARK(BM_GetEdgesCount)->Apply(Fields);
BENCHMARK(BM_GetWeight)->Apply(Fields);

} // namespace
} // namespace bw
