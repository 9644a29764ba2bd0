#pragma once

#include "catalogue/SubjectContainer.h"

namespace tovel {

// The engineering container: 41 courses, their buttons on the two pages of Buttons3.
class engcont final : public SubjectContainer {
    Q_OBJECT
public:
    explicit engcont(Platform& platform, QGraphicsItem* parent = nullptr);

    // Sets the navigation state of an open engineering course page.
    void pagecont();

protected:
    void setCoursePageState() override { pagecont(); }
};

} // namespace tovel
