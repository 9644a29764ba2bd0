#pragma once

#include "platform/View.h"

namespace tovel {

// The engineering course chooser: its 41 course buttons on two pages, engA (21 buttons and
// EngALoadMore, which turns to the second page) and engB (20 buttons). It only turns its pages;
// the engineering container wires the course buttons.
class Buttons3 : public View {
    Q_OBJECT
public:
    explicit Buttons3(QGraphicsItem* parent = nullptr);

    // A tap on EngALoadMore.
    void fun();
    // A key pressed while EngALoadMore holds the input focus.
    void reportKeyDown(int key);
};

} // namespace tovel
