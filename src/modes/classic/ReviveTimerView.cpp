/*
 * Counts a number down on a round dial and runs a callback when the count has passed zero. Build
 * puts the dial, its label and a looping clip together; the clip's event drives the count through
 * OnDecreaseTimer. Initialize supplies the starting number and the callback, and ShowValue redraws
 * the label for it and for the ticks down to zero.
 */
#include "modes/classic/ReviveTimerView.h"

#include "app/Palette.h"
#include "app/UiBuilder.h"
#include "engine/AnimationPlayer.h"
#include "engine/Graphics.h"
#include "engine/Node.h"
#include "engine/SpritePainter.h"

#include <string>
#include <utility>

namespace bw {

namespace {

constexpr float DIAL_SIZE = 220.0f;
constexpr float RING_WIDTH = 14.0f;
constexpr float FONT_SIZE = 110.0f;
constexpr Color DIAL_COLOR = Color::Hex(0x15213F);
// The number dips just before the tick, changes at it and springs back.
constexpr float DIP_START = 0.75f;
constexpr float TICK_AT = 0.9f;
constexpr float DIP_SCALE = 0.7f;

const SpritePtr& DialPicture()
{
    static const SpritePtr dial = SpritePainter::Disc(256, DIAL_COLOR, Palette::ACCENT, RING_WIDTH);
    return dial;
}

AnimationClip CountdownClip(ReviveTimerView& view)
{
    AnimationClip clip;
    clip.Name = "Countdown";
    clip.Length = ReviveTimerView::TICK_INTERVAL;
    clip.Loop = true;
    clip.Tracks.push_back({AnimatedProperty::Scale,
        {{0.0f, 1.0f}, {DIP_START, 1.0f}, {TICK_AT, DIP_SCALE}, {ReviveTimerView::TICK_INTERVAL, 1.0f}}});
    // The event holds the view by reference, so the player must not outlive it; both hang under
    // the dial node.
    clip.Events.push_back({TICK_AT, [&view] { view.OnDecreaseTimer(); }});
    return clip;
}

} // namespace

void ReviveTimerView::Initialize(int timerValue, std::function<void()> completeCallback)
{
    m_onComplete = std::move(completeCallback);
    m_value = timerValue;
    ShowValue();
}

void ReviveTimerView::OnDecreaseTimer()
{
    if (m_paused)
        return;
    // Zero gets its own tick: from 2 the label goes to 1, then 0, and the third tick runs the
    // callback.
    --m_value;
    if (m_value >= 0)
    {
        ShowValue();
        return;
    }
    // Taking the callback out before the call leaves it empty for later loops of the clip, so it
    // runs once.
    if (auto onComplete = std::exchange(m_onComplete, nullptr))
        onComplete();
}

void ReviveTimerView::ShowValue()
{
    m_label->Value = std::to_string(m_value);
}

ReviveTimerView& ReviveTimerView::Build(Node& parent)
{
    Node& dial = parent.CreateChild("Timer");
    dial.Transform().Place(Vec2::Half(), {DIAL_SIZE, DIAL_SIZE});
    UiBuilder::AddImage(dial, DialPicture()).Type = ImageType::Simple;
    Node& number = dial.CreateChild("Label");
    number.Transform().Stretch();
    Text& label = UiBuilder::AddText(number, "", FONT_SIZE, Color::White());
    auto& view = dial.AddComponent<ReviveTimerView>(label);
    auto& countdown = number.AddComponent<AnimationPlayer>();
    countdown.AddClip(CountdownClip(view));
    countdown.Play();
    return view;
}

} // namespace bw
