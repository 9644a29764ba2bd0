#include "platform/AppSettings.h"
#include "platform/CommandLine.h"
#include "shell/AppWindow.h"

#include <QApplication>
#include <QProcessEnvironment>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Qt ends the process with a fatal message when no platform plugin will start: no display, or
// a display that does not answer. While the QApplication is made, what Qt says is held back,
// so that a student without a display reads one line that says what is missing; once it is
// made, the held messages go out as they would have.
class StartUpMessages {
public:
    StartUpMessages() {
        current_ = this;
        previous_ = qInstallMessageHandler(&StartUpMessages::hold);
    }
    ~StartUpMessages() {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
        for (const Message& held : held_) {
            const auto text = [](const QByteArray& bytes) {
                return bytes.isNull() ? nullptr : bytes.constData();
            };
            const QMessageLogContext context(text(held.file), held.line, text(held.function),
                                             text(held.category));
            if (previous_)
                previous_(held.type, context, held.text);
            else
                std::fprintf(stderr, "%s\n",
                             qPrintable(qFormatLogMessage(held.type, context, held.text)));
        }
    }
    StartUpMessages(const StartUpMessages&) = delete;
    StartUpMessages& operator=(const StartUpMessages&) = delete;

private:
    struct Message {
        QtMsgType type;
        QByteArray file;
        int line;
        QByteArray function;
        QByteArray category;
        QString text;
    };

    static void hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtFatalMsg) {
            std::fputs("tovelapp: no display to show the window on; set DISPLAY or "
                       "WAYLAND_DISPLAY, or QT_QPA_PLATFORM=offscreen to run without one\n",
                       stderr);
            std::fflush(stderr);
            std::_Exit(1);
        }
        current_->held_.push_back({type, QByteArray(context.file), context.line,
                                   QByteArray(context.function), QByteArray(context.category),
                                   text});
    }

    // Qt's message handler is a plain function; this is where it finds the messages.
    static inline StartUpMessages* current_ = nullptr;
    QtMessageHandler previous_ = nullptr;
    std::vector<Message> held_;
};

} // namespace

int main(int argc, char* argv[]) {
    // Everything that needs no display is settled before there is a QApplication.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QString error;
    const auto line = tovel::CommandLine::parse(arguments, &error);
    if (!line) {
        std::fprintf(stderr, "tovelapp: %s (tovelapp --help lists the options)\n",
                     qPrintable(error));
        return 2;
    }
    if (line->help) {
        std::fputs(qPrintable(tovel::CommandLine::usage(tovel::AppSettings::userSettingsFile(),
                                                        tovel::AppWindow::addressSettings())),
                   stdout);
        return 0;
    }
    auto settings = tovel::AppSettings::load(arguments, QProcessEnvironment::systemEnvironment(),
                                             tovel::AppSettings::userSettingsFile(),
                                             tovel::AppWindow::addressSettings(), &error);
    if (!settings) {
        std::fprintf(stderr, "tovelapp: %s\n", qPrintable(error));
        return 2;
    }

    auto messages = std::make_unique<StartUpMessages>();
    QApplication app(argc, argv);
    messages.reset();
    tovel::AppWindow::prepareApplication();
    tovel::AppWindow window(std::move(*settings));
    window.show();
    return QApplication::exec();
}
