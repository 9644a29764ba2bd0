#pragma once

#include <QProcessEnvironment>
#include <QStringList>
#include <QUrl>

#include <array>
#include <optional>

namespace tovel {

// The values that a deployment sets: where the makers' server is, the ten quick links and the
// fixed file of the sample download row.
struct AppSettings {
    static constexpr int quickLinkCount = 10;

    QUrl serverBaseUrl;
    std::array<QUrl, quickLinkCount> quickLinks;
    QUrl engFile;

    static QUrl defaultServerBaseUrl();

    // The settings file: Qt's user-scope INI file of organisation and application TovelApp,
    // ~/.config/TovelApp/TovelApp.ini on Linux ($XDG_CONFIG_HOME in place of ~/.config when
    // set). The local stores live elsewhere, in the app's data folder.
    static QString userSettingsFile();

    // Defaults for everything, around the given server address.
    static AppSettings defaults(const QUrl& serverBaseUrl = defaultServerBaseUrl());

    // The server address comes from --server-url URL (the last one given), else
    // TOVELAPP_SERVER_URL, else the settings file, else the default; the other values from the
    // settings file, else their defaults. Gives nothing, with the reason in error, for a
    // command line that CommandLine refuses or a value that is not an http or https address.
    static std::optional<AppSettings> load(const QStringList& arguments,
                                           const QProcessEnvironment& environment,
                                           const QString& settingsFile, QString* error);

    // "http" or "https" with a host; what the app is willing to talk to.
    static bool isWebAddress(const QUrl& url);
};

} // namespace tovel
