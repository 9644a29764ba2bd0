#pragma once

#include "core/CourseTable.h"
#include "platform/View.h"

namespace tovel {

class Platform;

// The Files screen: the five subject buttons, each opening its subject's container.
class filesmenu : public View {
    Q_OBJECT
public:
    explicit filesmenu(Platform& platform, QGraphicsItem* parent = nullptr);

    void showEngineeringCourses() { showSubject(Subject::Engineering); }
    void showChemistryCourses() { showSubject(Subject::Chemistry); }
    void showPhysicsCourses() { showSubject(Subject::Physics); }
    void showLanguageCourses() { showSubject(Subject::Language); }
    void showCalculusCourses() { showSubject(Subject::Calculus); }

private:
    void showSubject(Subject subject);
};

} // namespace tovel
