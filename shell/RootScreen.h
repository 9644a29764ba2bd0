#pragma once

#include "platform/View.h"

#include <string_view>

namespace tovel {

class Button;
class Label;
class Platform;
struct KeyPress;

// The app's outermost view (`RootScreen`): the four tabs and the screens they show, the device
// keys, and the navigation state that decides what Back does. Every screen of the app is built
// here, once. The tabs' handlers are registered under their names (`showhome`, `showfiles`,
// `showstudygroups`, `showmap`).
class RootScreen : public View {
    Q_OBJECT
public:
    explicit RootScreen(Platform& platform, QGraphicsItem* parent = nullptr);

    // The navigation state, the text of `pagecontroller`.
    QString state() const;

    // The app-wide key listener (`keycheck`): Back and Menu.
    void handleKey(KeyPress& press);

private:
    void setState(const QString& state);
    // Shows the tab's screen and hides the others, with every subject container.
    void showTab(std::string_view screen);
    void back();
    // The tab bar marks the tab whose screen is showing.
    void markTabs();

    Platform& platform_;
};

} // namespace tovel
