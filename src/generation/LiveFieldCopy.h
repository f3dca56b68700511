#pragma once

#include "board/FieldMatrix.h"
#include "board/FieldState.h"

#include <optional>

namespace bw {

// The row and column masks of a live field, for the generators that search on the live field: made on the first
// copy with the field's sizes and afterwards refilled in place, so that a copy allocates nothing.
class LiveFieldCopy
{
public:
    FieldState& CopyFrom(const FieldMatrix& fieldMatrix)
    {
        if (!m_state || m_state->SizeX() != fieldMatrix.SizeX() || m_state->SizeY() != fieldMatrix.SizeY())
            m_state.emplace(fieldMatrix.SizeX(), fieldMatrix.SizeY());
        m_state->CopyFrom(fieldMatrix);
        return *m_state;
    }

    // None before the first copy.
    const FieldState* State() const { return m_state ? &*m_state : nullptr; }

private:
    std::optional<FieldState> m_state;
};

} // namespace bw
