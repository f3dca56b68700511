// The contract shared by the generators: the time budget on the generator clock, the shuffle, the factory that
// builds the generator assets of the design data, and the post-processing of every generated set.

#include "GeneratorTestSupport.h"

#include "engine/Log.h"
#include "generation/DeathGenerator.h"
#include "generation/EndlessModeGenerationFlowConfig.h"
#include "generation/GeneratorFactory.h"
#include "generation/GeneratorsPostProcess.h"
#include "generation/MaxEdgesCountGenerator.h"
#include "generation/MinEdgesCountGenerator.h"
#include "generation/PlacementSearch.h"
#include "generation/RandomGenerator.h"
#include "generation/RandomWithoutCollapseGenerator.h"
#include "generation/SavePlayerGenerator.h"
#include "generation/ThreeFigurePuzzleGenerator.h"
#include "generation/ThreeGuaranteedFigureGenerator.h"
#include "publisher/StandInTestSupport.h"
#include "publisher/VormelApp.h"
#include "services/ConfigLoader.h"

#include <gmock/gmock.h>

#include <optional>

namespace bw::testing {
namespace {

using ::testing::HasSubstr;

// Opens a request's budget and tells whether it is spent.
class BudgetProbe final : public BaseGenerator
{
public:
    // Present only because the interface demands it; the budget tests use Start and IsSpent.
    BaseGenerator* Get(const UserData&, SaveData&, FieldState&, GeneratedFigures&, BaseGenerator*) override
    {
        return this;
    }

    void Start() { Started(); }

    // CheckTimeout reports a spent budget by throwing, which is turned into a value here so that a
    // test can compare it.
    bool IsSpent() const
    {
        try
        {
            CheckTimeout();
            return false;
        }
        catch (const Timeout&)
        {
            return true;
        }
    }
};

struct BudgetCase
{
    const char* Name;
    // Left empty, no remote value is supplied and the built-in budget applies.
    std::optional<double> RemoteTimeout;
    double Elapsed;
    bool Spent;
};

class GeneratorBudgetTest : public StandInTest, public ::testing::WithParamInterface<BudgetCase>
{
protected:
    // The clock source is static and outlives the test, while the lambda set below refers to a
    // local variable of the test body. Resetting it here also covers a test that ends early.
    ~GeneratorBudgetTest() override { GeneratorClock::SetSource({}); }

    GameConfig config;
};

TEST_P(GeneratorBudgetTest, TheBudgetIsSpentOnceGeneratorTimeoutSecondsHavePassedSinceTheRequestStarted)
{
    // The remote value has to be in place before init, and both come before the request starts.
    if (GetParam().RemoteTimeout)
    {
        const nlohmann::json remote{{"generatorTimeout", *GetParam().RemoteTimeout}};
        StartStandIn(m_folder.Write("remote.json", remote.dump()), 0.0);
        VormelApp::init();
    }
    double now = 100.0;
    GeneratorClock::SetSource([&now] { return now; });
    BudgetProbe probe;
    probe.Initialize(config);
    probe.Start();
    // The time moves only after Start, so the whole step counts as elapsed.
    now += GetParam().Elapsed;
    EXPECT_EQ(probe.IsSpent(), GetParam().Spent);
}

// The budget is spent on reaching the limit, not only beyond it: 0.4999 of 0.5 seconds is not
// enough, but exactly 0.5 is. The default is only bracketed, between 0.15 and 0.25 seconds.
INSTANTIATE_TEST_SUITE_P(Budgets, GeneratorBudgetTest,
    ::testing::Values(BudgetCase{"DefaultNotYet", std::nullopt, 0.15, false},
        BudgetCase{"DefaultSpent", std::nullopt, 0.25, true},
        BudgetCase{"RemoteJustBefore", 0.5, 0.4999, false},
        BudgetCase{"RemoteExactlyReached", 0.5, 0.5, true}),
    [](const ::testing::TestParamInfo<BudgetCase>& testInfo) { return std::string(testInfo.param.Name); });

class GeneratorClockTest : public StandInTest
{
};

TEST_F(GeneratorClockTest, WithoutASourceItFollowsTheEnginesRealTimeAndASourceReplacesIt)
{
    // Moves the engine's time forward before the two clocks are compared.
    m_app.Clock().Advance(3.5);
    EXPECT_DOUBLE_EQ(GeneratorClock::Now(), Time::RealtimeSinceStartup());
    GeneratorClock::SetSource([] { return 42.0; });
    EXPECT_DOUBLE_EQ(GeneratorClock::Now(), 42.0);
    // An empty source brings back the engine's time.
    GeneratorClock::SetSource({});
    EXPECT_DOUBLE_EQ(GeneratorClock::Now(), Time::RealtimeSinceStartup());
}

// Rebuilds the shuffle in its plainest form, taking entries out of a shrinking list, and expects
// the same order from the real one. This fixes the sequence of random draws as well as the result,
// so a different but equally fair shuffle would fail.
TEST(ShuffleTest, DrawsEachEntryOutOfTheRemainingOnesByAUniformIndex)
{
    const std::vector<int> source{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (std::uint64_t seed : {1u, 2u, 3u, 4u})
    {
        Random::InitState(seed);
        std::vector<int> remaining = source;
        std::vector<int> drawn;
        while (!remaining.empty())
        {
            // The upper bound is exclusive, so the index always lies within the remaining entries.
            const auto pick = remaining.begin() + Random::Range(0, static_cast<int>(remaining.size()));
            drawn.push_back(*pick);
            remaining.erase(pick);
        }
        // The model above has used up random numbers, so the stream is set back to let the shuffle
        // see the same ones.
        Random::InitState(seed);
        std::vector<int> shuffled = source;
        PlacementSearch::Shuffle(shuffled);
        EXPECT_EQ(shuffled, drawn) << "seed " << seed;
    }
}

// The fallback link of a generator class that has one.
BaseGenerator* FallbackOf(const BaseGenerator& generator)
{
    // The link is read through the concrete class, so a new generator class with a fallback needs
    // its own branch here. Without one it looks like a class that has no fallback, and the chain
    // test skips it.
    if (const auto* withoutCollapse = dynamic_cast<const RandomWithoutCollapseGenerator*>(&generator))
        return withoutCollapse->fallbackGenerator;
    if (const auto* minEdges = dynamic_cast<const MinEdgesCountGenerator*>(&generator))
        return minEdges->fallbackGenerator;
    if (const auto* death = dynamic_cast<const DeathGenerator*>(&generator))
        return death->fallbackGenerator;
    if (const auto* puzzle = dynamic_cast<const ThreeFigurePuzzleGenerator*>(&generator))
        return puzzle->fallbackGenerator;
    if (const auto* guaranteed = dynamic_cast<const ThreeGuaranteedFigureGenerator*>(&generator))
        return guaranteed->fallbackGenerator;
    return nullptr;
}

class ShippedGeneratorsTest : public GeneratorTest
{
protected:
    // The check stands in SetUp because a fatal assertion returns from its function, which a
    // constructor does not allow.
    void SetUp() override
    {
        shipped = ConfigLoader::Load(ShippedAssets());
        ASSERT_NE(shipped, nullptr);
        shipped->Initialize();
    }

    const EndlessModeGenerationFlowConfig& Flow() const { return shipped->endlessModeGenerationFlowConfig; }

    std::unique_ptr<GameConfig> shipped;
};

TEST_F(ShippedGeneratorsTest, HoldOneGeneratorOfEachClassWhoseFallbackChainsEndInTheRandomGenerator)
{
    const auto& generators = Flow().generators;
    ASSERT_EQ(generators.size(), 8u);
    EXPECT_NE(Flow().Get<RandomGenerator>(), nullptr);
    EXPECT_NE(Flow().Get<MaxEdgesCountGenerator>(), nullptr);
    EXPECT_NE(Flow().Get<SavePlayerGenerator>(), nullptr);
    for (const auto& generator : generators)
    {
        // Generators without a link, such as the random one itself, have no chain to follow.
        if (FallbackOf(*generator) == nullptr)
            continue;
        const BaseGenerator* last = generator.get();
        // Walks to the last link. The loop ends only if the chain has no circle, which the factory
        // guarantees by refusing such lists while reading.
        for (const BaseGenerator* next = FallbackOf(*last); next != nullptr; next = FallbackOf(*next))
            last = next;
        EXPECT_EQ(last, Flow().Get<RandomGenerator>()) << generator->Name();
    }
    // The puzzle generator reaches the random one in two steps, through the guaranteed figures.
    EXPECT_EQ(FallbackOf(*Flow().Get<ThreeFigurePuzzleGenerator>()), Flow().Get<ThreeGuaranteedFigureGenerator>());
}

TEST_F(ShippedGeneratorsTest, NameOnlyCatalogueShapesAndAlwaysDealThreeFigures)
{
    LogCapture log;
    // The fields range from wide open to almost full, with a broken-up one between them, so
    // generators have to deal both when they succeed and when they must fall back.
    const std::vector<std::vector<std::string>> fields{EMPTY_FIELD, ONE_GAP_PER_LINE,
        {"#..##.#.", ".##..#..", "#...##.#", "..#....#", "##.#.#..", ".#..#.##", "#.##...#", "..#.##.."}};
    for (const auto& rows : fields)
    {
        FieldState field = Field(rows);
        for (const auto& generator : Flow().generators)
        {
            Request(*generator, field);
            EXPECT_EQ(dealt.size(), 3u) << generator->Name();
            for (const FigureConfig* figure : dealt)
                EXPECT_NE(figure, nullptr) << generator->Name();
        }
    }
    // Checked once at the end, so the capture also covers errors logged while a generator was
    // falling back.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

struct FactoryErrorCase
{
    const char* Name;
    const char* Json;
    const char* Path;
    const char* Reason;
};

class GeneratorFactoryErrorTest : public ::testing::TestWithParam<FactoryErrorCase>
{
};

TEST_P(GeneratorFactoryErrorTest, ABrokenListIsAReadingErrorNamingTheEntry)
{
    try
    {
        EndlessModeGenerationFlowConfig flow;
        ReadValue(nlohmann::json{{"generators", nlohmann::json::parse(GetParam().Json)}}, flow);
        // Reached only if reading did not throw.
        FAIL() << "the list was read";
    }
    catch (const JsonReadError& error)
    {
        // The path must match exactly, since it leads a designer to the faulty entry, while for
        // the reason a characteristic part is enough.
        EXPECT_EQ(error.Path(), GetParam().Path);
        EXPECT_THAT(error.Reason(), HasSubstr(GetParam().Reason));
    }
}

// A valid entry that goes first in the lists, so that the entry under test is generators[1] and
// fallbacks have a target.
constexpr const char* RANDOM = R"({"class": "RandomGenerator", "m_fallbackList": [{"id": 2}, {"id": 3}],
    "m_weights": [{"weights": [{"ID": 2, "Weight": 1}]}]})";

std::string ListWith(const std::string& entry)
{
    return std::string("[") + RANDOM + ", " + entry + "]";
}

// These strings own the text that the cases below point to through c_str, so they have to live as
// long as the tests do.
const std::string UNKNOWN_CLASS = ListWith(R"({"class": "LuckyGenerator"})");
const std::string NO_CLASS = ListWith(R"({"figuresList": []})");
// An entry without a name goes by its class name, so this one collides with the unnamed random
// generator before it.
const std::string TWICE_NAMED = ListWith(R"({"class": "MaxEdgesCountGenerator", "name": "RandomGenerator"})");
const std::string NO_FALLBACK = ListWith(R"({"class": "DeathGenerator"})");
const std::string UNKNOWN_FALLBACK = ListWith(R"({"class": "DeathGenerator", "fallbackGenerator": "Luck"})");
// A fallback on a class that takes none is refused, not ignored.
const std::string FALLBACK_NOT_TAKEN =
    ListWith(R"({"class": "SavePlayerGenerator", "fallbackGenerator": "RandomGenerator"})");
// Adds two entries that point at each other. The error is expected at the first of them,
// generators[1].
const std::string CIRCLE = ListWith(R"({"class": "DeathGenerator", "name": "A", "fallbackGenerator": "B"},
    {"class": "MinEdgesCountGenerator", "name": "B", "fallbackGenerator": "A"})");
// The tray has the slots 0 to 2, so the 3 lies outside although the list has the right length.
const std::string BAD_INDICES =
    ListWith(R"({"class": "MinEdgesCountGenerator", "fallbackGenerator": "RandomGenerator", "m_indices": [2, 0, 3]})");
const std::string BAD_FIELD = ListWith(R"({"class": "MaxEdgesCountGenerator", "figuresList": [{"id": "big"}]})");

// The last three cases spell out their own list, because the fault sits in the random generator
// itself and the path begins with generators[0]. A list that is no list at all is reported without
// an index.
INSTANTIATE_TEST_SUITE_P(Lists, GeneratorFactoryErrorTest,
    ::testing::Values(FactoryErrorCase{"NotAList", R"({"class": "RandomGenerator"})", "generators", "expected a list"},
        FactoryErrorCase{"UnknownClass", UNKNOWN_CLASS.c_str(), "generators[1].class", "no generator class LuckyGenerator"},
        FactoryErrorCase{"NoClass", NO_CLASS.c_str(), "generators[1].class", "class is missing"},
        FactoryErrorCase{"NameUsedTwice", TWICE_NAMED.c_str(), "generators[1].name", "used twice"},
        FactoryErrorCase{"NoFallback", NO_FALLBACK.c_str(), "generators[1].fallbackGenerator", "needs a fallback"},
        FactoryErrorCase{
            "UnknownFallback", UNKNOWN_FALLBACK.c_str(), "generators[1].fallbackGenerator", "no generator named Luck"},
        FactoryErrorCase{
            "FallbackNotTaken", FALLBACK_NOT_TAKEN.c_str(), "generators[1].fallbackGenerator", "has no fallback"},
        FactoryErrorCase{"Circle", CIRCLE.c_str(), "generators[1].fallbackGenerator", "comes back to itself"},
        FactoryErrorCase{"SlotOutsideTheTray", BAD_INDICES.c_str(), "generators[1].m_indices", "three slot indexes"},
        FactoryErrorCase{"FieldOfTheWrongKind", BAD_FIELD.c_str(), "generators[1].figuresList[0].id", "whole number"},
        FactoryErrorCase{"NoWeightGroup",
            R"([{"class": "RandomGenerator", "m_fallbackList": [{"id": 2}, {"id": 3}]}])", "generators[0].m_weights",
            "at least one weight group"},
        FactoryErrorCase{"GroupWithoutPositiveWeight",
            R"([{"class": "RandomGenerator", "m_fallbackList": [{"id": 2}, {"id": 3}],
                "m_weights": [{"weights": [{"ID": 2, "Weight": 1}]}, {"weights": [{"ID": 2, "Weight": 0}]}]}])",
            "generators[0].m_weights[1]", "no positive weight"},
        FactoryErrorCase{"FallbackListOfOneShape",
            R"([{"class": "RandomGenerator", "m_fallbackList": [{"id": 2}, {"id": 2}],
                "m_weights": [{"weights": [{"ID": 2, "Weight": 1}]}]}])",
            "generators[0].m_fallbackList", "two different shapes"}),
    [](const ::testing::TestParamInfo<FactoryErrorCase>& testInfo) { return std::string(testInfo.param.Name); });

TEST(GeneratorFactoryTest, LinksFallbacksByNameWhateverTheirPlaceInTheList)
{
    // The first two entries name fallbacks that come later in the list, so links can be resolved
    // only once all entries exist.
    const auto generators = GeneratorFactory::CreateAll(nlohmann::json::parse(
        std::string(R"([{"class": "ThreeFigurePuzzleGenerator", "fallbackGenerator": "Guaranteed"},
            {"class": "ThreeGuaranteedFigureGenerator", "name": "Guaranteed", "fallbackGenerator": "RandomGenerator"},
            )") + RANDOM + "]"));
    ASSERT_EQ(generators.size(), 3u);
    EXPECT_EQ(generators[0]->Name(), "ThreeFigurePuzzleGenerator");
    EXPECT_EQ(generators[1]->Name(), "Guaranteed");
    EXPECT_EQ(FallbackOf(*generators[0]), generators[1].get());
    EXPECT_EQ(FallbackOf(*generators[1]), generators[2].get());
    // Asked for a single unknown class, the factory returns null; reading a list with such a class
    // is an error.
    EXPECT_EQ(GeneratorFactory::Create("LuckyGenerator", nlohmann::json::object()), nullptr);
}

TEST(FlowConfigGeneratorsTest, TheFirstGeneratorOfAClassIsFoundAndAMissingClassIsNone)
{
    EndlessModeGenerationFlowConfig flow;
    // Two generators of one class are allowed as long as their names differ, and the lookup by
    // class returns the earlier one.
    ReadValue(nlohmann::json::parse(std::string(R"({"generators": [)") + RANDOM + R"(,
        {"class": "MaxEdgesCountGenerator", "name": "FirstMax"}, {"class": "MaxEdgesCountGenerator", "name": "SecondMax"}]})"),
        flow);
    ASSERT_NE(flow.Get<MaxEdgesCountGenerator>(), nullptr);
    EXPECT_EQ(flow.Get<MaxEdgesCountGenerator>()->Name(), "FirstMax");
    EXPECT_EQ(flow.Get<DeathGenerator>(), nullptr);
}

struct PostProcessCase
{
    const char* Name;
    std::vector<std::string> Field;
    // Shape ids, where 0 stands for an empty entry.
    std::vector<int> Set;
    std::vector<int> Expected;
    std::size_t Warnings;
};

class PostProcessTest : public GeneratorTest, public ::testing::WithParamInterface<PostProcessCase>
{
protected:
    PostProcessTest()
    {
        // The candidates are tried in this order: 7, 16, 2, 4. Shape 5 is the last resort when
        // none of them fits.
        ReadValue(nlohmann::json{{"m_figures", FigureList({7, 16, 2, 4})}, {"m_smallCube", {{"id", 5}}}}, postProcess);
        postProcess.Initialize(config);
    }

    GeneratorsPostProcess postProcess;
};

// A field where only a cell and a horizontal domino fit: the top-left corner is the one room left.
const std::vector<std::string> CORNER_ROOM = {
    "..######", "########", "########", "########", "########", "########", "########", "########"};

TEST_P(PostProcessTest, FillsEmptyEntriesAndBreaksUpThreeEqualFiguresWithTheFirstCandidateThatFits)
{
    LogCapture log;
    GeneratedFigures figures;
    // The test turns an id of 0 into a null figure, the form in which the post-processing meets an
    // empty entry.
    for (int id : GetParam().Set)
        figures.push_back(id == 0 ? nullptr : Shape(id));
    postProcess.Process(figures, Field(GetParam().Field));
    EXPECT_EQ(IdsOf(figures), GetParam().Expected);
    EXPECT_EQ(log.Count(LogLevel::Warning), GetParam().Warnings);
}

// For three equal figures the middle one is replaced: 4, 4, 4 becomes 4, 7, 4, and 7, 7, 7 skips
// the equal candidate 7 and takes 16. Filling comes before this check. Three empty entries thus
// first become 7, 7, 7, with one warning each, and then 7, 16, 7. Breaking up equal figures logs
// no warning, and a set of two is left alone even when both are equal.
INSTANTIATE_TEST_SUITE_P(Sets, PostProcessTest,
    ::testing::Values(PostProcessCase{"TwoEqualStay", EMPTY_FIELD, {4, 4, 6}, {4, 4, 6}, 0},
        PostProcessCase{"ThreeEqualGetTheFirstCandidate", EMPTY_FIELD, {4, 4, 4}, {4, 7, 4}, 0},
        PostProcessCase{"TheCandidateOfTheSameShapeIsPassedOver", EMPTY_FIELD, {7, 7, 7}, {7, 16, 7}, 0},
        PostProcessCase{"CandidatesThatDoNotFitArePassedOver", CORNER_ROOM, {4, 4, 4}, {4, 2, 4}, 0},
        PostProcessCase{"NoCandidateFitsSoTheSmallCubeComes", ONE_GAP_PER_LINE, {3, 3, 3}, {3, 5, 3}, 0},
        PostProcessCase{"AnEmptyEntryGetsTheFirstFittingCandidate", EMPTY_FIELD, {4, 0, 6}, {4, 7, 6}, 1},
        PostProcessCase{"EmptyEntriesThatBecomeThreeEqualAreBrokenUp", EMPTY_FIELD, {0, 0, 0}, {7, 16, 7}, 3},
        PostProcessCase{"WithoutRoomAnEmptyEntryGetsTheSmallCube", ONE_GAP_PER_LINE, {0, 5, 6}, {5, 5, 6}, 1},
        PostProcessCase{"ASetThatIsNotThreeIsOnlyFilled", EMPTY_FIELD, {4, 4}, {4, 4}, 0}),
    [](const ::testing::TestParamInfo<PostProcessCase>& testInfo) { return std::string(testInfo.param.Name); });

} // namespace
} // namespace bw::testing
