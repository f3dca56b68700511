/*
 * Writes a reward's amount into its count label when the label exists.
 */
#include "menu/ChestRewardItemView.h"

#include "engine/Graphics.h"

#include <string>

namespace bw {

void ChestRewardItemView::OnUpdateCounter()
{
    if (m_parts.CountLabel != nullptr)
        m_parts.CountLabel->Value = std::to_string(Amount);
}

} // namespace bw
