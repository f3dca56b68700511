#pragma once

#include "app/LoadingView.h"
#include "engine/Routine.h"

#include <functional>
#include <vector>

namespace bw {

class Node;

// Loads the game scene in the background while a bar of segments fills. The bar runs freely to 80 % of its time,
// then waits until the scene is loaded and the publisher SDK is ready, and finishes the rest faster.
class ProgressBarLoadingView : public LoadingView
{
public:
    static constexpr const char* GAME_SCENE = "GameScene";
    static constexpr float BORDER = 0.8f;
    static constexpr float SEGMENT_SCALE_TIME = 0.1f;

    // sdkReady answers whether the publisher SDK has initialised.
    ProgressBarLoadingView(std::vector<Node*> cells, std::function<bool()> sdkReady);

    void Show() override;

    float m_loadingTime = 2.0f;

    std::size_t ShownSegments() const { return m_shownSegments; }
    float BarTime() const { return m_barTime; }

private:
    Routine LoadScene();
    Routine Progress();
    bool IsReady() const;

    std::vector<Node*> m_cells;
    std::function<bool()> m_sdkReady;
    bool m_sceneLoaded = false;
    std::size_t m_shownSegments = 0;
    float m_barTime = 0.0f;
};

} // namespace bw
