/*
 * Checks how figure shapes and their weight tables are read, looked up and rejected. The early
 * tests build shapes in code or parse short JSON texts. The broken catalogue cases start from one
 * sound catalogue, apply a single edit and expect a JsonReadError with a given path and reason.
 * The last fixture uses the configuration folder of the source tree, once as an edited temporary
 * copy and once read in place, so its tests need that folder to be present at run time.
 */
#include "publisher/StandInTestSupport.h"

#include "board/FieldState.h"
#include "board/FiguresConfig.h"
#include "engine/Log.h"
#include "services/ConfigJson.h"
#include "services/ConfigLoader.h"
#include "services/GameConfig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bw {
namespace {

std::filesystem::path ShippedAssets()
{
    // Climbs from tests/board/ to the project root, one parent_path for the file name and one for
    // each of the two folders. Moving this file to another depth needs a matching change here.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

// A twin of -1 means that the shape has none, which is also what CanRotate tests for.
FigureConfig Shape(int id, std::vector<Vec2Int> cells, int rotatedFigureID = -1)
{
    FigureConfig shape;
    shape.ID = id;
    shape.cells = std::move(cells);
    shape.rotatedFigureID = rotatedFigureID;
    return shape;
}

TEST(FigureConfigTest, TheSizesAreTheExtentOfTheCells)
{
    struct Case
    {
        const char* Name;
        std::vector<Vec2Int> Cells;
        int SizeX;
        int SizeY;
    };
    // A size is the largest coordinate minus the smallest plus one. Cells (1, 2) and (1, 3)
    // therefore give 1 by 2, wherever they lie, and an empty list gives 0 by 0.
    const Case cases[] = {
        {"horizontal line of 3", {{0, 0}, {1, 0}, {2, 0}}, 3, 1},
        {"cells away from the origin", {{1, 2}, {1, 3}}, 1, 2},
        {"corner listed out of order", {{1, 1}, {0, 0}, {0, 1}}, 2, 2},
        {"no cells", {}, 0, 0},
    };
    for (const Case& c : cases)
    {
        const FigureConfig shape = Shape(1, c.Cells);
        EXPECT_EQ(shape.SizeX(), c.SizeX) << c.Name;
        EXPECT_EQ(shape.SizeY(), c.SizeY) << c.Name;
    }
}

TEST(FigureConfigTest, ReadingEitherSizeComputesAndKeepsBoth)
{
    FigureConfig shape = Shape(6, {{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(shape.SizeY(), 1);
    // With this cell the shape would span columns 0 to 5 and rows 0 to 4, so 6 by 5. The expected
    // 3 by 1 shows that sizes are kept from the first read, so cells must be complete before
    // either size is asked for.
    shape.cells.push_back({5, 4});
    EXPECT_EQ(shape.SizeX(), 3) << "the width was computed together with the height";
    EXPECT_EQ(shape.SizeY(), 1);
}

TEST(FigureConfigTest, AnyTwinButMinusOneMakesTheShapeRotatable)
{
    // Only the number is compared: 0 and 999 count as twins although no catalogue is there to look
    // them up in.
    for (const auto& [twin, canRotate] : {std::pair{-1, false}, std::pair{0, true}, std::pair{999, true}})
        EXPECT_EQ(Shape(2, {{0, 0}}, twin).CanRotate(), canRotate) << "twin " << twin;
}

TEST(FiguresConfigTest, LooksUpShapesOfItsOwnListEvenAfterTheListGrowsOrIsCopied)
{
    FiguresConfig catalogue;
    catalogue.figuresList = {Shape(5, {{0, 0}}), Shape(2, {{0, 0}, {1, 0}}, 3)};
    ASSERT_NE(catalogue.GetByID(2), nullptr);
    EXPECT_EQ(catalogue.GetByID(2)->rotatedFigureID, 3);
    EXPECT_EQ(catalogue.GetByID(3), nullptr);

    // Shape 3 was just looked up and not found, so the lookup must notice the longer list instead
    // of repeating its earlier answer.
    catalogue.figuresList.push_back(Shape(3, {{0, 0}, {0, 1}}, 2));
    ASSERT_NE(catalogue.GetByID(3), nullptr) << "a shape added after the first lookup";
    EXPECT_EQ(catalogue.GetByID(3)->SizeY(), 2);

    const FiguresConfig copy = catalogue;
    // Compares addresses, not contents: a copy that kept using the original's lookup table would
    // return a shape owned by the original.
    EXPECT_EQ(copy.GetByID(5), &copy.figuresList[0]);
}

TEST(FiguresConfigTest, ARepeatedIdentifierFailsWhenTheTableIsBuilt)
{
    FiguresConfig catalogue;
    catalogue.figuresList = {Shape(5, {{0, 0}}), Shape(5, {{0, 0}, {1, 0}})};
    // Assigning the list raises nothing; the repeat comes to light at the first lookup.
    EXPECT_THROW(catalogue.GetByID(5), JsonReadError);
}

TEST(WeightsGroupTest, TheGroupForAScoreIsTheFirstAboveItElseTheLast)
{
    std::vector<WeightsGroup> groups(3);
    groups[0].score = 100;
    groups[1].score = 500;
    groups[2].score = 2000;
    // A group's score is an exclusive upper bound. 99 is below 100 and takes group 0, while 100 is
    // not below 100 and moves on to group 1. From 2000 on no group lies above the score, so the
    // last one serves.
    const std::pair<int, int> cases[] = {{0, 0}, {99, 0}, {100, 1}, {499, 1}, {500, 2}, {1999, 2}, {2000, 2}, {90000, 2}};
    for (const auto& [score, group] : cases)
        EXPECT_EQ(WeightsGroup::ForScore(groups, score), &groups[static_cast<std::size_t>(group)]) << "score " << score;
    EXPECT_EQ(WeightsGroup::ForScore({}, 0), nullptr);
}

TEST(WeightsGroupTest, GroupWeightsThatAddUpBeyondAnIntAreAReadingError)
{
    // Remote tables reach the generators, which add a group's weights up as an int.
    for (const char* text : {R"([{"weights": [{"ID": 1, "Weight": 2000000000}, {"ID": 2, "Weight": 2000000000}]}])",
             R"([{"weights": [{"ID": 1, "Weight": -2000000000}, {"ID": 2, "Weight": -2000000000}]}])"})
    {
        // The two weights add up to 4000000000 or -4000000000, beyond the int range on either
        // side, though each weight alone fits.
        SCOPED_TRACE(text);
        EXPECT_THROW(ReadValue<std::vector<WeightsGroup>>(nlohmann::json::parse(text)), JsonReadError);
    }
    // The running total reaches 2147483647, exactly the largest int, and then drops to -1, so the
    // limits themselves must still be accepted.
    const auto largest = ReadValue<std::vector<WeightsGroup>>(nlohmann::json::parse(
        R"([{"weights": [{"ID": 1, "Weight": 2147483646}, {"ID": 2, "Weight": 1}, {"ID": 3, "Weight": -2147483648}]}])"));
    EXPECT_EQ(largest[0].weights[0].Weight, 2147483646);
}

TEST(WeightsGroupTest, ReadsItsJsonFormAndAGroupWithoutAScoreGetsOneHundred)
{
    const auto groups = ReadValue<std::vector<WeightsGroup>>(nlohmann::json::parse(
        R"([{"score": 300, "weights": [{"ID": 7, "Weight": 3}, {"ID": 5, "Weight": 1}]}, {"weights": []}])"));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].score, 300);
    EXPECT_EQ(groups[0].weights, (std::vector<FigureWeight>{{7, 3}, {5, 1}}));
    EXPECT_EQ(groups[1].score, 100);
}

// The smallest catalogue the game accepts (the vertical and horizontal lines, the rescue cell, the box), with a
// small corner in its four orientations listed in a cell order of its own.
nlohmann::json SoundCatalogue()
{
    // The order matters, because the broken cases name shapes by position: IDs 1, 5, 7, 16, 13,
    // 14, 15 and 17 hold places 0 to 7, and an added shape lands at 8. Each twin is the shape
    // turned clockwise, so the corners form the ring 13, 14, 15, 17 and back to 13. Turning 14
    // yields the cells of 15 in another order, so twins have to be compared as sets of cells.
    return nlohmann::json::parse(R"({"figuresList": [
        {"ID": 1, "cells": [{"x": 0, "y": 0}, {"x": 0, "y": 1}, {"x": 0, "y": 2}, {"x": 0, "y": 3}, {"x": 0, "y": 4}],
            "rotatedFigureID": 16},
        {"ID": 5, "cells": [{"x": 0, "y": 0}]},
        {"ID": 7, "cells": [{"x": 0, "y": 0}, {"x": 1, "y": 0}, {"x": 2, "y": 0}, {"x": 0, "y": 1}, {"x": 1, "y": 1},
            {"x": 2, "y": 1}, {"x": 0, "y": 2}, {"x": 1, "y": 2}, {"x": 2, "y": 2}]},
        {"ID": 16, "cells": [{"x": 4, "y": 0}, {"x": 3, "y": 0}, {"x": 2, "y": 0}, {"x": 1, "y": 0}, {"x": 0, "y": 0}],
            "rotatedFigureID": 1},
        {"ID": 13, "cells": [{"x": 0, "y": 0}, {"x": 0, "y": 1}, {"x": 1, "y": 1}], "rotatedFigureID": 14},
        {"ID": 14, "cells": [{"x": 1, "y": 0}, {"x": 0, "y": 0}, {"x": 0, "y": 1}], "rotatedFigureID": 15},
        {"ID": 15, "cells": [{"x": 0, "y": 0}, {"x": 1, "y": 0}, {"x": 1, "y": 1}], "rotatedFigureID": 17},
        {"ID": 17, "cells": [{"x": 1, "y": 0}, {"x": 0, "y": 1}, {"x": 1, "y": 1}], "rotatedFigureID": 13}
    ]})");
}

// Returns a reference into the catalogue, so edits through it change the catalogue itself. An
// unknown ID throws, which keeps a mistyped case from passing unnoticed.
nlohmann::json& ShapeWithID(nlohmann::json& catalogue, int id)
{
    for (nlohmann::json& shape : catalogue["figuresList"])
    {
        if (shape["ID"] == id)
            return shape;
    }
    throw std::invalid_argument("no such shape in the test catalogue");
}

nlohmann::json Cells(std::initializer_list<std::pair<int, int>> cells)
{
    // Starts as an explicit array so that an empty cell list is written as [] and not as null.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [x, y] : cells)
        list.push_back({{"x", x}, {"y", y}});
    return list;
}

void AddShape(nlohmann::json& catalogue, int id, std::initializer_list<std::pair<int, int>> cells)
{
    catalogue["figuresList"].push_back({{"ID", id}, {"cells", Cells(cells)}});
}

// Takes a required shape out together with every twin link to it, so that only its absence is wrong.
void RemoveShape(nlohmann::json& catalogue, int id)
{
    nlohmann::json kept = nlohmann::json::array();
    for (nlohmann::json& shape : catalogue["figuresList"])
    {
        if (shape["ID"] == id)
            continue;
        // The loop variable is a reference, so the link is cleared before the shape is copied into
        // the kept list. Removing shape 1, for example, sets the twin of 16 to -1; otherwise the
        // missing twin would be a second error.
        if (shape.value("rotatedFigureID", -1) == id)
            shape["rotatedFigureID"] = -1;
        kept.push_back(shape);
    }
    catalogue["figuresList"] = kept;
}

TEST(FiguresConfigCheckTest, ASoundCatalogueReadsWithItsShapesInOrder)
{
    const auto catalogue = ReadValue<FiguresConfig>(SoundCatalogue());
    ASSERT_EQ(catalogue.figuresList.size(), 8u);
    const FigureConfig* corner = catalogue.GetByID(14);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->cells, (std::vector<Vec2Int>{{1, 0}, {0, 0}, {0, 1}}));
    EXPECT_EQ(corner->rotatedFigureID, 15);
    EXPECT_FALSE(catalogue.GetByID(5)->CanRotate()) << "an absent twin stays -1";
}

// Break edits a fresh sound catalogue. Path must match the error's path exactly, while Reason need
// only occur somewhere in its text.
struct BrokenCatalogueCase
{
    const char* Name;
    std::function<void(nlohmann::json&)> Break;
    const char* Path;
    const char* Reason;
};

class FiguresConfigBrokenTest : public ::testing::TestWithParam<BrokenCatalogueCase>
{
};

// Paths point at the shape being blamed, which need not be the edited one: the extra cell goes
// into 14, but 13 at place 4 is reported, since its twin no longer matches. Shape 17 fails as the
// twin of 13 because 13 is the clockwise turn of 17, not the reverse. Renaming 5 to 1 also leaves
// no shape 5, yet the repeat is what must be reported. For an absent required shape the path is
// the list itself, as there is no entry to point at.
const BrokenCatalogueCase BROKEN_CATALOGUES[] = {
    {"RepeatedID", [](nlohmann::json& c) { ShapeWithID(c, 5)["ID"] = 1; }, "figuresList[1]",
        "the ID 1 is used by two shapes"},
    {"NoCells", [](nlohmann::json& c) { AddShape(c, 40, {}); }, "figuresList[8]", "shape 40 has no cells"},
    {"CellListedTwice", [](nlohmann::json& c) { AddShape(c, 40, {{0, 0}, {1, 0}, {0, 0}}); }, "figuresList[8]",
        "shape 40 lists the cell (0, 0) twice"},
    {"NotStartingAtColumnZero", [](nlohmann::json& c) { AddShape(c, 40, {{1, 0}, {2, 0}}); }, "figuresList[8]",
        "the cells of shape 40 start at (1, 0), not at (0, 0)"},
    {"NegativeRow", [](nlohmann::json& c) { AddShape(c, 40, {{0, -1}, {0, 0}}); }, "figuresList[8]",
        "the cells of shape 40 start at (0, -1), not at (0, 0)"},
    {"EmptyColumn", [](nlohmann::json& c) { AddShape(c, 40, {{0, 0}, {2, 0}, {3, 0}}); }, "figuresList[8]",
        "shape 40 has no cell in column 1 of its box"},
    {"EmptyRow", [](nlohmann::json& c) { AddShape(c, 40, {{0, 0}, {0, 2}}); }, "figuresList[8]",
        "shape 40 has no cell in row 1 of its box"},
    {"LargerThanAnyField", [](nlohmann::json& c) { AddShape(c, 40, {{0, 0}, {0, FieldState::MAX_SIDE}}); },
        "figuresList[8]", "shape 40 is larger than any field"},
    {"MissingTwin", [](nlohmann::json& c) { ShapeWithID(c, 14)["rotatedFigureID"] = 99; }, "figuresList[5]",
        "the rotation twin 99 of shape 14 is not in the catalogue"},
    {"CounterClockwiseTwin", [](nlohmann::json& c) { ShapeWithID(c, 13)["rotatedFigureID"] = 17; }, "figuresList[4]",
        "the rotation twin 17 of shape 13 is not the shape turned a quarter turn clockwise"},
    {"HalfTurnTwin", [](nlohmann::json& c) { ShapeWithID(c, 13)["rotatedFigureID"] = 15; }, "figuresList[4]",
        "the rotation twin 15 of shape 13 is not the shape turned"},
    {"TwinOfAnotherSize", [](nlohmann::json& c) { ShapeWithID(c, 16)["rotatedFigureID"] = 5; }, "figuresList[3]",
        "the rotation twin 5 of shape 16 is not the shape turned"},
    {"TwinWithAnExtraCell", [](nlohmann::json& c) { ShapeWithID(c, 14)["cells"].push_back({{"x", 1}, {"y", 1}}); },
        "figuresList[4]", "the rotation twin 14 of shape 13 is not the shape turned"},
    {"NoVerticalLine", [](nlohmann::json& c) { RemoveShape(c, 1); }, "figuresList", "there is no shape 1"},
    {"NoRescueFigure", [](nlohmann::json& c) { RemoveShape(c, 5); }, "figuresList", "there is no shape 5"},
    {"NoBox", [](nlohmann::json& c) { RemoveShape(c, 7); }, "figuresList", "there is no shape 7, the box"},
    {"NoHorizontalLine", [](nlohmann::json& c) { RemoveShape(c, 16); }, "figuresList", "there is no shape 16"},
};

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Catalogues, FiguresConfigBrokenTest, ::testing::ValuesIn(BROKEN_CATALOGUES),
    [](const ::testing::TestParamInfo<BrokenCatalogueCase>& testInfo) { return std::string(testInfo.param.Name); });

TEST_P(FiguresConfigBrokenTest, IsAReadingErrorNamingTheShape)
{
    nlohmann::json catalogue = SoundCatalogue();
    GetParam().Break(catalogue);
    try
    {
        ReadValue<FiguresConfig>(catalogue);
        // Reached only when reading succeeds. An exception of another type is not caught below and
        // fails the test as well.
        FAIL() << "the broken catalogue was read";
    }
    catch (const JsonReadError& error)
    {
        EXPECT_EQ(error.Path(), GetParam().Path);
        EXPECT_NE(error.Reason().find(GetParam().Reason), std::string::npos) << error.Reason();
    }
}

class ShippedFiguresTest : public testing::StandInTest
{
protected:
    testing::TemporaryFolder m_assets;

    std::filesystem::path FiguresFile() const
    {
        return m_assets.Path() / ConfigLoader::CONFIG_FOLDER / "FiguresConfig.json";
    }
};

TEST_F(ShippedFiguresTest, AShapeThatBreaksTheCatalogueFailsTheConfigurationWithOneLineNamingIt)
{
    // The whole folder is copied so that the other configuration files are in place and the edit
    // below is the only change; the source tree stays untouched.
    std::filesystem::copy(ShippedAssets() / ConfigLoader::CONFIG_FOLDER, m_assets.Path() / ConfigLoader::CONFIG_FOLDER,
        std::filesystem::copy_options::recursive);
    nlohmann::json figures = nlohmann::json::parse(std::ifstream(FiguresFile()));
    ShapeWithID(figures, FieldState::HORIZONTAL_LINE_ID)["cells"][0]["x"] = 5;
    // The temporary stream is closed at the end of this statement, so the complete file is on disk
    // before Load reads it.
    std::ofstream(FiguresFile(), std::ios::trunc) << figures.dump();

    // Capturing starts after the files are prepared, so the single record expected below comes
    // from Load.
    LogCapture log;
    EXPECT_EQ(ConfigLoader::Load(m_assets.Path()), nullptr);
    const std::vector<LogRecord> records = log.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Level, LogLevel::Error);
    EXPECT_NE(records[0].Message.find(FiguresFile().string()), std::string::npos) << records[0].Message;
    EXPECT_NE(records[0].Message.find("shape 16"), std::string::npos) << records[0].Message;
}

TEST_F(ShippedFiguresTest, TheWeightTablesRiseByScoreDrawOnlyCatalogueShapesAndWeighTwinsAlike)
{
    // Load reports failure by returning null, so the assertion has to come before config is
    // dereferenced. The figures reference points into config and is valid only while config lives.
    const auto config = ConfigLoader::Load(ShippedAssets());
    ASSERT_NE(config, nullptr);
    const FiguresConfig& figures = config->figuresConfig;
    for (const auto* table : {&figures.EndlessModeWeights(), &figures.QuestModeWeights()})
    {
        ASSERT_FALSE(table->empty());
        for (std::size_t g = 0; g < table->size(); ++g)
        {
            const WeightsGroup& group = (*table)[g];
            SCOPED_TRACE("group below " + std::to_string(group.score));
            if (g > 0)
            {
                // ForScore takes the first group above the score, so the order decides which group
                // is used. With 500 listed before 100, a score of 50 would get the 500 group.
                EXPECT_GT(group.score, (*table)[g - 1].score);
            }
            std::map<int, int> weights;
            int total = 0;
            for (const FigureWeight& entry : group.weights)
            {
                EXPECT_NE(figures.GetByID(entry.ID), nullptr) << "shape " << entry.ID;
                // emplace leaves an existing entry alone and returns false in second, which
                // exposes an ID listed twice in one group.
                EXPECT_TRUE(weights.emplace(entry.ID, entry.Weight).second) << "shape " << entry.ID << " twice";
                total += entry.Weight;
            }
            // Only the sum has to be positive; the sign of a single weight is not checked here.
            EXPECT_GT(total, 0);
            // Runs after the map is complete, because a twin may be listed later than its shape.
            // Since each listed shape is compared with its own twin, a full ring of four
            // orientations must share one weight, and a twin missing from the group fails too.
            for (const auto& [id, weight] : weights)
            {
                const FigureConfig* shape = figures.GetByID(id);
                // An unknown ID has already been reported by the lookup above, which does not stop
                // the test, so it is skipped here to avoid dereferencing null.
                if (shape == nullptr || !shape->CanRotate())
                    continue;
                const auto twin = weights.find(shape->rotatedFigureID);
                EXPECT_TRUE(twin != weights.end() && twin->second == weight)
                    << "shape " << id << " and its twin " << shape->rotatedFigureID;
            }
        }
    }
    // Best-fit candidates are checked only for being in the catalogue; they carry no twin or
    // weight rule here.
    for (const PredefinedFigure& candidate : figures.FindBestFigureList())
        EXPECT_NE(figures.GetByID(candidate.id), nullptr) << "best-fit shape " << candidate.id;
}

} // namespace
} // namespace bw
