/*
 * Rechecks whether a line is full after an attached item in it changes; a line without slots would
 * count as full.
 */
#include "board/FieldLineCollapseLogic.h"

#include "board/FieldSlot.h"

#include <algorithm>

namespace bw {

Disposable FieldLineCollapseLogic::Subscribe(FieldSlot& slot)
{
    return slot.AttachedItem.Subscribe([this](FieldItem*, FieldItem*) { ScheduleEvaluation(); });
}

void FieldLineCollapseLogic::Evaluate()
{
    SetCanCollapse(std::none_of(Slots().begin(), Slots().end(), [](const FieldSlot* slot) { return slot->IsEmpty(); }));
}

} // namespace bw
