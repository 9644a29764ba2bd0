#include "platform/Keys.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace tovel {

Keys::Keys(QObject* application)
    : QObject(application) {
    application->installEventFilter(this);
}

bool Keys::isBack(int key) { return key == Qt::Key_Back || key == Qt::Key_Escape; }

bool Keys::isMenu(int key) { return key == Qt::Key_Menu; }

bool Keys::eventFilter(QObject* watched, QEvent* event) {
    // A key press travels from the window to the focused widget and on into the scene, and
    // the application's filter sees it at every stop; the window is its first stop, so it is
    // handled there, once.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType() || !listener_)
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
