#include "shell/AppWindow.h"

#include "library/FixedFileRow.h"
#include "platform/Theme.h"
#include "tools/QuickLinksPanel.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStyleFactory>

namespace tovel {

void AppWindow::prepareApplication() {
    // Both names become part of the AppConfigLocation path, so they must be set before create()
    // asks for it.
    QApplication::setApplicationName(QStringLiteral("TovelApp"));
    QApplication::setOrganizationName(QStringLiteral("TovelApp"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

std::unique_ptr<AppWindow> AppWindow::create(const QStringList& arguments, QString* error) {
    auto settings = AppSettings::load(arguments, QProcessEnvironment::systemEnvironment(),
                                      AppSettings::userSettingsFile(), addressSettings(), error);
    if (!settings)
        return nullptr;
    return std::make_unique<AppWindow>(std::move(*settings));
}

QList<AppSettings::AddressSetting> AppWindow::addressSettings() {
    return QuickLinksPanel::settings() << FixedFileRow::setting();
}

AppWindow::AppWindow(AppSettings settings)
    : fontWarmUp_([] { QFontDatabase::families(); })
    , platform_(std::move(settings), Platform::systemEdges())
    , scene_(0, 0, theme::stageWidth, theme::stageHeight)
    , root_(new RootScreen(platform_))
    , view_(&scene_) {
    // The screen tree is one root with a few thousand items, most of them in hidden screens,
    // which the scene's own walk from the root skips; a spatial index of them all would only
    // cost its upkeep on every row the course pages add and every page they turn.
    scene_.setItemIndexMethod(QGraphicsScene::NoIndex);
    scene_.addItem(root_);
    view_.setWindowTitle(QStringLiteral("TovelApp"));
}

} // namespace tovel
