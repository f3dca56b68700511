#include "app/Sandbox.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Screen.h"
#include "engine/SpritePainter.h"
#include "engine/Tween.h"

#include <array>
#include <string>

namespace bw {

namespace {

constexpr Color BACKGROUND_TOP = Color::Hex(0x22345E);
constexpr Color BACKGROUND_BOTTOM = Color::Hex(0x0E1730);
constexpr Color BOARD = Color::Hex(0x0A1228);
constexpr Color CELL = Color::Hex(0x1B2950);
constexpr Color ACCENT = Color::Hex(0xF7CB45);
constexpr std::array<Color, 7> BLOCK_COLORS = {Color::Hex(0xE84A5F), Color::Hex(0xF5922F), Color::Hex(0xF7CB45),
    Color::Hex(0x4CC35E), Color::Hex(0x2EC4D6), Color::Hex(0x9B5DE5), Color::Hex(0xEF8594)};
constexpr float BLOCK_SIZE = 120.0f;

SpritePtr RoundedSprite(const char* name, Color fill, float radius, float bevel)
{
    RoundedRectStyle style;
    style.Name = name;
    style.Width = 96;
    style.Height = 96;
    style.Radius = radius;
    style.Fill = fill;
    style.Bevel = bevel;
    return SpritePainter::RoundedRect(style);
}

Image& AddImage(Node& node, SpritePtr sprite, Color tint = Color::White())
{
    auto& image = node.AddComponent<Image>();
    image.Picture = std::move(sprite);
    image.Type = ImageType::Sliced;
    image.Tint = tint;
    return image;
}

Text& AddText(Node& node, std::string value, float size, Color color, bool bold = true)
{
    auto& text = node.AddComponent<Text>();
    text.Value = std::move(value);
    text.FontSize = size;
    text.Tint = color;
    text.Bold = bold;
    return text;
}

// A block that follows the pointer while held and flies back to where it lives when let go.
class DraggableBlock : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler
{
public:
    void SetHome(Vec2 home) { m_home = home; }
    Vec2 Home() const { return m_home; }

    void OnPointerDown(PointerEventData& eventData) override
    {
        Tween::Kill(GetNode());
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
        Tween::Kill(GetNode());
        Tween::Move(GetNode(), m_home, 0.35f).SetEase(Ease::OutBack);
        Tween::Scale(GetNode(), 1.0f, 0.2f).SetEase(Ease::OutQuad);
    }

private:
    Vec2 m_home;
    Vec2 m_grabOffset;
};

Node& MakeBackground(Node& root)
{
    Node& background = root.CreateChild("Background");
    background.Transform().Stretch();
    RoundedRectStyle style;
    style.Name = "SandboxBackground";
    style.Width = 8;
    style.Height = 256;
    style.Radius = 0.0f;
    style.Gradient = VerticalGradient{BACKGROUND_TOP, BACKGROUND_BOTTOM};
    style.Sliceable = false;
    background.AddComponent<Image>().Picture = SpritePainter::RoundedRect(style);
    return background;
}

Node& MakeBoard(Node& root)
{
    Node& board = root.CreateChild("Board");
    board.Transform().Place({0.5f, 0.5f}, {980, 520}, {0, 60});
    AddImage(board, RoundedSprite("SandboxBoard", Color::White(), 28.0f, 0.0f), BOARD);
    const SpritePtr cell = RoundedSprite("SandboxCell", Color::White(), 14.0f, 0.0f);
    for (int column = 0; column < 7; ++column)
    {
        Node& slot = board.CreateChild("Slot" + std::to_string(column));
        slot.Transform().Place({0.5f, 0.5f}, {BLOCK_SIZE, BLOCK_SIZE}, {(static_cast<float>(column) - 3.0f) * 134.0f, 0});
        AddImage(slot, cell, CELL).RaycastTarget = false;
    }
    return board;
}

std::vector<DraggableBlock*> MakeBlocks(Node& root, const Node& board)
{
    std::vector<DraggableBlock*> blocks;
    for (std::size_t i = 0; i < BLOCK_COLORS.size(); ++i)
    {
        Node& block = root.CreateChild("Block" + std::to_string(i));
        block.Transform().Place({0, 0}, {BLOCK_SIZE, BLOCK_SIZE}).SetPivot(Vec2::Half());
        AddImage(block, RoundedSprite("SandboxBlock", BLOCK_COLORS[i], 18.0f, 0.35f));
        auto& draggable = block.AddComponent<DraggableBlock>();
        const Node& slot = *board.Find("Slot" + std::to_string(i));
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
        m_click = button.OnClick.Subscribe([this] { Shuffle(); });
    }

private:
    void Shuffle()
    {
        ++m_shuffles;
        m_counter->Value = "Shuffles: " + std::to_string(m_shuffles);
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
    AddImage(buttonNode, RoundedSprite("SandboxButton", Color::White(), 36.0f, 0.3f), BLOCK_COLORS[3]);
    Node& label = buttonNode.CreateChild("Label");
    label.Transform().Stretch();
    AddText(label, "Shuffle", 64, Color::White());
    auto& button = buttonNode.AddComponent<Button>();
    buttonNode.AddComponent<Shuffler>().Setup(button, std::move(blocks), counter);
}

void BuildScene(Scene& scene)
{
    Node& root = scene.Root();
    MakeBackground(root);

    Node& title = root.CreateChild("Title");
    title.Transform().Place({0.5f, 1.0f}, {900, 160}, {0, -260});
    AddText(title, "Blockwise", 120, Color::White());
    Node& hint = root.CreateChild("Hint");
    hint.Transform().Place({0.5f, 1.0f}, {900, 80}, {0, -400});
    AddText(hint, "Drag the blocks, then let go", 48, Color::Hex(0xB9C6E6), false);

    const Node& board = MakeBoard(root);
    auto blocks = MakeBlocks(root, board);

    Node& counterNode = root.CreateChild("Counter");
    counterNode.Transform().Place({0.5f, 0.0f}, {800, 90}, {0, 560});
    Text& counter = AddText(counterNode, "Shuffles: 0", 56, ACCENT);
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
