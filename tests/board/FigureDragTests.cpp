/*
 * Simulates fingers that press, drag and release tray figures, and checks where the figure, the
 * hover marks on the slots and the list of accepted drops end up. A typical test deals shapes,
 * calls DragFirstItemOver to bring the figure's first item over a slot, and releases at the finger
 * position that call returned. Effects of the app's pointer calls are checked after app.Step,
 * since the frames carry the input and the flights. The table tests named FigureDropTest build a
 * new fixture for each row, so blocked slots and remote values of one row can't reach the next.
 */
#include "TrayTestSupport.h"

#include "board/FigureRotationIndicator.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace bw {
namespace {

using testing::CORNER;
using testing::CORNER_TURNED;
using testing::COLUMN_2;
using testing::LINE_3;
using testing::LINE_5;
using testing::SINGLE;
using testing::SQUARE_2;

// Positions pass through scaled float arithmetic, so they are compared within a hundredth of a
// unit instead of exactly.
constexpr float TOLERANCE = 0.01f;

// Checks the axes separately, so a failure shows which one is off. The failure is reported inside
// this helper, not at the calling line.
void ExpectNear(Vec2 actual, Vec2 expected)
{
    EXPECT_NEAR(actual.x, expected.x, TOLERANCE);
    EXPECT_NEAR(actual.y, expected.y, TOLERANCE);
}

// The tray fixture is a base class, so test bodies reach app, container and panel as their own
// members. gtest constructs a new object for each test, and with it a new fixture.
class FigureDragTest : public ::testing::Test, protected testing::TrayFixture
{
protected:
    // The result of Find is dereferenced unchecked, so the index must name a point that exists; a
    // built tray has Point0 to Point2.
    Node& TrayPoint(int index) const { return *container->GetNode().Find("Point" + std::to_string(index)); }
    bool ItemPreviewShown(int x, int y) const { return Slot(x, y).GetNode().Find("ItemPreview")->ActiveSelf(); }

    // Back in its tray point at the tray scale, ready to be dragged again.
    void ExpectRestingInTray(Figure& figure, int index) const
    {
        EXPECT_EQ(figure.GetNode().Parent(), &TrayPoint(index));
        // The empty Vec2 is a zero offset: the figure must sit exactly on its point, with nothing
        // left over from the drag.
        ExpectNear(figure.ScreenRect().AnchoredPosition(), {});
        EXPECT_FLOAT_EQ(figure.ScreenRect().LocalScale().x, container->ScaleInContainer);
        EXPECT_TRUE(figure.Interactable());
        EXPECT_FALSE(figure.IsMoving());
    }

    // Keeps the order of the given cells, so comparing the result with Figure::Items() also proves
    // which item lies over which slot. A slot without a mark adds a null pointer, which lets the
    // same helper check that marks are gone.
    std::vector<FieldItem*> HoverItems(std::initializer_list<Vec2Int> cells) const
    {
        std::vector<FieldItem*> items;
        for (const Vec2Int cell : cells)
            items.push_back(Slot(cell.x, cell.y).HoverItem.Value());
        return items;
    }
};

// Each side of the grab area is the larger of the shape's extent and three cells. LINE_5 is 5 by 1
// cells and gets 5 by 3; COLUMN_2 is 1 by 2 and gets 3 by 3.
TEST_F(FigureDragTest, AFigureIsGrabbedOverAtLeastThreeCellsEachWay)
{
    Deal({SINGLE, LINE_5, COLUMN_2});
    ExpectNear(TrayFigure(0).ScreenRect().Size(), {3 * CELL, 3 * CELL});
    ExpectNear(TrayFigure(1).ScreenRect().Size(), {5 * CELL, 3 * CELL});
    ExpectNear(TrayFigure(2).ScreenRect().Size(), {3 * CELL, 3 * CELL});
}

TEST_F(FigureDragTest, TheItemsAreCentredOnTheFigureInItsShape)
{
    Deal({LINE_3, SQUARE_2});
    const Vec2 lineCentre = TrayFigure(0).ScreenRect().WorldPosition();
    // The items hang under the scaled figure, so neighbours are CELL times the tray scale apart in
    // world units. The line's three items then lie at -1, 0 and +1 of these steps from the centre.
    const float trayCell = CELL * container->ScaleInContainer;
    for (int i = 0; i < 3; ++i)
        ExpectNear(TrayFigure(0).Items()[static_cast<std::size_t>(i)]->ScreenRect().WorldPosition(),
            lineCentre + Vec2{trayCell * static_cast<float>(i - 1), 0.0f});
    const Vec2 squareCentre = TrayFigure(1).ScreenRect().WorldPosition();
    // The last item of the square is half a cell right of the centre and half a cell below it:
    // rows count downwards while world y grows upwards.
    ExpectNear(TrayFigure(1).Items()[3]->ScreenRect().WorldPosition(), squareCentre + Vec2{trayCell, -trayCell} * 0.5f);
}

// The lift is measured in pixels of the real screen against a 1920-pixel-high one: (100 + 120 x 2 / 2) / 1920 of
// the screen height, whatever the canvas scale.
TEST_F(FigureDragTest, PressingLiftsTheFigureAboveTheFingerByTheOffsetAndHalfItsHeight)
{
    struct Case
    {
        int Width;
        int Height;
        float LiftInCanvasUnits;
    };
    // COLUMN_2 is two cells high, which gives 220 / 1920 of the screen height. On 960 pixels that
    // is 110 pixels, again 220 units because the canvas is scaled by one half there. On 2400
    // pixels with unchanged width it is 275.
    for (const Case screen : {Case{1080, 1920, 220.0f}, Case{540, 960, 220.0f}, Case{1080, 2400, 275.0f}})
    {
        Screen::SetResolution(screen.Width, screen.Height);
        Deal({COLUMN_2});
        Figure& figure = TrayFigure(0);
        const Vec2 before = figure.ScreenRect().WorldPosition();
        app.Press(before);
        app.Step();
        ExpectNear(figure.ScreenRect().WorldPosition(), before + Vec2{0.0f, screen.LiftInCanvasUnits});
        // A held figure leaves its tray point for the drag root and takes full scale, so its items
        // match the size of the field's cells.
        EXPECT_EQ(figure.GetNode().Parent(), dragRoot) << screen.Width << " x " << screen.Height;
        EXPECT_FLOAT_EQ(figure.ScreenRect().LocalScale().x, 1.0f);
        app.Release(before);
        app.Step();
        // The next row deals into the same container, and dealing over a figure that is still in
        // the tray would log an error.
        container->ClearFigures();
        app.Step();
    }
}

TEST_F(FigureDragTest, AFigureGrabbedWhileStillGrowingIntoTheTrayIsHeldAtFullSize)
{
    // The figure is added directly and given just three frames, so the press arrives while its
    // scale is still growing.
    container->AddFigures({Shape(SQUARE_2)});
    app.Step(3);
    Figure& figure = TrayFigure(0);
    const Vec2 press = figure.ScreenRect().WorldPosition();
    app.Press(press);
    // Thirty frames are enough for the growth to finish. If the press did not stop it, the growth
    // would pull the held figure down to the tray scale by now.
    app.Step(30);
    EXPECT_FLOAT_EQ(figure.ScreenRect().LocalScale().x, 1.0f);
    ReleaseAndSettle(press);
    EXPECT_FLOAT_EQ(figure.ScreenRect().LocalScale().x, container->ScaleInContainer);
}

TEST_F(FigureDragTest, TheFigureMovesAsFarAsTheFingerTimesTheRemoteMoveSpeed)
{
    for (const float speed : {1.0f, 1.5f})
    {
        SetRemote({{"figuresMoveSpeed", speed}});
        Deal({SINGLE});
        Figure& figure = TrayFigure(0);
        const Vec2 press = figure.ScreenRect().WorldPosition();
        app.Press(press);
        app.Step();
        // The start is measured after the lift, so the comparison covers the drag alone. At speed
        // 1.5 a finger move of (100, 200) must move the figure by (150, 300).
        const Vec2 lifted = figure.ScreenRect().WorldPosition();
        app.MoveTo(press + Vec2{100.0f, 200.0f});
        app.Step();
        ExpectNear(figure.ScreenRect().WorldPosition(), lifted + Vec2{100.0f, 200.0f} * speed);
        app.Release(press);
        app.Step();
        container->ClearFigures();
        app.Step();
    }
}

TEST_F(FigureDragTest, ADropOverFreeSlotsIsHandedToTheGamePanelWithTheHoverMarksInPlace)
{
    Deal({LINE_3});
    Figure& figure = TrayFigure(0);
    // With the first item over (2, 3), the other two items of the line lie over (3, 3) and (4, 3).
    const Vec2 finger = DragFirstItemOver(figure, 2, 3);
    const std::vector<FieldItem*> items = figure.Items();
    EXPECT_EQ(HoverItems({{2, 3}, {3, 3}, {4, 3}}), items);

    app.Release(finger);
    app.Step();
    ASSERT_EQ(panel.Attached, std::vector<Figure*>{&figure});
    // The marks and each item's Slot pointer must outlive the release, because they tell whoever
    // receives the drop which slot belongs to which item.
    EXPECT_EQ(HoverItems({{2, 3}, {3, 3}, {4, 3}}), items);
    EXPECT_EQ(items[1]->Slot, &Slot(3, 3));
    EXPECT_EQ(Figure::SelectedFigure(), nullptr);
}

TEST_F(FigureDragTest, TheHoverMarksFollowTheFigureAndLeaveTheFieldWithIt)
{
    Deal({LINE_3});
    Figure& figure = TrayFigure(0);
    const Vec2 finger = DragFirstItemOver(figure, 2, 3);
    // One cell to the right, two of the three slots stay covered. Slot (2, 3) is checked on its
    // own because it is the one that must lose its mark.
    app.MoveTo(finger + Vec2{CELL, 0.0f});
    app.Step();
    EXPECT_EQ(Slot(2, 3).HoverItem.Value(), nullptr);
    EXPECT_EQ(HoverItems({{3, 3}, {4, 3}, {5, 3}}), figure.Items());

    // The offset counts from the first finger position, not from the last move. Nine cells are
    // more than the eight rows of the field, so no item can still be over a slot.
    app.MoveTo(finger + Vec2{0.0f, 9.0f * CELL});
    app.Step();
    EXPECT_EQ(HoverItems({{3, 3}, {4, 3}, {5, 3}}), std::vector<FieldItem*>(3, nullptr));
    for (const FieldItem* item : figure.Items())
        EXPECT_EQ(item->Slot, nullptr);
    ReleaseAndSettle(finger);
}

TEST(FigureDropTest, ARefusedDropFliesBackToTheTrayWithoutTheHoverMarks)
{
    struct Case
    {
        const char* Name;
        std::function<void(testing::TrayFixture&)> Arrange;
        int FirstItemX;
    };
    // From column 2 the line covers columns 2, 3 and 4, so blocking 3 hits the middle item and
    // blocking 2 the first. From column 6 it covers 6, 7 and 8, and the last column of the field
    // is 7.
    const Case cases[] = {
        {"a middle item over an occupied slot", [](testing::TrayFixture& f) { f.Put(3, 3, RectType::OrdinaryRed); }, 2},
        {"the first item over an occupied slot", [](testing::TrayFixture& f) { f.Put(2, 3, RectType::OrdinaryRed); }, 2},
        {"the last item outside the field", [](testing::TrayFixture&) {}, 6},
        {"a middle item over a slot that is not interactable", [](testing::TrayFixture& f) { f.Slot(3, 3).SetInteractable(false); }, 2},
    };
    for (const Case& refused : cases)
    {
        testing::TrayFixture fixture;
        refused.Arrange(fixture);
        // The line is dealt to the second position, so the way back must lead to the figure's own
        // point and not simply to the first one.
        fixture.Deal({SINGLE, LINE_3});
        Figure& figure = fixture.TrayFigure(1);
        const Vec2 finger = fixture.DragFirstItemOver(figure, refused.FirstItemX, 3);
        // A fit is all or nothing: one blocked item leaves the others without a slot too, even
        // those over free slots.
        for (const FieldItem* item : figure.Items())
            EXPECT_EQ(item->Slot, nullptr) << refused.Name;

        fixture.app.Release(finger);
        fixture.app.Step();
        // One frame after the release the flight is still running, and the figure must not be
        // grabbed again until it has landed.
        EXPECT_FALSE(figure.Interactable()) << refused.Name << ": flying back";
        fixture.app.Step(12);
        EXPECT_TRUE(fixture.panel.Attached.empty()) << refused.Name;
        EXPECT_EQ(figure.GetNode().Parent(), fixture.container->GetNode().Find("Point1")) << refused.Name;
        EXPECT_FLOAT_EQ(figure.ScreenRect().LocalScale().x, 0.7f) << refused.Name;
        EXPECT_TRUE(figure.Interactable()) << refused.Name;
        EXPECT_FALSE(figure.IsMoving()) << refused.Name;
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(fixture.Slot(x, 3).HoverItem.Value(), nullptr) << refused.Name;
    }
}

TEST_F(FigureDragTest, AFigureThatFlewBackIsDroppedAtTheSameSlotsNextTime)
{
    Deal({LINE_3});
    Figure& figure = TrayFigure(0);
    // From column 6 the last item is outside the field, so this first drop is refused and the
    // figure flies back.
    ReleaseAndSettle(DragFirstItemOver(figure, 6, 3));
    // Column 5 is the last start where a line of three fits. An offset left over from the first
    // drag would put the marks on other slots.
    const Vec2 finger = DragFirstItemOver(figure, 5, 3);
    EXPECT_EQ(HoverItems({{5, 3}, {6, 3}, {7, 3}}), figure.Items());
    app.Release(finger);
    app.Step();
    EXPECT_EQ(panel.Attached, std::vector<Figure*>{&figure});
}

TEST_F(FigureDragTest, ASecondFingerCannotTakeAnotherFigureWhileOneIsHeld)
{
    Deal({SINGLE, SQUARE_2});
    Figure& held = TrayFigure(0);
    Figure& other = TrayFigure(1);
    const Vec2 finger = DragFirstItemOver(held, 4, 4);

    // The second finger's events go straight to the figures, past the app's own pointer, so the
    // first finger stays down throughout.
    PointerEventData secondFinger;
    secondFinger.PointerId = 1;
    secondFinger.Position = Screen::WorldToScreen(other.ScreenRect().WorldPosition());
    other.OnPointerDown(secondFinger);
    // A release by a finger that does not hold the figure must not drop it, although the figure is
    // over a free slot at this moment.
    held.OnPointerUp(secondFinger);
    app.Step();
    EXPECT_EQ(Figure::SelectedFigure(), &held);
    EXPECT_FALSE(other.IsMoving());
    EXPECT_EQ(other.GetNode().Parent(), &TrayPoint(1));
    EXPECT_TRUE(held.IsMoving());

    app.Release(finger);
    app.Step();
    EXPECT_EQ(panel.Attached, std::vector<Figure*>{&held});
}

TEST_F(FigureDragTest, APressInTheFrameOfTheReleaseDoesNotTakeTheFigureAgain)
{
    Deal({SINGLE});
    Figure& figure = TrayFigure(0);
    const Vec2 finger = DragFirstItemOver(figure, 4, 4);
    app.Release(finger);
    // No frame is stepped between release and press, so both fall into the same one. The figure
    // must come out of it dropped once and no longer selected.
    app.Press(finger);
    app.Step();
    app.Release(finger);
    app.Step();
    EXPECT_EQ(panel.Attached, std::vector<Figure*>{&figure});
    EXPECT_EQ(Figure::SelectedFigure(), nullptr);
}

TEST_F(FigureDragTest, AFigureThatIsNotInteractableIsHeldButStaysInTheTray)
{
    Deal({SINGLE});
    Figure& figure = TrayFigure(0);
    figure.Interactable(false);
    const Vec2 before = figure.ScreenRect().WorldPosition();
    LogCapture log;
    const Vec2 finger = DragFirstItemOver(figure, 4, 4);
    // Being held and being dragged are separate states: the press selects the figure, but without
    // the flag it neither lifts nor marks a slot.
    EXPECT_EQ(Figure::SelectedFigure(), &figure);
    ExpectNear(figure.ScreenRect().WorldPosition(), before);
    EXPECT_EQ(figure.GetNode().Parent(), &TrayPoint(0));
    EXPECT_EQ(Slot(4, 4).HoverItem.Value(), nullptr);

    ReleaseAndSettle(finger);
    EXPECT_EQ(Figure::SelectedFigure(), nullptr);
    EXPECT_TRUE(panel.Attached.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(FigureDragTest, ClearingTheFlagOfTheHeldFigureIsLoggedAndStillClearsIt)
{
    Deal({SINGLE});
    Figure& figure = TrayFigure(0);
    LogCapture log;
    figure.Interactable(false);
    // Clearing the flag of a figure that nobody holds is normal and logs nothing; only the later
    // call, made during the drag, is an error.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    figure.Interactable(true);
    DragFirstItemOver(figure, 4, 4);
    figure.Interactable(false);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Set interactable is false for current selected figure!"));
    EXPECT_FALSE(figure.Interactable());
}

TEST_F(FigureDragTest, AForceDropSendsTheHeldFigureBackAndTheNextDragIsJudgedAfresh)
{
    Deal({SINGLE, SINGLE});
    Figure& dragged = TrayFigure(0);
    const Vec2 finger = DragFirstItemOver(dragged, 4, 4);
    Figure::TryForceDropFigure();
    // The finger is still over the free slot (4, 4) when it lifts, yet the force drop has already
    // ended the drag, so nothing may be attached.
    app.Release(finger);
    app.Step(30);
    EXPECT_TRUE(panel.Attached.empty());
    ExpectRestingInTray(dragged, 0);

    // A force drop of a figure that was only pressed, never dragged, must not spoil its next drop.
    Figure& pressed = TrayFigure(1);
    // Without the flag the press selects the figure but starts no drag, which is the state this
    // part needs.
    pressed.Interactable(false);
    app.Press(pressed.ScreenRect().WorldPosition());
    app.Step();
    Figure::TryForceDropFigure();
    app.Release(pressed.ScreenRect().WorldPosition());
    app.Step();
    pressed.Interactable(true);

    // From here on accepted figures leave the tray, which the final check for an empty container
    // relies on.
    panel.TakesFigures = true;
    app.Release(DragFirstItemOver(dragged, 4, 4));
    app.Step();
    app.Release(DragFirstItemOver(pressed, 5, 5));
    app.Step();
    EXPECT_EQ(panel.Attached, (std::vector<Figure*>{&dragged, &pressed}));
    EXPECT_TRUE(container->IsEmpty());
}

TEST_F(FigureDragTest, WithoutAGamePanelTheFigureIsLoggedAndNeverDropped)
{
    // Capture starts before Initialize and is checked after Deal, so the test does not fix which
    // of the two logs the error.
    LogCapture log;
    container->Initialize(nullptr, config, save, field, *layout);
    Deal({SINGLE});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "IGamePanel is NULL!"));
    ReleaseAndSettle(DragFirstItemOver(TrayFigure(0), 4, 4));
    ExpectRestingInTray(TrayFigure(0), 0);
}

TEST(FigureDropTest, TheSinglePositionHintIsShownOnlyWhenExactlyOnePositionFits)
{
    struct Case
    {
        const char* Name;
        std::vector<Vec2Int> FreeCells;
        int RemoteSwitch;
        bool Shown;
    };
    const Case cases[] = {
        {"one free cell", {{5, 5}}, 1, true},
        {"two free cells", {{5, 5}, {1, 1}}, 1, false},
        {"one free cell with the remote switch off", {{5, 5}}, 0, false},
    };
    for (const Case& hint : cases)
    {
        testing::TrayFixture fixture;
        fixture.SetRemote({{"showUniquePlaceOnField", hint.RemoteSwitch}});
        fixture.FillAllBut(hint.FreeCells);
        fixture.Deal({SINGLE});
        // Slot (0, 0) is filled in each row, so the figure itself fits nowhere here. The hint
        // depends on the free places of the field, not on where the finger is.
        const Vec2 finger = fixture.DragFirstItemOver(fixture.TrayFigure(0), 0, 0);
        EXPECT_EQ(fixture.Slot(5, 5).GetNode().Find("ItemPreview")->ActiveSelf(), hint.Shown) << hint.Name;
        EXPECT_FALSE(fixture.Slot(1, 1).GetNode().Find("ItemPreview")->ActiveSelf()) << hint.Name;
        fixture.ReleaseAndSettle(finger);
    }
}

TEST_F(FigureDragTest, TheSinglePositionHintIsHiddenAtReleaseWhetherOrNotTheDropIsAccepted)
{
    // Three free cells side by side leave exactly one place for a line of three, so the hint
    // applies to both figures.
    FillAllBut({{5, 5}, {6, 5}, {7, 5}});
    Deal({LINE_3, LINE_3});
    // From column 4 the line covers 4, 5 and 6, and column 4 is filled, so this drop is refused.
    ReleaseAndSettle(DragFirstItemOver(TrayFigure(0), 4, 5));
    EXPECT_FALSE(ItemPreviewShown(5, 5));
    EXPECT_TRUE(panel.Attached.empty());

    const Vec2 finger = DragFirstItemOver(TrayFigure(1), 5, 5);
    EXPECT_TRUE(ItemPreviewShown(5, 5) && ItemPreviewShown(6, 5) && ItemPreviewShown(7, 5));
    app.Release(finger);
    app.Step();
    EXPECT_EQ(panel.Attached.size(), 1u);
    EXPECT_FALSE(ItemPreviewShown(5, 5) || ItemPreviewShown(6, 5) || ItemPreviewShown(7, 5));
}

TEST_F(FigureDragTest, AFigureOverTheGapOfARowShowsTheRowInItsColourUntilItMovesAway)
{
    Deal({LINE_3});
    Figure& figure = TrayFigure(0);
    // The row must differ in colour from the figure, otherwise the change of picture could not be
    // seen.
    const RectType rowKind = figure.FigureColor().rectType == RectType::OrdinaryRed ? RectType::OrdinaryBlue : RectType::OrdinaryRed;
    std::vector<FieldItem*> row;
    // Columns 2, 3 and 4 stay free; with the line of three over them, all eight cells of the row
    // are covered.
    for (int x : {0, 1, 5, 6, 7})
        row.push_back(&Put(x, 7, rowKind));

    const Vec2 finger = DragFirstItemOver(figure, 2, 7);
    for (const FieldItem* item : row)
        EXPECT_EQ(item->Image().Picture, figure.FigureColor().sprite);

    app.MoveTo(finger + Vec2{0.0f, 2.0f * CELL});
    app.Step();
    for (const FieldItem* item : row)
        EXPECT_EQ(item->Image().Picture, Settings(rowKind).sprite);
    ReleaseAndSettle(finger);
}

TEST_F(FigureDragTest, InRotateModeATapTurnsTheFigureAndAHeldPressDragsIt)
{
    Deal({CORNER});
    Figure& figure = TrayFigure(0);
    FigureRotationIndicator& indicator = FigureRotationIndicator::Create(app.Root());
    int callbacks = 0;
    figure.EnableRotateMode(indicator, [&callbacks](Figure&) { ++callbacks; });
    app.Step();
    EXPECT_EQ(indicator.GetNode().Parent(), &TrayPoint(0));
    EXPECT_TRUE(indicator.IsShown());

    const Vec2 centre = figure.ScreenRect().WorldPosition();
    app.Click(centre);
    EXPECT_EQ(figure.CurrentConfig().ID, CORNER_TURNED);
    EXPECT_EQ(callbacks, 1);
    // Turning moves the existing items to the cells of the turned shape, so item i must always
    // match cell i of the current configuration.
    for (std::size_t i = 0; i < figure.Items().size(); ++i)
        EXPECT_EQ(figure.Items()[i]->CoordInFigure, figure.CurrentConfig().cells[i]);
    EXPECT_FALSE(figure.IsMoving());

    // After one frame the press could still become a tap, so the figure must not move yet. Twenty
    // more frames make it a held press, which starts the drag and hides the indicator.
    app.Press(centre);
    app.Step();
    EXPECT_FALSE(figure.IsMoving());
    app.Step(20);
    EXPECT_TRUE(figure.IsMoving());
    EXPECT_FALSE(indicator.IsShown());
    ReleaseAndSettle(centre);

    // Leaving rotate mode undoes the turn: the shape and the item coordinates go back to those of
    // Config(), which the tap did not change.
    figure.DisableRotateMode();
    EXPECT_EQ(figure.CurrentConfig().ID, CORNER);
    for (std::size_t i = 0; i < figure.Items().size(); ++i)
        EXPECT_EQ(figure.Items()[i]->CoordInFigure, figure.Config().cells[i]);
    EXPECT_EQ(figure.RotationIndicator(), nullptr);
}

TEST_F(FigureDragTest, TheRotationIndicatorSpinsClockwiseWhileEnabled)
{
    FigureRotationIndicator& indicator = FigureRotationIndicator::Create(app.Root());
    indicator.RotationSpeed = 90.0f;
    app.Step(30);
    // Thirty frames are half a second, so 90 degrees per second give 45; clockwise is negative.
    EXPECT_NEAR(indicator.Rotation(), -45.0f, 0.1f);
    indicator.Hide();
    EXPECT_FALSE(indicator.IsShown());
    indicator.Show();
    // Showing the indicator also moves it behind its siblings in the child order, as the last
    // child of the root.
    EXPECT_EQ(&app.Root().Child(app.Root().ChildCount() - 1), &indicator.GetNode());
}

} // namespace
} // namespace bw
