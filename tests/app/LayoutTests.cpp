/*
 * Runs the layout components inside a headless application and checks where they put nodes, and
 * tests the seeded shuffle. A layout test builds a small node tree, changes a rectangle, the
 * screen or the reported orientation, and compares sizes, positions or edge offsets with
 * worked-out values. The width and safe area components follow what DeviceChange reports, so tests
 * of a change add that component, run one frame on the starting state and then step past its next
 * check. Grid changes need one ordinary step.
 */
#include "app/DeviceChange.h"
#include "app/FlexibleGridLayout.h"
#include "app/ListExt.h"
#include "app/RectOffsets.h"
#include "app/UIScreenSafeArea.h"
#include "app/WidthLimiter.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "platform/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace bw {
namespace {

// Long enough for a DeviceChange check to fall inside it. The 10 frames stepped in the resolution
// test must stay short enough to end before one.
constexpr int FRAMES_PAST_A_CHECK = 31;

// The tolerance of 0.01 absorbs float rounding in scaled layouts. The text names the case, which a
// failure inside a loop would not show otherwise.
void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-2f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-2f) << what;
}

// Offsets are measured from the parent's edges, so an inset at the right or top is a negative max:
// a top margin of 40 reads as y = -40.
void ExpectOffsets(const Node& node, Vec2 min, Vec2 max, const std::string& what)
{
    ExpectNear(RectOffsets::Min(node.Transform()), min, what + ": bottom-left");
    ExpectNear(RectOffsets::Max(node.Transform()), max, what + ": top-right");
}

// ---- FlexibleGridLayout ----

class GridTest : public ::testing::Test
{
protected:
    GridTest()
    {
        // Wider than tall, so with 8 x 8 cells the height decides the side: min(1000 / 8, 800 / 8)
        // = 100.
        grid.Transform().Place(Vec2::Half(), {1000, 800});
    }

    // The members below are built from the application's root in declaration order, so it has to
    // come first, and the frame has to exist before the layout takes its address.
    HeadlessApp app;
    Node& grid = app.Root().CreateChild("Grid");
    Node& frame = app.Root().CreateChild("Frame");
    FlexibleGridLayout& layout = grid.AddComponent<FlexibleGridLayout>(&frame);
};

TEST_F(GridTest, SquareCellsFillTheRectangleCentredWithRowZeroOnTop)
{
    Node& item = app.Root().CreateChild("Item");
    layout.Initialize(8, 8);
    layout.Attach(3, 2, item);

    // The 800 x 800 block is centred in the rectangle, so the first cell's centre lies at x = -400
    // + 50 = -350 and, with row 0 on top, y = 400 - 50 = 350.
    ExpectNear(layout.CellSize, {100, 100}, "cell size");
    ExpectNear(layout.Cell(0, 0)->Transform().AnchoredPosition(), {-350, 350}, "cell (0, 0)");
    ExpectNear(layout.Cell(7, 7)->Transform().AnchoredPosition(), {350, -350}, "cell (7, 7)");
    // Cells are named by index, x + y * columns: 7 + 7 * 8 = 63.
    EXPECT_EQ(layout.Cell(7, 7)->Name(), "63");
    ExpectNear(frame.Transform().Size(), {800, 800}, "frame");
    EXPECT_EQ(item.Parent(), layout.Cell(3, 2));
    ExpectNear(item.Transform().Size(), {100, 100}, "attached item");
    ExpectNear(item.Transform().WorldPosition(), layout.GetWorldPosition(3, 2), "item on its cell");
    // The grid's centre is at (540, 960). Column 3 lies at -350 + 300 = -50 from it and row 2 at
    // 350 - 200 = 150.
    ExpectNear(layout.GetWorldPosition(3, 2), {540 - 50, 960 + 150}, "world position of (3, 2)");

    // Now the width is the tighter side: 500 / 8 = 62.5, and eight such cells make the frame 500
    // wide and high. The layout picks this up during the step.
    grid.Transform().SetSizeDelta({500, 800});
    app.Step();
    ExpectNear(layout.CellSize, {62.5f, 62.5f}, "cell size after the rectangle shrank");
    ExpectNear(item.Transform().Size(), {62.5f, 62.5f}, "attached item follows");
    ExpectNear(frame.Transform().Size(), {500, 500}, "frame follows");
}

TEST_F(GridTest, ReinitialisingAddsAndRemovesCellsAtTheEnd)
{
    layout.Initialize(8, 8);
    layout.Initialize(10, 10);
    ASSERT_EQ(grid.ChildCount(), 100u);
    // The first 64 nodes are reused and the new ones are appended with the next names, so child
    // order and cell index stay the same thing even though the row length changed.
    for (std::size_t i = 64; i < 100; ++i)
        EXPECT_EQ(grid.Child(i).Name(), std::to_string(i));
    EXPECT_EQ(layout.Cell(9, 9), &grid.Child(99));

    layout.Initialize(8, 8);
    // Surplus cells leave the child list by the end of the frame, so the count is taken after a
    // step.
    app.Step();
    EXPECT_EQ(grid.ChildCount(), 64u);
    EXPECT_EQ(layout.Cell(7, 7)->Name(), "63");
}

TEST_F(GridTest, CellsRemovedThisFrameAreNotTakenBackByALaterResize)
{
    // All three calls fall in one frame: 100 cells, then 64, then 81. The 36 surplus nodes are
    // still on their way out when 17 more are needed, and reusing one of them would leave a hole
    // once it goes.
    layout.Initialize(10, 10);
    layout.Initialize(8, 8);
    layout.Initialize(9, 9);
    app.Step();

    ASSERT_EQ(grid.ChildCount(), 81u);
    // Names running from 0 to 80 in child order show that neither a gap nor a leftover node
    // remains.
    for (std::size_t i = 0; i < grid.ChildCount(); ++i)
        EXPECT_EQ(grid.Child(i).Name(), std::to_string(i));
    EXPECT_EQ(layout.Cell(8, 8), &grid.Child(80));
}

TEST_F(GridTest, BadCellsAndGoneItemsAreSkipped)
{
    LogCapture capture;
    Node& kept = app.Root().CreateChild("Kept");
    Node& gone = app.Root().CreateChild("Gone");
    layout.Initialize(8, 8);
    layout.Attach(0, 0, kept);
    layout.Attach(1, 0, gone);
    // The layout has this item attached when it is destroyed, so the resize further down must pass
    // over it and still reach the other one.
    gone.Destroy();
    app.Step();

    Node& stray = app.Root().CreateChild("Stray");
    // Columns run from 0 to 7, so 8 is just past the end. The item keeps its parent and the
    // failure is logged.
    layout.Attach(8, 0, stray);
    EXPECT_EQ(stray.Parent(), &app.Root());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "There is no grid cell (8, 0)"));
    // A position outside the grid falls back to that of the grid itself.
    ExpectNear(layout.GetWorldPosition(-1, 0), grid.Transform().WorldPosition(), "outside the grid");
    // A size with no columns is refused and the earlier 8 x 8 grid stays in use.
    layout.Initialize(0, 8);
    EXPECT_EQ(layout.Size(), (Vec2Int{8, 8}));

    grid.Transform().SetSizeDelta({400, 800});
    app.Step();
    ExpectNear(kept.Transform().Size(), {50, 50}, "the living item still follows");
}

// ---- WidthLimiter ----

struct WidthCase
{
    Vec2 canvas;
    // Expected distance from the left edge and, with the sign turned, from the right one.
    float inset;
};

// The maximum width is 1080 at a height of 1920 and shrinks with the height. At 1440 x 1920 the
// excess is 360, or 180 a side; at 1440 x 960 the limit is 540, so (1440 - 540) / 2 = 450.
TEST(WidthLimiter, InsetsBothSidesOnlyBeyondTheMaximumWidthAtTheTargetHeight)
{
    const WidthCase cases[] = {
        {{1080, 2340}, 0.0f},
        {{1080, 1920}, 0.0f},
        {{1440, 1920}, 180.0f},
        // At half the target height the maximum width is half as wide.
        {{1440, 960}, 450.0f},
    };
    HeadlessApp app;
    for (const WidthCase& test : cases)
    {
        // The canvas stands apart from the application's root, so its size is set by the case and
        // not by the screen.
        Node canvas("Canvas");
        canvas.Transform().Place(Vec2::Half(), test.canvas);
        Node& panel = canvas.CreateChild("Panel");
        // The side margins of 10 are replaced, even where the inset is 0, while the bottom and top
        // margins of 30 and 40 must survive.
        panel.Transform().Stretch(10, 30, 10, 40);
        // The limiter applies its inset on being added; no frame is stepped before the check.
        canvas.CreateChild("Limiter").AddComponent<WidthLimiter>(std::vector<Node*>{&panel});

        const std::string what = std::to_string(test.canvas.x) + " x " + std::to_string(test.canvas.y);
        ExpectOffsets(panel, {test.inset, 30}, {-test.inset, -40}, what);
    }
}

TEST(WidthLimiter, FollowsResolutionChangesOnlyWhileEnabled)
{
    HeadlessApp app;
    app.Root().CreateChild("DeviceChange").AddComponent<DeviceChange>();
    Node canvas("Canvas");
    canvas.Transform().Place(Vec2::Half(), {1080, 1920});
    Node& panel = canvas.CreateChild("Panel");
    panel.Transform().Stretch();
    auto& limiter = canvas.CreateChild("Limiter").AddComponent<WidthLimiter>(std::vector<Node*>{&panel});
    app.Step();

    // This canvas does not follow the screen, so both are changed by hand. The canvas comes first,
    // so that its new size is in place when the change is reported.
    canvas.Transform().SetSizeDelta({1440, 1920});
    Screen::SetResolution(1440, 1920);
    app.Step(FRAMES_PAST_A_CHECK);
    ExpectOffsets(panel, {180, 0}, {-180, 0}, "after the change");

    // While disabled the limiter leaves the old inset of 180, although the new width would call
    // for (2160 - 1080) / 2 = 540.
    limiter.SetEnabled(false);
    canvas.Transform().SetSizeDelta({2160, 1920});
    Screen::SetResolution(2160, 1920);
    app.Step(FRAMES_PAST_A_CHECK);
    ExpectOffsets(panel, {180, 0}, {-180, 0}, "disabled");

    // Enabling catches up with the missed change at once, without a step or another report.
    limiter.SetEnabled(true);
    ExpectOffsets(panel, {540, 0}, {-540, 0}, "enabled again");
}

// ---- UIScreenSafeArea ----

struct SafeAreaCase
{
    const char* name;
    int width;
    int height;
    // Position and size in screen pixels, from the bottom-left corner; the expected offsets below
    // are in canvas units.
    Rect safeArea;
    // Selects the left and right edges; the next flag selects the bottom and top ones.
    bool horizontal;
    bool vertical;
    Vec2 min;
    Vec2 max;
};

TEST(UIScreenSafeArea, ChosenEdgesAreInsetByTheCanvasOutsideTheSafeArea)
{
    // With the area from 60 to 60 + 1700 = 1760, the top loses 1920 - 1760 = 160. At half the
    // pixels each one counts as two canvas units. On the 2340 screen the canvas leaves bars of
    // (2340 - 1920) / 2 = 210, so a notch of 300 reaches 300 - 210 = 90 into it.
    const SafeAreaCase cases[] = {
        {"whole screen", 1080, 1920, {{0, 0}, {1080, 1920}}, true, true, {0, 0}, {0, 0}},
        {"notch and home bar", 1080, 1920, {{0, 60}, {1080, 1700}}, true, true, {0, 60}, {0, -160}},
        {"half the pixels", 540, 960, {{0, 30}, {540, 850}}, true, true, {0, 60}, {0, -160}},
        {"rounded sides", 1080, 1920, {{40, 0}, {1000, 1920}}, true, true, {40, 0}, {-40, 0}},
        {"vertical edges not chosen", 1080, 1920, {{0, 60}, {1080, 1700}}, true, false, {0, 0}, {0, 0}},
        {"horizontal edges not chosen", 1080, 1920, {{40, 0}, {1000, 1920}}, false, true, {0, 0}, {0, 0}},
        // The canvas is letterboxed on a taller screen: bars outside it do not push it in.
        {"tall screen, bars in the letterbox", 1080, 2340, {{0, 100}, {1080, 2040}}, true, true, {0, 0}, {0, 0}},
        {"tall screen, notch over the canvas", 1080, 2340, {{0, 0}, {1080, 2040}}, true, true, {0, 0}, {0, -90}},
    };
    for (const SafeAreaCase& test : cases)
    {
        HeadlessApp app;
        Screen::SetResolution(test.width, test.height);
        Screen::SetSafeArea(test.safeArea);
        Node& panel = app.Root().CreateChild("Panel");
        panel.Transform().Stretch();
        auto& safeArea = panel.AddComponent<UIScreenSafeArea>();
        // The flags are set after the component was added, so the resize is called by hand to
        // apply them.
        safeArea.m_LeftSide = safeArea.m_RightSide = test.horizontal;
        safeArea.m_UpSide = safeArea.m_BottomSide = test.vertical;
        safeArea.ResizeSafeArea();

        ExpectOffsets(panel, test.min, test.max, test.name);
    }
}

TEST(UIScreenSafeArea, FollowsOrientationChangesButNotAPhoneLyingFlat)
{
    HeadlessApp app;
    DeviceOrientation held = DeviceOrientation::Portrait;
    // The reader looks at the local variable each time, so assigning to it is the same as turning
    // the phone.
    app.Root().CreateChild("DeviceChange").AddComponent<DeviceChange>([&held] { return held; });
    Node& panel = app.Root().CreateChild("Panel");
    panel.Transform().Stretch();
    panel.AddComponent<UIScreenSafeArea>();
    app.Step();

    // A new safe area is not picked up by itself: it takes effect with the next orientation that
    // counts. It spans 60 to 1920, so just the bottom edge moves.
    Screen::SetSafeArea({{0, 60}, {1080, 1860}});
    held = DeviceOrientation::FaceUp;
    app.Step(FRAMES_PAST_A_CHECK);
    ExpectOffsets(panel, {0, 0}, {0, 0}, "face up");

    held = DeviceOrientation::PortraitUpsideDown;
    app.Step(FRAMES_PAST_A_CHECK);
    ExpectOffsets(panel, {0, 60}, {0, 0}, "turned over");
}

// ---- DeviceChange ----

TEST(DeviceChange, ReportsANewResolutionOnceAtTheNextCheck)
{
    HeadlessApp app;
    app.Root().CreateChild("DeviceChange").AddComponent<DeviceChange>();
    std::vector<Vec2Int> reported;
    Disposable subscription = DeviceChange::OnResolutionChange.Subscribe([&](Vec2Int size) { reported.push_back(size); });
    app.Step();

    Screen::SetResolution(1170, 2532);
    app.Step(10);
    EXPECT_TRUE(reported.empty()) << "reported before the check";
    // Several more checks pass with the size unchanged, and they must not report it again.
    app.Step(FRAMES_PAST_A_CHECK * 3);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], (Vec2Int{1170, 2532}));
}

struct Reading
{
    DeviceOrientation held;
    // A running total since the start, not the changes caused by this reading.
    int changesSoFar;
};

// Readings are compared with the last orientation that counted. LandscapeLeft after FaceDown and
// Unknown therefore adds nothing, which would fail if the ignored readings replaced the remembered
// one.
TEST(DeviceChange, OrientationChangesIgnoreUnknownFaceUpAndFaceDown)
{
    const Reading readings[] = {
        {DeviceOrientation::FaceUp, 0},
        {DeviceOrientation::LandscapeLeft, 1},
        {DeviceOrientation::FaceDown, 1},
        {DeviceOrientation::Unknown, 1},
        {DeviceOrientation::LandscapeLeft, 1},
        {DeviceOrientation::Portrait, 2},
    };
    HeadlessApp app;
    DeviceOrientation held = DeviceOrientation::Portrait;
    app.Root().CreateChild("DeviceChange").AddComponent<DeviceChange>([&held] { return held; });
    std::vector<DeviceOrientation> reported;
    Disposable subscription = DeviceChange::OnOrientationChange.Subscribe([&](DeviceOrientation turned) { reported.push_back(turned); });
    app.Step();

    for (const Reading& reading : readings)
    {
        held = reading.held;
        app.Step(FRAMES_PAST_A_CHECK);
        EXPECT_EQ(static_cast<int>(reported.size()), reading.changesSoFar) << "held " << static_cast<int>(reading.held);
        // Nothing has been reported after the first reading, and back() on an empty vector is
        // undefined.
        if (!reported.empty())
        {
            EXPECT_NE(reported.back(), DeviceOrientation::FaceUp);
        }
    }
    EXPECT_EQ(reported.back(), DeviceOrientation::Portrait);
}

// ---- ListExt ----

std::vector<int> Numbers(int count)
{
    std::vector<int> numbers(static_cast<std::size_t>(count));
    std::iota(numbers.begin(), numbers.end(), 0);
    return numbers;
}

// Takes the list by value because the shuffle works in place; the caller's list stays as it was.
std::vector<int> Shuffled(std::vector<int> list, int seed)
{
    ListExt::Shuffle(list, seed);
    return list;
}

TEST(ListExt, ShuffleIsAPermutationRepeatableBySeed)
{
    for (const int count : {0, 1, 2, 30})
    {
        for (const int seed : {0, 7, -3})
        {
            std::vector<int> shuffled = Shuffled(Numbers(count), seed);
            // Sorting back to 0, 1, 2 and so on shows that no element was lost or doubled. Counts
            // 0 and 1 cover lists with nothing to swap, and -3 a negative seed.
            std::sort(shuffled.begin(), shuffled.end());
            EXPECT_EQ(shuffled, Numbers(count)) << count << " numbers, seed " << seed;
        }
    }
    EXPECT_EQ(Shuffled(Numbers(30), 42), Shuffled(Numbers(30), 42));
    EXPECT_NE(Shuffled(Numbers(30), 42), Numbers(30));
    EXPECT_NE(Shuffled(Numbers(30), 42), Shuffled(Numbers(30), 43));
}

TEST(ListExt, ShuffleLeavesTheGlobalGeneratorAlone)
{
    // Seed 5 gives the expected draw. After seeding again, a shuffle with its own seed must not
    // use up or reseed the global sequence, so the next draw is the same.
    Random::InitState(5);
    const int expected = Random::Range(0, 1000000);
    Random::InitState(5);
    std::vector<int> list = Numbers(30);
    ListExt::Shuffle(list, 9);
    EXPECT_EQ(Random::Range(0, 1000000), expected);
}

} // namespace
} // namespace bw
