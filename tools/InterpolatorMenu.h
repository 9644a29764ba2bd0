#pragma once

#include "tools/ToolPanel.h"

namespace tovel {

class Platform;

class InterpolatorMenu : public ToolPanel {
    Q_OBJECT
public:
    explicit InterpolatorMenu(Platform& platform, QGraphicsItem* parent = nullptr);
};

} // namespace tovel
