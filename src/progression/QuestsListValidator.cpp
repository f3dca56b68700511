/*
 * Repairs loaded quest content in place and decides whether enough is left to play. Check first
 * passes each level of the bundles through CheckLevel, whose steps build on one another: the field
 * size is settled before the length, and both before single cells are read. It then runs
 * CheckQuest on each quest and keeps those that pass, in their old order. CheckQuest reads the
 * bundles and settles the level count before CheckPicture compares the picture with it. Repairs
 * change the caller's QuestsList directly, and each one is logged before or as it is made.
 */
#include "progression/QuestsListValidator.h"

#include "board/FieldState.h"
#include "board/FiguresConfig.h"
#include "board/RectTypeExt.h"
#include "board/WeightsGroup.h"
#include "engine/Log.h"
#include "progression/QuestsList.h"
#include "services/ConfigJson.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace bw {

namespace {

// The index is the zero-based position in the bundle, so the first level of bundle 7 is logged as
// "bundle 7, level 0".
std::string LevelName(int bundleID, std::size_t levelIndex)
{
    return fmt::format("bundle {0}, level {1}", bundleID, levelIndex);
}

// Both ends are allowed: a side of 1 and one of MAX_SIDE pass, while 0 and negative sides fail.
// CheckFieldCells relies on this when it divides by the width.
bool IsFieldSide(int side)
{
    return side >= 1 && side <= FieldState::MAX_SIDE;
}

// One bad side replaces both, since the default width and height belong together. A freshly made
// QuestLevelData supplies them.
void CheckFieldSize(QuestLevelData& level, const std::string& where)
{
    if (IsFieldSide(level.FieldSizeX) && IsFieldSide(level.FieldSizeY))
        return;
    const QuestLevelData defaults;
    Log::Error("Quest content, {0}: a field of {1} x {2} cells cannot be built; the level starts on an empty {3} x {4} "
               "field",
        where, level.FieldSizeX, level.FieldSizeY, defaults.FieldSizeX, defaults.FieldSizeY);
    level.FieldSizeX = defaults.FieldSizeX;
    level.FieldSizeY = defaults.FieldSizeY;
    // The cells were laid out for the rejected size, so they are dropped even if their number
    // happens to fit the default one. CheckFieldLength then accepts the empty list without a
    // second error.
    level.Field.clear();
}

// An empty list is valid and means an empty start. Otherwise the list needs one entry per cell: a
// field of 8 x 8 with 63 entries is cleared, because a missing entry would shift the cells after
// it.
void CheckFieldLength(QuestLevelData& level, const std::string& where)
{
    const long long expected = static_cast<long long>(level.FieldSizeX) * level.FieldSizeY;
    if (level.Field.empty() || static_cast<long long>(level.Field.size()) == expected)
        return;
    Log::Error("Quest content, {0}: the Field list holds {1} entries instead of {2} ({3} x {4}); the level starts on "
               "an empty field",
        where, level.Field.size(), expected, level.FieldSizeX, level.FieldSizeY);
    level.Field.clear();
}

// The known figures are copied to a new list in their old order. Repeated figures stay, since only
// the ID is checked.
void CheckPredefinedFigures(QuestLevelData& level, const FiguresConfig& figuresConfig, const std::string& where)
{
    std::vector<PredefinedFigure> known;
    for (const PredefinedFigure& figure : level.PredefinedFigures)
    {
        if (figuresConfig.GetByID(figure.id) != nullptr)
            known.push_back(figure);
        else
            Log::Error("Quest content, {0}: predefined figure {1} is not in the figure catalogue; it is left out",
                where, figure.id);
    }
    level.PredefinedFigures = std::move(known);
}

// Collected gems are counted per kind, so a second goal of one kind would share the first one's count.
void CheckGemGoals(QuestLevelData& level, const std::string& where)
{
    // Each goal is compared with those already kept, so the first entry of a kind wins: goals A,
    // B, A become A, B, and the amount of the second A is lost, not added.
    std::vector<QuestLevelData::GemCount> goals;
    for (const QuestLevelData::GemCount& goal : level.Gems)
    {
        const bool repeated = std::any_of(goals.begin(), goals.end(),
            [&goal](const QuestLevelData::GemCount& kept) { return kept.gem == goal.gem; });
        if (!repeated)
            goals.push_back(goal);
        else
            Log::Error("Quest content, {0}: the gem goal {1} is listed twice; the later entry is dropped", where,
                RectTypeName(goal.gem));
    }
    level.Gems = std::move(goals);
}

// Gem goals count only in a level of type Gems. In a level of another type the answer is false
// even when its Gems list names the kind, so CheckFieldCells turns its gems into ordinary cells.
bool IsGoal(const QuestLevelData& level, int kind)
{
    return level.LevelType == QuestLevelType::Gems &&
        std::any_of(level.Gems.begin(), level.Gems.end(),
            [kind](const QuestLevelData::GemCount& goal) { return static_cast<int>(goal.gem) == kind; });
}

// A gem that no goal counts could never be collected, and a resumed level would turn it into an ordinary cell anyway.
// A number that names no cell kind has no item to show.
void CheckFieldCells(QuestLevelData& level, const std::string& where)
{
    for (std::size_t i = 0; i < level.Field.size(); ++i)
    {
        int& cell = level.Field[i];
        const auto index = static_cast<int>(i);
        // Cells are stored row by row: with a width of 8, entry 19 is x = 19 % 8 = 3 and y = 19 /
        // 8 = 2. The width is at least 1 here because CheckFieldSize ran before.
        const int x = index % level.FieldSizeX;
        const int y = index / level.FieldSizeX;
        // An empty name marks a number that is no cell kind. NO_RECT_TYPE is tested first, so an
        // empty cell is not reported as unknown.
        if (cell != NO_RECT_TYPE && RectTypeName(static_cast<RectType>(cell)).empty())
        {
            Log::Error("Quest content, {0}: the field holds the unknown cell kind {1} at cell ({2}, {3}); the cell "
                       "starts empty",
                where, cell, x, y);
            cell = NO_RECT_TYPE;
        }
        else if (RectTypeExt::IsGem(cell) && !IsGoal(level, cell))
        {
            Log::Error("Quest content, {0}: the field holds the gem {1} at cell ({2}, {3}), which is not among the "
                       "level's goals; it becomes an ordinary cell",
                where, RectTypeName(static_cast<RectType>(cell)), x, y);
            // The gem keeps its place within its range: GEM_FIRST + 2 becomes ORDINARY_FIRST + 2.
            // This needs the two ranges to list their kinds in the same order.
            cell = RectTypeExt::ORDINARY_FIRST + (cell - RectTypeExt::GEM_FIRST);
        }
    }
}

// Empty when the list can serve, else why not.
std::string CustomWeightsFault(const std::string& text, const FiguresConfig& figuresConfig)
{
    // The returned text is the end of a sentence that CheckCustomWeights begins with "the custom
    // figure weights", so a new reason must fit that wording.
    std::vector<WeightsGroup> groups;
    try
    {
        // Broken JSON throws from parse, and the handler below turns it into a reason, so one bad
        // level does not stop the check of the others.
        ReadValue(nlohmann::json::parse(text), groups);
    }
    catch (const std::exception& error)
    {
        return fmt::format("cannot be read ({0})", error.what());
    }
    if (groups.empty())
        return "hold no weight group";
    for (const WeightsGroup& group : groups)
    {
        // The first unknown figure ends the search, so a list with several is reported by one of
        // them only. A group without weights passes.
        for (const FigureWeight& weight : group.weights)
        {
            if (figuresConfig.GetByID(weight.ID) == nullptr)
                return fmt::format("name figure {0}, which is not in the figure catalogue", weight.ID);
        }
    }
    return {};
}

// A level that does not use its own weights, or has no text for them, is left as it is. On a fault
// only the switch is turned off; the text itself stays in the level.
void CheckCustomWeights(QuestLevelData& level, const FiguresConfig& figuresConfig, const std::string& where)
{
    if (!level.UseCustomFiguresWeightsList || level.CustomWeightsList.empty())
        return;
    const std::string fault = CustomWeightsFault(level.CustomWeightsList, figuresConfig);
    if (fault.empty())
        return;
    Log::Error("Quest content, {0}: the custom figure weights {1}; the quest-mode weights serve", where, fault);
    level.UseCustomFiguresWeightsList = false;
}

// CheckFieldCells has to come last: it divides by the width that CheckFieldSize settles, and it
// looks for gems among the goals that CheckGemGoals leaves.
void CheckLevel(QuestLevelData& level, const FiguresConfig& figuresConfig, const std::string& where)
{
    CheckFieldSize(level, where);
    CheckFieldLength(level, where);
    CheckCustomWeights(level, figuresConfig, where);
    CheckPredefinedFigures(level, figuresConfig, where);
    CheckGemGoals(level, where);
    CheckFieldCells(level, where);
}

// If two bundles share an ID, the first is found. The pointer leads into levelBundles and holds
// only while that vector is not resized.
const QuestLevelsBundleConfig* FindBundle(const QuestsList& questsList, int id)
{
    const auto found = std::find_if(questsList.levelBundles.begin(), questsList.levelBundles.end(),
        [id](const QuestLevelsBundleConfig& bundle) { return bundle.id == id; });
    return found == questsList.levelBundles.end() ? nullptr : &*found;
}

// Only values above 0 are tiles; 0 and negative values are empty cells. CheckPicture uses the same
// test when it fills cells.
int TilesCount(const std::vector<int>& tiles)
{
    return static_cast<int>(std::count_if(tiles.begin(), tiles.end(), [](int tile) { return tile > 0; }));
}

} // namespace

bool QuestsListValidator::Check(QuestsList& questsList, const FiguresConfig& figuresConfig)
{
    // Levels are repaired even if no quest uses their bundle. No level is removed here, so the
    // level counts that CheckQuest reads stay as loaded.
    for (QuestLevelsBundleConfig& bundle : questsList.levelBundles)
    {
        for (std::size_t i = 0; i < bundle.Levels().size(); ++i)
            CheckLevel(bundle.Levels()[i].m_data, figuresConfig, LevelName(bundle.id, i));
    }
    if (questsList.quests.empty())
    {
        Log::Error("Quest content: the quests list is empty; there is no quest to start");
        return false;
    }
    std::vector<QuestConfig> playable;
    for (QuestConfig& quest : questsList.quests)
    {
        // A moved quest leaves an emptied element behind until the list is replaced below.
        // CheckQuest must therefore read only the bundles from questsList, not its quests.
        if (CheckQuest(quest, questsList))
            playable.push_back(std::move(quest));
    }
    questsList.quests = std::move(playable);
    if (questsList.quests.empty())
    {
        Log::Error("Quest content: every quest was left out; there is no quest to start");
        return false;
    }
    return true;
}

bool QuestsListValidator::CheckQuest(QuestConfig& quest, const QuestsList& questsList)
{
    const QuestLevelsBundleConfig* bundle = FindBundle(questsList, quest.levelsBundleID);
    if (bundle == nullptr || bundle->Levels().empty())
    {
        Log::Error("Quest content, quest {0}: there is no level bundle {1} with levels; the quest is left out",
            quest.questID, quest.levelsBundleID);
        return false;
    }
    if (quest.m_levelsCount < 1)
    {
        Log::Error("Quest content, quest {0}: the quest has {1} levels; it is left out", quest.questID,
            quest.m_levelsCount);
        return false;
    }
    const auto bundleLevels = static_cast<int>(bundle->Levels().size());
    if (bundleLevels < quest.m_levelsCount)
    {
        Log::Error("Quest content, quest {0}: bundle {1} holds {2} levels, fewer than the quest's {3}; the quest ends "
                   "after {2} levels",
            quest.questID, quest.levelsBundleID, bundleLevels, quest.m_levelsCount);
        // A quest of 12 levels on a bundle of 10 becomes one of 10. This comes before
        // CheckPicture, which would otherwise demand 12 tiles. The count stays at least 1, as a
        // bundle without levels was turned away above.
        quest.m_levelsCount = bundleLevels;
    }
    CheckPicture(quest);
    return true;
}

// Every won level reveals one tile, so the picture must hold one for each level.
void QuestsListValidator::CheckPicture(QuestConfig& quest)
{
    if (quest.tiles.size() != static_cast<std::size_t>(PICTURE_CELLS))
    {
        Log::Error("Quest content, quest {0}: the picture holds {1} cells instead of {2}; it is fitted to the grid",
            quest.questID, quest.tiles.size(), PICTURE_CELLS);
        // A list of 40 loses its last 4 cells, and one of 30 gains 6 empty ones. Tiles are counted
        // only afterwards, since cutting may remove some.
        quest.tiles.resize(static_cast<std::size_t>(PICTURE_CELLS), 0);
    }
    int tilesCount = TilesCount(quest.tiles);
    if (tilesCount >= quest.m_levelsCount)
        return;
    Log::Error("Quest content, quest {0}: the picture has {1} tiles for {2} levels; empty cells become tiles",
        quest.questID, tilesCount, quest.m_levelsCount);
    const auto firstTile = std::find_if(quest.tiles.begin(), quest.tiles.end(), [](int tile) { return tile > 0; });
    // Added tiles take the value of the first existing tile, or 1 when the picture has none.
    const int colour = firstTile != quest.tiles.end() ? *firstTile : 1;
    for (int& tile : quest.tiles)
    {
        // Empty cells are filled from the start of the list until the count is reached: with 5
        // tiles for 8 levels, the first 3 empty cells change and existing tiles keep their value.
        if (tile <= 0 && tilesCount < quest.m_levelsCount)
        {
            tile = colour;
            ++tilesCount;
        }
    }
}

} // namespace bw
