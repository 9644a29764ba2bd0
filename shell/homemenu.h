#pragma once

#include "platform/View.h"

namespace tovel {

class Platform;

// The Home screen: the menu of study tools, the About panel, the exit prompt and the four
// tool panels, which it opens and closes.
class homemenu : public View {
    Q_OBJECT
public:
    explicit homemenu(Platform& platform, QGraphicsItem* parent = nullptr);

    void fun();
    void fun2();
    void fun3();
    void fun4();
    void fun5();
    void closeaction();

private:
    // Shows one tool panel and hides the others, with the menu.
    void openTool(const QString& panel);
    void setState(const QString& state);
    void showOnly(std::initializer_list<const char*> shown, std::initializer_list<const char*> hidden);
};

} // namespace tovel
