#include "catalogue/SubjectContainer.h"

#include "catalogue/CourseButton.h"
#include "catalogue/EngineeringContainer.h"
#include "catalogue/EngineeringCourseChooser.h"
#include "common/NumberText.h"
#include "core/CourseListFile.h"
#include "core/Navigation.h"
#include "library/CoursePage.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/Theme.h"

#include <QGraphicsScene>

#include <utility>

namespace tovel {

namespace {

// Paging geometry shared with the course page, which lays out six rows to a page.
constexpr std::int64_t rowsOnOnePage = 6;
constexpr qreal pageStep = 640;
constexpr QPointF nextAt(378, 510);
constexpr QPointF previousAt(0, 510);

constexpr qreal courseButtonsTop = 88;

// The page buttons (`Nxtpage` and `Prvpage`) have no behaviour of their own; their container
// wires their taps. The next button stands at the right edge of the page, so it stays narrow.
class NextPageButton final : public Button {
public:
    explicit NextPageButton(const QString& field)
        : Button(field, QStringLiteral("Next \u203a")) {
        setSize(96, 52);
    }
};

class PreviousPageButton final : public Button {
public:
    explicit PreviousPageButton(const QString& field)
        : Button(field, QStringLiteral("\u2039 Previous")) {
        setStyle(Style::Secondary);
        setSize(120, 52);
    }
};

// Takes a page button off its course page; its container keeps it for the next time.
void takeOff(Button* button) {
    if (QGraphicsScene* scene = button->scene())
        scene->removeItem(button);
    else
        button->setParentItem(nullptr);
}

double numberIn(const Label* label) {
    return readNumber(label->text().toStdString());
}

void stepPage(Label* page, int by) {
    page->setText(QString::fromStdString(numberText(numberIn(page) + by)));
}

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
    std::unique_ptr<Button> next;
    std::unique_ptr<Button> previous;
    bool nextWired = false;
    bool previousWired = false;

    // The course page's surface.
    QGraphicsObject* links() const { return page->child(nameText(name::links)); }
    QGraphicsObject* contents() const { return page->child(nameText(name::contents)); }
    Label* pageNumber() const { return page->child<Label>(nameText(name::page)); }
    Label* pageCount() const { return page->child<Label>(nameText(name::numpages)); }

    bool onFirstPage() const { return numberIn(pageNumber()) == 1; }
    // Both texts are written as decimal numbers, so comparing them as texts is enough.
    bool onLastPage() const { return pageNumber()->text() == pageCount()->text(); }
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
        if (course->next->objectName() == name)
            return course->next.get();
        if (course->previous->objectName() == name)
            return course->previous.get();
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
    course.next = std::make_unique<NextPageButton>(QString::fromLatin1(course.record.nextField));
    course.previous =
        std::make_unique<PreviousPageButton>(QString::fromLatin1(course.record.previousField));
    defineHandler(QString::fromLatin1(course.record.nextHandler),
                  [this, &course] { nextPage(course); });
    defineHandler(QString::fromLatin1(course.record.previousHandler),
                  [this, &course] { previousPage(course); });
}

void SubjectContainer::wireShow(Course& course) {
    const QString handler = QString::fromLatin1(course.record.showHandler);
    defineHandler(handler, [this, &course] { showCourseLinks(course); });
    runHandlerOn(course.button, &Button::tapped, handler);
}

void SubjectContainer::countCourseLinks(Course& course) {
    // A fresh request at every tap: the list may have changed since the page was laid out.
    VariablesLoader* count = platform_.oneShotLoader(this);
    connect(count, &VariablesLoader::completed, this, [this, &course](const UrlVariables& list) {
        if (CourseListFile::total(list) <= rowsOnOnePage)
            return;
        // Until the page has laid out its own list, its page count reads 1 and the course
        // is not paged yet; the next tap on the course button asks again.
        if (!(numberIn(course.pageNumber()) < numberIn(course.pageCount())))
            return;
        putNext(course);
        course.previous->setPos(previousAt);
        wirePrevious(course);
    });
    count->get(platform_.serverAddress(QStringLiteral("TovelApp/") +
                                       QString::fromUtf8(course.record.listFile)));
}

void SubjectContainer::nextPage(Course& course) {
    turnPage(course, +1);
    placePrevious(course);
    placeNext(course);
}

void SubjectContainer::previousPage(Course& course) {
    turnPage(course, -1);
    placeNext(course);
    placePrevious(course);
}

void SubjectContainer::turnPage(Course& course, int by) {
    course.links()->moveBy(0, -pageStep * by);
    stepPage(course.pageNumber(), by);
}

void SubjectContainer::placeNext(Course& course) {
    if (course.onLastPage())
        takeOff(course.next.get());
    else
        putNext(course);
}

void SubjectContainer::placePrevious(Course& course) {
    if (course.onFirstPage())
        takeOff(course.previous.get());
    else
        putPrevious(course);
}

void SubjectContainer::showCourseLinks(Course& shown) {
    chooser()->hide();
    holder()->show();
    for (const auto& course : courses_)
        course->page->setVisible(course.get() == &shown);
    setCoursePageState();
}

void SubjectContainer::putNext(Course& course) {
    course.next->setParentItem(course.contents()); // one already there stays
    course.next->setPos(nextAt);
    wireNext(course);
}

void SubjectContainer::putPrevious(Course& course) {
    course.previous->setParentItem(course.contents());
    course.previous->setPos(previousAt);
    wirePrevious(course);
}

void SubjectContainer::wireNext(Course& course) {
    if (!std::exchange(course.nextWired, true))
        runHandlerOn(course.next.get(), &Button::tapped,
                     QString::fromLatin1(course.record.nextHandler));
}

void SubjectContainer::wirePrevious(Course& course) {
    if (!std::exchange(course.previousWired, true))
        runHandlerOn(course.previous.get(), &Button::tapped,
                     QString::fromLatin1(course.record.previousHandler));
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
