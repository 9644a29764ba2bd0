#include "catalogue/SubjectContainer.h"

#include "catalogue/CourseButton.h"
#include "catalogue/CoursePaging.h"
#include "catalogue/EngineeringContainer.h"
#include "catalogue/EngineeringCourseChooser.h"
#include "core/CourseListFile.h"
#include "core/Navigation.h"
#include "library/CoursePage.h"
#include "platform/Button.h"
#include "platform/Platform.h"
#include "platform/Theme.h"

namespace tovel {

namespace {

constexpr qreal courseButtonsTop = 88;

// The course chooser of a small subject: its course buttons in one column.
View* makeCourseList(const SubjectRecord& subject, QGraphicsItem* parent) {
    auto* chooser = new View(QString::fromLatin1(subject.chooser), parent);
    std::vector<const CourseRecord*> list;
    for (const CourseRecord& course : courses()) {
        if (course.subject == subject.subject)
            list.push_back(&course);
    }
    addChooserHeading(
        chooser, QString::fromLatin1(subject.title),
        QStringLiteral("%1 courses \u00b7 pick one to see its files").arg(list.size()));
    // One column gives the buttons their row look. The courses keep the order of the table here,
    // while Buttons3 sorts its own.
    CourseButton::addAll(chooser, list, 1, courseButtonsTop);
    return chooser;
}

Button* courseButtonIn(const View* chooser, const CourseRecord& course) {
    const QString button = nameText(course.button);
    switch (course.chooserPage) {
    case ChooserPage::EngA:
        return chooser->at<Button>(nameText(name::engA) + u'/' + button);
    case ChooserPage::EngB:
        return chooser->at<Button>(nameText(name::engB) + u'/' + button);
    case ChooserPage::None:
        break;
    }
    return chooser->child<Button>(button);
}

} // namespace

struct SubjectContainer::Course {
    const CourseRecord& record;
    CoursePage* page;
    Button* button; // in the chooser
    std::unique_ptr<CoursePaging> paging;
};

SubjectContainer::SubjectContainer(Platform& platform, Subject subject, SetUpOrder order,
                                   QGraphicsItem* parent)
    : View(QString::fromLatin1(subjectRecord(subject).instance), parent)
    , platform_(platform)
    , record_(subjectRecord(subject)) {
    setSize(theme::stageWidth, theme::contentHeight);
    // The chooser and the holder each cover the Files screen while they show; with both
    // hidden the container lets taps through to the subject buttons beneath it.
    View* chooser = subject == Subject::Engineering ? new EngineeringCourseChooser(this)
                                                    : makeCourseList(record_, this);
    chooser->setSize(theme::stageWidth, theme::contentHeight);
    chooser->setFill(theme::background());
    chooser->setBlocksTaps(true);
    auto* holder = new View(QString::fromLatin1(record_.holder), this);
    holder->setSize(theme::stageWidth, theme::contentHeight);
    holder->setFill(theme::background());
    holder->setBlocksTaps(true);
    for (const CourseRecord& course : courses()) {
        if (course.subject != subject)
            continue;
        auto* page = new CoursePage(platform, course, holder);
        courses_.push_back(std::make_unique<Course>(course, page, courseButtonIn(chooser, course)));
    }

    // Set-up.
    const auto hideHolder = [&] {
        holder->hide();
        for (const auto& course : courses_)
            course->page->hide();
    };
    if (order == SetUpOrder::CountFirst) {
        for (auto it = courses_.rbegin(); it != courses_.rend(); ++it) {
            wireCount(**it);
            makePageButtons(**it);
        }
        hideHolder();
        chooser->show();
        for (const auto& course : courses_)
            wireShow(*course);
    } else {
        for (const auto& course : courses_)
            wireShow(*course);
        chooser->show();
        hideHolder();
        for (const auto& course : courses_) {
            wireCount(*course);
            makePageButtons(*course);
        }
    }
}

// The page buttons go first, while the course pages whose Contents may hold them still stand.
SubjectContainer::~SubjectContainer() = default;

View* SubjectContainer::chooser() const {
    return child<View>(QString::fromLatin1(record_.chooser));
}

View* SubjectContainer::holder() const {
    return child<View>(QString::fromLatin1(record_.holder));
}

Button* SubjectContainer::pageButton(QStringView name) const {
    for (const auto& course : courses_) {
        for (Button* button : {course->paging->next(), course->paging->previous()}) {
            if (button->objectName() == name)
                return button;
        }
    }
    qFatal("%s has no page button named %s", qPrintable(objectName()), qPrintable(name.toString()));
}

void SubjectContainer::setCoursePageState() {
    emit navigationStateChosen(nameText(record_.pageState));
}

void SubjectContainer::wireCount(Course& course) {
    const QString handler = QString::fromLatin1(course.record.countHandler);
    defineHandler(handler, [this, &course] { countCourseLinks(course); });
    runHandlerOn(course.button, &Button::tapped, handler);
}

void SubjectContainer::makePageButtons(Course& course) {
    course.paging = std::make_unique<CoursePaging>(*this, *course.page, course.record);
    CoursePaging& paging = *course.paging;
    defineHandler(nameText(course.record.nextHandler), [&paging] { paging.turnToNext(); });
    defineHandler(nameText(course.record.previousHandler), [&paging] { paging.turnToPrevious(); });
}

void SubjectContainer::wireShow(Course& course) {
    const QString handler = QString::fromLatin1(course.record.showHandler);
    defineHandler(handler, [this, &course] { showCourseLinks(course); });
    runHandlerOn(course.button, &Button::tapped, handler);
}

void SubjectContainer::countCourseLinks(Course& course) {
    // A fresh request at every tap: the list may have changed since the page was laid out.
    VariablesLoader* count = platform_.oneShotLoader(this);
    connect(count, &VariablesLoader::completed, this, [&course](const UrlVariables& list) {
        course.paging->counted(CourseListFile::total(list));
    });
    count->get(platform_.serverAddress(QStringLiteral("TovelApp/") +
                                       QString::fromUtf8(course.record.listFile)));
}

// Leaves one course page visible at most. The page number and list position are not touched, so a
// course reopens on the page where it was left.
void SubjectContainer::showCourseLinks(Course& shown) {
    chooser()->hide();
    holder()->show();
    for (const auto& course : courses_)
        course->page->setVisible(course.get() == &shown);
    setCoursePageState();
}

SubjectContainer* makeSubjectContainer(Platform& platform, Subject subject, QGraphicsItem* parent) {
    switch (subject) {
    case Subject::Engineering:
        return new EngineeringContainer(platform, parent);
    case Subject::Calculus:
        return new SmallSubjectContainer<Subject::Calculus>(platform, parent);
    case Subject::Chemistry:
        return new SmallSubjectContainer<Subject::Chemistry>(platform, parent);
    case Subject::Language:
        return new SmallSubjectContainer<Subject::Language>(platform, parent);
    case Subject::Physics:
        return new SmallSubjectContainer<Subject::Physics>(platform, parent);
    }
    qFatal("no such subject");
}

} // namespace tovel
