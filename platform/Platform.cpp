#include "platform/Platform.h"

#include "platform/Theme.h"

#include <QApplication>
#include <QStandardPaths>

namespace tovel {

Platform::Edges Platform::systemEdges() {
    Edges edges;
    edges.saveChooser = std::make_unique<FileDialogChooser>();
    edges.browser = std::make_unique<SystemBrowser>();
    edges.appExit = std::make_unique<ApplicationExit>();
    return edges;
}

Platform::Platform(AppSettings settings, Edges edges)
    : settings_(std::move(settings))
    , edges_(std::move(edges))
    , clock_(edges_.clockMode)
    , downloads_(std::make_unique<Downloads>(network_, *edges_.saveChooser))
    , keys_(std::make_unique<Keys>(QCoreApplication::instance())) {
    // One style sheet for every system widget in the scene, parsed once rather than for each
    // text field and drop-down.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        app->setStyleSheet(theme::widgetStyleSheet());
    // Qt waits for ever on a server that accepts and never answers; every request the screens
    // make gives up after this long without a byte.
    network_.setTransferTimeout(VariablesLoader::idleTimeoutMs);
    if (edges_.storeDirectory.isEmpty())
        edges_.storeDirectory = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

Platform::~Platform() = default;

QUrl Platform::serverAddress(const QString& relativePath) const {
    QUrl url = settings_.serverBaseUrl;
    url.setPath(url.path(QUrl::FullyDecoded) + relativePath, QUrl::DecodedMode);
    return url;
}

VariablesLoader* Platform::oneShotLoader(QObject* parent) {
    auto* loader = new VariablesLoader(network_, parent);
    loader->setDeleteWhenDone(true);
    return loader;
}

LocalStore& Platform::localStore(const QString& name) {
    auto& store = stores_[name];
    if (!store)
        store = std::make_unique<LocalStore>(edges_.storeDirectory, name);
    return *store;
}

} // namespace tovel
