#pragma once

#include "library/CourseTable.h"
#include "platform/View.h"

namespace tovel {

class Platform;

// The view of one subject inside the Files screen: its course chooser and its page holder.
class SubjectContainer : public View {
    Q_OBJECT
public:
    SubjectContainer(Platform& platform, Subject subject, QGraphicsItem* parent = nullptr);

    const SubjectRecord& record() const { return record_; }

private:
    const SubjectRecord& record_;
};

} // namespace tovel
