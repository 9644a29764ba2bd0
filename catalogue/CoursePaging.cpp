#include "catalogue/CoursePaging.h"

#include "common/NumberText.h"
#include "core/Navigation.h"
#include "library/CoursePage.h"
#include "platform/Button.h"
#include "platform/Label.h"

#include <QGraphicsScene>

#include <utility>

namespace tovel {

namespace {

constexpr QPointF nextAt(378, 510);
constexpr QPointF previousAt(0, 510);

// The page buttons have no behaviour of their own; their container wires their taps. The next
// button stands at the right edge of the page, so it stays narrow.
class NextPageButton final : public Button {
public:
    explicit NextPageButton(const QString& field)
        : Button(field, QStringLiteral("Next \u203a")) {
        setSize(96, 52);
    }
};

class PreviousPageButton final : public Button {
public:
    explicit PreviousPageButton(const QString& field)
        : Button(field, QStringLiteral("\u2039 Previous")) {
        setStyle(Style::Secondary);
        setSize(120, 52);
    }
};

// Takes a page button off its course page; the paging keeps it for the next time.
void takeOff(Button* button) {
    if (QGraphicsScene* scene = button->scene())
        scene->removeItem(button);
    else
        button->setParentItem(nullptr);
}

double numberIn(const Label* label) {
    return readNumber(label->text().toStdString());
}

} // namespace

CoursePaging::CoursePaging(View& handlers, CoursePage& page, const CourseRecord& course)
    : handlers_(handlers)
    , page_(page)
    , course_(course)
    , next_(new NextPageButton(nameText(course.nextField)))
    , previous_(new PreviousPageButton(nameText(course.previousField))) {}

CoursePaging::~CoursePaging() {
    delete next_.data();
    delete previous_.data();
}

Label* CoursePaging::pageNumber() const {
    return page_.child<Label>(nameText(name::page));
}

Label* CoursePaging::pageCount() const {
    return page_.child<Label>(nameText(name::numpages));
}

bool CoursePaging::onFirstPage() const {
    return numberIn(pageNumber()) == 1;
}

// Both texts are written as decimal numbers, so comparing them as texts is enough.
bool CoursePaging::onLastPage() const {
    return pageNumber()->text() == pageCount()->text();
}

void CoursePaging::counted(std::int64_t total) {
    if (total <= rowsOnOnePage)
        return;
    // Until the page has laid out its own list, its page count reads 1 and the course is not
    // paged yet; the next tap on the course button asks again.
    if (!(numberIn(pageNumber()) < numberIn(pageCount())))
        return;
    putNext();
    previous_->setPos(previousAt);
    wirePrevious();
}

void CoursePaging::turnToNext() {
    turn(+1);
    placePrevious();
    placeNext();
}

void CoursePaging::turnToPrevious() {
    turn(-1);
    placeNext();
    placePrevious();
}

void CoursePaging::turn(int by) {
    page_.child(nameText(name::links))->moveBy(0, -pageStep * by);
    Label* number = pageNumber();
    number->setText(QString::fromStdString(numberText(numberIn(number) + by)));
}

void CoursePaging::placeNext() {
    if (onLastPage())
        takeOff(next_);
    else
        putNext();
}

void CoursePaging::placePrevious() {
    if (onFirstPage())
        takeOff(previous_);
    else
        putPrevious();
}

void CoursePaging::putNext() {
    next_->setParentItem(page_.child(nameText(name::contents))); // one already there stays
    next_->setPos(nextAt);
    wireNext();
}

void CoursePaging::putPrevious() {
    previous_->setParentItem(page_.child(nameText(name::contents)));
    previous_->setPos(previousAt);
    wirePrevious();
}

void CoursePaging::wireNext() {
    if (!std::exchange(nextWired_, true))
        handlers_.runHandlerOn(next_.data(), &Button::tapped, nameText(course_.nextHandler));
}

void CoursePaging::wirePrevious() {
    if (!std::exchange(previousWired_, true))
        handlers_.runHandlerOn(previous_.data(), &Button::tapped,
                               nameText(course_.previousHandler));
}

} // namespace tovel
