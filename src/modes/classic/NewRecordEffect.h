#pragma once

namespace bw {

class Node;

// The celebration of a new best score in the classic header: a banner that pops up under the score in a burst
// of stars and fades away. Whoever makes it destroys it.
class NewRecordEffect
{
public:
    // The path the configuration names it by (VisualEffectsConfig::newRecordEffect).
    static constexpr const char* TEMPLATE_PATH = "Effects/NewRecordEffect";
    // The length of the banner's animation, in seconds.
    static constexpr float LENGTH = 2.4f;

    // The template registered under TEMPLATE_PATH.
    static Node& Build(Node& parent);
};

} // namespace bw
