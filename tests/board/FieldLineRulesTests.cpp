/*
 * Tests the rules by which full rows and columns are found, previewed, cleared and written to the
 * save record. Slots are filled through the field fixture, a frame is stepped so that the line
 * watchers judge the result, and then a collapse call reports cells, lines and indices. The order
 * matters: a change made after the last step is not yet visible to the watchers. Saving is
 * different, as a slot change reaches the record at once.
 */
#include "FieldTestSupport.h"

#include "board/RectTypeExt.h"
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace bw {
namespace {

using testing::FieldFixture;

// A field whose line watchers and save link are in place, as the controllers leave it.
class FieldLineRulesTest : public ::testing::Test
{
protected:
    // The flags choose whether columns are watched for clearing and whether lines are watched for
    // hovering. The field is tied to the save record before any slot is filled.
    explicit FieldLineRulesTest(bool checkVerticalLines = true, bool checkHover = true)
    {
        f.field.Initialize(f.save, checkVerticalLines, checkHover);
    }

    struct CollapseResult
    {
        // Starts at -1 so that a count the collapse leaves unwritten cannot pass for zero.
        int cellsCount = -1;
        int linesCount = -1;
        std::vector<int> horizontal;
        std::vector<int> vertical;
    };

    CollapseResult Collapse()
    {
        CollapseResult result;
        f.field.Collapse(result.cellsCount, result.linesCount, result.horizontal, result.vertical);
        return result;
    }

    bool RowFull(int y) const { return f.field.RowCollapseLines()[static_cast<std::size_t>(y)]->CanCollapse(); }
    // The record stores row after row, so a cell's index is x + y * width.
    int SavedCell(int x, int y) const { return f.save.Field[static_cast<std::size_t>(x + y * f.field.SizeX())]; }

    FieldFixture f;
};

TEST_F(FieldLineRulesTest, ARowCountsAsFullOnlyOnceTheFrameHasEnded)
{
    // The list names the columns left open, so the row lacks just (7, 3).
    f.FillRow(3, RectType::OrdinaryRed, {7});
    f.app.Step();
    f.Put(7, 3, RectType::OrdinaryBlue);
    EXPECT_FALSE(RowFull(3));
    // The row is complete on the field, but the watcher has not judged it yet, so nothing is
    // cleared and the new item stays.
    const CollapseResult sameFrame = Collapse();
    EXPECT_EQ(sameFrame.linesCount, 0);
    EXPECT_FALSE(f.Slot(7, 3).IsEmpty());

    f.app.Step();
    EXPECT_TRUE(RowFull(3));
    const CollapseResult cleared = Collapse();
    EXPECT_EQ(cleared.linesCount, 1);
    EXPECT_EQ(cleared.cellsCount, 8);
    EXPECT_EQ(cleared.horizontal, std::vector<int>{3});
    EXPECT_TRUE(cleared.vertical.empty());
}

TEST_F(FieldLineRulesTest, ALineIsJudgedByHowTheFrameEndsNotByWhatHappenedDuringIt)
{
    f.FillRow(3, RectType::OrdinaryRed);
    // Filled and broken within one frame: the watcher sees the gap that is there at the end, not
    // the full row before it.
    f.Slot(0, 3).Collapse();
    f.app.Step();
    EXPECT_FALSE(RowFull(3));

    f.Put(0, 3, RectType::OrdinaryRed);
    f.app.Step();
    EXPECT_TRUE(RowFull(3));
    FieldItem& removed = *f.Slot(5, 3).AttachedItem.Value();
    f.Slot(5, 3).Detach(removed);
    // The verdict of the last frame stands until the next step, even though a cell has just been
    // emptied.
    EXPECT_TRUE(RowFull(3));
    f.app.Step();
    EXPECT_FALSE(RowFull(3));
}

TEST_F(FieldLineRulesTest, ADropCompletingTwoRowsAndAColumnClearsEachSharedCellOnce)
{
    // Rows 2 and 5 lack column 3, and column 3 lacks just those two crossings, so the two cyan
    // items complete all three lines. The yellow item at (0, 0) belongs to none of them.
    f.FillRow(2, RectType::OrdinaryRed, {3});
    f.FillRow(5, RectType::OrdinaryBlue, {3});
    f.FillColumn(3, RectType::OrdinaryGreen, {2, 5});
    f.Put(0, 0, RectType::OrdinaryYellow);
    f.app.Step();

    f.Put(3, 2, RectType::OrdinaryCyan);
    f.Put(3, 5, RectType::OrdinaryCyan);
    f.app.Step();
    std::vector<std::pair<RectType, Vec2>> events;
    Disposable subscription = f.field.EventSlotCollapsed.Subscribe(
        [&events](RectType type, Vec2 position) { events.emplace_back(type, position); });
    const CollapseResult result = Collapse();

    EXPECT_EQ(result.linesCount, 3);
    EXPECT_EQ(result.vertical, std::vector<int>{3});
    EXPECT_EQ(result.horizontal, (std::vector<int>{2, 5}));
    // Three lines of 8 make 24, and the two crossings count once each: 22.
    EXPECT_EQ(result.cellsCount, 3 * 8 - 2);
    ASSERT_EQ(events.size(), 22u);
    // As many distinct positions as events means that no slot was reported twice.
    std::set<std::pair<float, float>> positions;
    for (const auto& [type, position] : events)
        positions.insert({position.x, position.y});
    EXPECT_EQ(positions.size(), 22u);
    // The column goes first, so the shared cells are reported with it.
    EXPECT_EQ(events[2], std::make_pair(RectType::OrdinaryCyan, f.Slot(3, 2).Transform().WorldPosition()));
    // The column takes events 0 to 7, so the next one is the first cell of row 2, which is red.
    EXPECT_EQ(events[8].first, RectType::OrdinaryRed);

    for (int i = 0; i < 8; ++i)
    {
        EXPECT_TRUE(f.Slot(i, 2).IsEmpty() && f.Slot(i, 5).IsEmpty() && f.Slot(3, i).IsEmpty()) << i;
        EXPECT_EQ(SavedCell(i, 2), NO_RECT_TYPE);
        EXPECT_EQ(SavedCell(3, i), NO_RECT_TYPE);
    }
    EXPECT_EQ(SavedCell(0, 0), static_cast<int>(RectType::OrdinaryYellow));
    f.app.Step();
    EXPECT_FALSE(RowFull(2));
}

TEST_F(FieldLineRulesTest, AFieldWithoutFullLinesClearsNothing)
{
    f.FillRow(1, RectType::OrdinaryRed, {4});
    f.FillColumn(6, RectType::OrdinaryRed, {0});
    f.app.Step();
    int events = 0;
    Disposable subscription = f.field.EventSlotCollapsed.Subscribe([&events](RectType, Vec2) { ++events; });
    const CollapseResult result = Collapse();
    // The counts are written as zero rather than left at their starting -1.
    EXPECT_EQ(result.cellsCount, 0);
    EXPECT_EQ(result.linesCount, 0);
    EXPECT_TRUE(result.horizontal.empty());
    EXPECT_TRUE(result.vertical.empty());
    EXPECT_EQ(events, 0);
}

class RowsOnlyFieldTest : public FieldLineRulesTest
{
protected:
    RowsOnlyFieldTest() : FieldLineRulesTest(false, false) {}
};

TEST_F(RowsOnlyFieldTest, WithoutColumnWatchersOnlyRowsAreCleared)
{
    EXPECT_TRUE(f.field.ColumnCollapseLines().empty());
    EXPECT_TRUE(f.field.RowHoverLines().empty());
    // Column 4 and row 1 are both full. Without a column watcher just the row goes, so the
    // column's cell at (4, 0) remains.
    f.FillColumn(4, RectType::OrdinaryRed);
    f.FillRow(1, RectType::OrdinaryRed);
    f.app.Step();
    const CollapseResult result = Collapse();
    EXPECT_EQ(result.linesCount, 1);
    EXPECT_EQ(result.horizontal, std::vector<int>{1});
    EXPECT_FALSE(f.Slot(4, 0).IsEmpty());
}

// ---- Magnet clear -----------------------------------------------------------------------------------------------

// A cell of a row before the magnet clear: its kind and the colour of the figure it came with (none for none).
struct MagnetCell
{
    RectType kind;
    // May differ from the kind, as with a gem that arrived in a green figure. Without it the item
    // has no figure settings at all.
    std::optional<RectType> hover;
};

struct MagnetCase
{
    const char* name;
    // Placed from column 0 on; the rest of the row is filled with blue.
    std::vector<MagnetCell> firstCells;
    // None: a random ordinary colour.
    std::optional<RectType> expected;
};

// The cells are searched from the left. Coins are passed over even if their figure had a colour,
// and so are items without a figure. In the second case the coin is skipped and the red gem gives
// green, its figure's colour. If all eight cells drop out, the colour is random.
TEST(FieldMagnetTest, EachClearedRowTakesTheColourOfItsFirstContributingFigure)
{
    const MagnetCell coin = {RectType::FieldCoin, RectType::FieldCoin};
    const MagnetCell coinFromYellow = {RectType::FieldCoin, RectType::OrdinaryYellow};
    const MagnetCell noFigure = {RectType::OrdinaryRed, std::nullopt};
    const MagnetCase cases[] = {
        {"plain row", {{RectType::OrdinaryRed, RectType::OrdinaryRed}}, RectType::OrdinaryRed},
        {"gem in a green figure", {coin, {RectType::GemRed, RectType::OrdinaryGreen}}, RectType::OrdinaryGreen},
        {"special item skipped", {coinFromYellow, {RectType::OrdinaryBlue, RectType::OrdinaryCyan}}, RectType::OrdinaryCyan},
        {"no figure at all", {coinFromYellow, noFigure, noFigure, noFigure, noFigure, noFigure, noFigure, noFigure}, std::nullopt},
        {"only coins", {coin, coin, coin, coin, coin, coin, coin, coin}, std::nullopt},
    };
    for (const MagnetCase& c : cases)
    {
        FieldFixture f;
        f.field.Initialize(f.save, true, true);
        for (std::size_t x = 0; x < c.firstCells.size(); ++x)
        {
            const MagnetCell& cell = c.firstCells[x];
            // Making an item takes a colour, so for a cell without a figure the kind fills in and
            // the settings are removed afterwards.
            FieldItem& item = f.MakeItem(cell.kind, cell.hover.value_or(cell.kind));
            if (!cell.hover)
                item.HoverRectSettings = nullptr;
            f.Slot(static_cast<int>(x), 6).Attach(item, false);
        }
        // Filling leaves occupied cells as they are, so the cells under test keep their items. The
        // same goes for column 0 below.
        f.FillRow(6, RectType::OrdinaryBlue);
        f.FillRow(2, RectType::OrdinaryPurple);
        f.FillColumn(0, RectType::OrdinaryPurple);
        f.app.Step();

        // The expected colour is drawn with the same seed that is set again before the clear. This
        // works as long as the clear draws nothing earlier; row 2 comes first but is purple and
        // needs no draw.
        Random::InitState(11);
        const RectType random = RectTypeExt::GetRandomOrdinary();
        Random::InitState(11);
        int cellsCount = 0;
        int linesCount = 0;
        std::vector<int> rows;
        std::vector<RectType> spriteIndices;
        f.field.CollapseAfterMagnet(cellsCount, linesCount, rows, spriteIndices);

        EXPECT_EQ(linesCount, 2) << c.name;
        // Two rows of 8. Column 0 is full as well, but this clear takes rows alone, so (0, 0)
        // keeps its item.
        EXPECT_EQ(cellsCount, 16) << c.name;
        EXPECT_EQ(rows, (std::vector<int>{2, 6})) << c.name;
        EXPECT_EQ(spriteIndices, (std::vector<RectType>{RectType::OrdinaryPurple, c.expected.value_or(random)})) << c.name;
        EXPECT_FALSE(f.Slot(0, 0).IsEmpty()) << c.name;
    }
}

// ---- Hover preview ----------------------------------------------------------------------------------------------

// Row 4 is full but for (6, 4) and holds a gem at (2, 4).
class FieldHoverTest : public FieldLineRulesTest
{
protected:
    FieldHoverTest()
    {
        // Placed before the row is filled, since filling skips occupied cells.
        f.Put(2, 4, RectType::GemRed);
        f.FillRow(4, RectType::OrdinaryRed, {6});
        f.Put(6, 0, RectType::OrdinaryGreen);
        f.app.Step();
    }

    bool RowPreviewed() const { return f.field.RowHoverLines()[4]->CanCollapse(); }
    SpritePtr Picture(int x, int y) const { return f.Slot(x, y).AttachedItem.Value()->Image().Picture; }
    SpritePtr Own(RectType type) const { return f.Settings(type).sprite; }

    void ExpectOwnPictures() const
    {
        for (int x = 0; x < 8; ++x)
        {
            // This cell is empty and has no item whose picture could be read.
            if (x == 6)
                continue;
            EXPECT_EQ(Picture(x, 4), Own(x == 2 ? RectType::GemRed : RectType::OrdinaryRed)) << x;
        }
    }

    // Built after the base class and its field but before the constructor body, so it exists in
    // each test without lying on the field.
    FieldItem& dragged = f.MakeItem(RectType::OrdinaryYellow);
};

TEST_F(FieldHoverTest, HoveringTheLastCellShowsTheRowInTheFiguresPictureUntilItLeaves)
{
    f.Slot(6, 4).HoverOn(dragged);
    // Like clearing, the preview is judged at the end of the frame.
    EXPECT_FALSE(RowPreviewed());
    f.app.Step();
    EXPECT_TRUE(RowPreviewed());
    for (int x = 0; x < 8; ++x)
    {
        // The gem keeps its own picture and is checked below; the hovered cell holds no item.
        if (x == 2 || x == 6)
            continue;
        EXPECT_EQ(Picture(x, 4), Own(RectType::OrdinaryYellow)) << x;
    }
    EXPECT_EQ(Picture(2, 4), Own(RectType::GemRed));
    // The column through the hovered cell is not complete.
    EXPECT_EQ(Picture(6, 0), Own(RectType::OrdinaryGreen));

    // When the figure leaves, the row is incomplete again and the next frame restores the
    // pictures.
    f.Slot(6, 4).HoverOff(dragged);
    f.app.Step();
    EXPECT_FALSE(RowPreviewed());
    ExpectOwnPictures();
}

TEST_F(FieldHoverTest, AnItemThatDoesNotAffectLinesNeitherStartsNorEndsAPreview)
{
    FieldItem& ignored = f.MakeItem(RectType::OrdinaryBlue);
    ignored.CanAffectLineOnHover = false;
    f.Slot(6, 4).HoverOn(ignored);
    f.app.Step();
    EXPECT_FALSE(RowPreviewed());
    ExpectOwnPictures();
    // Taken off again so that row 4 plays no part in the second half.
    f.Slot(6, 4).HoverOff(ignored);

    // Row 5 is full but for two cells: the preview starts with the ordinary item and outlives the ignored one.
    f.FillRow(5, RectType::OrdinaryRed, {1, 2});
    f.app.Step();
    f.Slot(2, 5).HoverOn(ignored);
    // The ignored item still covers (2, 5), so with this one over (1, 5) no cell of the row is
    // open.
    f.Slot(1, 5).HoverOn(dragged);
    f.app.Step();
    const FieldLineHoverLogic& row5 = *f.field.RowHoverLines()[5];
    EXPECT_TRUE(row5.CanCollapse());
    // This opens (2, 5) again, but the leaving of an ignored item does not make the line judge
    // itself anew.
    f.Slot(2, 5).HoverOff(ignored);
    f.app.Step();
    EXPECT_TRUE(row5.CanCollapse());
    EXPECT_EQ(Picture(0, 5), Own(RectType::OrdinaryYellow));
}

TEST_F(FieldHoverTest, APreviewItemWithoutFigureSettingsLeavesThePicturesAlone)
{
    dragged.HoverRectSettings = nullptr;
    f.Slot(6, 4).HoverOn(dragged);
    f.app.Step();
    // The line still counts as complete; without figure settings there is just no picture to lend
    // to its cells.
    EXPECT_TRUE(RowPreviewed());
    ExpectOwnPictures();
}

// ---- Save link --------------------------------------------------------------------------------------------------

TEST_F(FieldLineRulesTest, EverySlotChangeIsWrittenIntoTheRecordRowByRow)
{
    EXPECT_EQ(f.save.SizeX, 8);
    EXPECT_EQ(f.save.SizeY, 8);
    EXPECT_EQ(f.save.Field, std::vector<int>(64, NO_RECT_TYPE));
    f.Put(3, 2, RectType::GemRed);
    // Column 3 of row 2 in a field 8 wide: 3 + 2 * 8 = 19.
    EXPECT_EQ(f.save.Field[19], static_cast<int>(RectType::GemRed));
    f.Slot(3, 2).Collapse();
    EXPECT_EQ(f.save.Field[19], NO_RECT_TYPE);
}

TEST(FieldSaveLogicTest, ApplyingSizesTheRecordAndKeepsWhatItHolds)
{
    // A 5 x 3 field needs 15 entries. A record of that length stays, a longer one of 17 is not
    // cut, and a shorter one keeps its two values and is padded with -1 for empty cells.
    const std::pair<std::vector<int>, std::vector<int>> cases[] = {
        {std::vector<int>(15, 5), std::vector<int>(15, 5)},
        {std::vector<int>(17, 2), std::vector<int>(17, 2)},
        {{4, 11}, {4, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
    };
    for (const auto& [stored, expected] : cases)
    {
        FieldFixture f(5, 3);
        f.save.Field = stored;
        f.field.Initialize(f.save, true, true);
        EXPECT_EQ(f.save.Field, expected);
        f.Put(4, 2, RectType::OrdinaryCyan);
        // The last cell, 4 + 2 * 5 = 14, exists in each case, even where the stored record had two
        // entries.
        EXPECT_EQ(f.save.Field[14], static_cast<int>(RectType::OrdinaryCyan));
    }
}

TEST_F(FieldLineRulesTest, AClearedRecordIsNotWrittenPastItsEnd)
{
    // The link stays in place while the record becomes empty. The item at (7, 7) would go to index
    // 63, so the write is dropped and the record remains clear.
    f.save.Clear();
    f.Put(7, 7, RectType::OrdinaryRed);
    EXPECT_TRUE(f.save.Field.empty());
    EXPECT_TRUE(f.save.IsClear());
}

TEST(FieldMatrixInitializeTest, RequiresEverySlot)
{
    FieldFixture incomplete(2, 2);
    // One missing slot out of four is enough for the initialisation to be refused.
    incomplete.field(1, 1) = nullptr;
    EXPECT_THROW(incomplete.field.Initialize(incomplete.save, true, true), std::logic_error);
}

} // namespace
} // namespace bw
