#pragma once

namespace bw {

class Resources;

// The effect templates the pool makes instances from, registered with the engine's templates by path.
class EffectTemplates
{
public:
    // Coloured squares bursting out and falling.
    static constexpr const char* SQUARE_BURST = "Effects/SquareBurst";
    // A flash of light with stars flying off it.
    static constexpr const char* SPARKLE = "Effects/Sparkle";

    static void Register(Resources& templates);
};

} // namespace bw
