#pragma once

namespace bw {

enum class HapticPreset : int
{
    LightImpact = 0,
    MediumImpact = 1,
    Success = 2,
};

// The vibration motor of a backend.
class HapticsDevice
{
public:
    virtual ~HapticsDevice() = default;
    virtual bool IsSupported() const = 0;
    virtual void Play(HapticPreset preset) = 0;
};

// Desktops have no motor.
class NoHaptics final : public HapticsDevice
{
public:
    bool IsSupported() const override { return false; }
    void Play(HapticPreset) override {}
};

class Haptics
{
public:
    static bool IsSupported();
    // Does nothing on a device without support.
    static void Play(HapticPreset preset);
};

} // namespace bw
