#include "platform/AppSettings.h"

#include "platform/CommandLine.h"

#include <QFileInfo>
#include <QSettings>

namespace tovel {

namespace {

// Placeholders for the university's own pages: a deployment sets the real addresses in the
// settings file. Entry 3 is the makers' own site, the root of their server.
constexpr std::array<const char*, AppSettings::quickLinkCount> quickLinkDefaults{
    "https://www.university.example/",
    "https://registration.university.example/index_old.html",
    nullptr,
    "https://engineering.university.example/ar/staff",
    "https://staff.engineering.university.example/lecturer/",
    "https://lecturer.sitebuilder.example/",
    "https://lecturer.hostedsites.example/",
    "https://another-lecturer.hostedsites.example/",
    "https://social.example/university.registration",
    "https://social.example/groups/engineering.students",
};

QUrl withTrailingSlash(QUrl url) {
    if (!url.path().endsWith(u'/'))
        url.setPath(url.path() + u'/');
    return url;
}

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
    for (int i = 0; i < quickLinkCount; ++i) {
        settings.quickLinks[i] = quickLinkDefaults[i]
                                     ? QUrl(QString::fromLatin1(quickLinkDefaults[i]))
                                     : settings.serverBaseUrl.resolved(QUrl(QStringLiteral("/")));
    }
    settings.engFile = settings.serverBaseUrl.resolved(QUrl(QStringLiteral("files/sample.pdf")));
    return settings;
}

std::optional<AppSettings> AppSettings::load(const QStringList& arguments,
                                             const QProcessEnvironment& environment,
                                             const QString& settingsFile, QString* error) {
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
    for (int i = 0; i < quickLinkCount; ++i) {
        const QString key = QStringLiteral("QuickLink%1").arg(i + 1);
        if (file->contains(key) &&
            !takeUrl(file->value(key).toString(), settingsFile + QStringLiteral(": ") + key,
                     &settings.quickLinks[i], error))
            return std::nullopt;
    }
    if (file->contains(QStringLiteral("EngFileUrl")) &&
        !takeUrl(file->value(QStringLiteral("EngFileUrl")).toString(),
                 settingsFile + QStringLiteral(": EngFileUrl"), &settings.engFile, error))
        return std::nullopt;
    return settings;
}

} // namespace tovel
