/*
 * Starts the app and turns the outcome into an exit code: 0 after printing the usage, 2 when the
 * window can't be created, otherwise what the event loop returns.
 */
#include "shell/AppWindow.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    tovel::AppWindow::prepareApplication();

    const QStringList arguments = QApplication::arguments();
    if (arguments.contains(QStringLiteral("--help"))) {
        std::puts("usage: tovelapp [--server-url URL]\n"
                  "  --server-url URL  the makers' server (else TOVELAPP_SERVER_URL, else\n"
                  "                    ServerBaseUrl in the settings file, else\n"
                  "                    http://127.0.0.1:8080/)");
        return 0;
    }
    QString error;
    // Declared after app, so it is destroyed first, as Qt widgets must be.
    const auto window = tovel::AppWindow::create(arguments, &error);
    if (!window) {
        std::fprintf(stderr, "tovelapp: %s\n", qPrintable(error));
        return 2;
    }
    window->show();
    return QApplication::exec();
}
