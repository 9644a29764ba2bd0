#pragma once

#include "TestKit.h"

namespace tovel::test {

// The whole app with the sign-up screen out of the way and one study tool opened from Home's
// tool buttons, as a student reaches it.
struct ToolApp {
    explicit ToolApp(const QString& toolButton, AppSettings settings = AppSettings::defaults(
                                                    TestPlatform::unreachableServer()))
        : platform(std::move(settings))
        , stage(*platform) {
        stage.dismissSignUp();
        stage.tap(QStringLiteral("Home/Gadgets/") + toolButton);
    }

    TestPlatform platform;
    Stage stage;
};

} // namespace tovel::test
