/*
 * Checks that the tray container and the saved record stay in step while figures are dealt,
 * removed, cleared, restored and given gems. The record holds one entry per tray position, and an
 * empty position keeps an entry with id -1, so an index means the same place in both. Restore
 * tests go the other way: they fill the record first, then let the container rebuild the tray or
 * the field and read the outcome from the figures, the slots and the captured log. Damaged records
 * are expected to be logged and restored as far as possible.
 */
#include "TrayTestSupport.h"

#include "board/RectTypeExt.h"
#include "engine/Log.h"
#include "modes/quest/QuestLevelConfig.h"
#include "services/ConfigJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

namespace bw {
namespace {

using testing::COLUMN_2;
using testing::LINE_3;
using testing::LINE_5;
using testing::NO_SHAPE;
using testing::SINGLE;
using testing::SQUARE_2;

// Builds one tray entry. The index -1 means that no item differs from the figure's colour, and the
// last argument then has no effect on the restored figure.
FigureSave Saved(int id, RectType color, int changedItemIndex = -1, RectType changedItemType = RectType::OrdinaryBlue)
{
    return {id, static_cast<int>(color), changedItemIndex, changedItemType};
}

class FiguresContainerTest : public ::testing::Test, protected testing::TrayFixture
{
protected:
    // A game in progress whose record holds the given tray.
    void SaveTray(std::vector<FigureSave> tray)
    {
        save.FiguresInContainer = std::move(tray);
        // Restoring does nothing for a clear record, so a test built on one would prove nothing. A
        // fatal assertion in a helper leaves only the helper; the calling test runs on.
        ASSERT_FALSE(save.IsClear());
    }

    // The ids come in tray order with -1 for an empty position, so one comparison covers both the
    // shapes and their places.
    std::vector<int> SavedIds() const
    {
        std::vector<int> ids;
        for (const FigureSave& entry : save.FiguresInContainer)
            ids.push_back(entry.id);
        return ids;
    }

};

TEST_F(FiguresContainerTest, AddingFillsThePositionsInOrderWithDifferentColoursAndMirrorsThemInTheRecord)
{
    Deal({LINE_3, NO_SHAPE, SQUARE_2});
    EXPECT_EQ(container->GetFigure(1), nullptr);
    // The empty position keeps a default entry instead of being left out; otherwise the square at
    // position 2 would be recorded at index 1.
    EXPECT_EQ(save.FiguresInContainer[1], FigureSave{});
    EXPECT_EQ(SavedIds(), (std::vector<int>{LINE_3, -1, SQUARE_2}));
    for (int i : {0, 2})
    {
        const Figure& figure = TrayFigure(i);
        EXPECT_EQ(figure.GetNode().Parent(), container->GetNode().Find("Point" + std::to_string(i)));
        EXPECT_EQ(save.FiguresInContainer[static_cast<std::size_t>(i)].color, static_cast<int>(figure.FigureColor().rectType));
        for (const FieldItem* item : figure.Items())
            EXPECT_EQ(item->Image().Picture, figure.FigureColor().sprite);
    }
    EXPECT_NE(TrayFigure(0).FigureColor().rectType, TrayFigure(2).FigureColor().rectType);
}

TEST_F(FiguresContainerTest, TheThreeFiguresOfOneDealNeverShareAColour)
{
    // A single deal could show three different colours by luck, so the deal is repeated to make a
    // possible repeat show up.
    for (int deal = 0; deal < 40; ++deal)
    {
        Deal({SINGLE, SINGLE, SINGLE});
        const std::set<RectType> colors = {TrayFigure(0).FigureColor().rectType, TrayFigure(1).FigureColor().rectType,
            TrayFigure(2).FigureColor().rectType};
        EXPECT_EQ(colors.size(), 3u) << "deal " << deal;
        // The tray must be empty before the next round, since dealing over a figure that is still
        // there logs an error.
        container->ClearFigures();
        app.Step();
    }
}

TEST_F(FiguresContainerTest, AThemeWithFewerColoursThanFiguresRepeatsAColourInsteadOfHanging)
{
    // Leaves two colours for three figures, so the third can't get one of its own. A search that
    // insists on an unused colour would never end here.
    std::erase_if(config.settings[0].rectSettingsList,
        [](const RectSettings& settings) { return settings.rectType != RectType::OrdinaryRed && settings.rectType != RectType::OrdinaryBlue; });
    Deal({SINGLE, SINGLE, SINGLE});
    EXPECT_FALSE(container->IsEmpty());
    EXPECT_NE(container->GetFigure(2), nullptr);
}

TEST_F(FiguresContainerTest, ANewFigureGrowsFromNothingToTheTrayScale)
{
    container->AddFigures({Shape(SINGLE)});
    const Node& figure = container->GetFigure(0)->GetNode();
    // Read before any frame has run: the figure already exists in the tray, but at scale zero.
    EXPECT_FLOAT_EQ(figure.Transform().LocalScale().x, 0.0f);
    app.Step(30);
    EXPECT_FLOAT_EQ(figure.Transform().LocalScale().x, 0.7f);
}

TEST_F(FiguresContainerTest, AddingOverAFigureStillInTheTrayIsLoggedAndReplacesIt)
{
    Deal({SINGLE, SINGLE});
    Figure& old = TrayFigure(0);
    LogCapture log;
    // One shape is dealt over a tray of two. Position 0 is replaced and position 1 is not touched,
    // which the ids checked below show as LINE_3 followed by the old SINGLE.
    Deal({LINE_3});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "You try to add new figures, but still has in container figure at index 0!"));
    EXPECT_NE(container->GetFigure(0), &old);
    EXPECT_EQ(SavedIds(), (std::vector<int>{LINE_3, SINGLE}));
    // The old figure's node must be gone from the point too, not merely forgotten by the
    // container.
    EXPECT_EQ(container->GetNode().Find("Point0")->ChildCount(), 1u);
}

TEST_F(FiguresContainerTest, RemovingTakesTheFigureOutOfTheTrayAndTheRecordOnlyOnce)
{
    Deal({SINGLE, LINE_3, SQUARE_2});
    Figure& figure = TrayFigure(1);
    EXPECT_TRUE(container->RemoveFigure(&figure));
    EXPECT_EQ(container->GetFigure(1), nullptr);
    EXPECT_EQ(SavedIds(), (std::vector<int>{SINGLE, -1, SQUARE_2}));
    // Removing only takes the figure out of the tray. Its node lives on, so the caller can go on
    // using the figure, unlike after ClearFigures.
    EXPECT_FALSE(figure.GetNode().IsDestroyed());

    LogCapture log;
    // The figure is no longer in the tray, so the second call must answer false and change
    // nothing.
    EXPECT_FALSE(container->RemoveFigure(&figure));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "You try to remove non-existing figure with id = 2 from container at frame + "));
    EXPECT_FALSE(container->RemoveFigure(nullptr));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "You try to remove NULL figure o_0 at frame + "));

    // Cuts the record below the tray size, so the figure at position 2 has no entry. Removal is
    // then refused as a whole and the figure stays, which keeps the tray from changing without its
    // record.
    save.FiguresInContainer.resize(2);
    EXPECT_FALSE(container->RemoveFigure(container->GetFigure(2)));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "You try to remove figure with index 2, but there is only 2 slots in save data!"));
    EXPECT_NE(container->GetFigure(2), nullptr);
}

TEST_F(FiguresContainerTest, ClearingDestroysEveryFigureAndLogsPositionsTheRecordLacks)
{
    Deal({SINGLE, NO_SHAPE, SQUARE_2});
    Figure& last = TrayFigure(2);
    // The record now lacks position 2. Clearing, unlike removing, still destroys the figure there
    // and just logs the missing entry.
    save.FiguresInContainer.resize(2);
    LogCapture log;
    container->ClearFigures();
    EXPECT_TRUE(container->IsEmpty());
    EXPECT_TRUE(last.GetNode().IsDestroyed());
    // Clearing empties the entries but keeps the length of the record, here the two that were
    // left.
    EXPECT_EQ(SavedIds(), (std::vector<int>{-1, -1}));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
        "Something wrong! You try clear figure with index 2, but in SaveData.FiguresInContainer only 2 elements!"));
}

TEST(FiguresContainerRefreshTest, RefreshingGreysOutTheFiguresThatFitNowhereAndTellsWhenNoneFits)
{
    struct Case
    {
        const char* Name;
        std::vector<int> Tray;
        int RemoteSwitch;
        // The expected answer of RefreshFiguresStates: true when the tray holds figures and none
        // of them fits.
        bool NoneFits;
        std::vector<bool> Interactable;
    };
    // Only cells (3, 0) and (4, 0) are free: a single fits there, a line of three or five or a square does not.
    const Case cases[] = {
        {"one of three fits", {SINGLE, LINE_3, LINE_5}, 1, false, {true, false, false}},
        {"one of three fits, switch off", {SINGLE, LINE_3, LINE_5}, 0, false, {true, true, true}},
        {"none of two fits beside an empty position", {LINE_3, NO_SHAPE, SQUARE_2}, 1, true, {false, true, false}},
    };
    for (const Case& refresh : cases)
    {
        testing::TrayFixture fixture;
        // The switch governs the greying out: with 0 the two lines stay interactable although
        // neither fits into the two free cells.
        fixture.SetRemote({{"disableFiguresWithoutPlaceOnField", refresh.RemoteSwitch}});
        fixture.FillAllBut({{3, 0}, {4, 0}});
        std::vector<const FigureConfig*> tray;
        for (int id : refresh.Tray)
            tray.push_back(fixture.Shape(id));
        fixture.container->AddFigures(tray);
        EXPECT_EQ(fixture.container->RefreshFiguresStates(), refresh.NoneFits) << refresh.Name;
        for (int i = 0; i < 3; ++i)
        {
            const Figure* figure = fixture.container->GetFigure(i);
            // An empty position has no state to compare, so the value in the table's Interactable
            // list for it is a mere filler that keeps the indices aligned.
            if (figure == nullptr)
                continue;
            const bool interactable = refresh.Interactable[static_cast<std::size_t>(i)];
            EXPECT_EQ(figure->Interactable(), interactable) << refresh.Name << ", figure " << i;
            // The flag and the look must change together: a figure that can't be placed is drawn
            // at half opacity.
            EXPECT_FLOAT_EQ(figure->GetNode().GetComponent<CanvasGroup>()->Alpha, interactable ? 1.0f : 0.5f)
                << refresh.Name << ", figure " << i;
        }
    }
}

TEST_F(FiguresContainerTest, RefreshingAnEmptyTrayAnswersThatSomethingMayStillMove)
{
    // With no figures at all, "none fits" would be true in a literal sense. The answer must still
    // be false, both for a tray never filled and for one emptied by removal.
    EXPECT_FALSE(container->RefreshFiguresStates());
    Deal({SINGLE});
    container->RemoveFigure(container->GetFigure(0));
    EXPECT_FALSE(container->RefreshFiguresStates());
}

TEST_F(FiguresContainerTest, RestoringRebuildsTheTrayWithItsColoursAndChangedItems)
{
    // Four entries for three tray points: the last one has no place to go and must cause the
    // single error counted below.
    SaveTray({Saved(LINE_3, RectType::OrdinaryGreen), Saved(LINE_5, RectType::OrdinaryRed, 2, RectType::GemBlue),
        Saved(-1, RectType::OrdinaryBlue), Saved(SQUARE_2, RectType::OrdinaryCyan, 0, RectType::FieldCoin)});
    // Saved() takes a RectType and can't express a missing colour, so the empty entry gets its -1
    // afterwards.
    save.FiguresInContainer[2].color = -1;
    LogCapture log;
    container->RestoreFiguresFromSave();
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Point with index 3 was destroyed!"));

    EXPECT_EQ(TrayFigure(0).FigureColor().rectType, RectType::OrdinaryGreen);
    EXPECT_EQ(container->GetFigure(2), nullptr);
    const Figure& withGem = TrayFigure(1);
    EXPECT_EQ(withGem.FigureColor().rectType, RectType::OrdinaryRed);
    const FieldItem& gem = *withGem.Items()[2];
    EXPECT_EQ(gem.RectSettings, &Settings(RectType::GemBlue));
    EXPECT_EQ(gem.Image().Picture, Settings(RectType::GemBlue).sprite);
    // The changed item shows the gem, but its hover settings stay those of the figure's colour, so
    // the two must be checked separately.
    EXPECT_EQ(gem.HoverRectSettings, &Settings(RectType::OrdinaryRed));
    EXPECT_EQ(withGem.Items()[1]->RectSettings, &Settings(RectType::OrdinaryRed));
}

TEST_F(FiguresContainerTest, ARestoredSpecialItemReplacesItsCellAndOtherKindsAreLogged)
{
    // Index 3 is the square's last cell, at (1, 1). The second entry asks for an ordinary kind as
    // the changed item, which is not supported there.
    SaveTray({Saved(SQUARE_2, RectType::OrdinaryCyan, 3, RectType::FieldCoin),
        Saved(LINE_3, RectType::OrdinaryCyan, 1, RectType::OrdinaryRed)});
    LogCapture log;
    container->RestoreFiguresFromSave();
    const Figure& withCoin = TrayFigure(0);
    const FieldItem& coin = *withCoin.Items()[3];
    EXPECT_EQ(coin.RectSettings, &Settings(RectType::FieldCoin));
    EXPECT_EQ(coin.HoverRectSettings, &Settings(RectType::OrdinaryCyan));
    EXPECT_EQ(coin.CoordInFigure, (Vec2Int{1, 1}));
    // The special item must take over the place of the one it replaces, both in the item list and
    // among the child nodes, so that index i still means cell i.
    EXPECT_EQ(coin.GetNode().SiblingIndex(), 3u);
    EXPECT_NE(coin.SpriteShadow(), nullptr);
    // The replaced item's node may remain until the frame ends, so the children are counted after
    // a step; a leftover would make five.
    app.Step();
    EXPECT_EQ(withCoin.GetNode().Find("Cells")->ChildCount(), 4u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Not implemented case: figure contains item with type 5"));
    // The unsupported kind is logged and the item simply keeps the figure's own colour.
    EXPECT_EQ(TrayFigure(1).Items()[1]->RectSettings, &Settings(RectType::OrdinaryCyan));
}

TEST_F(FiguresContainerTest, ARecordNamingUnknownShapesOrColoursRestoresWhatItCan)
{
    // Each entry is wrong in one way: a shape id that does not exist, a gem kind where an ordinary
    // colour is needed, and item index 7 in a line whose items are 0 to 2.
    SaveTray({Saved(99, RectType::OrdinaryGreen), Saved(SINGLE, RectType::GemRed), Saved(LINE_3, RectType::OrdinaryGreen, 7, RectType::GemRed)});
    LogCapture log;
    container->RestoreFiguresFromSave();
    EXPECT_EQ(container->GetFigure(0), nullptr);
    // The entry of an unknown shape is reset, so the record again agrees with the empty position.
    EXPECT_EQ(save.FiguresInContainer[0], FigureSave{});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "There is no figure with id = 99"));
    EXPECT_TRUE(RectTypeExt::IsOrdinary(TrayFigure(1).FigureColor().rectType));
    // The figure gets an ordinary colour in place of the saved one, and the choice is written back
    // so that the next restore shows the same.
    EXPECT_EQ(save.FiguresInContainer[1].color, static_cast<int>(TrayFigure(1).FigureColor().rectType));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The saved figure with id = 2 has no item with index 7!"));
}

TEST_F(FiguresContainerTest, NothingIsRestoredFromAClearRecordOrDuringTheFirstTutorial)
{
    container->RestoreFiguresFromSave();
    EXPECT_TRUE(container->IsEmpty());

    // This entry could be restored, so the tray stays empty here only because of the tutorial step
    // set next.
    SaveTray({Saved(SINGLE, RectType::OrdinaryGreen)});
    GameLauncher::UserData().FirstTutorialStep = 2;
    container->RestoreFiguresFromSave();
    EXPECT_TRUE(container->IsEmpty());
}

TEST_F(FiguresContainerTest, RestoringTheFieldPutsAnItemOfTheSavedKindWhereTheRecordHasOne)
{
    save.Field.assign(64, -1);
    // The field is stored row by row, at index x + y * 8: cell (3, 2) is entry 19 and entry 63 is
    // cell (7, 7). An entry of -1 is an empty cell.
    save.Field[3 + 2 * 8] = static_cast<int>(RectType::OrdinaryOrange);
    save.Field[0] = static_cast<int>(RectType::GemRed);
    save.Field[63] = 42;
    LogCapture log;
    container->RestoreFieldFromSave(true, false);

    const FieldItem* orange = Slot(3, 2).AttachedItem.Value();
    ASSERT_NE(orange, nullptr);
    EXPECT_EQ(orange->RectSettings, &Settings(RectType::OrdinaryOrange));
    EXPECT_EQ(orange->Slot, &Slot(3, 2));
    EXPECT_EQ(orange->Image().Picture, Settings(RectType::OrdinaryOrange).sprite);
    ASSERT_NE(Slot(0, 0).AttachedItem.Value(), nullptr);
    EXPECT_EQ(Slot(0, 0).AttachedItem.Value()->RectSettings, &Settings(RectType::GemRed));
    // Counting the whole field proves that nothing was put anywhere else, including the cell with
    // the unknown kind.
    int occupied = 0;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            occupied += Slot(x, y).IsEmpty() ? 0 : 1;
    EXPECT_EQ(occupied, 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "There is no rect settings for rectType 42!"));
    // The unknown kind is wiped from the record too, so the record matches the slot that stayed
    // empty.
    EXPECT_EQ(save.Field[63], -1);

    // A restored item starts at scale zero and grows, like a new figure in the tray, though it
    // ends at full size.
    EXPECT_FLOAT_EQ(orange->GetNode().Transform().LocalScale().x, 0.0f);
    app.Step(20);
    EXPECT_FLOAT_EQ(orange->GetNode().Transform().LocalScale().x, 1.0f);
}

TEST_F(FiguresContainerTest, RestoringTheFieldAndTrayRefreshesTheFiguresOnTheNextFrame)
{
    save.Field.assign(64, static_cast<int>(RectType::OrdinaryRed));
    // Entry 5 is cell (5, 0), the one free cell. The single fits there; the column of two fits
    // nowhere.
    save.Field[5] = -1;
    SaveTray({Saved(SINGLE, RectType::OrdinaryGreen), Saved(COLUMN_2, RectType::OrdinaryBlue)});
    container->RestoreFieldFromSave(false, true);
    // Straight after the call the column is still interactable; the refresh comes with the next
    // frame, so code that needs the final state must wait for it.
    EXPECT_TRUE(TrayFigure(1).Interactable());
    app.Step();
    EXPECT_TRUE(TrayFigure(0).Interactable());
    EXPECT_FALSE(TrayFigure(1).Interactable());
    EXPECT_EQ(Slot(5, 0).AttachedItem.Value(), nullptr);
}

// Adds a level builder and a gem counter to the container tests. The level decides which gems are
// needed and how often they appear; the collected amounts come from the save record.
class TryToAddGemsTest : public FiguresContainerTest
{
protected:
    // Builds the level through the JSON reader instead of setting its fields, with the goals given
    // as pairs of gem kind and count.
    static QuestLevelConfig GemLevel(int chance, std::vector<QuestLevelData::GemCount> gems)
    {
        nlohmann::json goals = nlohmann::json::array();
        for (const auto& goal : gems)
            goals.push_back({{"gem", static_cast<int>(goal.gem)}, {"count", goal.count}});
        QuestLevelConfig level;
        ReadValue(nlohmann::json{{"m_data", {{"LevelType", 1}, {"Gems", goals}, {"AddGemInFigureChance", chance}}}}, level);
        level.SetMultipliers(100, 100);
        return level;
    }

    // Counts by the settings each item carries, so it also notices a second gem that the record,
    // with its one changed item per figure, could not show.
    int GemItems(int index) const
    {
        int gems = 0;
        for (const FieldItem* item : TrayFigure(index).Items())
            gems += RectTypeExt::IsGem(item->RectSettings->rectType) ? 1 : 0;
        return gems;
    }
};

TEST_F(TryToAddGemsTest, EveryFigureOfSeveralCellsGetsOneGemOfANeededKindWhenTheChanceComesUp)
{
    // The goal for red is already met with 3 of 3, so blue with 0 of 2 is the one kind still
    // needed and the result does not depend on a draw between kinds.
    save.CollectedGems[RectType::GemRed] = 3;
    Deal({LINE_3, SINGLE, SQUARE_2});
    container->TryToAddGems(GemLevel(100, {{RectType::GemRed, 3}, {RectType::GemBlue, 2}}));
    for (int i : {0, 2})
    {
        EXPECT_EQ(GemItems(i), 1) << "figure " << i;
        const FigureSave& entry = save.FiguresInContainer[static_cast<std::size_t>(i)];
        EXPECT_EQ(entry.changedItemType, RectType::GemBlue);
        // Which cell gets the gem is not fixed by the test, so the index is taken from the record;
        // this also proves that record and figure name the same item.
        const FieldItem& gem = *TrayFigure(i).Items()[static_cast<std::size_t>(entry.changedItemIndex)];
        EXPECT_EQ(gem.RectSettings, &Settings(RectType::GemBlue));
        EXPECT_EQ(gem.HoverRectSettings, &TrayFigure(i).FigureColor());
    }
    // A figure of one cell gets no gem, even at a chance of 100, and its entry keeps the -1 for no
    // changed item.
    EXPECT_EQ(GemItems(1), 0);
    EXPECT_EQ(save.FiguresInContainer[1].changedItemIndex, -1);
}

TEST_F(TryToAddGemsTest, NoGemIsAddedWhenEveryGoalIsMetOrTheChanceCannotComeUp)
{
    struct Case
    {
        const char* Name;
        int Chance;
        int PresetDelta;
        int Collected;
    };
    // Each row blocks the gem in its own way: 2 of 2 collected, a chance of 0, and a level chance
    // of 60 lowered by the preset's delta to 60 - 60 = 0.
    for (const Case& noGem : {Case{"goal met", 100, 0, 2}, Case{"no chance", 0, 0, 0}, Case{"delta takes the chance away", 60, -60, 0}})
    {
        save.CollectedGems[RectType::GemBlue] = noGem.Collected;
        panel.Preset.collectItemAppearChanceDelta = noGem.PresetDelta;
        Deal({LINE_3, LINE_3, LINE_3});
        container->TryToAddGems(GemLevel(noGem.Chance, {{RectType::GemBlue, 2}}));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(GemItems(i), 0) << noGem.Name;
        container->ClearFigures();
        app.Step();
    }
}

TEST_F(FiguresContainerTest, DeinitialisingMakesEveryFigureInTheTrayNonInteractable)
{
    Deal({SINGLE, NO_SHAPE, LINE_3});
    container->DeInitialize();
    // Deinitialising leaves the figures in the tray and only takes away their interactability; the
    // empty position between them must be passed over.
    EXPECT_FALSE(TrayFigure(0).Interactable());
    EXPECT_FALSE(TrayFigure(2).Interactable());
}

TEST(FiguresContainerBuildTest, TheTrayHasThreePointsSideBySideBelowTheField)
{
    // Builds the container without the tray fixture, so the points and the scale checked here come
    // from Build alone.
    HeadlessApp app;
    Node& dragRoot = app.Root().CreateChild("DragRoot");
    const auto& provider = app.Root().CreateChild("Items").AddComponent<FieldItemsProvider>();
    FiguresContainer& container = FiguresContainer::Build(app.Root(), dragRoot, provider);
    float previousX = 0.0f;
    for (int i = 0; i < FiguresContainer::TRAY_SIZE; ++i)
    {
        const Node* point = container.GetNode().Find("Point" + std::to_string(i));
        ASSERT_NE(point, nullptr);
        const Vec2 centre = point->Transform().WorldPosition();
        // Each centre must lie right of the one before, which proves the order of the points as
        // well as that no two share a column.
        EXPECT_GT(centre.x, previousX);
        EXPECT_LT(centre.y, 660.0f);
        previousX = centre.x;
    }
    EXPECT_NEAR(container.GetNode().Find("Point1")->Transform().WorldPosition().x, 540.0f, 0.01f);
    // Other tests compare with a literal 0.7, so a change of this default has to be carried over
    // to them.
    EXPECT_FLOAT_EQ(container.ScaleInContainer, 0.7f);
}

} // namespace
} // namespace bw
