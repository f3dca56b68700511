#pragma once

#include "board/FieldLineLogic.h"

namespace bw {

// Knows whether its line was full at the end of the frame in which the line last changed.
class FieldLineCollapseLogic final : public FieldLineLogic
{
protected:
    Disposable Subscribe(FieldSlot& slot) override;
    void Evaluate() override;
};

} // namespace bw
