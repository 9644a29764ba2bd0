#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QGraphicsItem;
class QWindow;

namespace tovel {

// One key press as the app-wide listener sees it.
struct KeyPress {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    // Set by the listener to keep the system from acting on the key (the Back key would
    // otherwise leave the app).
    bool cancelDefault = false;
};

// The one app-wide key listener: it sees every key press made on the app's own window once,
// whichever view holds the focus, before the focused view does. Keys that belong to a system
// dialog, a system pop-up or an open list of the app go to them alone: Escape closes a save
// dialog or a list, and must not also walk the app behind it.
class Keys : public QObject {
    Q_OBJECT
public:
    explicit Keys(QObject* application);

    // The listener hears the keys of the window that shows the stage's scene.
    void listen(const QGraphicsItem* stage, std::function<void(KeyPress&)> listener);

    // The device's Back key, or Escape on a desktop.
    static bool isBack(int key);
    static bool isMenu(int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isForTheStage(const QWindow* window) const;

    const QGraphicsItem* stage_ = nullptr;
    std::function<void(KeyPress&)> listener_;
};

} // namespace tovel
