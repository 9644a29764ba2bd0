#include "members/Logincopy.h"

#include "platform/Platform.h"
#include "platform/Theme.h"

namespace tovel {

Logincopy::Logincopy(Platform& platform, QGraphicsItem* parent)
    : Clip(QStringLiteral("SignUp"), platform.clock(), 2, parent) {
    setSize(theme::stageWidth, theme::stageHeight);
    stop();
    hide();
}

} // namespace tovel
