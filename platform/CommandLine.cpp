#include "platform/CommandLine.h"

#include "platform/AppSettings.h"

#include <array>

namespace tovel {

namespace {

struct QtOption {
    const char* name;
    bool takesValue;
};

// The options that QGuiApplication and QApplication document, with X11's -display and
// -geometry; Qt takes them off the command line itself.
constexpr std::array<QtOption, 15> qtOptions{{
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qmljsdebugger", false}, // its value is always joined with "="
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"reverse", false},
    {"session", true},
    {"style", true},
    {"stylesheet", true},
    {"widgetcount", false},
    {"display", true},
    {"geometry", true},
}};

const QtOption* qtOption(QStringView name) {
    for (const QtOption& option : qtOptions) {
        if (name == QLatin1String(option.name))
            return &option;
    }
    return nullptr;
}

void fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
}

} // namespace

std::optional<CommandLine> CommandLine::parse(const QStringList& arguments, QString* error) {
    CommandLine line;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const qsizetype equals = argument.indexOf(u'=');
        const QString name = equals < 0 ? argument : argument.left(equals);
        // The value joined with "=", else the next argument.
        const auto value = [&]() -> std::optional<QString> {
            if (equals >= 0)
                return argument.mid(equals + 1);
            if (i + 1 < arguments.size())
                return arguments[++i];
            return std::nullopt;
        };
        if (name == u"--help" || name == u"-h") {
            line.help = true;
        } else if (name == u"--server-url") {
            line.serverUrl = value();
            if (!line.serverUrl || line.serverUrl->isEmpty()) {
                fail(error, QStringLiteral("--server-url needs an address"));
                return std::nullopt;
            }
        } else if (name.startsWith(u'-') && name.size() > 1) {
            // Qt reads its options with one dash or two.
            const QtOption* option =
                qtOption(QStringView(name).mid(name.startsWith(u"--") ? 2 : 1));
            if (!option) {
                fail(error, QStringLiteral("unknown option %1").arg(name));
                return std::nullopt;
            }
            if (option->takesValue && !value()) {
                fail(error, QStringLiteral("%1 needs a value").arg(name));
                return std::nullopt;
            }
        } else {
            fail(error, QStringLiteral("unexpected argument \"%1\"").arg(argument));
            return std::nullopt;
        }
    }
    return line;
}

QString CommandLine::usage(const QString& settingsFile,
                           const QList<AppSettings::AddressSetting>& addressSettings) {
    const AppSettings defaults = AppSettings::defaults();
    QString text = QStringLiteral(
        "usage: tovelapp [--server-url URL] [--help]\n"
        "\n"
        "TovelApp: course files, study tools and study groups for the engineering students.\n"
        "\n"
        "options:\n"
        "  --server-url URL  the makers' server; wins over TOVELAPP_SERVER_URL and the\n"
        "                    settings file\n"
        "  --help            shows this text\n"
        "Qt's own options (-platform NAME, -style NAME, ...) are passed on to Qt.\n"
        "\n");
    text += QStringLiteral("settings, one Name=value line each in\n  %1:\n").arg(settingsFile);
    const auto setting = [&text](const QString& name, const QString& meaning,
                                 const QString& value) {
        text += QStringLiteral("  %1%2\n").arg(name, -15).arg(meaning);
        text += QStringLiteral("  %1default %2\n").arg(QString(), -15).arg(value);
    };
    setting(QStringLiteral("ServerBaseUrl"),
            QStringLiteral("the makers' server (also TOVELAPP_SERVER_URL)"),
            defaults.serverBaseUrl.toString());
    for (const AppSettings::AddressSetting& address : addressSettings)
        setting(address.key, address.meaning, address.defaultText);
    text += QStringLiteral(
        "\n"
        "Each value must be an http or https address. The app needs a display: DISPLAY or\n"
        "WAYLAND_DISPLAY, or QT_QPA_PLATFORM=offscreen to run without one.\n");
    return text;
}

} // namespace tovel
