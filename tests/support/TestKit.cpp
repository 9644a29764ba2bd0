#include "TestKit.h"

#include "core/Navigation.h"

#include "platform/DropDown.h"
#include "platform/Label.h"
#include "platform/Theme.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QWindow>

#include <algorithm>

namespace tovel::test {

Stage::Stage(Platform& platform)
    : scene_(0, 0, theme::stageWidth, theme::stageHeight) {
    root_ = new RootScreen(platform);
    // As the app's window has it.
    scene_.setItemIndexMethod(QGraphicsScene::NoIndex);
    scene_.addItem(root_);
    view_ = std::make_unique<StageView>(&scene_);
    view_->show();
    if (!QTest::qWaitForWindowExposed(view_.get()))
        qFatal("the stage's window did not show");
}

Stage::~Stage() {
    view_.reset();
}

QGraphicsObject* Stage::item(const QString& path) const {
    return root_->at(path);
}

void Stage::tap(const QString& path) {
    tap(item(path));
}

void Stage::tap(QGraphicsItem* item) {
    tapItem(*view_, item);
}

void Stage::key(int key, Qt::KeyboardModifiers modifiers) {
    // Sent to the window rather than to a widget, so the key takes the usual route to whatever has
    // the focus.
    QTest::keyClick(view_->windowHandle(), static_cast<Qt::Key>(key), modifiers);
}

void Stage::type(const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    // Without a focused widget the text goes to the view.
    QTest::keyClicks(focus ? focus : view_.get(), text);
}

bool Stage::shown(const QString& path) const {
    return isShown(item(path));
}

bool Stage::onScreen(const QString& path) const {
    return item(path)->isVisible();
}

void Stage::dismissSignUp() {
    item(nameText(name::signUp))->hide();
    item(nameText(name::check))->hide();
}

DropDownList* Stage::openList(const QString& path) {
    tap(path);
    DropDownList* list = DropDownList::of(&scene_);
    return list && list->isOpen() && list->owner() == item(path) ? list : nullptr;
}

bool Stage::scrollListTo(int index) {
    DropDownList* list = DropDownList::of(&scene_);
    if (!list || !list->isOpen() || index < 0 || index >= list->rows().size())
        return false;
    QGraphicsItem* row = list->rows()[index];
    const QRectF window = list->shownArea();
    for (int step = 0; step < 100; ++step) {
        const qreal centre = row->sceneBoundingRect().center().y();
        const qreal margin = DropDownList::rowHeight / 2;
        if (centre >= window.top() + margin && centre <= window.bottom() - margin)
            return true;
        // A finger drags the rows the other way from where it wants to go, at most a few rows
        // at a time, starting inside the list.
        const qreal wanted = centre < window.top() + margin ? window.top() + margin - centre
                                                            : window.bottom() - margin - centre;
        const qreal by = std::clamp<qreal>(wanted, -window.height() / 3, window.height() / 3);
        const QPointF from(window.center().x(), window.center().y() - by / 2);
        const QPoint start = view_->mapFromScene(from);
        const QPoint end = view_->mapFromScene(from + QPointF(0, by));
        QTest::mousePress(view_->viewport(), Qt::LeftButton, Qt::NoModifier, start);
        const int moves = 4;
        for (int i = 1; i <= moves; ++i)
            QTest::mouseMove(view_->viewport(), start + (end - start) * i / moves);
        QTest::mouseRelease(view_->viewport(), Qt::LeftButton, Qt::NoModifier, end);
    }
    return false;
}

bool Stage::pickFromList(int index) {
    if (!scrollListTo(index))
        return false;
    tap(DropDownList::of(&scene_)->rows()[index]);
    return true;
}

QStringList Stage::tryEveryListItem(const QString& path) {
    QStringList problems;
    auto* dropDown = item<DropDown>(path);
    const QRectF stage = scene_.sceneRect();
    for (int i = 0; i < dropDown->items().size(); ++i) {
        const QString what =
            QStringLiteral("%1 item %2 (%3)").arg(path).arg(i).arg(dropDown->items()[i]);
        DropDownList* list = openList(path);
        if (!list) {
            problems << what + QStringLiteral(": no list opened");
            break;
        }
        if (!scrollListTo(i)) {
            problems << what + QStringLiteral(": not brought into sight");
            list->close();
            continue;
        }
        QGraphicsItem* row = list->rows()[i];
        const QRectF shown = row->sceneBoundingRect();
        const QPointF centre = shown.center();
        if (view_->itemAt(view_->mapFromScene(centre)) != row)
            problems << what + QStringLiteral(": another item lies over its centre");
        if (!stage.contains(shown))
            problems << what + QStringLiteral(": not inside the stage");
        if (shown.height() < theme::touchSize)
            problems << what + QStringLiteral(": lower than a thumb");
        tapItem(*view_, row);
        if (list->isOpen())
            problems << what + QStringLiteral(": the list stayed open");
        if (dropDown->selectedIndex() != i)
            problems << what + QStringLiteral(": a tap selected %1").arg(dropDown->selectedIndex());
    }
    return problems;
}

QImage Stage::grab() {
    QImage image(static_cast<int>(theme::stageWidth), static_cast<int>(theme::stageHeight),
                 QImage::Format_ARGB32);
    // A new image holds undefined pixels, so it is cleared before the scene is painted on it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    scene_.render(&painter);
    return image;
}

} // namespace tovel::test
