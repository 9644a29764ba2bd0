#include "platform/Keys.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QWindow>

#include <algorithm>

namespace tovel {

Keys::Keys(QObject* application)
    : QObject(application) {
    application->installEventFilter(this);
}

void Keys::listen(const QGraphicsItem* stage, std::function<void(KeyPress&)> listener) {
    stage_ = stage;
    listener_ = std::move(listener);
}

bool Keys::isBack(int key) {
    return key == Qt::Key_Back || key == Qt::Key_Escape;
}

bool Keys::isMenu(int key) {
    return key == Qt::Key_Menu;
}

bool Keys::isForTheStage(const QWindow* window) const {
    const QGraphicsScene* scene = stage_ ? stage_->scene() : nullptr;
    if (!scene)
        return false;
    // A modal dialog (the save prompt) or a system pop-up has the keyboard, even where the
    // platform still hands a key to the window beneath it.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    // So has an open list of the app's own, the scene's modal panel while it shows.
    if (const QGraphicsItem* panel = scene->activePanel();
        panel && panel->panelModality() != QGraphicsItem::NonModal)
        return false;
    const auto views = scene->views();
    return std::any_of(views.cbegin(), views.cend(), [window](const QGraphicsView* view) {
        return view->window()->windowHandle() == window;
    });
}

bool Keys::eventFilter(QObject* watched, QEvent* event) {
    // A key press travels from the window to the focused widget and on into the scene, and
    // the application's filter sees it at every stop; the window is its first stop, so it is
    // handled there, once.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType() || !listener_ ||
        !isForTheStage(static_cast<QWindow*>(watched)))
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    KeyPress press{keyEvent->key(), keyEvent->modifiers(), false};
    listener_(press);
    if (press.cancelDefault) {
        keyEvent->accept();
        return true;
    }
    return false;
}

} // namespace tovel
