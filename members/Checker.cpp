#include "members/Checker.h"

#include "platform/Platform.h"

namespace tovel {

Checker::Checker(Platform& platform, QGraphicsItem* parent)
    : Clip(QStringLiteral("Check"), platform.clock(), 96, parent) {
    stop();
    hide();
}

} // namespace tovel
