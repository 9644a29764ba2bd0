#pragma once

#include <array>
#include <span>
#include <string_view>

namespace tovel {

// The five subjects, in the order in which the Files screen and the course table list them.
enum class Subject { Engineering, Calculus, Chemistry, Language, Physics };

// Which page of the engineering course chooser a course button stands on; the small subjects
// have one page of buttons.
enum class ChooserPage { None, EngA, EngB };

// One subject container, with the names under which the rest of the app reaches it.
struct SubjectRecord {
    Subject subject;
    std::string_view containerClass; // "engcont"
    std::string_view instance;       // child of Files: "Engineering"
    std::string_view subjectButton;  // button in Files: "EngineeringCourses"
    std::string_view chooser;        // "Buttons3"
    std::string_view holder;         // "EngMenus"
    std::string_view prefix;         // letter in front of per-course names: "" or "a"
    std::string_view pageState;      // navigation state of its course pages
    std::string_view title;          // what a student reads on the subject button
};

// One course: every name by which views and handlers know it, and its list file.
struct CourseRecord {
    std::string_view pageClass;    // "EngineeringDrawingLinks"
    std::string_view pageInstance; // "EngineeringdrawingLinks"
    Subject subject;
    int number; // N within its container; only forms handler and field names
    std::string_view button;
    ChooserPage chooserPage;
    std::string_view listFile; // under "TovelApp/" on the makers' server, spaces included
    std::string_view title;    // the course's name as a student knows it
    std::string_view countHandler;
    std::string_view nextField;
    std::string_view previousField;
    std::string_view nextHandler;
    std::string_view previousHandler;
    std::string_view showHandler;
};

std::span<const SubjectRecord> subjects();
const SubjectRecord& subjectRecord(Subject subject);

// All 54 courses, by container in the order of subjects(), then by N.
std::span<const CourseRecord> courses();

} // namespace tovel
