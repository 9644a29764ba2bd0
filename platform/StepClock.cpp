#include "platform/StepClock.h"

#include "platform/Clip.h"

namespace tovel {

StepClock::StepClock(Mode mode, QObject* parent)
    : QObject(parent)
    , mode_(mode) {
    timer_.setTimerType(Qt::PreciseTimer);
    // Whole milliseconds: 1000 / 24 gives 41, slightly faster than 24 steps a second.
    timer_.setInterval(1000 / stepsPerSecond);
    connect(&timer_, &QTimer::timeout, this, [this] { advance(); });
}

void StepClock::advance(int steps) {
    for (int i = 0; i < steps; ++i) {
        ++elapsed_;
        // A step's action may start, stop or delete other clips: work on a snapshot.
        const auto snapshot = clips_;
        // Playing is asked right before each step, so a clip stopped earlier in this round is
        // passed over.
        for (const QPointer<Clip>& clip : snapshot) {
            if (clip && clip->isPlaying())
                clip->step();
        }
    }
}

void StepClock::attach(Clip* clip) {
    clips_.append(clip);
}

void StepClock::detach(Clip* clip) {
    clips_.removeIf([clip](const QPointer<Clip>& c) { return c.isNull() || c == clip; });
    playingChanged();
}

void StepClock::playingChanged() {
    if (mode_ != Mode::Timed)
        return;
    const bool anyPlaying =
        std::any_of(clips_.cbegin(), clips_.cend(),
                    [](const QPointer<Clip>& c) { return c && c->isPlaying(); });
    if (anyPlaying && !timer_.isActive())
        timer_.start();
    else if (!anyPlaying && timer_.isActive())
        timer_.stop();
}

} // namespace tovel
