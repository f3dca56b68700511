/*
 * Checks the board from the kinds of a single cell up to placement searches over a whole field.
 * The first tests call kind helpers and theme lookups on values they build or read from JSON. The
 * later ones run items and slots inside a FieldFixture, which carries an app and a grid of slots:
 * an item is made, attached to a slot and read back through AttachedItem or HoverItem. A
 * LogCapture shows the misuse that is reported in the log instead of thrown. A cleared item's node
 * is gone after an app step, so looking before or after the step matters.
 */
#include "FieldTestSupport.h"

#include "board/EditorColorsPalette.h"
#include "board/FieldExtensions.h"
#include "board/FigureConfig.h"
#include "board/RectTypeExt.h"
#include "board/ThemePainter.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "services/ConfigJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <utility>

namespace bw {
namespace {

using testing::FieldFixture;

// Sets the cells and leaves the other members at their defaults, since the placement searches
// below are given nothing but an outline.
FigureConfig Shape(std::vector<Vec2Int> cells)
{
    FigureConfig figure;
    figure.cells = std::move(cells);
    return figure;
}

// Climbs three parents from this source file, from tests/board to the project root, so the result
// does not depend on the working directory. A file that cannot be opened ends in a parse error
// from nlohmann::json, which fails the calling test.
nlohmann::json ShippedTheme()
{
    std::ifstream file(std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets" / "config"
        / "SettingConfig.json");
    return nlohmann::json::parse(file);
}

// ---- Cell kinds -----------------------------------------------------------------------------------------------

struct GroupCase
{
    // Kept as a plain int so that the table can also hold values for which no kind exists, such as
    // -1.
    int value;
    bool ordinary;
    bool gem;
    bool special;
};

TEST(RectTypeExtTest, GroupsFollowTheStoredValues)
{
    // The values sit on the edges of the groups: 0 and 6 are ordinary while -1 and 7 are not, 11
    // and 17 are gems while 10 and 18 are not. The special kinds are spread out, so 102, right
    // after 101, belongs to no group.
    const GroupCase cases[] = {{-1, false, false, false}, {0, true, false, false}, {6, true, false, false},
        {7, false, false, false}, {10, false, false, false}, {11, false, true, false}, {17, false, true, false},
        {18, false, false, false}, {101, false, false, true}, {102, false, false, false}, {201, false, false, true},
        {301, false, false, true}};
    for (const GroupCase& c : cases)
    {
        EXPECT_EQ(RectTypeExt::IsOrdinary(c.value), c.ordinary) << c.value;
        EXPECT_EQ(RectTypeExt::IsGem(c.value), c.gem) << c.value;
        EXPECT_EQ(RectTypeExt::IsSpecial(c.value), c.special) << c.value;
    }
}

TEST(RectTypeExtTest, RandomOrdinaryDrawsEveryOrdinaryColourAndNothingElse)
{
    // A fixed seed makes the draws repeat from run to run. With seven colours, 500 draws leave
    // practically no chance that an evenly drawn colour stays out.
    Random::InitState(7);
    std::set<RectType> drawn;
    for (int i = 0; i < 500; ++i)
        drawn.insert(RectTypeExt::GetRandomOrdinary());
    // The set is ordered by stored value, so its first and last elements are the lowest and
    // highest kinds drawn. A gem, whose values start at 11, would push the last element past the
    // ordinary range and also raise the count above seven.
    EXPECT_EQ(drawn.size(), 7u);
    EXPECT_EQ(*drawn.begin(), RectType::OrdinaryBlue);
    EXPECT_EQ(*drawn.rbegin(), RectType::OrdinaryYellow);
}

TEST(RectTypeTest, LogLinesNameKindsAndNamesReadBack)
{
    EXPECT_EQ(fmt::format("{0}", RectType::GemRed), "GemRed");
    // A value without a name is printed as its number, so a log line with a broken kind stays
    // readable.
    EXPECT_EQ(fmt::format("{0}", static_cast<RectType>(42)), "42");
    EXPECT_EQ(RectTypeFromName("DailyPictureItem"), RectType::DailyPictureItem);
    // The whole name must match: the beginning of a gem's name finds nothing, and the answer is an
    // empty optional, not an exception.
    EXPECT_EQ(RectTypeFromName("Gem"), std::nullopt);
}

// ---- Theme ------------------------------------------------------------------------------------------------------

TEST(SettingConfigTest, LookupsFindEntriesByKindAndIdentity)
{
    const SettingConfig theme = testing::TestTheme();
    const RectSettings* red = theme.GetByType(RectType::OrdinaryRed);
    ASSERT_NE(red, nullptr);
    // The stored value 5 and the enumerator lead to the same entry, compared here by address.
    EXPECT_EQ(theme.GetByType(5), red);
    EXPECT_EQ(theme.GetByType(RectType::GemGreen), nullptr);
    EXPECT_EQ(theme.GetByType(NO_RECT_TYPE), nullptr);

    // The index is found by the entry's address and not by its content. The copy below has equal
    // members but lives outside the list, so it gives -1.
    EXPECT_EQ(theme.GetRectSettingsIndex(red), 5);
    const RectSettings copy = *red;
    EXPECT_EQ(theme.GetRectSettingsIndex(&copy), -1);
}

TEST(SettingConfigTest, RandomOrdinaryRectDrawsOnlyOrdinaryEntries)
{
    SettingConfig theme;
    // With nothing to draw from, the answer is null, so a caller has to check it before use.
    EXPECT_EQ(theme.GetRandomOrdinaryRect(), nullptr);
    // Ordinary entries stand between and after others here, so a draw that picked from the whole
    // list would soon return the gem or the coin.
    theme.rectSettingsList = {{RectType::GemRed, {}, {}, {}}, {RectType::OrdinaryCyan, {}, {}, {}},
        {RectType::FieldCoin, {}, {}, {}}, {RectType::OrdinaryRed, {}, {}, {}}};
    Random::InitState(3);
    std::set<RectType> drawn;
    for (int i = 0; i < 100; ++i)
        drawn.insert(theme.GetRandomOrdinaryRect()->rectType);
    EXPECT_EQ(drawn, (std::set<RectType>{RectType::OrdinaryCyan, RectType::OrdinaryRed}));

    // A list that has entries but no ordinary one is treated like an empty list: the gem is not
    // used as a substitute.
    theme.rectSettingsList = {{RectType::GemRed, {}, {}, {}}};
    EXPECT_EQ(theme.GetRandomOrdinaryRect(), nullptr);
}

TEST(SettingConfigTest, ShippedThemeCoversEveryKindWithPicturesAndClearEffects)
{
    SettingConfig theme;
    ReadValue(ShippedTheme(), theme);
    ASSERT_NE(theme.emptyFieldRect, nullptr);
    // Walks the table of names, so a kind added there without an entry in the shipped theme fails
    // here under its own name.
    for (const auto& [type, name] : RECT_TYPE_NAMES)
    {
        const RectSettings* settings = theme.GetByType(type);
        ASSERT_NE(settings, nullptr) << name;
        EXPECT_NE(settings->sprite, nullptr) << name;
        // Comparing two booleans tests both directions: an ordinary kind without clear effects
        // fails, and so does another kind that has them. The gem line below works the same way.
        EXPECT_EQ(!settings->collapseFx.empty(), RectTypeExt::IsOrdinary(type)) << name;
        EXPECT_EQ(theme.GetGem(type) != nullptr, RectTypeExt::IsGem(type)) << name;
    }
    EXPECT_EQ(theme.GetGem(RectType::OrdinaryRed), nullptr);
}

// Colour-blind players tell the colours apart by their marks, so the blocks must differ even painted alike.
TEST(SettingConfigTest, ShippedBlocksDifferByTheirMarksAlone)
{
    std::vector<std::vector<std::uint32_t>> greyBlocks;
    const nlohmann::json theme = ShippedTheme();
    for (const nlohmann::json& entry : theme.at("rectSettingsList"))
    {
        // The kind is read from the raw JSON because the recipe is needed unpainted; reading the
        // entry as RectSettings would give the finished picture, with its colour already in it.
        if (!RectTypeExt::IsOrdinary(entry.at("rectType").get<int>()))
            continue;
        ThemeSpriteRecipe recipe = ReadValue<ThemeSpriteRecipe>(entry.at("sprite"));
        EXPECT_EQ(recipe.shape, ThemeShape::Block);
        // The same grey goes into each recipe before painting, so colour can no longer make two
        // pictures differ.
        recipe.color = {0.5f, 0.5f, 0.5f, 1.0f};
        greyBlocks.push_back(ThemePainter::Paint(recipe)->Pixels());
    }
    // Stops here on a wrong count, since with fewer blocks the loops below would compare fewer
    // pairs and could pass on an empty list. Seven blocks give 21 pairs.
    ASSERT_EQ(greyBlocks.size(), 7u);
    for (std::size_t i = 0; i < greyBlocks.size(); ++i)
        for (std::size_t j = i + 1; j < greyBlocks.size(); ++j)
            EXPECT_NE(greyBlocks[i], greyBlocks[j]) << "blocks " << i << " and " << j;
}

TEST(SettingConfigTest, BadRecipesAreReadingErrorsThatNameTheMember)
{
    // Each text breaks one member, paired with the path the error must report. The size appears
    // twice because it is bounded on both sides: 4 is too small and 100000 too large.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"sprite": {"shape": "hexagon"}})", "sprite.shape"},
        {R"({"sprite": {"mark": "heart"}})", "sprite.mark"},
        {R"({"sprite": {"size": 4}})", "sprite.size"},
        {R"({"sprite": {"size": 100000}})", "sprite.size"},
        {R"({"sprite": {"plate": 3}})", "sprite.plate"},
    };
    for (const auto& [text, path] : cases)
    {
        try
        {
            ReadValue<RectSettings>(nlohmann::json::parse(text));
            // Reached when the bad text was accepted. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << text << " was read";
        }
        catch (const JsonReadError& error)
        {
            EXPECT_EQ(error.Path(), path) << text;
        }
    }
}

TEST(SettingConfigTest, EntriesWithoutRecipesHaveNoPicture)
{
    const auto theme = ReadValue<SettingConfig>(nlohmann::json::parse(R"({"gems": [{"type": 12}]})"));
    EXPECT_EQ(theme.emptyFieldRect, nullptr);
    // The gem entry itself is kept although it has no recipe, so the list is not shortened; the
    // lookup below still answers null because there is no picture to hand out.
    ASSERT_EQ(theme.gems.size(), 1u);
    EXPECT_EQ(theme.GetGem(RectType::GemGreen), nullptr);
}

TEST(EditorColorsPaletteTest, MatchesColoursAsBytesIgnoringAlpha)
{
    EditorColorsPalette palette;
    // Two entries share one colour on purpose: the earlier one wins, so the order of the list
    // decides between the ordinary block and the gem.
    palette.colors = {{RectType::OrdinaryRed, Color::Hex(0xE84A5F)}, {RectType::GemRed, Color::Hex(0xE84A5F)},
        {RectType::OrdinaryGreen, Color::Hex(0x4CC35E)}};
    EXPECT_EQ(palette.GetRect(Color::Hex(0xE84A5F, 0.2f)), static_cast<int>(RectType::OrdinaryRed));
    // 0x4C is 76: anything that rounds to 76 of 255 matches, 77 does not.
    EXPECT_EQ(palette.GetRect({76.4f / 255.0f, 195.0f / 255.0f, 94.2f / 255.0f, 1.0f}), static_cast<int>(RectType::OrdinaryGreen));
    // One step in the red channel is enough to miss. In the line above, 94.2 rounds to 94, the
    // 0x5E of the entry, and 195 is its 0xC3, so all three channels agree there.
    EXPECT_EQ(palette.GetRect({77.0f / 255.0f, 195.0f / 255.0f, 94.0f / 255.0f, 1.0f}), NO_RECT_TYPE);
}

// ---- Items and slots --------------------------------------------------------------------------------------------

class FieldItemTest : public ::testing::Test
{
protected:
    // Members are initialised in the order they are declared, and the borrowed picture is taken
    // from the field's theme, so the field has to come first.
    FieldFixture f{1, 1};
    LogCapture capture;
    SpritePtr borrowed = f.Settings(RectType::OrdinaryYellow).sprite;
};

TEST_F(FieldItemTest, OrdinaryItemsBorrowAPictureAndGetTheirOwnBack)
{
    FieldItem& item = f.MakeItem(RectType::OrdinaryRed);
    item.ChangeSprite(borrowed, false);
    EXPECT_EQ(item.Image().Picture, borrowed);
    // A second borrowed picture goes on before the restore. If the item saved its current picture
    // at each change, it would now come back yellow instead of red.
    item.ChangeSprite(f.Settings(RectType::OrdinaryCyan).sprite, false);
    item.RestoreSprite();
    EXPECT_EQ(item.Image().Picture, f.Settings(RectType::OrdinaryRed).sprite);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}

TEST_F(FieldItemTest, GemsSpecialItemsAndCollapsingItemsKeepTheirPicture)
{
    for (RectType type : {RectType::GemRed, RectType::FieldCoin})
    {
        FieldItem& item = f.MakeItem(type, RectType::OrdinaryRed);
        // Even with the second argument true, which gets past the collapsing check further down, a
        // gem or a special item keeps its own picture.
        item.ChangeSprite(borrowed, true);
        EXPECT_EQ(item.Image().Picture, f.Settings(type).sprite) << fmt::format("{0}", type);
    }
    FieldItem& collapsing = f.MakeItem(RectType::OrdinaryRed);
    // The flag is set by hand to hold the item in the middle of a collapse, without a slot that
    // would clear it away.
    collapsing.IsCollapsing = true;
    collapsing.ChangeSprite(borrowed, false);
    EXPECT_EQ(collapsing.Image().Picture, f.Settings(RectType::OrdinaryRed).sprite);
    // True as second argument forces the change on a collapsing ordinary item. The restore that
    // follows is ignored, so the forced picture stays until the item is gone.
    collapsing.ChangeSprite(borrowed, true);
    EXPECT_EQ(collapsing.Image().Picture, borrowed);
    collapsing.RestoreSprite();
    EXPECT_EQ(collapsing.Image().Picture, borrowed);
}

TEST_F(FieldItemTest, MissingPicturesAreLoggedAndTheChangeStillHappens)
{
    FieldItem& item = f.MakeItem(RectType::OrdinaryRed);
    // The picture has to be missing before the first change, because that is when the item tries
    // to save its own. The null argument adds the second error.
    item.Image().Picture = nullptr;
    item.ChangeSprite(nullptr, false);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "FieldItem tried to save defaultSprite, but it is NULL!"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Called ChangeSprite with NULL sprite!"));
    // The failed save does not block the item: a later change with a real picture works as usual.
    item.ChangeSprite(borrowed, false);
    EXPECT_EQ(item.Image().Picture, borrowed);
}

TEST_F(FieldItemTest, ShadowsAreHandedOverAndTheOldOneDestroyed)
{
    FieldItem& source = f.MakeItem(RectType::OrdinaryRed);
    FieldItem& target = f.MakeItem(RectType::GemRed);
    // Both pointers are taken before the handover, since afterwards the source no longer knows its
    // shadow and the target has lost its old one.
    Node* handedOver = source.SpriteShadow();
    Node* replaced = target.SpriteShadow();
    ASSERT_NE(handedOver, nullptr);
    target.GetShadowFrom(source);
    EXPECT_EQ(target.SpriteShadow(), handedOver);
    EXPECT_EQ(source.SpriteShadow(), nullptr);
    // The old shadow is asked through its plain pointer, which works because no app step has run
    // since it was destroyed.
    EXPECT_TRUE(replaced->IsDestroyed());
    EXPECT_FALSE(handedOver->IsDestroyed());
}

TEST_F(FieldItemTest, ShadowFollowsItsPlaceUnderAnotherRoot)
{
    FieldItem& item = f.MakeItem(RectType::OrdinaryRed);
    // Moves the item away from its starting place, so a shadow left where it was created would
    // show up in the offset below.
    item.Transform().SetAnchoredPosition({200.0f, 300.0f});
    Node& shadows = f.app.Root().CreateChild("Shadows");
    item.SetShadowRoot(shadows);
    item.SetShadowActive(true);
    item.UpdateShadowPos();
    Node& shadow = *item.SpriteShadow();
    EXPECT_EQ(shadow.Parent(), &shadows);
    EXPECT_TRUE(shadow.ActiveSelf());
    // World positions are compared because item and shadow now have different parents, which makes
    // their anchored positions unrelated. The shadow must sit straight below the item, at the same
    // x and a smaller y.
    const Vec2 offset = shadow.Transform().WorldPosition() - item.Transform().WorldPosition();
    EXPECT_FLOAT_EQ(offset.x, 0.0f);
    EXPECT_LT(offset.y, 0.0f);
}

TEST(FieldItemsProviderTest, PictureCellsUseThePictureTemplateAndEveryOtherKindTheDefault)
{
    HeadlessApp app;
    std::vector<std::string> made;
    const auto recording = [&made](const char* name) {
        // The name is captured by value because the outer parameter is gone once the builder is
        // returned. The written return type matters too: without it the lambda would return a Node
        // by value instead of a reference.
        return [&made, name](Node& parent) -> Node& {
            made.emplace_back(name);
            return FieldItemsProvider::BuildDefaultItem(parent);
        };
    };
    auto& provider = app.Root().AddComponent<FieldItemsProvider>(recording("default"), recording("picture"));
    // GemQuestSpecific stands in the list to show that a special-purpose gem still gets the
    // default template.
    for (RectType type : {RectType::OrdinaryBlue, RectType::GemQuestSpecific, RectType::DailyPictureItem, RectType::FieldCoin})
        provider.Instantiate(type, app.Root());
    EXPECT_EQ(made, (std::vector<std::string>{"default", "default", "picture", "default"}));
}

class FieldSlotTest : public ::testing::Test
{
protected:
    FieldFixture f{2, 1};
    FieldSlot& slot = f.Slot(0, 0);
    LogCapture capture;
};

TEST_F(FieldSlotTest, AttachingToAnOccupiedSlotIsLoggedAndTheNewItemWins)
{
    f.Put(0, 0, RectType::OrdinaryRed);
    // The second Put meets a filled slot. The conflict is logged and not refused, so a caller that
    // must keep the old item has to check IsEmpty first.
    FieldItem& newer = f.Put(0, 0, RectType::OrdinaryBlue);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Two items in one slot!"));
    EXPECT_EQ(slot.AttachedItem.Value(), &newer);
}

TEST_F(FieldSlotTest, AttachedItemsFillTheSlotUnderItsItemRoot)
{
    FieldItem& item = f.MakeItem(RectType::OrdinaryRed);
    // An arbitrary offset that attaching must remove. With false as second argument the item is
    // laid over the slot corner by corner; with true, as for the second item below, it keeps its
    // world position.
    item.Transform().SetAnchoredPosition({333.0f, 444.0f});
    slot.Attach(item, false);
    EXPECT_TRUE(item.GetNode().IsDescendantOf(slot.GetNode()));
    const auto itemCorners = item.Transform().WorldCorners();
    const auto slotCorners = slot.Transform().WorldCorners();
    for (std::size_t i = 0; i < itemCorners.size(); ++i)
    {
        EXPECT_FLOAT_EQ(itemCorners[i].x, slotCorners[i].x);
        EXPECT_FLOAT_EQ(itemCorners[i].y, slotCorners[i].y);
    }

    FieldItem& kept = f.MakeItem(RectType::OrdinaryBlue);
    kept.Transform().SetAnchoredPosition({333.0f, 444.0f});
    const Vec2 before = kept.Transform().WorldPosition();
    f.Slot(1, 0).Attach(kept, true);
    EXPECT_EQ(kept.Transform().WorldPosition(), before);
}

TEST_F(FieldSlotTest, ItemChangesNotifyOnlyRealChanges)
{
    std::vector<std::pair<FieldItem*, FieldItem*>> changes;
    Disposable subscription = slot.AttachedItem.Subscribe(
        [&changes](FieldItem* previous, FieldItem* current) { changes.emplace_back(previous, current); });
    FieldItem& item = f.Put(0, 0, RectType::OrdinaryRed);
    // Assigning the item that is already there must stay silent, so three operations produce two
    // notifications: null to item, then item to null.
    slot.AttachedItem = &item;
    slot.Detach(item);
    EXPECT_EQ(changes, (std::vector<std::pair<FieldItem*, FieldItem*>>{{nullptr, &item}, {&item, nullptr}}));
}

TEST_F(FieldSlotTest, DetachingAnotherItemIsLoggedAndChangesNothing)
{
    FieldItem& attached = f.Put(0, 0, RectType::OrdinaryRed);
    FieldItem& stranger = f.MakeItem(RectType::OrdinaryBlue);
    slot.Detach(stranger);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "You try to detach wrong item!"));
    EXPECT_EQ(slot.AttachedItem.Value(), &attached);

    // Detaching the right item also clears the hover, although a different item is hovering.
    FieldItem& hovering = f.MakeItem(RectType::OrdinaryGreen);
    slot.HoverOn(hovering);
    slot.Detach(attached);
    EXPECT_TRUE(slot.IsEmpty());
    EXPECT_EQ(slot.HoverItem.Value(), nullptr);
}

TEST_F(FieldSlotTest, CollapseClearsTheItemAndEveryHover)
{
    EXPECT_FALSE(slot.Collapse());
    FieldItem& item = f.Put(0, 0, RectType::OrdinaryRed);
    FieldItem& hovering = f.MakeItem(RectType::OrdinaryGreen);
    FieldItem& blast = f.MakeItem(RectType::OrdinaryBlue);
    slot.HoverOn(hovering);
    slot.TNTHoverOn(blast);
    // A NodeRef is taken because the node is gone after the step below, when a plain pointer could
    // no longer be asked. The item itself is still read before that step.
    const NodeRef itemNode = item.GetNode().Ref();

    EXPECT_TRUE(slot.Collapse());
    EXPECT_TRUE(item.IsCollapsing);
    EXPECT_TRUE(slot.IsEmpty());
    // A slot that has just collapsed is empty, yet it does not take part in the magnet's downward
    // move.
    EXPECT_FALSE(slot.IsAllowMoveDownByMagnet());
    EXPECT_EQ(slot.HoverItem.Value(), nullptr);
    EXPECT_EQ(slot.TNTHoverItem.Value(), nullptr);
    f.app.Step();
    EXPECT_FALSE(itemNode.IsAlive());
}

// A cleared item that refuses to go stays in its slot.
class StubbornItem : public FieldItem
{
public:
    using FieldItem::FieldItem;
    // The slot relies on this answer: on false it must keep the item attached and return false
    // itself.
    bool Collapse() override { return false; }
};

TEST_F(FieldSlotTest, AnItemThatRefusesToCollapseStays)
{
    Node& node = f.app.Root().CreateChild("Stubborn");
    auto& item = node.AddComponent<StubbornItem>(FieldItem::Parts{&node.AddComponent<Image>()});
    slot.Attach(item, false);
    EXPECT_FALSE(slot.Collapse());
    EXPECT_EQ(slot.AttachedItem.Value(), &item);
}

TEST_F(FieldSlotTest, HoverObjectShowsOnlyForTheHoveringItem)
{
    // The pointer from Find is dereferenced at once, so the test depends on the slot having a
    // child with exactly this name.
    Node& hoverObject = *slot.GetNode().Find("Hover");
    EXPECT_FALSE(hoverObject.ActiveSelf());
    EXPECT_FALSE(slot.GetNode().Find("ItemPreview")->ActiveSelf());
    EXPECT_FALSE(slot.GetNode().Find("TNTHoverRoot/TNTHover")->ActiveSelf());

    FieldItem& first = f.MakeItem(RectType::OrdinaryRed);
    FieldItem& second = f.MakeItem(RectType::OrdinaryBlue);
    slot.HoverOn(first);
    EXPECT_TRUE(hoverObject.ActiveSelf());
    // An item that is not the hovering one cannot end the hover. Without that rule, an item
    // leaving late would switch off the highlight of the one that came after it.
    slot.HoverOff(second);
    EXPECT_EQ(slot.HoverItem.Value(), &first);
    EXPECT_TRUE(hoverObject.ActiveSelf());
    slot.HoverOff(first);
    EXPECT_FALSE(hoverObject.ActiveSelf());
}

TEST_F(FieldSlotTest, ASlotThatIsNotInteractableReceivesNoHits)
{
    const Vec2 centre = slot.Transform().WorldPosition();
    EXPECT_EQ(f.app.GetEngine().Events().RaycastTop(centre), &slot.GetNode());
    slot.SetInteractable(false);
    EXPECT_FALSE(slot.Interactable());
    // Nothing behind the slot takes the hit either, so the ray comes back with null.
    EXPECT_EQ(f.app.GetEngine().Events().RaycastTop(centre), nullptr);
}

// ---- Field queries ----------------------------------------------------------------------------------------------

class FieldMatrixQueryTest : public ::testing::Test
{
protected:
    // Built without sizes, which gives the 8 by 8 grid the coordinates below rely on.
    FieldFixture f;
    FieldMatrix& field = f.field;
};

TEST_F(FieldMatrixQueryTest, SlotsAreFoundInsideTheGridOnly)
{
    const std::pair<Vec2Int, bool> cases[] = {{{-1, 0}, false}, {{8, 0}, false}, {{0, -1}, false}, {{0, 8}, false},
        {{0, 0}, true}, {{7, 7}, true}};
    for (const auto& [coord, inside] : cases)
    {
        // Starts from a real slot, so a lookup that fails without resetting its output is noticed:
        // outside the grid the pointer must become null.
        FieldSlot* slot = &f.Slot(3, 3);
        EXPECT_EQ(field.TryGetSlot(coord.x, coord.y, slot), inside) << coord.x << ", " << coord.y;
        EXPECT_EQ(slot, inside ? &f.Slot(coord.x, coord.y) : nullptr);
    }
    // Direct access throws where TryGetSlot answers false, so coordinates not known to be inside
    // belong to the latter.
    EXPECT_THROW(field(8, 0), std::out_of_range);
    EXPECT_EQ(field.GetCoord(f.Slot(2, 5)), (Vec2Int{2, 5}));
    // A slot outside the grid is reported as (-1, -1), which is itself no valid coordinate.
    EXPECT_EQ(field.GetCoord(FieldSlot::Create(f.app.Root())), (Vec2Int{-1, -1}));
}

TEST_F(FieldMatrixQueryTest, EmptinessAndKindsOnTheField)
{
    EXPECT_TRUE(field.IsFieldEmpty());
    EXPECT_FALSE(field.HasItemOnField(RectType::GemRed));
    f.Put(6, 1, RectType::GemRed);
    EXPECT_FALSE(field.IsFieldEmpty());
    EXPECT_TRUE(field.HasItemOnField(RectType::GemRed));
    EXPECT_FALSE(field.HasItemOnField(RectType::GemBlue));
}

TEST_F(FieldMatrixQueryTest, NeighboursAreCountedInsideTheGrid)
{
    EXPECT_EQ(field.GetNeighboursCount(3, 3), 0);
    f.FillAll(RectType::OrdinaryRed);
    // Diagonal cells count as well: a corner has 3 neighbours, a border cell 5 and an inner cell
    // 8.
    const std::pair<Vec2Int, int> cases[] = {{{0, 0}, 3}, {{7, 0}, 3}, {{0, 7}, 3}, {{7, 7}, 3}, {{4, 0}, 5},
        {{0, 4}, 5}, {{3, 3}, 8}};
    for (const auto& [coord, expected] : cases)
    {
        FieldSlot& slot = f.Slot(coord.x, coord.y);
        FieldItem& own = *slot.AttachedItem.Value();
        // The cell is emptied for the count and filled again afterwards, so that the next case
        // starts from a full field.
        slot.Detach(own);
        EXPECT_EQ(field.GetNeighboursCount(coord.x, coord.y), expected) << coord.x << ", " << coord.y;
        slot.Attach(own, false);
    }
    f.Slot(2, 3).Detach(*f.Slot(2, 3).AttachedItem.Value());
    // Here (3, 3) is itself filled, and the result is 8 - 1 = 7, so a cell does not count as its
    // own neighbour.
    EXPECT_EQ(field.GetNeighboursCount(3, 3), 7);
}

struct PlacementCase
{
    const char* name;
    std::vector<Vec2Int> emptyCells;
    std::vector<Vec2Int> shape;
    bool unique;
    // What the search writes to its output: the place when it is the single one, (0, 0) when there
    // are several, (-1, -1) when there is none. As (0, 0) can also be a real single place, the
    // returned bool has to be read first.
    Vec2Int uniqueCoord;
    bool canPlace;
    Vec2Int placeCoord;
};

TEST(FieldPlacementTest, UniqueAndFirstPositionsFollowTheColumnByColumnScan)
{
    // With cells (5, 2) and (0, 6) empty, the first place is (0, 6), because column 0 is searched
    // to its end before column 5. A scan by rows would give (5, 2). In the gap case the filled
    // cell (7, 1) separates the two free ones.
    const PlacementCase cases[] = {
        {"one empty cell", {{5, 2}}, {{0, 0}}, true, {5, 2}, true, {5, 2}},
        {"two empty cells", {{5, 2}, {0, 6}}, {{0, 0}}, false, {0, 0}, true, {0, 6}},
        {"full field", {}, {{0, 0}}, false, {-1, -1}, false, {0, 0}},
        {"only at the origin", {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}, true, {0, 0}, true, {0, 0}},
        {"gap too small", {{7, 0}, {7, 2}}, {{0, 0}, {0, 1}}, false, {-1, -1}, false, {0, 0}},
        {"one of three fits", {{2, 4}, {3, 4}, {3, 5}}, {{0, 0}, {1, 0}, {1, 1}}, true, {2, 4}, true, {2, 4}},
    };
    for (const PlacementCase& c : cases)
    {
        FieldFixture local;
        local.FillAll(RectType::OrdinaryRed);
        for (const Vec2Int& cell : c.emptyCells)
            local.Slot(cell.x, cell.y).Collapse();
        const FigureConfig figure = Shape(c.shape);
        // (9, 9) lies outside the grid and matches no expected value, so an output left unwritten
        // fails the case. It is set again before the second search for the same reason.
        Vec2Int coord = {9, 9};
        EXPECT_EQ(local.field.HasUniquePositionToPlace(figure, coord), c.unique) << c.name;
        EXPECT_EQ(coord, c.uniqueCoord) << c.name;
        coord = {9, 9};
        EXPECT_EQ(FieldExtensions::CanPlaceFigure(local.field, figure, coord), c.canPlace) << c.name;
        EXPECT_EQ(coord, c.placeCoord) << c.name;
    }
}

TEST(FieldPlacementTest, AFigureLargerThanTheFieldFitsNowhere)
{
    FieldFixture small(2, 2);
    Vec2Int coord;
    // Three cells in a row cannot fit into a width of two. The search has to answer false without
    // touching slots outside the grid, and it leaves (0, 0) in the output.
    EXPECT_FALSE(FieldExtensions::CanPlaceFigure(small.field, Shape({{0, 0}, {1, 0}, {2, 0}}), coord));
    EXPECT_EQ(coord, (Vec2Int{0, 0}));
    // The call without a coordinate. Two cells on a diagonal fit, since the cells between them are
    // not part of the figure.
    EXPECT_TRUE(FieldExtensions::CanPlaceFigure(small.field, Shape({{0, 0}, {1, 1}})));
}

} // namespace
} // namespace bw
