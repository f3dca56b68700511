#pragma once

#include "engine/Component.h"

#include <string>

namespace bw {

class Image;
class Node;
class Text;
struct PerfectEffectColors;

// A banner that praises a clear ("Great!"), coloured after the figure that made it.
class PerfectEffect : public Component
{
public:
    struct Parts
    {
        Image* Back = nullptr;
        // The text's face takes the top colour of the gradient; its shade, just below, the bottom colour.
        Text* Face = nullptr;
        Text* Shade = nullptr;
    };

    explicit PerfectEffect(const Parts& parts);

    // A banner showing the translation of textKey, in the accent colour until initialised again.
    static Node& Build(Node& parent, std::string textKey);

    // The back takes backColor, the text colorGradient and the glow round its face textGlow.
    void Initialize(const PerfectEffectColors& perfectEffectColors);

private:
    Image* m_back;
    Text* m_face;
    Text* m_shade;
};

} // namespace bw
