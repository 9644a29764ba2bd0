#pragma once

#include "tools/ToolPanel.h"

namespace tovel {

class Platform;

class GPACalculator : public ToolPanel {
    Q_OBJECT
public:
    explicit GPACalculator(Platform& platform, QGraphicsItem* parent = nullptr);
};

} // namespace tovel
