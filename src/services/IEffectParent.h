#pragma once

#include "engine/Observable.h"

namespace bw {

// An owner whose hiding ends the effects given to it, such as a panel.
class IEffectParent
{
public:
    virtual ~IEffectParent() = default;

    // The callbacks run when the owner hides.
    virtual Event<>& HideEvent() = 0;
};

} // namespace bw
