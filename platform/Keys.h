#pragma once

#include <QObject>

#include <functional>

namespace tovel {

// One key press as the app-wide listener sees it.
struct KeyPress {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    // Set by the listener to keep the system from acting on the key (the Back key would
    // otherwise leave the app).
    bool cancelDefault = false;
};

// The one app-wide key listener: it sees every key press once, whichever view holds the
// focus, before the focused view does.
class Keys : public QObject {
    Q_OBJECT
public:
    explicit Keys(QObject* application);

    void listen(std::function<void(KeyPress&)> listener) { listener_ = std::move(listener); }

    // The device's Back key, or Escape on a desktop.
    static bool isBack(int key);
    static bool isMenu(int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(KeyPress&)> listener_;
};

} // namespace tovel
