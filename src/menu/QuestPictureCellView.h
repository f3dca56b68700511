#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <optional>

namespace bw {

class Image;
class Node;

// One cell of a quest picture: present when the picture has a tile there, revealed once a level has paid for it.
class QuestPictureCellView : public Component
{
public:
    static constexpr float APPEAR_TIME = 0.2f;
    static constexpr float MAX_APPEAR_DELAY = 0.3f;

    // root: shown when the cell belongs to the picture; visibleRoot: shown when revealed; image: the tile colour.
    QuestPictureCellView(Node& root, Node& visibleRoot, Image& image);

    // Hides the tile; the cell shows only when active, in the colour when there is one.
    void Setup(bool active, std::optional<Color> color);
    // Shows the tile, at once or popping in after a short random delay.
    void SetVisible(bool immediately);

    bool IsRevealed() const;
    Node& VisibleRoot() const { return *m_visibleRoot; }

private:
    Node* m_root;
    Node* m_visibleRoot;
    Image* m_image;
};

} // namespace bw
