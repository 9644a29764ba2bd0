#pragma once

#include "library/DownloadRow.h"

namespace tovel {

class Label;

// The download row (`db`) of one entry of a course's list: the course page writes the entry's
// name into `nam` and its address into `urll`, and each tap downloads what `urll` holds at that
// moment.
class CourseFileRow : public DownloadRow {
    Q_OBJECT
public:
    CourseFileRow(Platform& platform, const QString& name, QGraphicsItem* parent = nullptr);

protected:
    QUrl address() const override;

private:
    Label* address_ = nullptr;
};

} // namespace tovel
