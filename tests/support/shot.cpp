// Renders the app to a PNG after a series of taps and key presses, for looking at a screen
// as a student sees it.
#include "TestKit.h"

#include "library/DownloadRow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStyleFactory>

#include <cstdio>

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr,
                     "usage: tovelapp-shot OUT.png [--server URL] [tap:PATH | pick:N | key:Back | "
                     "key:Menu | key:Shift | type:TEXT | progress:ROWPATH:LOADED/TOTAL | "
                     "steps:N | wait:MS | signup]...\n");
        return 2;
    }
    const QString out = args.takeFirst();
    QUrl server = tovel::test::TestPlatform::unreachableServer();
    if (args.size() >= 2 && args.first() == QStringLiteral("--server")) {
        server = QUrl(args.at(1));
        args = args.mid(2);
    }
    tovel::test::TestPlatform platform(server);
    tovel::test::Stage stage(*platform);
    bool keepSignUp = false;
    for (const QString& action : args)
        keepSignUp = keepSignUp || action == QStringLiteral("signup");
    if (!keepSignUp)
        stage.dismissSignUp();
    const auto wait = [](int ms) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    wait(50);
    for (const QString& action : args) {
        const QString value = action.section(u':', 1);
        if (action.startsWith(QStringLiteral("tap:"))) {
            stage.tap(value);
        } else if (action.startsWith(QStringLiteral("pick:"))) {
            // Row N of the open list, scrolled into sight as a finger would.
            if (!stage.pickFromList(value.toInt()))
                std::fprintf(stderr, "tovelapp-shot: no row %s in an open list\n",
                             qPrintable(value));
        } else if (action.startsWith(QStringLiteral("progress:"))) {
            // A report of a download into that row, as the download facility makes it.
            const QString row = value.section(u':', 0, 0);
            const QString amounts = value.section(u':', 1);
            stage.item<tovel::DownloadRow>(row)->progressHandler()(
                amounts.section(u'/', 0, 0).toLongLong(), amounts.section(u'/', 1).toLongLong());
        } else if (action == QStringLiteral("key:Back")) {
            stage.key(Qt::Key_Escape);
        } else if (action == QStringLiteral("key:Menu")) {
            stage.key(Qt::Key_Menu);
        } else if (action == QStringLiteral("key:Shift")) {
            stage.key(Qt::Key_Shift);
        } else if (action.startsWith(QStringLiteral("type:"))) {
            stage.type(value);
        } else if (action.startsWith(QStringLiteral("steps:"))) {
            platform->clock().advance(value.toInt());
        } else if (action.startsWith(QStringLiteral("wait:"))) {
            wait(value.toInt());
        }
        wait(30);
    }
    if (!stage.grab().save(out)) {
        std::fprintf(stderr, "tovelapp-shot: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
