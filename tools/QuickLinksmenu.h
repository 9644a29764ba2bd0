#pragma once

#include "tools/ToolPanel.h"

namespace tovel {

class Platform;

class QuickLinksmenu : public ToolPanel {
    Q_OBJECT
public:
    explicit QuickLinksmenu(Platform& platform, QGraphicsItem* parent = nullptr);
};

} // namespace tovel
