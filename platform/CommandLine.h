#pragma once

#include "platform/AppSettings.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tovel {

// What the app's command line asks for. Read before the app makes its QApplication, so that
// --help and a mistyped option are answered where there is no display. Qt's own options
// (-platform NAME, -style NAME, ...) are let through for Qt to take.
struct CommandLine {
    bool help = false;
    // The last --server-url given, as written; unchecked here.
    std::optional<QString> serverUrl;

    // arguments[0] is the program. Gives nothing, with the reason in error, for an option that
    // is neither the app's nor Qt's, an option without its value, or a stray argument.
    [[nodiscard]] static std::optional<CommandLine> parse(const QStringList& arguments,
                                                          QString* error);

    // What --help prints: the options, and the settings with their defaults and the file that
    // holds them: ServerBaseUrl, then the given address settings.
    static QString usage(const QString& settingsFile,
                         const QList<AppSettings::AddressSetting>& addressSettings);
};

} // namespace tovel
