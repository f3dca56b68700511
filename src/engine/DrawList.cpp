/*
 * Flattens the loaded scenes into one list of draw commands. Build empties the list and walks each
 * scene from its root; Visit carries the transform and group opacity down the tree, and Emit turns
 * enabled images and texts into commands. The commands point at the components themselves, so they
 * can be used only while those live.
 */
#include "engine/DrawList.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Screen.h"

namespace bw {

namespace {

class DrawListWriter
{
public:
    explicit DrawListWriter(std::vector<DrawCommand>& commands) : m_commands(commands) {}

    void Visit(const Node& node, const Affine2D& parentToWorld, float groupAlpha)
    {
        if (!node.ActiveSelf())
            return;
        const Affine2D localToWorld = parentToWorld * node.Transform().LocalToParent();
        float alpha = groupAlpha;
        // Opacities multiply: a group of 0.5 inside another of 0.5 gives 0.25, but 0.5 if it
        // ignores its parents. A disabled group changes nothing.
        if (const auto* group = node.GetComponent<CanvasGroup>(); group != nullptr && group->Enabled())
            alpha = (group->IgnoreParentGroups ? 1.0f : groupAlpha) * group->Alpha;
        // Ends the whole subtree, including child groups that ignore their parents.
        if (alpha <= 0.0f)
            return;
        for (std::size_t i = 0; i < node.ComponentCount(); ++i)
            Emit(node.ComponentAt(i), node, localToWorld, alpha);
        for (std::size_t i = 0; i < node.ChildCount(); ++i)
            Visit(node.Child(i), localToWorld, alpha);
    }

private:
    void Emit(const Component& component, const Node& node, const Affine2D& localToWorld, float alpha)
    {
        const auto* graphic = dynamic_cast<const Graphic*>(&component);
        if (graphic == nullptr || !graphic->Enabled())
            return;
        DrawCommand command;
        command.Tint = graphic->Tint;
        command.Tint.a *= alpha;
        // Unlike group opacity, a transparent tint hides this graphic alone; the node's children
        // are still visited.
        if (command.Tint.a <= 0.0f)
            return;
        command.Scale = Screen::CanvasScale();
        const Rect local = node.Transform().LocalRect();
        // All four corners are transformed, since a rotated rectangle can't be rebuilt from two.
        const Vec2 corners[4] = {local.Min(), {local.Min().x, local.Max().y}, local.Max(), {local.Max().x, local.Min().y}};
        for (int i = 0; i < 4; ++i)
            command.Corners[static_cast<std::size_t>(i)] = Screen::WorldToScreen(localToWorld.Apply(corners[i]));
        if (const auto* image = dynamic_cast<const Image*>(graphic))
        {
            command.Type = DrawCommand::Kind::Image;
            command.ImageSource = image;
        }
        else if (const auto* text = dynamic_cast<const Text*>(graphic))
        {
            if (text->Value.empty())
                return;
            command.Type = DrawCommand::Kind::Text;
            command.TextSource = text;
        }
        else
        {
            return;
        }
        m_commands.push_back(command);
    }

    std::vector<DrawCommand>& m_commands;
};

} // namespace

void DrawList::Build(const SceneManager& scenes)
{
    m_commands.clear();
    DrawListWriter writer(m_commands);
    for (std::size_t i = 0; i < scenes.LoadedCount(); ++i)
        writer.Visit(scenes.LoadedAt(i).Root(), Affine2D{}, 1.0f);
}

} // namespace bw
