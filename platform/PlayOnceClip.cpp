#include "platform/PlayOnceClip.h"

namespace tovel {

PlayOnceClip::PlayOnceClip(const QString& name, StepClock& clock, int steps, int hideStep,
                           Hides hides, QGraphicsItem* parent)
    : Clip(name, clock, steps, parent) {
    stop();
    setAction(1, [this] { stop(); });
    setAction(hideStep, [this, hides] {
        if (hides == Hides::Holder)
            parentItem()->hide();
        else
            hide();
    });
}

} // namespace tovel
