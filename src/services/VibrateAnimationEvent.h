#pragma once

#include "engine/Component.h"
#include "engine/Haptics.h"

#include <optional>

namespace bw {

// Lets animation events vibrate with a fixed preset; without one the event does nothing.
class VibrateAnimationEvent : public Component
{
public:
    explicit VibrateAnimationEvent(std::optional<HapticPreset> type = std::nullopt) : m_type(type) {}

    void OnVibrate() const;

private:
    std::optional<HapticPreset> m_type;
};

} // namespace bw
