#pragma once

#include "tools/ToolPanel.h"

namespace tovel {

class Platform;

class SteamTables : public ToolPanel {
    Q_OBJECT
public:
    explicit SteamTables(Platform& platform, QGraphicsItem* parent = nullptr);
};

} // namespace tovel
