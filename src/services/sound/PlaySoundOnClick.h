#pragma once

#include "engine/Component.h"
#include "engine/Observable.h"

#include <string>

namespace bw {

class Button;

// Plays a sound at every click of the button on the same node, while enabled. Add it after the button: it looks
// for the button when it is added.
class PlaySoundOnClick : public Component
{
public:
    static constexpr const char* DEFAULT_CLIP_NAME = "buttons_click";

    explicit PlaySoundOnClick(std::string clipName = DEFAULT_CLIP_NAME) : m_clipName(std::move(clipName)) {}

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string m_clipName;
    Button* m_button = nullptr;
    Disposable m_subscription;
};

} // namespace bw
