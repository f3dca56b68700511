/*
 * Builds small node trees under a headless app's root and checks the layout, coordinate conversion
 * and tree operations that result. World coordinates start at the bottom left of a 1080 by 1920
 * canvas, which is why the centre is {540, 960} in several tests. A node's place comes from an
 * anchor in its parent plus an offset, and the scale and rotation of its parents then apply on
 * top.
 */
#include "engine/Node.h"
#include "engine/Screen.h"
#include "platform/headless/HeadlessApp.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

void ExpectNear(Vec2 actual, Vec2 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST(RectTransform, AnchorsPivotAndSizeGiveTheWorldRectangle)
{
    HeadlessApp app;
    Node& panel = app.Root().CreateChild("panel");
    panel.Transform().Stretch(40, 100, 40, 100); // 1000 x 1720, centred
    Node& box = panel.CreateChild("box");
    // The panel's bottom-right corner is at world {1040, 100}. The offset {-10, 20} moves the
    // box's own bottom-right corner to {1030, 120}, and its size extends left and up from there.
    box.Transform().Place({1.0f, 0.0f}, {200, 100}, {-10, 20}); // bottom-right corner, pivot there too

    ExpectNear(panel.Transform().Size(), {1000, 1720}, "stretched size");
    ExpectNear(panel.Transform().WorldPosition(), {540, 960}, "stretched centre");
    const auto corners = box.Transform().WorldCorners();
    ExpectNear(corners[0], {1040 - 10 - 200, 100 + 20}, "bottom-left");
    ExpectNear(corners[2], {1040 - 10, 100 + 20 + 100}, "top-right");
}

TEST(RectTransform, ScaleAndRotationApplyAboutThePivotThroughTheParents)
{
    HeadlessApp app;
    Node& parent = app.Root().CreateChild("parent");
    parent.Transform().Place(Vec2::Half(), {100, 100});
    parent.Transform().SetLocalScale(2.0f).SetLocalRotation(90.0f);
    Node& child = parent.CreateChild("child");
    // The offset {10, 0} is doubled to {20, 0}, and the quarter turn counterclockwise makes it {0,
    // 20}, so the child ends up 20 above the parent's centre.
    child.Transform().Place(Vec2::Half(), {10, 10}, {10, 0});

    ExpectNear(child.Transform().WorldPosition(), {540, 960 + 20}, "rotated a quarter turn and doubled");
    ExpectNear(child.Transform().LossyScale(), {2, 2}, "lossy scale");
    EXPECT_NEAR(child.Transform().WorldRotation(), 90.0f, 1e-3f);
    ExpectNear(child.Transform().InverseTransformPoint(child.Transform().TransformPoint({3, 4})), {3, 4}, "round trip");
}

TEST(RectTransform, ReparentingCanKeepTheWorldPositionAndScale)
{
    HeadlessApp app;
    Node& tray = app.Root().CreateChild("tray");
    tray.Transform().Place({0.5f, 0.2f}, {600, 200}).SetLocalScale(0.7f);
    Node& figure = tray.CreateChild("figure");
    figure.Transform().Place(Vec2::Half(), {100, 100}, {50, 0});
    Node& dragRoot = app.Root().CreateChild("drag");
    dragRoot.Transform().Stretch();

    const Vec2 before = figure.Transform().WorldPosition();
    // The second argument asks for the world placement to be kept. The figure stays at about {575,
    // 426}, and since the new parent is not scaled, its own local scale has to take over the
    // tray's 0.7.
    figure.SetParent(dragRoot, true);
    ExpectNear(figure.Transform().WorldPosition(), before, "position kept");
    ExpectNear(figure.Transform().LossyScale(), {0.7f, 0.7f}, "scale kept");
    EXPECT_EQ(figure.Parent(), &dragRoot);
    EXPECT_EQ(tray.ChildCount(), 0u);
}

TEST(RectTransform, ScreenAndWorldConvertThroughTheLetterboxedCanvas)
{
    HeadlessApp app;
    // The 1080 units of width fit into 540 pixels at scale 0.5, which makes the canvas 960 pixels
    // high. The 240 pixels left over become two bars of 120, so the canvas origin lands at {0,
    // 120}.
    Screen::SetResolution(540, 1200); // narrower than the canvas: bars above and below
    EXPECT_FLOAT_EQ(Screen::CanvasScale(), 0.5f);
    ExpectNear(Screen::WorldToScreen({0, 0}), {0, 120}, "canvas origin");
    ExpectNear(Screen::ScreenToWorld({270, 600}), {540, 960}, "screen centre is canvas centre");
}

TEST(Node, HierarchyQueriesAndSiblingOrder)
{
    HeadlessApp app;
    Node& a = app.Root().CreateChild("a");
    Node& b = app.Root().CreateChild("b");
    Node& leaf = a.CreateChild("x").CreateChild("leaf");
    EXPECT_EQ(app.Root().Find("a/x/leaf"), &leaf);
    EXPECT_EQ(app.Root().Find("a/missing"), nullptr);
    EXPECT_TRUE(leaf.IsDescendantOf(a));
    EXPECT_FALSE(leaf.IsDescendantOf(b));
    EXPECT_EQ(leaf.GetScene(), app.GetEngine().Scenes().Find("Test"));

    b.SetAsFirstSibling();
    EXPECT_EQ(&app.Root().Child(0), &b);
    a.SetParent(leaf); // into its own subtree: refused
    EXPECT_EQ(a.Parent(), &app.Root());

    // Deactivating an ancestor changes only the leaf's effective state; its own flag stays set.
    a.SetActive(false);
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    EXPECT_TRUE(leaf.ActiveSelf());
}

} // namespace
} // namespace bw
