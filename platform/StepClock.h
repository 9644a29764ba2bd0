#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace tovel {

class Clip;

// The one clock that moves every timed clip forward, one step at a time. In the app it ticks
// at a fixed rate while any clip plays, and not at all otherwise; tests step it by hand.
class StepClock : public QObject {
    Q_OBJECT
public:
    static constexpr int stepsPerSecond = 24;

    enum class Mode { Timed, Manual };
    explicit StepClock(Mode mode, QObject* parent = nullptr);

    // Moves every playing clip on by the given number of steps, one step at a time.
    void advance(int steps = 1);
    int elapsedSteps() const { return elapsed_; }
    // Whether the timed clock is running: only while some clip plays.
    bool isTicking() const { return timer_.isActive(); }

private:
    friend class Clip;
    void attach(Clip* clip);
    void detach(Clip* clip);
    void playingChanged();

    Mode mode_;
    QTimer timer_;
    QList<QPointer<Clip>> clips_;
    int elapsed_ = 0;
};

} // namespace tovel
