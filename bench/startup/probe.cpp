// Starts the whole app as shell/main.cpp does, against a running makers' server, and reports
// once every course page has laid out its list and both steam tables are parsed:
//
//   startup-probe --server-url URL [--watch LISTFILE]
//
// Prints one line: ready_ms=T laid_out=N peak_kb=K max_stall_ms=S [layout_ms=L]
//   ready_ms      from entering main() to the last of the 56 start-up loads completing
//   max_stall_ms  the longest the event loop was busy between two turns, during start-up
//   layout_ms     for the page whose list file is LISTFILE: from its reply's last bytes to
//                 its rows laid out
#include "BenchSupport.h"
#include "library/CoursePage.h"
#include "platform/VariablesLoader.h"
#include "shell/AppWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QNetworkReply>
#include <QTimer>

#include <algorithm>
#include <cstdio>

int main(int argc, char* argv[]) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    tovel::bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    tovel::AppWindow::prepareApplication();
    // --watch is the probe's own; the app is given the rest, which it checks as it would its own.
    QStringList arguments = QApplication::arguments();
    QString watched;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--watch")); at > 0) {
        watched = arguments.value(at + 1);
        arguments.remove(at, std::min<qsizetype>(2, arguments.size() - at));
    }
    QString error;
    const auto window = tovel::AppWindow::create(arguments, &error);
    if (!window) {
        std::fprintf(stderr, "startup-probe: %s\n", qPrintable(error));
        return 2;
    }
    window->show();
    QGraphicsScene& scene = window->scene();

    // Every loader that the screens made at start-up: the 54 course pages' and the two of
    // the steam tables. (The check-in's come later, from its clip.)
    QList<tovel::VariablesLoader*> loaders;
    for (QGraphicsItem* item : scene.items()) {
        if (QGraphicsObject* object = item->toGraphicsObject())
            loaders += object->findChildren<tovel::VariablesLoader*>(Qt::FindDirectChildrenOnly);
    }
    int laidOut = 0;
    qint64 layoutMs = -1;
    for (tovel::VariablesLoader* loader : loaders) {
        auto* page = qobject_cast<tovel::CoursePage*>(loader->parent());
        const bool watch = page && QLatin1String(page->course().listFile) == watched;
        auto replyEnded = std::make_shared<QElapsedTimer>();
        if (watch) {
            for (QNetworkReply* reply : loader->findChildren<QNetworkReply*>()) {
                QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                                 [replyEnded](qint64 got, qint64 total) {
                                     if (got == total)
                                         replyEnded->start();
                                 });
            }
        }
        // Connected after the screen's own handler, so this runs once the load is handled.
        QObject::connect(loader, &tovel::VariablesLoader::completed, loader,
                         [&, watch, replyEnded] {
                             ++laidOut;
                             if (watch && replyEnded->isValid())
                                 layoutMs = replyEnded->elapsed();
                         });
    }

    qint64 maxStall = 0;
    QElapsedTimer turn;
    turn.start();
    QTimer stallWatch;
    stallWatch.setInterval(0);
    QObject::connect(&stallWatch, &QTimer::timeout, [&] {
        maxStall = std::max(maxStall, turn.restart());
        const bool allDone = std::all_of(loaders.cbegin(), loaders.cend(),
                                         [](auto* l) { return l->pending() == 0; });
        if (allDone) {
            std::printf("ready_ms=%lld laid_out=%d peak_kb=%ld max_stall_ms=%lld",
                        sinceMain.elapsed(), laidOut, tovel::bench::statusKb("VmHWM"), maxStall);
            if (layoutMs >= 0)
                std::printf(" layout_ms=%lld", layoutMs);
            std::printf("\n");
            std::fflush(stdout);
            QCoreApplication::exit(laidOut == loaders.size() ? 0 : 1);
        }
    });
    stallWatch.start();
    return QApplication::exec();
}
