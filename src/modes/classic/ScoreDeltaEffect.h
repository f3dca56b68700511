#pragma once

#include "engine/Component.h"

#include <vector>

namespace bw {

class AnimationPlayer;
class Node;
class Text;

// The floating "+N" of a credited gain, optionally with a banner (the multi-line or clean-field picture) above
// or below it. Whoever creates it waits while InProgress and then destroys it.
class ScoreDeltaEffect : public Component
{
public:
    struct Parts
    {
        Text* Label = nullptr;
        // Where a banner may sit; one is drawn at random for each banner.
        std::vector<Node*> PictureAnchors;
        AnimationPlayer* Animation = nullptr;
    };

    static constexpr const char* TEMPLATE_PATH = "Effects/ScoreDeltaEffect";
    // Seconds the pop-up takes at normal speed.
    static constexpr float LENGTH = 1.1f;

    explicit ScoreDeltaEffect(const Parts& parts);

    // The template registered under TEMPLATE_PATH.
    static Node& Build(Node& parent);

    // Shows "+scoreDelta", puts perfectItem (when given) at the centre of one of the picture anchors and plays
    // the animation at speedMultiplier times its own speed.
    void Initialize(int scoreDelta, Node* perfectItem, float speedMultiplier);

    // From Initialize until the animation has stopped, as seen once per frame.
    bool InProgress() const { return m_inProgress; }
    int ScoreDelta() const { return m_scoreDelta; }

protected:
    void Update() override;

private:
    Text* m_label;
    std::vector<Node*> m_pictureAnchors;
    AnimationPlayer* m_animation;
    int m_scoreDelta = 0;
    bool m_inProgress = false;
};

} // namespace bw
