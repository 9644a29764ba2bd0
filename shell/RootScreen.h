#pragma once

#include "platform/View.h"

namespace tovel {

class Button;
class Label;
class Platform;
struct KeyPress;

// The app's outermost view: the four tabs and the screens they show, the device keys, and the
// navigation state that decides what Back does. Every screen of the app is built here, once.
class RootScreen : public View {
    Q_OBJECT
public:
    explicit RootScreen(Platform& platform, QGraphicsItem* parent = nullptr);

    // The navigation state, the text of pagecontroller.
    QString state() const;

    void showhome();
    void showfiles();
    void showstudygroups();
    void showmap();
    void keycheck(KeyPress& press);

private:
    void setState(const QString& state);
    void showTab(const QString& screen);
    void back();
    // The tab bar marks the tab whose screen is showing.
    void markTabs();

    Platform& platform_;
};

} // namespace tovel
