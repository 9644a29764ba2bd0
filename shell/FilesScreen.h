#pragma once

#include "core/CourseTable.h"
#include "platform/View.h"

namespace tovel {

class Platform;

// The Files screen (`Files`): the five subject buttons, each opening its subject's container.
// The tap handlers are registered under their names too ("show" and the subject button's
// name: `showEngineeringCourses`).
class FilesScreen : public View {
    Q_OBJECT
public:
    explicit FilesScreen(Platform& platform, QGraphicsItem* parent = nullptr);

    void showEngineeringCourses() { showSubject(Subject::Engineering); }
    void showChemistryCourses() { showSubject(Subject::Chemistry); }
    void showPhysicsCourses() { showSubject(Subject::Physics); }
    void showLanguageCourses() { showSubject(Subject::Language); }
    void showCalculusCourses() { showSubject(Subject::Calculus); }

signals:
    // What is now open, for the root's navigation state: "submain" for a subject's course
    // buttons, a container's course-page state for a course page.
    void navigationStateChosen(const QString& state);

private:
    void showSubject(Subject subject);
};

} // namespace tovel
