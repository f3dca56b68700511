/*
 * Runs two routines side by side: one loads the game scene and raises a flag, the other advances a
 * bar clock each frame and lights cells as it passes evenly spaced thresholds. They meet in
 * IsReady, which the bar asks every frame and which also needs the SDK callback to answer true.
 * Passing the total time sets IsCompleted, which whoever called Show polls.
 */
#include "app/ProgressBarLoadingView.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/Tween.h"

#include <algorithm>

namespace bw {

ProgressBarLoadingView::ProgressBarLoadingView(std::vector<Node*> cells, std::function<bool()> sdkReady)
    : m_cells(std::move(cells))
    , m_sdkReady(std::move(sdkReady))
{
}

void ProgressBarLoadingView::Show()
{
    IsCompleted = false;
    StartRoutine(LoadScene());
    StartRoutine(Progress());
}

Routine ProgressBarLoadingView::LoadScene()
{
    m_sceneLoaded = false;
    co_await Engine::Current().Scenes().LoadAsync(GAME_SCENE);
    m_sceneLoaded = true;
}

bool ProgressBarLoadingView::IsReady() const
{
    return m_sceneLoaded && m_sdkReady();
}

Routine ProgressBarLoadingView::Progress()
{
    const float totalTime = m_loadingTime;
    const std::size_t segments = m_cells.size();
    // One more step than there are cells, so the last cell lights before the bar's end: four cells
    // light at 0.2, 0.4, 0.6 and 0.8.
    const float step = 1.0f / static_cast<float>(segments + 1);
    float threshold = step;
    bool ready = false;
    float speed = 1.0f;
    m_barTime = 0.0f;
    m_shownSegments = 0;
    for (;;)
    {
        if (m_barTime > totalTime)
        {
            IsCompleted = true;
            co_return;
        }
        if (const bool nowReady = IsReady(); nowReady != ready)
        {
            ready = nowReady;
            // Readiness at 0.5 of 2 seconds gives speed 1.5; at 1.6 the floor keeps it at 1.
            speed = std::max(1.0f, totalTime - m_barTime);
        }
        const float ratio = m_barTime / totalTime;
        if (ready || ratio < BORDER)
        {
            m_barTime += Time::DeltaTime() * speed;
            if (ratio >= threshold && m_shownSegments < segments)
            {
                Node& cell = *m_cells[m_shownSegments];
                cell.SetActive(true);
                cell.Transform().SetLocalScale(0.0f);
                Tween::Scale(cell, 1.0f, SEGMENT_SCALE_TIME);
                ++m_shownSegments;
                threshold += step;
            }
        }
        co_await NextFrame();
    }
}

} // namespace bw
