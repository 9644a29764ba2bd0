#include "ToolApp.h"

#include "core/Navigation.h"
#include "tools/QuickLinksPanel.h"

#include <QTest>

using namespace tovel;
using tovel::test::TestPlatform;
using tovel::test::ToolApp;

namespace {

// Addresses that no default holds, so that a button can only open one by reading its setting.
AppSettings distinctLinks() {
    AppSettings settings = AppSettings::defaults(TestPlatform::unreachableServer());
    for (const AppSettings::AddressSetting& link : QuickLinksPanel::settings())
        settings.addresses[link.key] =
            QUrl(QStringLiteral("https://link%1.test/page").arg(link.key.mid(9)));
    return settings;
}

} // namespace

class QuickLinksTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void eachButtonOpensItsOwnEntry_data();
    void eachButtonOpensItsOwnEntry();
    void twoTapsOpenTwice();
    void linkLeavesThePanelOpenForBack();
    void makersSiteIsTheServerRoot();

private:
    std::unique_ptr<ToolApp> app_;
};

void QuickLinksTest::initTestCase() {
    app_ = std::make_unique<ToolApp>(QStringLiteral("QuickLinks"), distinctLinks());
}

void QuickLinksTest::init() {
    // The Back test leaves the panel closed, and the next test must still find it open.
    if (!app_->stage.onScreen(QStringLiteral("Home/QuickLinks")))
        app_->stage.tap(QStringLiteral("Home/Gadgets/QuickLinks"));
    QVERIFY(app_->stage.onScreen(QStringLiteral("Home/QuickLinks")));
    app_->platform.browser->opened.clear();
    app_->platform.browser->windows.clear();
}

void QuickLinksTest::eachButtonOpensItsOwnEntry_data() {
    QTest::addColumn<int>("entry");
    for (int entry = 1; entry <= QuickLinksPanel::linkCount; ++entry)
        QTest::addRow("but%d", entry) << entry;
}

void QuickLinksTest::eachButtonOpensItsOwnEntry() {
    QFETCH(int, entry);
    app_->stage.tap(QStringLiteral("Home/QuickLinks/but%1").arg(entry));
    // Comparing the whole list also shows that one tap opens exactly one address.
    QCOMPARE(app_->platform.browser->opened,
             QList<QUrl>{QUrl(QStringLiteral("https://link%1.test/page").arg(entry))});
    QCOMPARE(app_->platform.browser->windows, QStringList{QStringLiteral("_blank")});
}

void QuickLinksTest::twoTapsOpenTwice() {
    app_->stage.tap(QStringLiteral("Home/QuickLinks/but4"));
    app_->stage.tap(QStringLiteral("Home/QuickLinks/but4"));
    // The size is checked first: a failed comparison ends the test before the two entries are
    // read.
    QCOMPARE(app_->platform.browser->opened.size(), 2);
    QCOMPARE(app_->platform.browser->opened[0], app_->platform.browser->opened[1]);
}

void QuickLinksTest::linkLeavesThePanelOpenForBack() {
    app_->stage.tap(QStringLiteral("Home/QuickLinks/but1"));
    QVERIFY(app_->stage.onScreen(QStringLiteral("Home/QuickLinks")));
    QCOMPARE(app_->stage.root().state(), nameText(state::main));
    app_->stage.key(Qt::Key_Escape);
    QVERIFY(!app_->stage.onScreen(QStringLiteral("Home/QuickLinks")));
    QCOMPARE(app_->stage.root().state(), nameText(state::home));
}

void QuickLinksTest::makersSiteIsTheServerRoot() {
    // The server address has a path here, so the expected result shows that the path is dropped
    // while host and port stay.
    ToolApp app(QStringLiteral("QuickLinks"),
                AppSettings::defaults(QUrl(QStringLiteral("http://127.0.0.1:9/makers/app/"))));
    app.stage.tap(QStringLiteral("Home/QuickLinks/but3"));
    QCOMPARE(app.platform.browser->opened,
             QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:9/"))});
}

QTEST_MAIN(QuickLinksTest)
#include "tst_quicklinks.moc"
