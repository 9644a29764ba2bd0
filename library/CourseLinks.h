#pragma once

#include "library/CourseTable.h"
#include "platform/View.h"

namespace tovel {

class Platform;

// The page of one course's files, in its subject container's page holder. Its surface for the
// container: links (the rows, moved page by page), Contents (takes the page buttons), page
// (the current page number as text) and numpages (the page count as text).
class CourseLinks : public View {
    Q_OBJECT
public:
    CourseLinks(Platform& platform, const CourseRecord& course, QGraphicsItem* parent = nullptr);

    const CourseRecord& course() const { return course_; }

private:
    const CourseRecord& course_;
};

} // namespace tovel
