#pragma once

#include "platform/AppSettings.h"
#include "tools/ToolPanel.h"

#include <array>

namespace tovel {

class Platform;

// The quick-links panel (`QuickLinks`): ten buttons, each opening one page of the university, its
// lecturers or the makers in the system browser. The addresses are settings; the handlers (`fun`,
// `fun2` to `fun10`) are registered under their names.
class QuickLinksPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int linkCount = 10;

    explicit QuickLinksPanel(Platform& platform, QGraphicsItem* parent = nullptr);

    // The settings of the ten addresses, QuickLink1 to QuickLink10, and what each is when the
    // settings file does not set it.
    static QList<AppSettings::AddressSetting> settings();
    static std::array<QUrl, linkCount> addresses(const AppSettings& settings);
};

} // namespace tovel
