// The tovelapp program itself, started as a student starts it: its command line, its
// settings file, and a machine without a display.
#include "ScriptedPeer.h"

#include "platform/AppSettings.h"
#include "platform/Platform.h"
#include "shell/AppWindow.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace tovel;
using tovel::test::ScriptedPeer;

namespace {

// The environment of a machine with no display and no settings of the student's own: a home
// folder that is new, and none of the variables that would name a display or a server.
QProcessEnvironment bareEnvironment(const QString& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_CONFIG_HOME",
                             "XDG_DATA_HOME", "TOVELAPP_SERVER_URL"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home);
    return environment;
}

void writeSettings(const QString& file, const QUrl& server) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile ini(file);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("ServerBaseUrl=" + server.toEncoded() + '\n');
}

} // namespace

class AppStartTest : public QObject {
    Q_OBJECT
private slots:
    void readsTheSettingsFile_data();
    void readsTheSettingsFile();
    void settingsFileAndLocalStoreAreApart();
};

void AppStartTest::readsTheSettingsFile_data() {
    QTest::addColumn<QString>("configHome"); // XDG_CONFIG_HOME under the home, or unset
    QTest::addColumn<QString>("file");       // relative to the home
    QTest::newRow("~/.config/TovelApp/TovelApp.ini")
        << QString() << QStringLiteral(".config/TovelApp/TovelApp.ini");
    QTest::newRow("under XDG_CONFIG_HOME")
        << QStringLiteral("elsewhere") << QStringLiteral("elsewhere/TovelApp/TovelApp.ini");
}

void AppStartTest::readsTheSettingsFile() {
    QFETCH(QString, configHome);
    QFETCH(QString, file);
    ScriptedPeer peer(
        [](const ScriptedPeer::Request&) { return ScriptedPeer::respond(404, "error=not found"); });
    QTemporaryDir home;
    writeSettings(QDir(home.path()).filePath(file), peer.url());
    QProcessEnvironment env = bareEnvironment(home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!configHome.isEmpty())
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home.path()).filePath(configHome));
    QProcess app;
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(QStringLiteral(TOVELAPP_APP_PROGRAM), QStringList());
    QVERIFY(app.waitForStarted());
    // At start-up every course page asks the makers' server for its list.
    QTRY_VERIFY_WITH_TIMEOUT(!peer.requests.isEmpty(), 30'000);
    QCOMPARE(peer.requests.first().method, QByteArray("GET"));
    QVERIFY(peer.requests.first().target.startsWith("/TovelApp/"));
    app.kill();
    QVERIFY(app.waitForFinished());
}

void AppStartTest::settingsFileAndLocalStoreAreApart() {
    // The settings file lies in the configuration folder, the local store "TovelApp" with the
    // student's ID in the data folder: one name, two files.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath(QStringLiteral("data")).toLocal8Bit());
    AppWindow::prepareApplication();
    const QString settingsFile = AppSettings::userSettingsFile();
    QCOMPARE(settingsFile, home.filePath(QStringLiteral("config/TovelApp/TovelApp.ini")));
    writeSettings(settingsFile, QUrl(QStringLiteral("http://127.0.0.1:9/")));

    Platform platform(AppSettings::defaults(), Platform::systemEdges());
    LocalStore& store = platform.localStore(QStringLiteral("TovelApp"));
    QCOMPARE(store.fileName(),
             home.filePath(QStringLiteral("data/TovelApp/TovelApp/TovelApp.ini")));
    store.set(QStringLiteral("uid"), QStringLiteral("20201234"));
    QVERIFY(store.flush());
    QSettings settings(settingsFile, QSettings::IniFormat);
    QCOMPARE(settings.allKeys(), QStringList{QStringLiteral("ServerBaseUrl")});
}

QTEST_MAIN(AppStartTest)
#include "tst_appstart.moc"
