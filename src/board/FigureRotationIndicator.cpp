/*
 * Builds and turns the ring with a marker that accompanies a figure in rotate mode. Create nests
 * the pictures under an inner root, which is what Show and Hide switch and Update rotates, while
 * the outer node keeps its place.
 */
#include "board/FigureRotationIndicator.h"

#include "app/Palette.h"
#include "engine/Graphics.h"
#include "engine/Node.h"
#include "engine/SpritePainter.h"
#include "engine/Time.h"

namespace bw {

namespace {

constexpr float RING_SIZE = 260.0f;
constexpr float MARKER_SIZE = 36.0f;
constexpr int RING_PIXELS = 128;
constexpr float RING_WIDTH = 6.0f;

Image& AddPicture(Node& node, SpritePtr picture, Color tint)
{
    auto& image = node.AddComponent<Image>();
    image.Picture = std::move(picture);
    image.Tint = tint;
    // The ring is larger than its visible line, and without this it would catch presses meant for
    // the figure.
    image.RaycastTarget = false;
    return image;
}

} // namespace

FigureRotationIndicator::FigureRotationIndicator(Node& rotatingRoot) : m_rotatingRoot(rotatingRoot.Ref())
{
}

FigureRotationIndicator& FigureRotationIndicator::Create(Node& parent)
{
    Node& node = parent.CreateChild("FigureRotationIndicator");
    node.Transform().Place(Vec2::Half(), {RING_SIZE, RING_SIZE});
    Node& root = node.CreateChild("RotatingRoot");
    root.Transform().Stretch();
    AddPicture(root, SpritePainter::Disc(RING_PIXELS, Color::Clear(), Color::White(), RING_WIDTH),
        Palette::TEXT_MUTED.WithAlpha(0.6f));
    Node& marker = root.CreateChild("Marker");
    // Anchored to the middle of the top edge and centred there by the pivot, so the marker circles
    // along the ring as the root turns.
    marker.Transform().Place({0.5f, 1.0f}, {MARKER_SIZE, MARKER_SIZE});
    marker.Transform().SetPivot(Vec2::Half());
    AddPicture(marker, SpritePainter::Disc(RING_PIXELS / 2, Color::White()), Palette::ACCENT);
    return node.AddComponent<FigureRotationIndicator>(root);
}

void FigureRotationIndicator::Show()
{
    if (Node* root = m_rotatingRoot.Get())
        root->SetActive(true);
    // A figure returning to the tray is parented anew, so the order among siblings is set again at
    // each showing.
    GetNode().SetAsLastSibling();
}

void FigureRotationIndicator::Hide()
{
    if (Node* root = m_rotatingRoot.Get())
        root->SetActive(false);
}

bool FigureRotationIndicator::IsShown() const
{
    const Node* root = m_rotatingRoot.Get();
    return root != nullptr && root->ActiveSelf();
}

float FigureRotationIndicator::Rotation() const
{
    const Node* root = m_rotatingRoot.Get();
    return root != nullptr ? root->Transform().LocalRotation() : 0.0f;
}

void FigureRotationIndicator::Update()
{
    Node* root = m_rotatingRoot.Get();
    if (root == nullptr)
        return;
    RectTransform& rect = root->Transform();
    // Subtracting turns clockwise, and the frame time keeps the pace independent of the frame
    // rate: at a speed of 90, a frame of 0.02 seconds turns it by 1.8 degrees.
    rect.SetLocalRotation(rect.LocalRotation() - RotationSpeed * Time::DeltaTime());
}

} // namespace bw
