#pragma once

#include "platform/Platform.h"
#include "shell/RootScreen.h"
#include "shell/StageView.h"

#include <QGraphicsScene>

#include <memory>
#include <thread>

namespace tovel {

// The app as it runs: the platform, the whole screen tree on its scene, and the window that
// shows it. The app's main() and the start-up benchmark build it the same way, through here.
class AppWindow {
public:
    // Names the application and picks the style that the screens are drawn for; call once,
    // right after the QApplication is made.
    static void prepareApplication();

    // The settings come from the command line, the environment and the settings file; when
    // one of them is refused there is no window, and error says why.
    static std::unique_ptr<AppWindow> create(const QStringList& arguments, QString* error);

    // The addresses that the settings file may set besides ServerBaseUrl: the quick links and
    // the fixed file of the sample download row.
    static QList<AppSettings::AddressSetting> addressSettings();

    explicit AppWindow(AppSettings settings);

    Platform& platform() { return platform_; }
    QGraphicsScene& scene() { return scene_; }
    RootScreen& root() { return *root_; }
    void show() { view_.show(); }

private:
    // Loads the system's font list while the screens are built; the first text measured or
    // drawn would otherwise wait for it.
    std::jthread fontWarmUp_;
    Platform platform_;
    QGraphicsScene scene_;
    RootScreen* root_; // owned by the scene
    StageView view_;
};

} // namespace tovel
