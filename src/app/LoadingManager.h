#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

#include <vector>

namespace bw {

class LoadingView;
class Node;

// Runs the loading scene: shows each loading view in turn, then hands over to the game launcher.
class LoadingManager : public Component
{
public:
    // camera: what draws the loading scene; views: shown in this order.
    LoadingManager(Node& camera, std::vector<LoadingView*> views);

protected:
    void Start() override;

private:
    Routine Loading();

    Node* m_camera;
    std::vector<LoadingView*> m_loadingViews;
};

} // namespace bw
