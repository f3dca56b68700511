#pragma once

#include "engine/Component.h"
#include "engine/Observable.h"

#include <string>

namespace bw {

class Toggle;

// Plays a sound whenever the toggle on the same node is switched on (not when it is switched off), while enabled.
// Add it after the toggle: it looks for the toggle when it is added.
class PlaySoundOnToggle : public Component
{
public:
    static constexpr const char* DEFAULT_CLIP_NAME = "buttons_click";

    explicit PlaySoundOnToggle(std::string clipName = DEFAULT_CLIP_NAME) : m_clipName(std::move(clipName)) {}

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string m_clipName;
    Toggle* m_toggle = nullptr;
    Disposable m_subscription;
};

} // namespace bw
