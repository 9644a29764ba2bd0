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
                             "XDG_DATA_HOME", "TOVELAPP_SERVER_URL", "TOVELAPP_BUILD_DIR"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home);
    return environment;
}

// Writes an executable script.
void writeScript(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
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
    void answersBeforeADisplayIsNeeded_data();
    void answersBeforeADisplayIsNeeded();
    void readsTheSettingsFile_data();
    void readsTheSettingsFile();
    void settingsFileAndLocalStoreAreApart();
    void runScriptGoesToTheNamedServer_data();
    void runScriptGoesToTheNamedServer();
};

void AppStartTest::answersBeforeADisplayIsNeeded_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment"); // NAME=value pairs added
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("output"); // each in the standard output
    QTest::addColumn<QString>("error");      // the one line of the standard error

    const QStringList listing{"--server-url URL",
                              "--help",
                              "ServerBaseUrl",
                              "TOVELAPP_SERVER_URL",
                              "QuickLink1 ",
                              "QuickLink10",
                              "EngFileUrl",
                              "http://127.0.0.1:8080/",
                              ".config/TovelApp/TovelApp.ini"};
    const QString noDisplay = QStringLiteral("no display");
    QTest::newRow("help") << QStringList{"--help"} << QStringList() << 0 << listing << QString();
    QTest::newRow("help among other options")
        << QStringList{"--server-url", "http://a.example/", "-h"} << QStringList() << 0 << listing
        << QString();
    QTest::newRow("unknown option")
        << QStringList{"--serverurl", "http://a.example/"} << QStringList() << 2 << QStringList()
        << "unknown option --serverurl";
    QTest::newRow("option without its value") << QStringList{"--server-url"} << QStringList() << 2
                                              << QStringList() << "--server-url needs an address";
    QTest::newRow("stray argument") << QStringList{"http://a.example/"} << QStringList() << 2
                                    << QStringList() << "unexpected argument";
    QTest::newRow("refused address")
        << QStringList{"--server-url", "ftp://a.example/"} << QStringList() << 2 << QStringList()
        << "is not an http or https address";
    QTest::newRow("no display") << QStringList() << QStringList() << 1 << QStringList()
                                << noDisplay;
    QTest::newRow("a display that does not answer")
        << QStringList{"--server-url", "http://127.0.0.1:9/"}
        << QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY=:60917"} << 1 << QStringList() << noDisplay;
}

void AppStartTest::answersBeforeADisplayIsNeeded() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(int, exitCode);
    QFETCH(QStringList, output);
    QFETCH(QString, error);
    QTemporaryDir home;
    QProcessEnvironment env = bareEnvironment(home.path());
    for (const QString& pair : environment)
        env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    QProcess app;
    app.setProcessEnvironment(env);
    app.start(QStringLiteral(TOVELAPP_APP_PROGRAM), arguments);
    QVERIFY(app.waitForFinished(60'000));
    QCOMPARE(app.exitStatus(), QProcess::NormalExit); // no abort
    const QString out = QString::fromLocal8Bit(app.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(app.readAllStandardError());
    QCOMPARE(app.exitCode(), exitCode);
    for (const QString& expected : output)
        QVERIFY2(out.contains(expected), qPrintable(expected + QStringLiteral(" missing")));
    if (error.isEmpty()) {
        QCOMPARE(err, QString());
    } else {
        QVERIFY2(err.startsWith(QStringLiteral("tovelapp: ")) && err.contains(error) &&
                     err.count(u'\n') == 1 && err.endsWith(u'\n'),
                 qPrintable(err));
    }
}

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

void AppStartTest::runScriptGoesToTheNamedServer_data() {
    QTest::addColumn<QStringList>("arguments"); // SERVER stands for the named server
    QTest::addColumn<bool>("fromEnvironment");
    QTest::newRow("--server-url URL") << QStringList{"--server-url", "SERVER"} << false;
    QTest::newRow("--server-url=URL, after other options")
        << QStringList{"-style", "fusion", "--server-url=SERVER"} << false;
    QTest::newRow("TOVELAPP_SERVER_URL") << QStringList() << true;
}

void AppStartTest::runScriptGoesToTheNamedServer() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, fromEnvironment);
    ScriptedPeer peer(
        [](const ScriptedPeer::Request&) { return ScriptedPeer::respond(404, "error=not found"); });
    const QString server = peer.url().toString();
    arguments.replaceInStrings(QStringLiteral("SERVER"), server);

    // The run script in a tree of its own: installing and building are done already, the app
    // is this build's, and a server or sample content started there leaves a mark.
    QTemporaryDir tree;
    const auto at = [&tree](const char* path) { return tree.filePath(QString::fromLatin1(path)); };
    QFile script(QStringLiteral(TOVELAPP_SOURCE_DIR "/scripts/run"));
    QVERIFY(script.open(QIODevice::ReadOnly));
    writeScript(at("scripts/run"), script.readAll());
    writeScript(at("scripts/install-deps"), "#!/bin/sh\n");
    writeScript(at("scripts/build"), "#!/bin/sh\n");
    const QByteArray leavesAMark = "#!/bin/sh\ntouch \"$(dirname \"$0\")/../../started\"\nexit 1\n";
    writeScript(at("build/server/tovelapp-server"), leavesAMark);
    writeScript(at("build/samplecontent/tovelapp-sample-content"), leavesAMark);
    QVERIFY(QDir().mkpath(at("build/shell")));
    QVERIFY(QFile::link(QStringLiteral(TOVELAPP_APP_PROGRAM), at("build/shell/tovelapp")));

    QTemporaryDir home;
    QProcessEnvironment env = bareEnvironment(home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (fromEnvironment)
        env.insert(QStringLiteral("TOVELAPP_SERVER_URL"), server);
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start(QStringLiteral("bash"), QStringList{at("scripts/run")} + arguments);
    QVERIFY(run.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!peer.requests.isEmpty() || run.state() == QProcess::NotRunning,
                             30'000);
    QVERIFY2(!QFile::exists(at("started")), "the script started a server of its own");
    QVERIFY(!peer.requests.isEmpty());
    run.kill();
    QVERIFY(run.waitForFinished());
}

QTEST_MAIN(AppStartTest)
#include "tst_appstart.moc"
