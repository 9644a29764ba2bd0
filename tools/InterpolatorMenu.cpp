#include "tools/InterpolatorMenu.h"

#include "platform/Platform.h"

namespace tovel {

InterpolatorMenu::InterpolatorMenu(Platform&, QGraphicsItem* parent)
    : ToolPanel(QStringLiteral("InterpolatorMenu"), QStringLiteral("Interpolator"), parent) {}

} // namespace tovel
