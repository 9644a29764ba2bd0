#include "library/CourseLinks.h"

#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/Theme.h"

namespace tovel {

CourseLinks::CourseLinks(Platform&, const CourseRecord& course, QGraphicsItem* parent)
    : View(QString::fromLatin1(course.pageInstance), parent)
    , course_(course) {
    setSize(theme::stageWidth, theme::contentHeight);
    new Label(QStringLiteral("numpages"), QStringLiteral("1"), this);
    new View(QStringLiteral("links"), this);
    new View(QStringLiteral("Contents"), this);
    new Label(QStringLiteral("page"), QStringLiteral("1"), this);
}

} // namespace tovel
