#pragma once

#include "engine/Component.h"
#include "engine/Sprite.h"

namespace bw {

class AnimationPlayer;
class Image;
class Node;
class RectTransform;
class Text;

// One gem of the goal and result popups: the gem's picture with either the number still missing or a done mark.
class QuestModeResultGemView : public Component
{
public:
    static constexpr const char* SHOW_GEM_ANIM = "QuestModeResultPanel_item_ShowGem";
    static constexpr const char* SHOW_REFRECTION_ANIM = "QuestModeResultPanel_item_ShowReflection";

    struct Parts
    {
        Node* Root = nullptr;
        Image* Icon = nullptr;
        Node* CompletedIcon = nullptr;
        Text* CountLabel = nullptr;
        AnimationPlayer* Animation = nullptr;
    };

    explicit QuestModeResultGemView(Parts parts);

    // The item's template: a gem picture with its count label and done mark, the component on its root.
    static QuestModeResultGemView& Build(Node& parent);

    // count -1 means done; 0 or more is the number to show. Hides the done mark and the label until ShowItem.
    void Initialize(SpritePtr gem, int count);
    // Shows the done mark (count -1) or the label (count 0 or more) and plays the item's appearance.
    void ShowItem();
    // Once the appearance has ended, plays the gleam over the gem.
    void ShowReflection();

    RectTransform& IconTransform() const;
    int Count() const { return m_count; }

private:
    Node* m_root;
    Image* m_icon;
    Node* m_completedIcon;
    Text* m_countLabel;
    AnimationPlayer* m_animation;
    int m_count = -1;
};

} // namespace bw
