#pragma once

#include <QHash>
#include <QList>
#include <QProcessEnvironment>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace tovel {

// The values that a deployment sets: where the makers' server is, which every request of the
// app is made against, and further web addresses under keys that the screens using them define
// (AddressSetting). The platform knows what an address setting is, not what any one is for.
struct AppSettings {
    // An address that the settings file may set, as --help lists it.
    struct AddressSetting {
        QString key;         // its name in the settings file: "QuickLink1"
        QString meaning;     // what it is for
        QString defaultText; // what it is when the file does not set it
    };

    QUrl serverBaseUrl;
    // The address settings that the file sets, by key.
    QHash<QString, QUrl> addresses;

    // What the file set under that key, or the fallback when it set nothing there.
    QUrl address(const QString& key, const QUrl& fallback) const {
        return addresses.value(key, fallback);
    }

    static QUrl defaultServerBaseUrl();

    // The settings file: Qt's user-scope INI file of organisation and application TovelApp,
    // ~/.config/TovelApp/TovelApp.ini on Linux ($XDG_CONFIG_HOME in place of ~/.config when
    // set). The local stores live elsewhere, in the app's data folder.
    static QString userSettingsFile();

    // Defaults for everything, around the given server address.
    static AppSettings defaults(const QUrl& serverBaseUrl = defaultServerBaseUrl());

    // The server address comes from --server-url URL (the last one given), else
    // TOVELAPP_SERVER_URL, else the settings file, else the default; the address settings of
    // the given keys from the settings file, else their defaults. Gives nothing, with the
    // reason in error, for a command line that CommandLine refuses or a value that is not an
    // http or https address.
    [[nodiscard]] static std::optional<AppSettings>
    load(const QStringList& arguments, const QProcessEnvironment& environment,
         const QString& settingsFile, const QList<AddressSetting>& addressSettings, QString* error);

    // "http" or "https" with a host; what the app is willing to talk to.
    [[nodiscard]] static bool isWebAddress(const QUrl& url);
};

} // namespace tovel
