#include "platform/Platform.h"
#include "platform/Theme.h"
#include "shell/RootScreen.h"
#include "shell/StageView.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QStandardPaths>
#include <QStyleFactory>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TovelApp"));
    QApplication::setOrganizationName(QStringLiteral("TovelApp"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    const QStringList arguments = QApplication::arguments();
    if (arguments.contains(QStringLiteral("--help"))) {
        std::puts("usage: tovelapp [--server-url URL]\n"
                  "  --server-url URL  the makers' server (else TOVELAPP_SERVER_URL, else\n"
                  "                    ServerBaseUrl in the settings file, else\n"
                  "                    http://127.0.0.1:8080/)");
        return 0;
    }
    const QString settingsFile =
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
        QStringLiteral("/TovelApp.ini");
    QString error;
    auto settings = tovel::AppSettings::load(arguments, QProcessEnvironment::systemEnvironment(),
                                             settingsFile, &error);
    if (!settings) {
        std::fprintf(stderr, "tovelapp: %s\n", qPrintable(error));
        return 2;
    }

    tovel::Platform platform(std::move(*settings), tovel::Platform::systemEdges());
    QGraphicsScene scene(0, 0, tovel::theme::stageWidth, tovel::theme::stageHeight);
    auto* root = new tovel::RootScreen(platform);
    scene.addItem(root);
    tovel::StageView view(&scene);
    view.setWindowTitle(QStringLiteral("TovelApp"));
    view.show();
    return QApplication::exec();
}
