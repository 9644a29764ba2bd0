#include "platform/AppSettings.h"

#include "platform/CommandLine.h"

#include <QFileInfo>
#include <QSettings>

namespace tovel {

namespace {

// Resolving a relative address replaces whatever follows the last slash of the base path. With
// base path /app, files/sample.pdf would land at /files/sample.pdf; with /app/ it lands at
// /app/files/sample.pdf.
QUrl withTrailingSlash(QUrl url) {
    if (!url.path().endsWith(u'/'))
        url.setPath(url.path() + u'/');
    return url;
}

// On failure out keeps its old value, and source goes into the message so the reader knows which
// setting to correct. A null error just drops the message.
bool takeUrl(const QString& text, const QString& source, QUrl* out, QString* error) {
    const QUrl url(text, QUrl::StrictMode);
    if (!AppSettings::isWebAddress(url)) {
        if (error)
            *error = QStringLiteral("%1: \"%2\" is not an http or https address").arg(source, text);
        return false;
    }
    *out = url;
    return true;
}

} // namespace

QString AppSettings::userSettingsFile() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("TovelApp"),
                     QStringLiteral("TovelApp"))
        .fileName();
}

QUrl AppSettings::defaultServerBaseUrl() {
    return QUrl(QStringLiteral("http://127.0.0.1:8080/"));
}

bool AppSettings::isWebAddress(const QUrl& url) {
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") &&
           !url.host().isEmpty();
}

AppSettings AppSettings::defaults(const QUrl& serverBaseUrl) {
    AppSettings settings;
    settings.serverBaseUrl = withTrailingSlash(serverBaseUrl);
    return settings;
}

std::optional<AppSettings> AppSettings::load(const QStringList& arguments,
                                             const QProcessEnvironment& environment,
                                             const QString& settingsFile,
                                             const QList<AddressSetting>& addressSettings,
                                             QString* error) {
    std::optional<QSettings> file;
    if (!settingsFile.isEmpty() && QFileInfo::exists(settingsFile))
        file.emplace(settingsFile, QSettings::IniFormat);

    const auto line = CommandLine::parse(arguments, error);
    if (!line)
        return std::nullopt;
    QUrl server = defaultServerBaseUrl();
    if (line->serverUrl) {
        if (!takeUrl(*line->serverUrl, QStringLiteral("--server-url"), &server, error))
            return std::nullopt;
    } else if (environment.contains(QStringLiteral("TOVELAPP_SERVER_URL"))) {
        if (!takeUrl(environment.value(QStringLiteral("TOVELAPP_SERVER_URL")),
                     QStringLiteral("TOVELAPP_SERVER_URL"), &server, error))
            return std::nullopt;
    } else if (file && file->contains(QStringLiteral("ServerBaseUrl"))) {
        if (!takeUrl(file->value(QStringLiteral("ServerBaseUrl")).toString(),
                     settingsFile + QStringLiteral(": ServerBaseUrl"), &server, error))
            return std::nullopt;
    }

    AppSettings settings = defaults(server);
    if (!file)
        return settings;
    for (const AddressSetting& setting : addressSettings) {
        if (!file->contains(setting.key))
            continue;
        QUrl address;
        if (!takeUrl(file->value(setting.key).toString(),
                     settingsFile + QStringLiteral(": ") + setting.key, &address, error))
            return std::nullopt;
        settings.addresses.insert(setting.key, address);
    }
    return settings;
}

} // namespace tovel
