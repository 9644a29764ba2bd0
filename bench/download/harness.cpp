// Downloads one address through the app's own download path, the platform's Downloads with a
// download row's progress handler attached, and prints how long it took, how much arrived and
// how much memory the process held before and at its peak.
//
//   download-harness URL FILE
//
// Prints one line: outcome=Saved bytes=N seconds=S idle_kb=K peak_kb=K progress=100%
#include "BenchSupport.h"
#include "library/CourseFileRow.h"
#include "platform/Label.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// The save prompt of the benchmark: always the same place.
class FixedPlace final : public tovel::SaveLocationChooser {
public:
    explicit FixedPlace(QString path)
        : path_(std::move(path)) {}
    void choose(const QString&, std::function<void(const QString&)> done) override { done(path_); }

private:
    QString path_;
};

const char* outcomeName(tovel::Download::Outcome outcome) {
    switch (outcome) {
    case tovel::Download::Outcome::Saved:
        return "Saved";
    case tovel::Download::Outcome::Cancelled:
        return "Cancelled";
    case tovel::Download::Outcome::Failed:
        break;
    }
    return "Failed";
}

} // namespace

int main(int argc, char* argv[]) {
    tovel::bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: download-harness URL FILE\n");
        return 2;
    }
    const QUrl url(args.at(1));
    const QString file = args.at(2);

    tovel::Platform::Edges edges = tovel::Platform::systemEdges();
    edges.saveChooser = std::make_unique<FixedPlace>(file);
    tovel::Platform platform(tovel::AppSettings::defaults(), std::move(edges));
    tovel::CourseFileRow row(platform, QStringLiteral("TBLink1"));
    row.child<tovel::Label>(u"urll")->setText(url.toString());

    const long idleKb = tovel::bench::statusKb("VmRSS");
    QElapsedTimer timer;
    timer.start();
    tovel::Download* download = platform.downloads().start(QNetworkRequest(url));
    QObject::connect(download, &tovel::Download::progress, &row, row.progressHandler());
    int status = 1;
    QObject::connect(
        download, &tovel::Download::finished, &app, [&](tovel::Download::Outcome outcome) {
            const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
            std::printf("outcome=%s bytes=%lld seconds=%.3f idle_kb=%ld peak_kb=%ld "
                        "progress=%s\n",
                        outcomeName(outcome), static_cast<long long>(QFileInfo(file).size()),
                        seconds, idleKb, tovel::bench::statusKb("VmHWM"),
                        qPrintable(row.child<tovel::Label>(u"progtxt")->text()));
            status = outcome == tovel::Download::Outcome::Saved ? 0 : 1;
            QCoreApplication::quit();
        });
    QApplication::exec();
    return status;
}
