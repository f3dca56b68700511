#pragma once

#include "engine/Component.h"
#include "engine/NodeRef.h"
#include "engine/Observable.h"

#include <vector>

namespace bw {

class Node;

// Caps the usable width on screens wider than the layout was made for: the rectangles it is given are inset
// equally on the left and right so that, at the target height, they are at most the maximum width.
class WidthLimiter : public Component
{
public:
    explicit WidthLimiter(const std::vector<Node*>& roots);

    int m_targetHeight = 1920;
    int m_maxWidth = 1080;

    // Runs when the component is enabled and on every resolution change while it is.
    void Resize();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<NodeRef> m_rootsList;
    Disposable m_resolutionChange;
};

} // namespace bw
