/*
 * Builds a banner from one text drawn twice over a soft light, and colours it. The lower copy is
 * shifted down and outlined to act as a shade, the upper one is the face. Build makes the parts,
 * the constructor checks them and Initialize sets the colours, which can be done again for another
 * figure.
 */
#include "modes/classic/PerfectEffect.h"

#include "app/Palette.h"
#include "board/SettingConfig.h"
#include "engine/Graphics.h"
#include "engine/Node.h"
#include "engine/SpritePainter.h"
#include "services/PopupWidgets.h"

#include <stdexcept>

namespace bw {

namespace {

constexpr Vec2 SIZE = {400, 110};
// The back is a soft light behind the text, wider than the text itself.
constexpr Vec2 BACK_SIZE = {520, 200};
constexpr float FONT_SIZE = 64.0f;
constexpr float SHADE_DROP = 6.0f;
constexpr float SHADE_OUTLINE_WIDTH = 5.0f;
constexpr float GLOW_WIDTH = 3.0f;

// The gold of the accent, for a banner that no figure colours.
const PerfectEffectColors& AccentColors()
{
    static const PerfectEffectColors colors = {
        Palette::ACCENT, {Color::White(), Palette::ACCENT}, Color::Hex(0xFFF1B8)};
    return colors;
}

// Painted once and shared by the banners. It is white, so the tint alone decides its colour.
const SpritePtr& BackPicture()
{
    static const SpritePtr back =
        SpritePainter::Glow({"PerfectBack", 128, Color::White(), Color::White().WithAlpha(0.0f), 1.4f});
    return back;
}

// The white given here lasts until Initialize tints the label.
Text& MakeLabel(Node& root, const char* name, const std::string& textKey, Vec2 offset)
{
    Node& node = root.CreateChild(name);
    node.Transform().Stretch().SetAnchoredPosition(offset);
    return PopupWidgets::StaticLabel(node, textKey, FONT_SIZE, Color::White());
}

} // namespace

Node& PerfectEffect::Build(Node& parent, std::string textKey)
{
    Node& root = parent.CreateChild("PerfectEffect");
    root.Transform().Place(Vec2::Half(), SIZE);
    Parts parts;
    Node& back = root.CreateChild("Back");
    back.Transform().Place(Vec2::Half(), BACK_SIZE);
    parts.Back = &back.AddComponent<Image>();
    parts.Back->Picture = BackPicture();
    parts.Back->RaycastTarget = false;
    parts.Shade = &MakeLabel(root, "Shade", textKey, {0.0f, -SHADE_DROP});
    parts.Shade->Outline = Palette::BACKGROUND_BOTTOM;
    parts.Shade->OutlineWidth = SHADE_OUTLINE_WIDTH;
    // Made after the shade so that it lies on top. Its outline gets the width here and the colour
    // from Initialize.
    parts.Face = &MakeLabel(root, "Face", textKey, Vec2::Zero());
    parts.Face->OutlineWidth = GLOW_WIDTH;
    root.AddComponent<PerfectEffect>(parts).Initialize(AccentColors());
    return root;
}

PerfectEffect::PerfectEffect(const Parts& parts)
    : m_back(parts.Back)
    , m_face(parts.Face)
    , m_shade(parts.Shade)
{
    // Initialize uses the three pointers unchecked, so a missing one is refused here.
    if (m_back == nullptr || m_face == nullptr || m_shade == nullptr)
        throw std::invalid_argument("A perfect effect needs its back, its face and its shade");
}

// The shade's outline is not touched and keeps the colour Build gave it.
void PerfectEffect::Initialize(const PerfectEffectColors& perfectEffectColors)
{
    m_back->Tint = perfectEffectColors.backColor;
    m_face->Tint = perfectEffectColors.colorGradient.top;
    m_shade->Tint = perfectEffectColors.colorGradient.bottom;
    m_face->Outline = perfectEffectColors.textGlow;
}

} // namespace bw
