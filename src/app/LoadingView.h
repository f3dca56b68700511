#pragma once

#include "engine/Component.h"

namespace bw {

// One step of the loading screen. The loading manager shows the views one after another and moves on when a
// view reports itself completed.
class LoadingView : public Component
{
public:
    bool IsCompleted = false;
    virtual void Show() = 0;
};

} // namespace bw
