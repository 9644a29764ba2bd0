#pragma once

#include "common/UrlVariables.h"
#include "core/CourseListFile.h"
#include "core/CourseTable.h"
#include "platform/View.h"

#include <QList>

#include <array>

namespace tovel {

class Label;
class Platform;
class CourseFileRow;
class VariablesLoader;

// The page of one course's files (`CourseLinks`, one instance for each course, named
// `<Course>Links` after the course table), in its subject container's page holder. It fetches the
// course's list file once, when it is built, and lays the list out once, when it arrives: a
// header for each section that has files, and a download row for each file, six rows to a
// page. Its surface for the container: `links` (the rows, moved page by page and seen through
// a window of one page), `Contents` (takes the page buttons), `page` (the current page number as
// text, written by the container alone) and `numpages` (the page count as text).
class CoursePage : public View {
    Q_OBJECT
public:
    // The rows' window, in the page's own units: what lies outside it is not drawn and takes
    // no taps, wherever the container has moved `links`.
    static constexpr QRectF window{0, 34, 480, 591};
    // Where `links` stands before any paging: a page's first header at -100 inside `links`
    // shows at the top of the window, the sixth row of a page with three headers still ends
    // inside it, and so does the first row of the fifth page, which the page steps of 640
    // against rows 630 apart have moved up by 40.
    static constexpr QPointF linksOrigin{0, 124};
    // `Contents` stands so that the page buttons at y 510 inside it sit just below the window.
    static constexpr QPointF contentsOrigin{0, 115};

    CoursePage(Platform& platform, const CourseRecord& course, QGraphicsItem* parent = nullptr);

    const CourseRecord& course() const { return course_; }
    // The page count that the layout reached; `numpages` shows it from the second page on.
    qint64 pageCount() const { return pageCount_; }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    // Lays the list out, once, when it arrives (`onLoaded`).
    void layOut(const UrlVariables& list);
    void pageLineChanged();
    void layOutPageLine();

    Platform& platform_;
    const CourseRecord& course_;
    Label* pageCountText_ = nullptr;
    View* links_ = nullptr;

    VariablesLoader* listRequest_ = nullptr;
    // The rows of each section (TB, SM and NB), in entry order.
    std::array<QList<CourseFileRow*>, CourseListFile::sections.size()> rows_;
    bool pageLineDirty_ = true;
    int rowsOnPage_ = 0; // rows on the current page so far, across sections
    qint64 pageCount_ = 1;
};

} // namespace tovel
