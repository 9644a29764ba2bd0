#pragma once

#include "platform/Clip.h"

namespace tovel {

class Platform;

// The start-up check-in (`Check`) with the makers' server: a status strip that keeps asking the
// server about the stored university ID until any answer comes, then takes itself and the sign-up
// screen away for the rest of the run.
class CheckIn : public Clip {
    Q_OBJECT
public:
    static constexpr int loopSteps = 96;
    static constexpr int checkStep = 90;

    explicit CheckIn(Platform& platform, QGraphicsItem* parent = nullptr);

    void completed();

private:
    void checkIn();

    Platform& platform_;
};

} // namespace tovel
