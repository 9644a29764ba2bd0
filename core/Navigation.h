#pragma once

#include <string_view>

namespace tovel {

// The navigation state: the text of the root's `pagecontroller`, which decides what Back does.
// It is compared exactly, letter case included. These four belong to the shell; each subject
// container's course pages have a state of their own, the course table's
// SubjectRecord::pageState ("subsubmain", "chemsubsubmain", ...).
namespace state {

inline constexpr std::string_view home = "home";       // the Home menu
inline constexpr std::string_view exit = "exit";       // the exit prompt is up
inline constexpr std::string_view main = "main";       // a screen or a Home panel is open
inline constexpr std::string_view submain = "submain"; // a subject's course buttons

} // namespace state

// The instance names by which one part of the app reaches a view that another part makes.
// Names that only their own screen uses stay in that screen.
namespace name {

// Children of the root screen.
inline constexpr std::string_view pagecontroller = "pagecontroller";
inline constexpr std::string_view home = "Home";
inline constexpr std::string_view files = "Files";
inline constexpr std::string_view studyGroups = "StudyGroups";
inline constexpr std::string_view coursesMap = "CoursesMap";
inline constexpr std::string_view signUp = "SignUp";
inline constexpr std::string_view check = "Check";

// Inside Home: the menu, the About panel, the exit prompt and the four tool panels, each
// with its close button.
inline constexpr std::string_view menu = "Main";
inline constexpr std::string_view gadgets = "Gadgets";
inline constexpr std::string_view aboutMenu = "AboutMenu";
inline constexpr std::string_view exitmenu = "exitmenu";
inline constexpr std::string_view interpolatorMenu = "InterpolatorMenu";
inline constexpr std::string_view steamTables = "SteamTables";
inline constexpr std::string_view quickLinks = "QuickLinks";
inline constexpr std::string_view gpaCalculator = "GPACalculator";
inline constexpr std::string_view closeButton = "closeb";

// The two pages of the engineering course chooser, and the button that turns to the second.
inline constexpr std::string_view engA = "engA";
inline constexpr std::string_view engB = "engB";
inline constexpr std::string_view engALoadMore = "EngALoadMore";

// The surface of a course page that its container drives.
inline constexpr std::string_view links = "links";
inline constexpr std::string_view contents = "Contents";
inline constexpr std::string_view page = "page";
inline constexpr std::string_view numpages = "numpages";

} // namespace name

} // namespace tovel
