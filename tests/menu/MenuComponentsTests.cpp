/*
 * Checks small parts of the menu one at a time: the marker on a tab, the text keys of boosters, a
 * flying star, a chest, a button sound and the badge popup. The first two need no running app. The
 * others put a component into the test app's node tree or open it through the UI manager, step the
 * time and then look at callbacks, recorded feedback or whether the node is still there.
 */
#include "menu/MenuTestSupport.h"

#include "engine/AnimationPlayer.h"
#include "engine/Button.h"
#include "menu/BoosterTypeExtensions.h"
#include "menu/ChestRewardView.h"
#include "menu/FlyingStar.h"
#include "menu/GetNewBadgePanel.h"
#include "menu/MainPanelTabNotification.h"
#include "menu/RouletteWheelPanelAnimationEvents.h"

#include <gtest/gtest.h>

#include <string>

namespace bw {
namespace {

// Owners are told apart by address. The first is added twice but removed once, so if the second
// add had been listed, the marker would still be showing after both removals.
TEST(MainPanelTabNotificationTest, TheMarkerShowsWhileAnyOwnerWantsIt)
{
    Node root;
    Node& view = root.CreateChild("Marker");
    auto& marker = root.AddComponent<MainPanelTabNotification>(view);
    EXPECT_FALSE(marker.IsShown()) << "hidden when made";
    const int first = 1;
    const int second = 2;

    marker.AddUniqueOwner(&first);
    marker.AddUniqueOwner(&first);
    marker.AddOwner(&second);
    marker.RemoveOwner(&first);
    EXPECT_TRUE(marker.IsShown()) << "the first owner was listed once";
    marker.RemoveOwner(&second);
    EXPECT_FALSE(marker.IsShown());
}

// A key is the prefix booster_, the booster's name and then Name or Description, with the capitals
// kept as they are, as in TNT.
TEST(BoosterTypeExtensionsTest, KeysAreNamedAfterTheBooster)
{
    EXPECT_EQ(BoosterTypeExtensions::ToNameKey(BoosterType::Magnet), "booster_MagnetName");
    EXPECT_EQ(BoosterTypeExtensions::ToDescriptionKey(BoosterType::SecondChance), "booster_SecondChanceDescription");
    EXPECT_EQ(BoosterTypeExtensions::ToNameKey(BoosterType::TNT), "booster_TNTName");
}

using MenuComponentsTest = testing::MenuScreenTest;

// The path is a quadratic curve from the start by way of the middle point to the target. Halfway,
// the weights are 0.25, 0.5 and 0.25, so x is 0.5 * 100 + 0.25 * 100 = 75 and y is 0.25 * 100 =
// 25. Without the stop at 1, a factor of 2 would give y = 400.
TEST_F(MenuComponentsTest, AFlyingStarCurvesThroughTheMiddleToTheTargetAndIsGone)
{
    Node& root = m_app.Root();
    Node& middle = root.CreateChild("Middle");
    middle.Transform().SetWorldPosition({100, 0});
    Node& target = root.CreateChild("Target");
    target.Transform().SetWorldPosition({100, 100});
    FlyingStar::Parts parts;
    parts.Middle = &middle;
    parts.Target = &target;
    parts.SpeedCurve.Keys = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    parts.ScaleCurve.Keys = {{0.0f, 1.0f}, {1.0f, 0.5f}};
    Node& starNode = root.CreateChild("Star");
    starNode.Transform().SetWorldPosition({0, 0});
    FlyingStar& star = starNode.AddComponent<FlyingStar>(parts);

    const Vec2 half = star.GetPosition({0, 0}, 0.5f);
    EXPECT_FLOAT_EQ(half.x, 75.0f);
    EXPECT_FLOAT_EQ(half.y, 25.0f);
    EXPECT_FLOAT_EQ(star.GetPosition({0, 0}, 2.0f).y, 100.0f) << "the factor stops at the target";

    bool arrived = false;
    // The star removes its own node on arrival, so this handle is taken first; the plain
    // references to the node and the star are invalid afterwards.
    const NodeRef ref = starNode.Ref();
    star.Fly([&arrived] { arrived = true; });
    StepSeconds(1.2f);
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(ref.IsAlive());
}

// The clip name is the prefix Open followed by the count, here Open3. It lasts 0.5 seconds, so the
// callback is still due after 0.25 and has come after 0.75.
TEST_F(MenuComponentsTest, AChestPlaysTheClipOfItsCountAndReportsTheEnd)
{
    Node& node = m_app.Root().CreateChild("Chest");
    auto& animation = node.AddComponent<AnimationPlayer>();
    // Keeps the clip from starting by itself, so the timing runs from the call to Show.
    animation.PlayAutomatically = false;
    AnimationClip clip;
    clip.Name = "Open3";
    clip.Length = 0.5f;
    clip.Tracks.push_back({AnimatedProperty::Scale, {{0.0f, 1.0f}, {0.5f, 1.2f}}});
    animation.AddClip(clip);
    auto& chest = node.AddComponent<ChestRewardView>(std::vector<ChestRewardItemView*>{}, animation, "Open");
    bool finished = false;

    chest.Show(3, [&finished] { finished = true; });
    StepSeconds(0.25f);
    EXPECT_FALSE(finished);
    StepSeconds(0.5f);
    EXPECT_TRUE(finished);
}

// The same event is raised twice, first with the object inactive and then active. One recorded
// sound means the first call stayed silent.
TEST_F(MenuComponentsTest, TheButtonSoundPlaysOnlyWithAnActiveObject)
{
    Node& shown = m_app.Root().CreateChild("Shown");
    shown.SetActive(false);
    auto& events = m_app.Root().AddComponent<RouletteWheelPanelAnimationEvents>(std::vector<Node*>{&shown});

    events.OnPlayButtonAppearSound();
    shown.SetActive(true);
    events.OnPlayButtonAppearSound();

    EXPECT_EQ(feedback.Events, (std::vector<std::string>{"sound continue_button"}));
}

TEST_F(MenuComponentsTest, TheBadgePopupCelebratesAndClosesOnce)
{
    int closed = 0;
    auto data = std::make_shared<GetNewBadgePanelData>();
    data->OnClose = [&closed] { ++closed; };
    UIManager::I().ShowPopup<GetNewBadgePanel>(data);
    StepSeconds(0.3f);
    Node* popup = layers.Popups->Find("GetNewBadgePanel");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(feedback.Events,
        (std::vector<std::string>{testing::FeedbackRecorder::Haptic(HapticPreset::Success), "sound badge_popup"}));

    Tap(*popup->Find("Card/CloseButton"));
    StepSeconds(0.5f);

    EXPECT_EQ(closed, 1);
    // Looked up again by name, because the earlier pointer refers to a node that closing has
    // removed.
    EXPECT_EQ(layers.Popups->Find("GetNewBadgePanel"), nullptr);
    EXPECT_EQ(UIManager::I().PopupStackSize(), 0u);
}

} // namespace
} // namespace bw
