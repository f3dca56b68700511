#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Observable.h"

namespace bw {

// Keeps chosen edges of a panel's rectangle out of the notches and system bars: each chosen edge is inset by
// the part of the reference canvas that lies outside the screen's safe area.
class UIScreenSafeArea : public Component
{
public:
    bool m_LeftSide = true;
    bool m_RightSide = true;
    bool m_UpSide = true;
    bool m_BottomSide = true;

    // Runs when the component is enabled and on every resolution or orientation change while it is.
    void ResizeSafeArea();
    static Rect GetScreenSafeArea();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    DisposableCollection m_subscriptions;
};

} // namespace bw
