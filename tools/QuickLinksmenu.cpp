#include "tools/QuickLinksmenu.h"

#include "platform/Platform.h"

namespace tovel {

QuickLinksmenu::QuickLinksmenu(Platform&, QGraphicsItem* parent)
    : ToolPanel(QStringLiteral("QuickLinks"), QStringLiteral("Quick links"), parent) {}

} // namespace tovel
