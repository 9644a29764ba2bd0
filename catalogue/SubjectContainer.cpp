#include "catalogue/SubjectContainer.h"

#include "catalogue/Buttons3.h"
#include "library/CourseLinks.h"
#include "platform/Platform.h"
#include "platform/Theme.h"

namespace tovel {

SubjectContainer::SubjectContainer(Platform& platform, Subject subject, QGraphicsItem* parent)
    : View(QString::fromLatin1(subjectRecord(subject).instance), parent)
    , record_(subjectRecord(subject)) {
    setSize(theme::stageWidth, theme::contentHeight);
    View* chooser = subject == Subject::Engineering
                        ? new Buttons3(this)
                        : new View(QString::fromLatin1(record_.chooser), this);
    chooser->setSize(theme::stageWidth, theme::contentHeight);
    chooser->setFill(theme::background());
    chooser->setBlocksTaps(true);
    auto* holder = new View(QString::fromLatin1(record_.holder), this);
    holder->setSize(theme::stageWidth, theme::contentHeight);
    holder->setFill(theme::background());
    holder->setBlocksTaps(true);
    for (const CourseRecord& course : courses()) {
        if (course.subject == subject)
            new CourseLinks(platform, course, holder);
    }
    holder->hide();
    chooser->show();
}

} // namespace tovel
