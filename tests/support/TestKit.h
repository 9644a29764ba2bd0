#pragma once

#include "PlatformKit.h"

#include "platform/DropDownList.h"
#include "shell/RootScreen.h"
#include "shell/StageView.h"

#include <QGraphicsScene>
#include <QImage>
#include <QStringList>

#include <memory>

namespace tovel::test {

// The whole app on a real view, driven as a student would: taps at the place where an item
// shows, key presses through the window.
class Stage {
public:
    explicit Stage(Platform& platform);
    ~Stage();

    RootScreen& root() { return *root_; }
    QGraphicsObject* item(const QString& path) const;
    template <class T> T* item(const QString& path) const { return typed<T>(item(path)); }

    // Taps the middle of the item's shown area, wherever it is on the stage.
    void tap(const QString& path);
    void tap(QGraphicsItem* item);
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Types text into the window, as the keyboard would into the focused field.
    void type(const QString& text);

    // The item's own shown flag.
    bool shown(const QString& path) const;
    // Whether the student sees it: it and every view that holds it are shown.
    bool onScreen(const QString& path) const;

    // Takes away the sign-up screen and the check-in, as a finished check-in does, for tests
    // of the rest of the app.
    void dismissSignUp();

    // The list that the drop-down at path opens, opened by a tap on it; null when none opened.
    DropDownList* openList(const QString& path);
    // Brings row `index` of the open list into sight by dragging the list as a finger would,
    // when the list scrolls; false when it cannot be brought there.
    bool scrollListTo(int index);
    // Taps row `index` of the open list, brought into sight first.
    bool pickFromList(int index);
    // Opens the drop-down at path and tries each item of its list as a student meets it:
    // brought into sight, the topmost item at its centre, inside the stage, and selected by a
    // tap there. Lists what went wrong; empty when every item passed.
    QStringList tryEveryListItem(const QString& path);

    QGraphicsView& view() { return *view_; }
    QImage grab();

private:
    QGraphicsScene scene_;
    RootScreen* root_ = nullptr;
    std::unique_ptr<StageView> view_;
};

} // namespace tovel::test
