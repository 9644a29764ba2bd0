#pragma once

#include "platform/Clip.h"

namespace tovel {

// A clip that waits at its first step until it is played from its second; at its hide step it
// takes away what it was showing (itself, or the whole view that holds it), then plays on and
// comes to rest at its first step again. Played again while it runs, it starts over from the
// step it is sent to.
class PlayOnceClip : public Clip {
    Q_OBJECT
public:
    enum class Hides { Itself, Holder };

    PlayOnceClip(const QString& name, StepClock& clock, int steps, int hideStep, Hides hides,
                 QGraphicsItem* parent);
};

} // namespace tovel
