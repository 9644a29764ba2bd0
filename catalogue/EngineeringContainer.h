#pragma once

#include "catalogue/SubjectContainer.h"

namespace tovel {

// The engineering container (`engcont`): 41 courses, their buttons on the two pages of the
// engineering course chooser. Its show handlers set the course-page state through the handler
// `pagecont`.
class EngineeringContainer final : public SubjectContainer {
    Q_OBJECT
public:
    explicit EngineeringContainer(Platform& platform, QGraphicsItem* parent = nullptr);

protected:
    void setCoursePageState() override;
};

} // namespace tovel
