/*
 * Sends pointer input to a headless app and checks which nodes receive it. Targets are plain image
 * nodes placed by their centre in canvas units; the raycast tests query them directly, while the
 * others queue presses, moves and releases that are handled as frames are stepped. PointerJournal
 * writes the events that reach its node into a list owned by the test, so a single comparison
 * covers the receiver, the kind and the order. The last test uses real widgets to show how a group
 * switches them all off.
 */
#include "engine/Button.h"
#include "engine/EventSystem.h"
#include "engine/Graphics.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/Slider.h"
#include "engine/Toggle.h"
#include "platform/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw {
namespace {

// Inheriting a handler interface is what makes the node a receiver of that event, so all six are
// listed to leave no event unseen.
class PointerJournal : public Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler
{
public:
    explicit PointerJournal(std::vector<std::string>& journal) : m_journal(journal) {}
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }

private:
    void Note(const char* what) { m_journal.push_back(GetNode().Name() + ":" + what); }
    std::vector<std::string>& m_journal;
};

Node& MakeTarget(Node& parent, const char* name, Vec2 centre, Vec2 size)
{
    Node& node = parent.CreateChild(name);
    // The node is anchored at the parent's lower left corner, so half the size is taken off to
    // turn the centre into a corner position. A centre of (300, 300) with a size of 200 covers 200
    // to 400 on both axes.
    node.Transform().Place({0, 0}, size, centre - size * 0.5f);
    // The image gives the raycast something to hit.
    node.AddComponent<Image>();
    return node;
}

// Later siblings lie on top, so ghost and label cover the other two at (500, 500) and would come
// first if they were not skipped.
TEST(Raycast, TopmostFirstAndGroupsThatDoNotBlockAreSkipped)
{
    HeadlessApp app;
    Node& below = MakeTarget(app.Root(), "below", {500, 500}, {300, 300});
    Node& above = MakeTarget(app.Root(), "above", {500, 500}, {100, 100});
    Node& ghost = MakeTarget(app.Root(), "ghost", {500, 500}, {100, 100});
    ghost.AddComponent<CanvasGroup>().BlocksRaycasts = false;
    Node& label = MakeTarget(app.Root(), "label", {500, 500}, {100, 100});
    label.GetComponent<Image>()->RaycastTarget = false;

    std::vector<Node*> hits;
    app.GetEngine().Events().RaycastAll(Screen::WorldToScreen({500, 500}), hits);
    EXPECT_EQ(hits, (std::vector<Node*>{&above, &below}));
    // The point x = 620 lies inside below, which reaches from 350 to 650, but outside above, which
    // ends at 550. The same vector is passed again, so the result also shows that old hits are
    // cleared.
    app.GetEngine().Events().RaycastAll(Screen::WorldToScreen({620, 500}), hits);
    EXPECT_EQ(hits, std::vector<Node*>{&below});
    above.SetActive(false);
    EXPECT_EQ(app.GetEngine().Events().RaycastTop(Screen::WorldToScreen({500, 500})), &below);
}

TEST(EventSystem, PressDragReleaseAndClickGoToTheHandlersUnderThePress)
{
    HeadlessApp app;
    std::vector<std::string> journal;
    Node& card = MakeTarget(app.Root(), "card", {300, 300}, {200, 200});
    card.AddComponent<PointerJournal>(journal);
    Node& icon = MakeTarget(card, "icon", {0, 0}, {50, 50}); // a child without handlers: events bubble up
    (void)icon;

    app.Click({300, 300});
    // The drag ends far outside the card, yet the moves, the release and the end still go to the
    // card, because it took the press. A press that became a drag gives no click.
    app.Drag({300, 300}, {800, 900}, 3);
    app.Press({900, 1500}); // nothing there
    app.Step();
    // The release is over the card, but its press hit nothing, so the journal gains no entry.
    app.Release({300, 300});
    app.Step();

    EXPECT_EQ(journal, (std::vector<std::string>{"card:down", "card:up", "card:click", "card:down", "card:begin",
                           "card:drag", "card:drag", "card:drag", "card:up", "card:end"}));
}

TEST(EventSystem, ASecondPointerIsIgnoredWhileOneIsDown)
{
    HeadlessApp app;
    std::vector<std::string> journal;
    MakeTarget(app.Root(), "a", {300, 300}, {200, 200}).AddComponent<PointerJournal>(journal);
    MakeTarget(app.Root(), "b", {700, 300}, {200, 200}).AddComponent<PointerJournal>(journal);
    // The input object is used directly because it takes a pointer number. All four actions are
    // queued before a single frame, so they must be handled one by one in this order: pointer 1
    // comes and goes while pointer 0 is still down.
    Input& input = app.GetEngine().Pointer();
    input.Press(Screen::WorldToScreen({300, 300}), 0);
    input.Press(Screen::WorldToScreen({700, 300}), 1);
    input.Release(Screen::WorldToScreen({700, 300}), 1);
    input.Release(Screen::WorldToScreen({300, 300}), 0);
    app.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:down", "a:up", "a:click"}));
}

TEST(Widgets, ButtonsToggleAndSlidersRespectInteractableGroups)
{
    HeadlessApp app;
    Node& popup = app.Root().CreateChild("popup");
    // The stretched popup shares its corner with the root, so the centres given to its children
    // are also the canvas positions used for the clicks.
    popup.Transform().Stretch();
    auto& group = popup.AddComponent<CanvasGroup>();
    Node& buttonNode = MakeTarget(popup, "button", {200, 200}, {100, 100});
    auto& button = buttonNode.AddComponent<Button>();
    int clicks = 0;
    Disposable subscription = button.OnClick.Subscribe([&] { ++clicks; });
    Node& toggleNode = MakeTarget(popup, "toggle", {500, 200}, {100, 100});
    auto& toggle = toggleNode.AddComponent<Toggle>();
    Node& sliderNode = MakeTarget(popup, "slider", {540, 800}, {400, 50});
    auto& slider = sliderNode.AddComponent<Slider>();

    app.Click({200, 200});
    app.Click({500, 200});
    // The slider is 400 wide around x = 540 and so runs from 340 to 740. Letting go at 640 gives
    // (640 - 340) / 400 = 0.75.
    app.Drag({340, 800}, {640, 800}, 4);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(toggle.IsOn.Value());
    EXPECT_NEAR(slider.Value.Value(), 0.75f, 1e-3f);

    // The same gestures are repeated with the group switched off. Any that got through would show:
    // a second click, the toggle back to off, or the slider at 0.
    group.Interactable = false;
    app.Click({200, 200});
    app.Click({500, 200});
    app.Drag({640, 800}, {340, 800}, 4);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(toggle.IsOn.Value());
    EXPECT_NEAR(slider.Value.Value(), 0.75f, 1e-3f);
    EXPECT_FLOAT_EQ(buttonNode.Transform().LocalScale().x, 1.0f) << "a refused press leaves no pressed look";
}

} // namespace
} // namespace bw
