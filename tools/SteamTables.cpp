#include "tools/SteamTables.h"

#include "platform/Platform.h"

namespace tovel {

SteamTables::SteamTables(Platform&, QGraphicsItem* parent)
    : ToolPanel(QStringLiteral("SteamTables"), QStringLiteral("Steam tables"), parent) {}

} // namespace tovel
