// Every generator of the shipped design data on 8 by 8 fields that are empty, broken up or nearly full. The
// generator clock stands still, so each request runs its whole search: the time per request is the cost of a full
// search, to compare with the 0.2 s budget. The allocations counter reports what one request allocates (its
// lists, made once per request); the searches themselves allocate nothing inside their loops.

#include "board/FieldState.h"
#include "board/FiguresConfig.h"
#include "engine/Random.h"
#include "generation/BaseGenerator.h"
#include "generation/GeneratorClock.h"
#include "persistence/SaveData.h"
#include "persistence/UserData.h"
#include "services/ConfigLoader.h"
#include "services/GameConfig.h"

#include "AllocationCounter.h"
#include "BenchFields.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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

GameConfig& ShippedConfig()
{
    static const std::unique_ptr<GameConfig> s_config = [] {
        auto config = ConfigLoader::Load(std::filesystem::path(__FILE__).parent_path().parent_path() / "assets");
        if (config == nullptr)
            throw std::runtime_error("The shipped configuration does not load");
        config->Initialize();
        return config;
    }();
    return *s_config;
}

using bench::Field;

FieldState MakeField(Field field)
{
    return bench::MakeField(*ShippedConfig().figuresConfig.GetByID(FiguresConfig::REVIVE_FIGURE_ID), field);
}

const char* FieldName(Field field)
{
    switch (field)
    {
    case Field::Empty:
        return "empty";
    case Field::Fragmented:
        return "fragmented";
    case Field::NearlyFull:
        return "nearly full";
    }
    return "";
}

// One request after another to the shipped generator of that name.
void BM_Generator(benchmark::State& state, const std::string& generatorName)
{
    const auto& generators = ShippedConfig().endlessModeGenerationFlowConfig.generators;
    const auto found = std::find_if(generators.begin(), generators.end(),
        [&generatorName](const auto& generator) { return generator->Name() == generatorName; });
    if (found == generators.end())
    {
        state.SkipWithError("the shipped configuration has no such generator");
        return;
    }
    BaseGenerator& generator = **found;
    const auto field = static_cast<Field>(state.range(0));
    FieldState fieldState = MakeField(field);
    UserData userData;
    SaveData saveData("EndlessModeSaveData");
    GeneratedFigures figures;
    figures.reserve(BaseGenerator::SET_SIZE);
    GeneratorClock::SetSource([] { return 0.0; });
    Random::InitState(1);
    state.SetLabel(FieldName(field));

    const std::size_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state)
    {
        figures.clear();
        benchmark::DoNotOptimize(generator.Get(userData, saveData, fieldState, figures, nullptr));
        benchmark::ClobberMemory();
    }
    const auto requests = static_cast<double>(state.iterations());
    state.counters["allocations"] = static_cast<double>(bench::AllocationCount() - allocationsBefore) / requests;
    GeneratorClock::SetSource({});
}

void Fields(benchmark::internal::Benchmark* benchmark)
{
    benchmark->DenseRange(static_cast<int>(Field::Empty), static_cast<int>(Field::NearlyFull))
        ->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_Generator, RandomGenerator, std::string("RandomGenerator"))->Apply(Fields);
BENCHMARK_CAPTURE(BM_Generator, RandomWithoutCollapseGenerator, std::string("RandomWithoutCollapseGenerator"))
    ->Apply(Fields);
BENCHMARK_CAPTURE(BM_Generator, MaxEdgesCountGenerator, std::string("MaxEdgesCountGenerator"))->Apply(Fields);
BENCHMARK_CAPTURE(BM_Generator, MinEdgesCountGenerator, std::string("MinEdgesCountGenerator"))->Apply(Fields);
BENCHMARK_CAPTURE(BM_Generator, SavePlayerGenerator, std::string("SavePlayerGenerator"))->Apply(Fields);
BENCHMARK_CAPTURE(BM_Generator, DeathGenerator, std::string("DeathGenerator"))->Apply(Fields);
BENCHMARK_CAPTURE(BM_Generator, ThreeFigurePuzzleGenerator, std::string("ThreeFigurePuzzleGenerator"))
    ->Apply(Fields);
BENCHMARK_CAPTURE(BM_Generator, ThreeGuaranteedFigureGenerator, std::string("ThreeGuaranteedFigureGenerator"))
    ->Apply(Fields);

} // namespace
} // namespace bw
