#include "platform/Clip.h"

#include "platform/StepClock.h"

namespace tovel {

Clip::Clip(const QString& name, StepClock& clock, int steps, QGraphicsItem* parent)
    : View(name, parent)
    , clock_(clock)
    , steps_(std::max(1, steps)) {
    clock_.attach(this);
    clock_.playingChanged();
}

Clip::~Clip() {
    clock_.detach(this);
}

void Clip::play() {
    setPlaying(true);
}

void Clip::stop() {
    setPlaying(false);
}

void Clip::gotoAndPlay(int step) {
    // The playing state is set first, so an action that calls stop() has the last word.
    setPlaying(true);
    enter(step);
}

void Clip::gotoAndStop(int step) {
    setPlaying(false);
    enter(step);
}

void Clip::setAction(int step, std::function<void()> action) {
    Q_ASSERT(step >= 1 && step <= steps_);
    actions_.insert(step, std::move(action));
}

void Clip::step() {
    enter(current_ == steps_ ? 1 : current_ + 1);
}

void Clip::enter(int step) {
    // Out-of-range jumps go to the nearest end: with 5 steps, 0 becomes 1 and 9 becomes 5.
    current_ = std::clamp(step, 1, steps_);
    const auto it = actions_.constFind(current_);
    if (it == actions_.constEnd())
        return;
    // A copy, since the action may replace actions of this very clip.
    const auto action = *it;
    action();
}

void Clip::setPlaying(bool playing) {
    if (playing_ == playing)
        return;
    playing_ = playing;
    clock_.playingChanged();
}

} // namespace tovel
