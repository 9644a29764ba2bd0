#include "catalogue/EngineeringContainer.h"

namespace tovel {

EngineeringContainer::EngineeringContainer(Platform& platform, QGraphicsItem* parent)
    : SubjectContainer(platform, Subject::Engineering, SetUpOrder::CountFirst, parent) {
    defineHandler(QStringLiteral("pagecont"), [this] { SubjectContainer::setCoursePageState(); });
}

void EngineeringContainer::setCoursePageState() {
    runHandler(QStringLiteral("pagecont"));
}

} // namespace tovel
