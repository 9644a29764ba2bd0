#pragma once

#include "platform/View.h"

namespace tovel {

class Platform;

// Where the exit prompt stands on the stage: over the top bar, where it hides no button of
// any screen, the sign-up screen's included.
inline constexpr QRectF exitPromptArea{12, 6, 456, 52};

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
    void showOnly(std::initializer_list<const char*> shown,
                  std::initializer_list<const char*> hidden);
};

} // namespace tovel
