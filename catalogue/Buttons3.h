#pragma once

#include "platform/View.h"

namespace tovel {

// The engineering course chooser: its 41 course buttons on two pages, engA and engB.
class Buttons3 : public View {
    Q_OBJECT
public:
    explicit Buttons3(QGraphicsItem* parent = nullptr);
};

} // namespace tovel
