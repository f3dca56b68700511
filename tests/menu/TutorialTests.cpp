/*
 * Tests the tutorial at two levels: the step list as plain data, and the whole game process played
 * through simulated pointer input. The data tests take a valid three-step list, break one thing in
 * it and look for the matching words in what FindProblem returns. The process tests start the game
 * on a temporary data folder, wait until the tray is ready, drag figures onto slots and compare
 * field, tray, open slots, hand and stored data with the current step. Starting again over the
 * same folder plays the part of quitting and coming back.
 */
#include "app/GameLauncher.h"
#include "app/GameProcessTestSupport.h"
#include "board/FieldMatrix.h"
#include "board/FieldSlot.h"
#include "board/Figure.h"
#include "board/FiguresContainer.h"
#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "menu/TutorialConfig.h"
#include "menu/TutorialController.h"
#include "menu/TutorialHand.h"
#include "modes/classic/EndlessModePanel.h"
#include "modes/classic/EndlessModePanelHeader.h"
#include "persistence/SaveData.h"
#include "persistence/UserData.h"
#include "publisher/StandInTestSupport.h"
#include "services/ConfigLoader.h"
#include "services/GameConfig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bw {
namespace {

// Width and height of the classic field, so a step's field holds 8 * 8 = 64 cells.
constexpr int SIDE = 8;

using testing::GameProcess;
using testing::ShippedAssets;

// Loaded on the first call and then shared by the tests of this run, which is why it is handed out
// as const: a change made by one test would reach the others.
const GameConfig& ShippedConfig()
{
    static const std::unique_ptr<GameConfig> config = ConfigLoader::Load(ShippedAssets());
    return *config;
}

// Builds a field stored row by row, with x + y * SIDE as the index: cell (6, 7) is entry 6 + 7 * 8
// = 62. Cells not named in the list stay empty, and the named ones all get the same kind.
std::vector<int> FieldWith(const std::vector<Vec2Int>& filled, int kind = 0)
{
    std::vector<int> field(SIDE * SIDE, NO_RECT_TYPE);
    for (const Vec2Int& cell : filled)
        field[static_cast<std::size_t>(cell.x + cell.y * SIDE)] = kind;
    return field;
}

// Gives the cells of one row from left to right without the listed columns, so row 7 without
// columns 6 and 7 leaves (0, 7) to (5, 7) and a gap for a horizontal pair.
std::vector<Vec2Int> RowExcept(int y, std::vector<int> exceptColumns)
{
    std::vector<Vec2Int> cells;
    for (int x = 0; x < SIDE; ++x)
        if (std::find(exceptColumns.begin(), exceptColumns.end(), x) == exceptColumns.end())
            cells.push_back({x, y});
    return cells;
}

std::vector<Vec2Int> ColumnExcept(int x, std::vector<int> exceptRows)
{
    std::vector<Vec2Int> cells;
    for (int y = 0; y < SIDE; ++y)
        if (std::find(exceptRows.begin(), exceptRows.end(), y) == exceptRows.end())
            cells.push_back({x, y});
    return cells;
}

// Three steps: a row completed by a horizontal pair, then a column (whose bottom cell the first clear freed)
// completed by a vertical pair, then a single cell next to one item.
TutorialConfig ThreeSteps()
{
    // Row 7 is filled up to column 5, and figure 2 completes it. The second step then puts items
    // on column 0 from row 2 down, including (0, 7), which is free only because the first step
    // cleared that row. The list is therefore valid only if the check carries the field from step
    // to step.
    TutorialConfig config;
    config.steps = {
        {FieldWith(RowExcept(7, {6, 7})), 2, {{6, 7}, {7, 7}}},
        {FieldWith(ColumnExcept(0, {0, 1}), 3), 3, {{0, 0}, {0, 1}}},
        {FieldWith({{3, 3}}, 5), 5, {{4, 4}}},
    };
    return config;
}

TEST(TutorialConfigTest, TheShippedStepsPlayOnTheClassicField)
{
    const TutorialConfig config = TutorialConfig::ReadFile(ShippedAssets() / TutorialConfig::ASSET_FILE);
    EXPECT_GE(config.steps.size(), 3u);
    EXPECT_LE(config.steps.size(), 4u);
    EXPECT_EQ(config.FindProblem(ShippedConfig().figuresConfig, SIDE, SIDE), std::nullopt);
}

// The broken cases below all start from this list, so it has to pass unchanged for their problems
// to come from the one thing each of them alters.
TEST(TutorialConfigTest, StepsThatFollowFromOneAnotherHaveNoProblem)
{
    EXPECT_EQ(ThreeSteps().FindProblem(ShippedConfig().figuresConfig, SIDE, SIDE), std::nullopt);
}

// One way to spoil the valid list, together with the text that the reported problem must contain.
struct BrokenSteps
{
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char* Name;
    // Edits a copy that is built afresh for each case, so no change leaks into the next one.
    std::function<void(TutorialConfig&)> Break;
    const char* Problem;
};

class TutorialConfigProblemTest : public ::testing::TestWithParam<BrokenSteps>
{
};

TEST_P(TutorialConfigProblemTest, NamesWhatCannotBePlayed)
{
    TutorialConfig config = ThreeSteps();
    GetParam().Break(config);
    const auto problem = config.FindProblem(ShippedConfig().figuresConfig, SIDE, SIDE);
    // Stops here when no problem is reported, because the next line dereferences the optional.
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find(GetParam().Problem), std::string::npos) << *problem;
}

// Each entry changes a single property. Removing one of 64 cells gives the 63 in the message, and
// target (8, 0) is one past the last column, 7. Messages count steps from 0, so an edit of
// steps[2] is reported as step 2. The last entry alters step 0 but expects the complaint at step
// 1, where the leftover item gets in the way.
INSTANTIATE_TEST_SUITE_P(Steps, TutorialConfigProblemTest,
    ::testing::Values(
        BrokenSteps{"NoSteps", [](TutorialConfig& c) { c.steps.clear(); }, "no steps"},
        BrokenSteps{"ShortField", [](TutorialConfig& c) { c.steps[0].field.pop_back(); }, "step 0 has 63 field cells"},
        BrokenSteps{"GemOnTheField", [](TutorialConfig& c) { c.steps[2].field[0] = 11; },
            "step 2: cell (0, 0) holds 11"},
        BrokenSteps{"UnknownFigure", [](TutorialConfig& c) { c.steps[1].figure = 999; }, "no figure with id 999"},
        BrokenSteps{"TargetsOfAnotherShape", [](TutorialConfig& c) { c.steps[0].targetPositions = {{5, 7}, {7, 7}}; },
            "not the cells of figure 2"},
        BrokenSteps{"TooManyTargets", [](TutorialConfig& c) { c.steps[2].targetPositions.push_back({5, 4}); },
            "not the cells of figure 5"},
        BrokenSteps{"TargetOnAnItem", [](TutorialConfig& c) { c.steps[2].targetPositions = {{3, 3}}; },
            "target (3, 3) is not an empty cell"},
        BrokenSteps{"TargetOffTheField", [](TutorialConfig& c) { c.steps[2].targetPositions = {{8, 0}}; },
            "target (8, 0)"},
        // Dropped one row higher, the first figure clears nothing, so the row's item at (0, 7) stays in the way.
        BrokenSteps{"ItemOnACellTheStepBeforeLeftFilled",
            [](TutorialConfig& c) { c.steps[0].targetPositions = {{6, 6}, {7, 6}}; },
            "step 1: cell (0, 7) still holds an item"}),
    [](const ::testing::TestParamInfo<BrokenSteps>& testInfo) { return std::string(testInfo.param.Name); });

// Covers text that is cut off, a list of the wrong JSON type, a step with a field of the wrong
// type and a file that does not exist. Each must end in an empty step list and a logged error, not
// in an exception.
TEST(TutorialConfigTest, AnUnreadableAssetIsLoggedAndGivesNoSteps)
{
    bw::testing::TemporaryFolder folder;
    const struct
    {
        std::filesystem::path File;
        const char* Error;
    } cases[] = {
        {folder.Write("NotJson.json", "{\"steps\": ["), "cannot be read"},
        {folder.Write("WrongKind.json", "{\"steps\": 3}"), "cannot be read"},
        {folder.Write("BadStep.json", "{\"steps\": [{\"figure\": \"two\"}]}"), "figure"},
        {folder.Path() / "Missing.json", "the file cannot be opened"},
    };
    for (const auto& testCase : cases)
    {
        // Created anew for every file, so an error logged for an earlier case cannot satisfy a
        // later one.
        LogCapture capture;
        const TutorialConfig config = TutorialConfig::ReadFile(testCase.File);
        EXPECT_TRUE(config.steps.empty()) << testCase.File;
        EXPECT_TRUE(capture.Contains(LogLevel::Error, testCase.Error)) << testCase.File;
    }
}

float Distance(Vec2 from, Vec2 to)
{
    return (to - from).Length();
}

// The first start of the game on an empty data folder, which opens the classic game in its tutorial.
class TutorialTest : public ::testing::Test
{
protected:
    TutorialTest() { Start(); }

    void Start(const std::filesystem::path& assets = ShippedAssets())
    {
        // The old process has to be gone before the new one is built. Assigning the result of
        // make_unique alone would construct the second while the first is still alive on the same
        // data folder.
        m_process.reset();
        m_process = std::make_unique<GameProcess>(m_data.Path(), assets);
    }

    // Runs until the launch has shown the classic panel with the step's figure at rest in the tray.
    void StepUntilStepShown() { ASSERT_TRUE(m_process->StepUntilTrayReady()); }

    // These accessors dereference the panel without a check, so they are for use after the process
    // has been stepped until the tray is ready.
    EndlessModePanel& Panel() { return *m_process->Panel(); }
    TutorialController& Tutorial() { return *Panel().GetNode().GetComponentInChildren<TutorialController>(); }
    const TutorialStepState& Step(std::size_t index) { return Tutorial().Config().steps[index]; }
    // Null when that tray position is empty, which TrayShapes turns into -1.
    Figure* TrayFigure(int index) { return Panel().FiguresContainer().GetFigure(index); }
    Vec2 SlotCentre(Vec2Int cell) { return Panel().FieldMatrix()(cell.x, cell.y)->Transform().WorldPosition(); }
    bool HeaderUsable() { return Panel().Header().GetNode().GetComponentInChildren<Button>()->Interactable; }

    // Lists the figure ids by tray position, with -1 for an empty one. A tutorial step with figure
    // 2 reads {-1, 2, -1}, as its figure lies in the middle.
    std::vector<int> TrayShapes()
    {
        std::vector<int> shapes;
        for (int i = 0; i < FiguresContainer::TRAY_SIZE; ++i)
            shapes.push_back(TrayFigure(i) != nullptr ? TrayFigure(i)->Config().ID : -1);
        return shapes;
    }

    long EmptyTrayPositions()
    {
        const std::vector<int> shapes = TrayShapes();
        return std::count(shapes.begin(), shapes.end(), -1);
    }

    // Collects the slots that accept a drop, row by row from the top and left to right within a
    // row. Tests compare the result directly with targetPositions, so a step's targets must be
    // listed in that same order.
    std::vector<Vec2Int> OpenSlots()
    {
        std::vector<Vec2Int> open;
        const FieldMatrix& field = Panel().FieldMatrix();
        for (int y = 0; y < field.SizeY(); ++y)
            for (int x = 0; x < field.SizeX(); ++x)
                if (field(x, y)->Interactable())
                    open.push_back({x, y});
        return open;
    }

    // Presses the figure and carries it until its first item is over the cell; the release is left to the caller.
    void CarryFigure(Figure& figure, Vec2Int cell)
    {
        // The press is stepped once before anything is measured, so that the figure has reacted to
        // being picked up.
        HeadlessApp& app = m_process->App();
        Vec2 pointer = figure.Transform().WorldPosition();
        app.Press(pointer);
        app.Step();
        // Measured from the first item, not from the figure's centre, because the caller names the
        // cell that this item should cover. The pointer then travels the same offset in five equal
        // moves with a step after each, like a real drag.
        const Vec2 offset = SlotCentre(cell) - figure.Items().front()->Transform().WorldPosition();
        for (int i = 1; i <= 5; ++i)
        {
            app.MoveTo(pointer + offset * (static_cast<float>(i) / 5.0f));
            app.Step();
        }
        // Kept so that ReleaseFigure lets go exactly where the drag ended; it relies on
        // CarryFigure having run first.
        m_pointer = pointer + offset;
        app.Step(2);
    }

    void ReleaseFigure() { m_process->App().Release(m_pointer); }

    // Drops the step's figure with its first item over the cell and runs until it has landed or is back at rest.
    void DropStepFigure(Vec2Int cell)
    {
        // A landed figure's node may be gone, so the loop below holds a reference it can ask
        // instead of a raw pointer. A null node means the figure has landed, and one that no
        // longer moves means it is at rest again. The limit of 120 steps is two seconds.
        const NodeRef figure = TrayFigure(TutorialController::FIGURE_TRAY_INDEX)->GetNode().Ref();
        CarryFigure(*TrayFigure(TutorialController::FIGURE_TRAY_INDEX), cell);
        ReleaseFigure();
        ASSERT_TRUE(m_process->App().StepUntil([&] {
            const Node* node = figure.Get();
            return node == nullptr || !node->GetComponent<Figure>()->IsMoving();
        }, 120));
    }

    // The shipped steps list their targets in the order of the figure's cells.
    void DropOnTargets(std::size_t step) { DropStepFigure(Step(step).targetPositions.front()); }

    // Runs 60 steps for each second and rounds to the nearest step: 0.1 seconds gives 6.5, cut to
    // 6. Without the half, a product just under a whole number would lose a step.
    void StepSeconds(float seconds)
    {
        m_process->App().Step(static_cast<int>(seconds * 60.0f + 0.5f));
    }

    // Survives Start, so a second process finds what the first one saved. It is declared before
    // m_process and so destroyed after it, which keeps the folder in place until the process has
    // shut down.
    bw::testing::TemporaryFolder m_data;
    std::unique_ptr<GameProcess> m_process;
    Vec2 m_pointer;
};

TEST_F(TutorialTest, TheFirstStartShowsTheFirstStepWithOnlyItsTargetsOpenAndTheHand)
{
    StepUntilStepShown();
    EXPECT_EQ(GameLauncher::UserData().FirstTutorialStep, 0);
    EXPECT_EQ(GameProcess::FieldKinds(Panel().FieldMatrix()), Step(0).field);
    EXPECT_EQ(TrayShapes(), (std::vector<int>{-1, Step(0).figure, -1}));
    EXPECT_EQ(OpenSlots(), Step(0).targetPositions);
    EXPECT_FALSE(HeaderUsable());
    EXPECT_EQ(SaveData::FromJson("stored", m_process->StoredGame()).Field, Step(0).field) << "the step is stored";

    ASSERT_TRUE(Tutorial().Hand().IsPlaying());
    // The hand drags a copy with one child for each item of the tray figure, while the real figure
    // stays in the tray for the player.
    const Node* copy = Tutorial().Hand().DemonstrationFigure();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ChildCount(), TrayFigure(1)->Items().size());
    EXPECT_TRUE(Tutorial().Hand().AnimationRoot().ActiveInHierarchy());
}

TEST_F(TutorialTest, TheHandCarriesTheCopyFromTheTrayOntoTheTargets)
{
    StepUntilStepShown();
    const Figure& figure = *TrayFigure(1);
    const TutorialConfig::HandTimings& timings = Tutorial().Config().hand;
    const TutorialHand& hand = Tutorial().Hand();
    // The pass restarts at the tray; catch it there.
    ASSERT_TRUE(m_process->App().StepUntil(
        [&] { return Distance(hand.AnimationRoot().Transform().WorldPosition(), figure.Transform().WorldPosition()) < 0.5f; },
        600));
    // From the moment the copy rests at the tray, a pass waits delayBeforeMove and then travels
    // for moveTime, so their sum lands exactly on the arrival.
    StepSeconds(timings.delayBeforeMove + timings.moveTime);
    // At the target the copy is at the field's scale and each of its cells lies on a target slot.
    const Node& copy = *hand.DemonstrationFigure();
    EXPECT_NEAR(copy.Transform().LocalScale().x, 1.0f, 1e-3f);
    // Child i is compared with target i, so this also checks that the targets are listed in the
    // order of the figure's cells.
    for (std::size_t i = 0; i < copy.ChildCount(); ++i)
        EXPECT_LT(Distance(copy.Child(i).Transform().WorldPosition(), SlotCentre(Step(0).targetPositions[i])), 1.0f) << i;
    EXPECT_LT(Distance(hand.HandRoot().Transform().WorldPosition(),
        copy.Child(copy.ChildCount() - 1).Transform().WorldPosition()), 0.5f) << "the hand is on the copy's last cell";
}

TEST_F(TutorialTest, ADropOffTheTargetsIsRefusedAndTheDemonstrationStartsAgainFromTheTray)
{
    StepUntilStepShown();
    Figure& figure = *TrayFigure(1);
    const Vec2 trayPosition = figure.Transform().WorldPosition();
    CarryFigure(figure, {0, 0});
    EXPECT_FALSE(Tutorial().Hand().AnimationRoot().ActiveInHierarchy()) << "the hand hides while the player drags";
    ReleaseFigure();
    ASSERT_TRUE(m_process->StepUntilTrayReady(120));

    EXPECT_EQ(GameLauncher::UserData().FirstTutorialStep, 0);
    // Compares addresses: it must be the very figure that was dragged, not a newly dealt one of
    // the same shape.
    EXPECT_EQ(TrayFigure(1), &figure) << "the figure is back in the tray";
    EXPECT_EQ(GameProcess::FieldKinds(Panel().FieldMatrix()), Step(0).field);
    m_process->App().Step();
    EXPECT_TRUE(Tutorial().Hand().AnimationRoot().ActiveInHierarchy());
    EXPECT_LT(Distance(Tutorial().Hand().AnimationRoot().Transform().WorldPosition(), trayPosition), 0.5f);
}

TEST_F(TutorialTest, EachDropLeadsToTheNextStepAndTheLastStepStartsFreePlay)
{
    StepUntilStepShown();
    const std::size_t steps = Tutorial().Config().steps.size();
    // Stops before the last step, which is free play: with four steps, the drops of steps 0 to 2
    // happen here and step 3 is examined after the loop.
    for (std::size_t step = 0; step + 1 < steps; ++step)
    {
        ASSERT_EQ(GameLauncher::UserData().FirstTutorialStep, static_cast<int>(step));
        DropOnTargets(step);
        // Checks both sides of the delay, first a tenth of a second short of it with the tray
        // still empty, then right at it with the next figure dealt.
        StepSeconds(TutorialController::NEXT_STEP_DELAY - 0.1f);
        EXPECT_EQ(TrayShapes(), (std::vector<int>{-1, -1, -1})) << "the next step waits half a second, step " << step;
        StepSeconds(0.1f);
        EXPECT_EQ(TrayShapes(), (std::vector<int>{-1, Step(step + 1).figure, -1})) << step;
    }
    EXPECT_TRUE(GameLauncher::UserData().IsFirstTutorialPassed()) << "the last step marks the tutorial passed at once";
    EXPECT_FALSE(Tutorial().Hand().IsPlaying()) << "the last step has no demonstration";
    EXPECT_EQ(OpenSlots().size(), 64u);
    EXPECT_FALSE(HeaderUsable());
    StepSeconds(TutorialController::HEADER_UNLOCK_DELAY);
    EXPECT_TRUE(HeaderUsable()) << "the header comes back a second later";

    // From the next drop on the game deals figures as usual.
    ASSERT_TRUE(m_process->StepUntilTrayReady());
    DropOnTargets(steps - 1);
    ASSERT_TRUE(m_process->StepUntilTrayReady());
    EXPECT_EQ(EmptyTrayPositions(), 0) << "a full new tray is dealt";
}

TEST_F(TutorialTest, QuittingDuringAStepShowsThatStepAgainAtTheNextStart)
{
    StepUntilStepShown();
    DropOnTargets(0);
    StepSeconds(TutorialController::NEXT_STEP_DELAY + 0.1f);
    ASSERT_EQ(GameLauncher::UserData().FirstTutorialStep, 1);

    // Replaces the process but keeps the data folder, as when the player quits and opens the game
    // again.
    Start();
    StepUntilStepShown();
    EXPECT_EQ(GameLauncher::UserData().FirstTutorialStep, 1);
    EXPECT_EQ(GameProcess::FieldKinds(Panel().FieldMatrix()), Step(1).field);
    EXPECT_EQ(TrayShapes(), (std::vector<int>{-1, Step(1).figure, -1}));
    EXPECT_EQ(OpenSlots(), Step(1).targetPositions);
    EXPECT_TRUE(Tutorial().Hand().IsPlaying());
}

// A copy of the shipped assets with another tutorial.
class CustomTutorialTest : public TutorialTest
{
protected:
    void StartWithTutorial(const nlohmann::json& tutorial)
    {
        // The whole asset folder is copied first because the game needs the rest of it as well,
        // and only then is the tutorial overwritten. In the other order the copy would fail on a
        // file that already exists.
        std::filesystem::copy(ShippedAssets(), m_assets.Path(), std::filesystem::copy_options::recursive);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Start lets the game read it.
        std::ofstream(m_assets.Path() / TutorialConfig::ASSET_FILE) << tutorial.dump();
        Start(m_assets.Path());
    }

    bw::testing::TemporaryFolder m_assets;
};

TEST_F(CustomTutorialTest, ItemsThatAStepLeavesOnTheFieldAreStoredWithTheNextStep)
{
    // The first figure completes the bottom row; the item at the top left stays through the second step.
    std::vector<int> first(64, -1);
    // Kind 4 at (0, 0) belongs to neither the row nor the column that the first drop completes, so
    // no clear removes it.
    first[0] = 4;
    for (int x = 0; x < 6; ++x)
        first[static_cast<std::size_t>(x + 7 * 8)] = 2;
    std::vector<int> second(64, -1);
    // Index 3 + 3 * 8 = 27 is cell (3, 3). The second step does not mention the item at (0, 0), so
    // only the field carried over from the first step can supply it.
    second[static_cast<std::size_t>(3 + 3 * 8)] = 5;
    // The third step keeps the second from being the last one, which would mark the tutorial
    // passed as soon as it is shown and spoil the check for step 1.
    StartWithTutorial({{"steps",
        {{{"field", first}, {"figure", 2}, {"targetPositions", {{{"x", 6}, {"y", 7}}, {{"x", 7}, {"y", 7}}}}},
            {{"field", second}, {"figure", 5}, {"targetPositions", {{{"x", 4}, {"y", 4}}}}},
            {{"field", std::vector<int>(64, -1)}, {"figure", 5}, {"targetPositions", {{{"x", 0}, {"y", 7}}}}}}}});
    StepUntilStepShown();
    DropStepFigure({6, 7});
    StepSeconds(TutorialController::NEXT_STEP_DELAY + 0.1f);
    ASSERT_EQ(GameLauncher::UserData().FirstTutorialStep, 1);

    std::vector<int> expected = second;
    expected[0] = 4;
    EXPECT_EQ(GameProcess::FieldKinds(Panel().FieldMatrix()), expected);
    EXPECT_EQ(SaveData::FromJson("stored", m_process->StoredGame()).Field, expected);
}

TEST_F(CustomTutorialTest, ATutorialThatCannotBePlayedIsSkippedAndTheGameStartsAsUsual)
{
    StartWithTutorial({{"steps", {{{"field", std::vector<int>(64, -1)}, {"figure", 999}, {"targetPositions", {{{"x", 0}, {"y", 0}}}}}}}});
    // Begins after the process is built, so the expected error has to come from the steps that
    // follow.
    const LogCapture capture;
    ASSERT_TRUE(m_process->StepUntilTrayReady());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "The tutorial cannot be played (step 0: there is no figure with id 999)"));
    EXPECT_TRUE(GameLauncher::UserData().IsFirstTutorialPassed());
    EXPECT_EQ(EmptyTrayPositions(), 0) << "a full tray is dealt";
    EXPECT_EQ(OpenSlots().size(), 64u);
    EXPECT_TRUE(HeaderUsable());
}

// The four steps have indexes 0 to 3, so a stored 9 matches none of them. The tutorial must count
// as passed and a full tray be dealt, so the player is not left without a step to play.
TEST_F(TutorialTest, ASavedStepBeyondTheStepsSkipsTheTutorial)
{
    // The record of a build whose tutorial had more steps.
    UserData::SetUserDataJson(R"({"FirstTutorialStep": 9})");
    const LogCapture capture;
    ASSERT_TRUE(m_process->StepUntilTrayReady());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "the saved step 9 is not one of its 4 steps"));
    EXPECT_TRUE(GameLauncher::UserData().IsFirstTutorialPassed());
    EXPECT_EQ(EmptyTrayPositions(), 0);
}

} // namespace
} // namespace bw
