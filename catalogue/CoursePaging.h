#pragma once

#include "core/CourseTable.h"

#include <QPointer>

#include <cstdint>

namespace tovel {

class Button;
class CoursePage;
class Label;
class View;

// The paging of one course page: its next and previous page buttons (`Nxtpage` and `Prvpage`),
// made once and kept for the app's life, and the turning of the page's rows one page at a
// time. A button is shown on the page exactly while it is a child of the page's `Contents`; its
// tap runs the container's next or previous handler by its name from the course table
// (`more<N>`, `less<N>`), wired once.
class CoursePaging {
public:
    // Geometry shared with the course page, which lays out six rows to a page.
    static constexpr std::int64_t rowsOnOnePage = 6;
    static constexpr qreal pageStep = 640;

    // handlers is the container that registers the next and previous handlers.
    CoursePaging(View& handlers, CoursePage& page, const CourseRecord& course);
    // The buttons go with the paging, off the page if they are on it; a button that went
    // with its page before is not deleted twice.
    ~CoursePaging();
    CoursePaging(const CoursePaging&) = delete;
    CoursePaging& operator=(const CoursePaging&) = delete;

    Button* next() const { return next_; }
    Button* previous() const { return previous_; }

    // A count of the course's files has come: over six of them, on a page that is not yet its
    // last, the next button goes on the page and the previous button is made ready.
    void counted(std::int64_t total);
    // The rows one page up or down, and the buttons as the page then stands.
    void turnToNext();
    void turnToPrevious();

private:
    Label* pageNumber() const;
    Label* pageCount() const;
    bool onFirstPage() const;
    bool onLastPage() const;

    void turn(int by);
    void placeNext();
    void placePrevious();
    void putNext();
    void putPrevious();
    void wireNext();
    void wirePrevious();

    View& handlers_;
    CoursePage& page_;
    const CourseRecord& course_;
    QPointer<Button> next_;
    QPointer<Button> previous_;
    bool nextWired_ = false;
    bool previousWired_ = false;
};

} // namespace tovel
