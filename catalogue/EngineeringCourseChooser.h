#pragma once

#include "platform/View.h"

namespace tovel {

// The engineering course chooser (`Buttons3`): its 41 course buttons on two pages, `engA` (21
// buttons and `EngALoadMore`, which turns to the second page) and `engB` (20 buttons). It only
// turns its pages; the engineering container wires the course buttons.
class EngineeringCourseChooser : public View {
    Q_OBJECT
public:
    explicit EngineeringCourseChooser(QGraphicsItem* parent = nullptr);

    // `engB` in place of `engA`: the handler `fun` of a tap on `EngALoadMore`.
    void showSecondPage();
    // A key pressed while `EngALoadMore` holds the input focus (`reportKeyDown`).
    void keyOnLoadMore(int key);
};

} // namespace tovel
