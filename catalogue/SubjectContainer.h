#pragma once

#include "core/CourseTable.h"
#include "platform/View.h"

#include <memory>
#include <vector>

namespace tovel {

class Button;
class Platform;

// The view of one subject inside the Files screen, made from the course table: its course
// chooser (the course buttons) and its page holder (the course pages), and for each course its
// paging (CoursePaging: the page buttons and the page turns) and four handlers: the count,
// which decides from the list file whether the course page gets its page buttons, the next and
// previous page turns, and the show handler, which opens the course page. The handlers are
// registered under the course's names from the table ("vib", "more", "less", "showvibrations"), so
// one piece of code serves all 54 courses.
class SubjectContainer : public View {
    Q_OBJECT
public:
    ~SubjectContainer() override;

    const SubjectRecord& record() const { return record_; }
    View* chooser() const;
    View* holder() const;
    // A course's next or previous page button by its field name ("loadmore", "cloadless2").
    // The button is made once and kept for the app's life; it is on its course page exactly
    // while it is a child of the page's `Contents`.
    Button* pageButton(QStringView name) const;

signals:
    // A course page is open: the container's course-page state, for the root.
    void navigationStateChosen(const QString& state);

protected:
    // The set-up wires each course button to its count and its show handler, and a tap runs
    // them in the order in which they were wired.
    enum class SetUpOrder { CountFirst, ShowFirst };

    SubjectContainer(Platform& platform, Subject subject, SetUpOrder order, QGraphicsItem* parent);

    // Run by every show handler: the navigation state of this container's course pages.
    virtual void setCoursePageState();

private:
    struct Course;

    void wireCount(Course& course);
    void makePageButtons(Course& course);
    void wireShow(Course& course);

    void countCourseLinks(Course& course);
    void showCourseLinks(Course& course);

    Platform& platform_;
    const SubjectRecord& record_;
    // Held by pointer: the handlers keep a reference to their course.
    std::vector<std::unique_ptr<Course>> courses_;
};

// The containers of the four small subjects (`calcont`, `chemcont`, `langcont`, `physcont`),
// each its own class, differ from one another only in the rows of the table they are made
// from.
template <Subject S> class SmallSubjectContainer final : public SubjectContainer {
public:
    explicit SmallSubjectContainer(Platform& platform, QGraphicsItem* parent = nullptr)
        : SubjectContainer(platform, S, SetUpOrder::ShowFirst, parent) {}
};

// The container of a subject, of its own class: EngineeringContainer, or the small subject's
// SmallSubjectContainer.
SubjectContainer* makeSubjectContainer(Platform& platform, Subject subject, QGraphicsItem* parent);

} // namespace tovel
