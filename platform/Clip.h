#pragma once

#include "platform/View.h"

#include <QMap>

#include <functional>

namespace tovel {

class StepClock;

// A view with a timeline of steps, numbered from 1. While playing it moves one step at every
// tick of the clock and goes from its last step back to its first. Arriving at a step, by
// playing or by a jump, runs that step's action.
class Clip : public View {
    Q_OBJECT
public:
    enum { Type = ClipType };

    Clip(const QString& name, StepClock& clock, int steps, QGraphicsItem* parent = nullptr);
    ~Clip() override;

    int type() const override { return Type; }

    int steps() const { return steps_; }
    int currentStep() const { return current_; }
    bool isPlaying() const { return playing_; }

    void play();
    void stop();
    void gotoAndPlay(int step);
    void gotoAndStop(int step);

    void setAction(int step, std::function<void()> action);

private:
    friend class StepClock;
    void step();
    void enter(int step);
    void setPlaying(bool playing);

    StepClock& clock_;
    int steps_;
    int current_ = 1;
    bool playing_ = true;
    QMap<int, std::function<void()>> actions_;
};

} // namespace tovel
