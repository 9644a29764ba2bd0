// The least a Qt program does to start the way the app does: an empty scene in a view, and
// the same GETs (one address per line on standard input), all sent at once.
//
//   startup-minimal < urls.txt
//
// Prints one line: ready_ms=T done=N peak_kb=K
#include "BenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[]) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    tovel::bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    QGraphicsScene scene(0, 0, 480, 800);
    QGraphicsView view(&scene);
    view.show();

    QNetworkAccessManager network;
    QTextStream in(stdin);
    int pending = 0;
    int done = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty())
            continue;
        ++pending;
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(line)));
        QObject::connect(reply, &QNetworkReply::finished, [&, reply] {
            reply->readAll();
            reply->deleteLater();
            done += reply->error() == QNetworkReply::NoError ? 1 : 0;
            if (--pending == 0) {
                std::printf("ready_ms=%lld done=%d peak_kb=%ld\n", sinceMain.elapsed(), done,
                            tovel::bench::statusKb("VmHWM"));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            }
        });
    }
    return QApplication::exec();
}
