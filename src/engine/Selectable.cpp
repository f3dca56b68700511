/*
 * Turns pointer presses into a pressed state shown through the node's scale. Down, up and disable
 * all go through SetPressed, which alone changes the flag and the scale; only a press asks
 * IsInteractable first.
 */
#include "engine/Selectable.h"

#include "engine/Graphics.h"
#include "engine/Node.h"

namespace bw {

bool Selectable::IsInteractable() const
{
    if (!Interactable || !IsActiveAndEnabled())
        return false;
    for (const Node* node = &GetNode(); node != nullptr; node = node->Parent())
    {
        const auto* group = node->GetComponent<CanvasGroup>();
        if (group == nullptr || !group->Enabled())
            continue;
        if (!group->Interactable)
            return false;
        // This group's own flag has already been checked, so it still counts; only the groups
        // above it are skipped.
        if (group->IgnoreParentGroups)
            break;
    }
    return true;
}

void Selectable::OnPointerDown(PointerEventData&)
{
    if (IsInteractable())
        SetPressed(true);
}

void Selectable::OnPointerUp(PointerEventData&)
{
    SetPressed(false);
}

void Selectable::OnDisable()
{
    SetPressed(false);
}

void Selectable::SetPressed(bool pressed)
{
    // A second press would otherwise record the shrunken scale as the released one.
    if (pressed == m_pressed)
        return;
    m_pressed = pressed;
    RectTransform& rect = Transform();
    if (pressed)
    {
        m_releasedScale = rect.LocalScale().x;
        rect.SetLocalScale(m_releasedScale * PressedScale);
    }
    else
    {
        rect.SetLocalScale(m_releasedScale);
    }
}

} // namespace bw
