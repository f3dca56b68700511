/*
 * Builds a demo scene in code and registers its builder under a name before loading it by that
 * name. The builder lays out a board of slots, then one draggable block per palette colour, each
 * with a slot's world position as its home. Dragging moves a block freely and letting go tweens it
 * back to that home. The shuffle button changes the homes and sends the blocks flying to them, so
 * both paths end in the same FlyHome.
 */
#include "app/Sandbox.h"

#include "app/Palette.h"
#include "app/UiBuilder.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Screen.h"
#include "engine/Tween.h"

#include <array>
#include <string>

namespace bw {

namespace {

using UiBuilder::AddImage;
using UiBuilder::AddText;
using UiBuilder::RoundedSprite;

constexpr float BLOCK_SIZE = 120.0f;

// A block that follows the pointer while held and flies back to where it lives when let go.
class DraggableBlock : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler
{
public:
    // Only records the place; the block stays where it is until FlyHome or a direct move.
    void SetHome(Vec2 home) { m_home = home; }
    Vec2 Home() const { return m_home; }

    void OnPointerDown(PointerEventData& eventData) override
    {
        // A block caught in mid-flight must drop its flight home first, or the tween would go on
        // pulling it away from the pointer.
        Tween::Kill(GetNode());
        // Keeps the block from jumping its centre to the pointer. With the block at x = 100 and
        // the pointer at 110 the offset is -10, so dragging to 150 puts the block at 140.
        m_grabOffset = Transform().WorldPosition() - Screen::ScreenToWorld(eventData.Position);
        GetNode().SetAsLastSibling();
        Tween::Scale(GetNode(), 1.15f, 0.12f).SetEase(Ease::OutBack);
    }

    void OnDrag(PointerEventData& eventData) override
    {
        Transform().SetWorldPosition(Screen::ScreenToWorld(eventData.Position) + m_grabOffset);
    }

    void OnPointerUp(PointerEventData&) override { FlyHome(); }

    void FlyHome()
    {
        // Stops the grow tween from OnPointerDown, which would otherwise compete with the shrink
        // below when the block is let go quickly.
        Tween::Kill(GetNode());
        Tween::Move(GetNode(), m_home, 0.35f).SetEase(Ease::OutBack);
        Tween::Scale(GetNode(), 1.0f, 0.2f).SetEase(Ease::OutQuad);
    }

private:
    Vec2 m_home;
    Vec2 m_grabOffset;
};

Node& MakeBoard(Node& root)
{
    Node& board = root.CreateChild("Board");
    board.Transform().Place({0.5f, 0.5f}, {980, 520}, {0, 60});
    AddImage(board, RoundedSprite(28.0f), Palette::BOARD);
    const SpritePtr cell = RoundedSprite(14.0f);
    for (int column = 0; column < 7; ++column)
    {
        Node& slot = board.CreateChild("Slot" + std::to_string(column));
        // Column 3 sits in the centre and the outer ones at -402 and 402. A pitch of 134 leaves
        // gaps of 14 between slots of 120, and the row of 924 leaves 28 free at each end of the
        // 980 board.
        slot.Transform().Place({0.5f, 0.5f}, {BLOCK_SIZE, BLOCK_SIZE}, {(static_cast<float>(column) - 3.0f) * 134.0f, 0});
        AddImage(slot, cell, Palette::CELL).RaycastTarget = false;
    }
    return board;
}

// Needs the finished board, because homes are read from its slots. Block i looks up "Slot" plus i
// and dereferences the result, so the palette may not hold more colours than the board has slots,
// and the names must match those given in MakeBoard.
std::vector<DraggableBlock*> MakeBlocks(Node& root, const Node& board)
{
    std::vector<DraggableBlock*> blocks;
    for (std::size_t i = 0; i < Palette::BLOCKS.size(); ++i)
    {
        Node& block = root.CreateChild("Block" + std::to_string(i));
        // The centred pivot makes the block's position its middle, so that it lands centred on its
        // slot.
        block.Transform().Place({0, 0}, {BLOCK_SIZE, BLOCK_SIZE}).SetPivot(Vec2::Half());
        AddImage(block, RoundedSprite(18.0f, 0.35f), Palette::BLOCKS[i]);
        auto& draggable = block.AddComponent<DraggableBlock>();
        const Node& slot = *board.Find("Slot" + std::to_string(i));
        // Taken in world space because block and slot have different parents, the root and the
        // board.
        draggable.SetHome(slot.Transform().WorldPosition());
        block.Transform().SetWorldPosition(draggable.Home());
        blocks.push_back(&draggable);
    }
    return blocks;
}

// The title breathes so that sequences and tweens are visibly alive even before anyone touches anything.
Routine PulseTitle(Node& title)
{
    for (;;)
    {
        co_await WaitSeconds(2.0);
        Tween::PunchScale(title, 0.12f, 0.5f, 6);
    }
}

// Rotates the blocks' homes by one place per click and counts the clicks.
class Shuffler : public Component
{
public:
    void Setup(Button& button, std::vector<DraggableBlock*> blocks, Text& counter)
    {
        m_blocks = std::move(blocks);
        m_counter = &counter;
        // The subscription is kept in a member, since the handler captures this component and must
        // not be used after it is gone.
        m_click = button.OnClick.Subscribe([this] { Shuffle(); });
    }

private:
    void Shuffle()
    {
        ++m_shuffles;
        m_counter->Value = "Shuffles: " + std::to_string(m_shuffles);
        // Saved before the loop overwrites it. Homes A, B, C become B, C, A: each block takes its
        // right neighbour's slot and the last one goes to the far left. Reading front and back
        // requires at least one block.
        const Vec2 first = m_blocks.front()->Home();
        for (std::size_t i = 0; i + 1 < m_blocks.size(); ++i)
            m_blocks[i]->SetHome(m_blocks[i + 1]->Home());
        m_blocks.back()->SetHome(first);
        for (DraggableBlock* block : m_blocks)
            block->FlyHome();
        Tween::PunchScale(m_counter->GetNode(), 0.2f, 0.3f);
    }

    std::vector<DraggableBlock*> m_blocks;
    Text* m_counter = nullptr;
    int m_shuffles = 0;
    Disposable m_click;
};

void MakeShuffleButton(Node& root, std::vector<DraggableBlock*> blocks, Text& counter)
{
    Node& buttonNode = root.CreateChild("ShuffleButton");
    buttonNode.Transform().Place({0.5f, 0.0f}, {520, 150}, {0, 330});
    AddImage(buttonNode, RoundedSprite(36.0f, 0.3f), Palette::BLOCKS[3]);
    Node& label = buttonNode.CreateChild("Label");
    label.Transform().Stretch();
    AddText(label, "Shuffle", 64, Color::White());
    auto& button = buttonNode.AddComponent<Button>();
    // Lives on the button's own node, next to the Button it listens to, and takes over the list of
    // block pointers; the blocks themselves stay children of the root.
    buttonNode.AddComponent<Shuffler>().Setup(button, std::move(blocks), counter);
}

void BuildScene(Scene& scene)
{
    Node& root = scene.Root();
    UiBuilder::Background(root);

    Node& title = root.CreateChild("Title");
    title.Transform().Place({0.5f, 1.0f}, {900, 160}, {0, -260});
    AddText(title, "Blockwise", 120, Color::White());
    Node& hint = root.CreateChild("Hint");
    hint.Transform().Place({0.5f, 1.0f}, {900, 80}, {0, -400});
    AddText(hint, "Drag the blocks, then let go", 48, Palette::TEXT_MUTED, false);

    const Node& board = MakeBoard(root);
    // After the board, whose slots give the blocks their homes; the list then moves on to the
    // shuffle button.
    auto blocks = MakeBlocks(root, board);

    Node& counterNode = root.CreateChild("Counter");
    counterNode.Transform().Place({0.5f, 0.0f}, {800, 90}, {0, 560});
    Text& counter = AddText(counterNode, "Shuffles: 0", 56, Palette::ACCENT);
    MakeShuffleButton(root, std::move(blocks), counter);

    title.StartRoutine(PulseTitle(title));
}

} // namespace

void Sandbox::Show(Engine& engine)
{
    engine.Scenes().Register(SCENE_NAME, BuildScene);
    engine.Scenes().Load(SCENE_NAME);
}

} // namespace bw
