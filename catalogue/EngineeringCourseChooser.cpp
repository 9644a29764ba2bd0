#include "catalogue/EngineeringCourseChooser.h"

#include "catalogue/CourseButton.h"
#include "core/CourseTable.h"
#include "core/Navigation.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Theme.h"

#include <algorithm>
#include <vector>

namespace tovel {

namespace {

constexpr int columns = 3;
constexpr qreal buttonsTop = 88;

// The engineering courses of one page of the chooser, by title, so that a student scanning
// the page finds a course where the alphabet puts it.
std::vector<const CourseRecord*> coursesOn(ChooserPage page) {
    std::vector<const CourseRecord*> found;
    for (const CourseRecord& course : courses()) {
        if (course.subject == Subject::Engineering && course.chooserPage == page)
            found.push_back(&course);
    }
    std::ranges::sort(found, {}, &CourseRecord::title);
    return found;
}

struct Page {
    View* view;
    qreal bottom; // below its last course button
};

Page makePage(const QString& name, ChooserPage which, const QString& caption,
              QGraphicsItem* parent) {
    auto* page = new View(name, parent);
    page->setSize(theme::stageWidth, theme::contentHeight);
    addChooserHeading(page, QStringLiteral("Engineering"), caption);
    return {page, CourseButton::addAll(page, coursesOn(which), columns, buttonsTop)};
}

} // namespace

EngineeringCourseChooser::EngineeringCourseChooser(QGraphicsItem* parent)
    : View(nameText(subjectRecord(Subject::Engineering).chooser), parent) {
    setSize(theme::stageWidth, theme::contentHeight);
    const auto [engA, bottomA] = makePage(nameText(name::engA), ChooserPage::EngA,
                                          QStringLiteral("41 courses \u00b7 page 1 of 2"), this);
    auto* loadMore = new Button(nameText(name::engALoadMore),
                                QStringLiteral("More engineering courses  \u203a"), engA);
    loadMore->setSize(theme::stageWidth - 2 * theme::margin, 56);
    loadMore->setPos(theme::margin, bottomA + 16);
    loadMore->setFocusable(true);

    const auto [engB, bottomB] = makePage(nameText(name::engB), ChooserPage::EngB,
                                          QStringLiteral("41 courses \u00b7 page 2 of 2"), this);
    addLabel(engB, QStringLiteral("Hint"),
             QStringLiteral("Back returns to the subjects; Engineering opens on "
                            "page 1 again."),
             QRectF(theme::margin, bottomB + 16, theme::stageWidth - 2 * theme::margin, 48),
             {.colour = theme::textMuted(), .alignment = Qt::AlignCenter, .wordWrap = true});

    // Set-up.
    defineHandler(QStringLiteral("fun"), [this] { showSecondPage(); });
    runHandlerOn(loadMore, &Button::tapped, QStringLiteral("fun"));
    engA->show();
    engB->hide();
    connect(loadMore, &Button::keyPressed, this, &EngineeringCourseChooser::keyOnLoadMore);
}

void EngineeringCourseChooser::showSecondPage() {
    child(nameText(name::engA))->hide();
    child(nameText(name::engB))->show();
}

void EngineeringCourseChooser::keyOnLoadMore(int key) {
    // Shift on the focused `EngALoadMore` is the keyboard's way to the second page, the same as
    // a tap; it is the one key the chooser answers. The button passes every key on, so Back
    // and Menu still reach the app-wide listener while it holds the focus.
    if (key == Qt::Key_Shift)
        runHandler(QStringLiteral("fun"));
}

} // namespace tovel
