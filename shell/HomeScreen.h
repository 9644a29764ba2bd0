#pragma once

#include "platform/View.h"

#include <initializer_list>
#include <string_view>

namespace tovel {

class Platform;

// Where the exit prompt stands on the stage: over the top bar, where it hides no button of
// any screen, the sign-up screen's included.
inline constexpr QRectF exitPromptArea{12, 6, 456, 52};

// The Home screen (`Home`): the menu of study tools, the About panel, the exit prompt and the
// four tool panels, which it opens and closes. Its tap handlers are registered under their
// names: `fun` (About), `fun2` to `fun5` (the tool buttons) and `closeaction` (every `closeb`).
class HomeScreen : public View {
    Q_OBJECT
public:
    explicit HomeScreen(Platform& platform, QGraphicsItem* parent = nullptr);

    // Opens the About panel, or closes it when it shows.
    void toggleAbout();
    // Shows one tool panel and hides the others, with the menu.
    void openTool(std::string_view panel);
    // Back to the menu, every tool panel closed.
    void closeTools();

signals:
    // What is now open, for the root's navigation state: "main" or "home".
    void navigationStateChosen(const QString& state);

private:
    void showOnly(std::initializer_list<std::string_view> shown,
                  std::initializer_list<std::string_view> hidden);
};

} // namespace tovel
