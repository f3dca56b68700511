/*
 * Follows the hover items of a line's slots and, once per scheduled evaluation, decides whether
 * the dragged figure would fill the line. Only a change of that answer recolours the line: to the
 * preview picture when it becomes true, back to the items' own pictures when it becomes false.
 */
#include "board/FieldLineHoverLogic.h"

#include "board/FieldItem.h"
#include "board/FieldSlot.h"

namespace bw {

namespace {

bool IgnoresLines(const FieldItem* item)
{
    return item != nullptr && !item->CanAffectLineOnHover;
}

} // namespace

Disposable FieldLineHoverLogic::Subscribe(FieldSlot& slot)
{
    return slot.HoverItem.Subscribe([this](FieldItem* previous, FieldItem* current) { OnHoverChanged(previous, current); });
}

void FieldLineHoverLogic::OnHoverChanged(const FieldItem* previous, const FieldItem* current)
{
    // Both sides of the change are checked, so an item that ignores lines schedules nothing on
    // arriving or on leaving.
    if (IsEvaluationScheduled() || IgnoresLines(current) || IgnoresLines(previous))
        return;
    ScheduleEvaluation();
}

void FieldLineHoverLogic::Evaluate()
{
    const FieldItem* preview = nullptr;
    bool complete = true;
    for (const FieldSlot* slot : Slots())
    {
        const FieldItem* hovering = slot->HoverItem.Value();
        const bool attached = !slot->IsEmpty();
        if (preview == nullptr && hovering != nullptr && !attached)
            preview = hovering;
        if (hovering == nullptr && !attached)
            complete = false;
    }
    // In a line of 8 slots with 6 attached items and the other 2 hovered over, both conditions
    // hold. A line that is already full has no hovered empty slot, hence no preview item, and does
    // not count.
    const bool canCollapse = complete && preview != nullptr;
    if (canCollapse == CanCollapse())
        return;
    SetCanCollapse(canCollapse);
    Recolour(canCollapse ? preview : nullptr);
}

// Without a preview the items return to their own pictures. A preview item without figure settings has no
// picture to lend, so the line keeps its own.
void FieldLineHoverLogic::Recolour(const FieldItem* preview) const
{
    if (preview != nullptr && preview->HoverRectSettings == nullptr)
        return;
    for (const FieldSlot* slot : Slots())
    {
        FieldItem* item = slot->AttachedItem.Value();
        if (item == nullptr)
            continue;
        if (preview != nullptr)
            item->ChangeSprite(preview->HoverRectSettings->sprite, false);
        else
            item->RestoreSprite();
    }
}

} // namespace bw
