#include "TestKit.h"

#include "catalogue/CourseButton.h"
#include "core/Navigation.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Theme.h"
#include "shell/CoursesMap.h"

#include <QGraphicsProxyWidget>
#include <QRegularExpression>

#include <QTest>

using namespace tovel;
using tovel::test::Stage;
using tovel::test::TestPlatform;

namespace {

// The panels that take the place of the Home menu. None is up at the start or after Back from the
// state main.
const QStringList homePanels{"Home/AboutMenu", "Home/GPACalculator", "Home/SteamTables",
                             "Home/QuickLinks", "Home/InterpolatorMenu"};
// One container for each subject, in the same order as choosers below. The Back table pairs its
// own lists with choosers by index, so a new subject needs the same position in every list.
const QStringList containers{"Files/Engineering", "Files/Chemistry", "Files/Physics",
                             "Files/Language", "Files/Calculus"};
const QStringList choosers{"Files/Engineering/Buttons3", "Files/Chemistry/Buttons",
                           "Files/Physics/Buttons2", "Files/Language/Buttons",
                           "Files/Calculus/Buttons"};

} // namespace

// The app shell as a student meets it: the tabs, the Home screen's panels and the device's
// Back and Menu keys, on the real screen tree.
class ShellTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startsOnTheHomeMenu();
    void tabShowsItsScreenAndHidesTheRest_data();
    void tabShowsItsScreenAndHidesTheRest();
    void backActsOnTheState_data();
    void backActsOnTheState();
    void backWithAnUnknownStateOnlyCancels();
    void backWalksFromStartToExit();
    void backAfterTheHomeTabClosesThePanelFirst();
    void menuShowsHomeAndKeepsTheState();
    void menuWhileTheExitPromptIsUpLeavesTheStateExit();
    void otherKeysDoNothing();

    void aboutOpensAndCloses();
    void toolButtonOpensItsPanel_data();
    void toolButtonOpensItsPanel();
    void closeButtonReturnsToTheMenu_data();
    void closeButtonReturnsToTheMenu();
    void aboutBesideAnOpenTool();
    void closingAToolBesideTheAboutPanel();
    void toolButtonTakesTheExitPromptAway();

    void exitPromptShowsOverEverything();
    void appDrawnOnceTheSignUpScreenGoes();
    void everythingTappableIsThumbHigh();
    void titlesKeepTheirNumerals();

private:
    QString state() const { return stage->root().state(); }
    void setState(const QString& state) {
        stage->item<tovel::Label>(nameText(name::pagecontroller))->setText(state);
    }
    void back() { stage->key(Qt::Key_Escape); }
    void verifyShown(const QStringList& paths, bool shown) {
        for (const QString& path : paths)
            QVERIFY2(stage->shown(path) == shown, qPrintable(path));
    }

    // Declared before the stage so that it is destroyed after it: the screens are built on a
    // reference to this platform.
    std::unique_ptr<TestPlatform> platform;
    std::unique_ptr<Stage> stage;
};

// Runs before each test function and before each row of a data table, so no row sees the views or
// the quit count of another.
void ShellTest::init() {
    platform = std::make_unique<TestPlatform>();
    // The first star opens the unique_ptr, the second is TestPlatform's own operator that gives
    // the Platform.
    stage = std::make_unique<Stage>(**platform);
    stage->dismissSignUp();
}

// The stage must go first, since its screens refer to the platform.
void ShellTest::cleanup() {
    stage.reset();
    platform.reset();
}

void ShellTest::startsOnTheHomeMenu() {
    QCOMPARE(state(), nameText(state::home));
    verifyShown({"Home", "Home/Main", "Home/Gadgets", "Home/About"}, true);
    verifyShown({"Files", "CoursesMap", "StudyGroups", "Home/exitmenu"}, false);
    verifyShown(homePanels, false);
    verifyShown(containers, false);
    QVERIFY(stage->onScreen(QStringLiteral("Home/Gadgets/GPA")));
}

void ShellTest::tabShowsItsScreenAndHidesTheRest_data() {
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("screen");
    QTest::newRow("home") << "hometab"
                          << "Home";
    QTest::newRow("files") << "filestab"
                           << "Files";
    QTest::newRow("study groups") << "studygroupstab"
                                  << "StudyGroups";
    QTest::newRow("courses map") << "coursesmaptab"
                                 << "CoursesMap";
}

void ShellTest::tabShowsItsScreenAndHidesTheRest() {
    QFETCH(QString, tab);
    QFETCH(QString, screen);
    // An open tool panel, the exit prompt and an open subject, to see what a tab touches.
    stage->tap(QStringLiteral("Home/Gadgets/SteamTables"));
    stage->tap(QStringLiteral("filestab"));
    stage->tap(QStringLiteral("Files/PhysicsCourses"));
    stage->tap(QStringLiteral("hometab"));
    setState(nameText(state::home));
    back();
    QVERIFY(stage->shown(QStringLiteral("Home/exitmenu")));

    stage->tap(tab);
    QCOMPARE(state(), nameText(state::main));
    for (const QString& other : QStringList{"Home", "Files", "StudyGroups", "CoursesMap"})
        QVERIFY2(stage->shown(other) == (other == screen), qPrintable(other));
    verifyShown(containers, false);
    verifyShown({"Home/exitmenu"}, false);
    // Home's panels stay as they were.
    verifyShown({"Home/SteamTables"}, true);
    verifyShown({"Files/Physics/Buttons2"}, true);
}

void ShellTest::backActsOnTheState_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QStringList>("shows");
    QTest::addColumn<QStringList>("hides");
    QTest::addColumn<QString>("to");
    QTest::newRow("home") << nameText(state::home) << QStringList{"Home/exitmenu"} << QStringList{}
                          << nameText(state::exit);
    const QStringList mainHides =
        homePanels + QStringList{"Home/exitmenu", "Files", "CoursesMap", "StudyGroups"};
    QTest::newRow("main") << nameText(state::main)
                          << QStringList{"Home/Gadgets", "Home/Main", "Home"} << mainHides
                          << nameText(state::home);
    QTest::newRow("submain") << nameText(state::submain) << QStringList{}
                             << (choosers + QStringList{"Home/exitmenu"}) << nameText(state::main);
    QStringList pageStates;
    for (const Subject subject : {Subject::Engineering, Subject::Chemistry, Subject::Physics,
                                  Subject::Language, Subject::Calculus})
        pageStates << nameText(subjectRecord(subject).pageState);
    const QStringList holders{"Files/Engineering/EngMenus", "Files/Chemistry/Menus",
                              "Files/Physics/phMenu", "Files/Language/Menus",
                              "Files/Calculus/Menus"};
    for (qsizetype i = 0; i < pageStates.size(); ++i) {
        QTest::newRow(qPrintable(pageStates[i]))
            << pageStates[i] << QStringList{choosers[i]}
            << QStringList{holders[i], QStringLiteral("Home/exitmenu")} << nameText(state::submain);
    }
}

void ShellTest::backActsOnTheState() {
    QFETCH(QString, from);
    QFETCH(QStringList, shows);
    QFETCH(QStringList, hides);
    QFETCH(QString, to);
    // Every view that Back is to change starts the other way round, every container shown.
    for (const QString& path : shows)
        stage->item(path)->hide();
    for (const QString& path : hides)
        stage->item(path)->show();
    for (const QString& path : containers)
        stage->item(path)->show();
    // Set after the views are arranged, so that Back is the only step between this setup and the
    // checks.
    setState(from);
    back();
    QCOMPARE(state(), to);
    verifyShown(shows, true);
    verifyShown(hides, false);
    // Back never hides or shows a container itself.
    verifyShown(containers, true);
    // No row starts from exit, the one state where Back quits.
    QCOMPARE(platform->exit->quits, 0);
}

// States are compared with their case: "Home" is not "home", so Back must neither open the exit
// prompt nor move the state.
void ShellTest::backWithAnUnknownStateOnlyCancels() {
    setState(QStringLiteral("Home"));
    back();
    QCOMPARE(state(), QStringLiteral("Home"));
    QCOMPARE(platform->exit->quits, 0);
    verifyShown({"Home/exitmenu"}, false);
}

void ShellTest::backWalksFromStartToExit() {
    back();
    QCOMPARE(state(), nameText(state::exit));
    QVERIFY(stage->onScreen(QStringLiteral("Home/exitmenu")));
    QCOMPARE(platform->exit->quits, 0);
    back();
    QCOMPARE(platform->exit->quits, 1);
}

void ShellTest::backAfterTheHomeTabClosesThePanelFirst() {
    stage->tap(QStringLiteral("Home/Gadgets/GPA"));
    stage->tap(QStringLiteral("hometab"));
    QCOMPARE(state(), nameText(state::main));
    QVERIFY(stage->onScreen(QStringLiteral("Home/GPACalculator")));
    back();
    QCOMPARE(state(), nameText(state::home));
    verifyShown({"Home/GPACalculator"}, false);
    verifyShown({"Home/Main", "Home/Gadgets"}, true);
    back();
    QCOMPARE(state(), nameText(state::exit));
    back();
    QCOMPARE(platform->exit->quits, 1);
}

void ShellTest::menuShowsHomeAndKeepsTheState() {
    stage->tap(QStringLiteral("Home/Gadgets/QuickLinks"));
    stage->tap(QStringLiteral("filestab"));
    stage->tap(QStringLiteral("Files/ChemistryCourses"));
    QCOMPARE(state(), nameText(state::submain));
    stage->key(Qt::Key_Menu);
    QCOMPARE(state(), nameText(state::submain));
    verifyShown({"Home"}, true);
    verifyShown({"Files", "CoursesMap", "StudyGroups", "Home/exitmenu"}, false);
    // The panel that was open comes back with Home.
    QVERIFY(stage->onScreen(QStringLiteral("Home/QuickLinks")));
    // Back now acts inside the hidden Files screen before it reaches Home.
    back();
    QCOMPARE(state(), nameText(state::main));
    QVERIFY(stage->onScreen(QStringLiteral("Home/QuickLinks")));
    back();
    QCOMPARE(state(), nameText(state::home));
    verifyShown({"Home/QuickLinks"}, false);
    back();
    QCOMPARE(state(), nameText(state::exit));
}

void ShellTest::menuWhileTheExitPromptIsUpLeavesTheStateExit() {
    back();
    QVERIFY(stage->shown(QStringLiteral("Home/exitmenu")));
    stage->key(Qt::Key_Menu);
    verifyShown({"Home/exitmenu"}, false);
    QCOMPARE(state(), nameText(state::exit));
    back();
    QCOMPARE(platform->exit->quits, 1);
}

void ShellTest::otherKeysDoNothing() {
    stage->tap(QStringLiteral("filestab"));
    for (const int key : {Qt::Key_A, Qt::Key_Shift, Qt::Key_Return, Qt::Key_Home})
        stage->key(key);
    QCOMPARE(state(), nameText(state::main));
    verifyShown({"Files"}, true);
    verifyShown({"Home"}, false);
}

void ShellTest::aboutOpensAndCloses() {
    for (const bool afterHomeTab : {false, true}) {
        if (afterHomeTab)
            stage->tap(QStringLiteral("hometab"));
        stage->tap(QStringLiteral("Home/About"));
        QCOMPARE(state(), nameText(state::main));
        QVERIFY(stage->onScreen(QStringLiteral("Home/AboutMenu")));
        verifyShown({"Home/Main", "Home/Gadgets"}, false);
        stage->tap(QStringLiteral("Home/About"));
        QCOMPARE(state(), nameText(state::home));
        verifyShown({"Home/AboutMenu"}, false);
        verifyShown({"Home/Main", "Home/Gadgets"}, true);
    }
}

void ShellTest::toolButtonOpensItsPanel_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("panel");
    QTest::newRow("interpolator") << "Interpolator"
                                  << "InterpolatorMenu";
    QTest::newRow("steam tables") << "SteamTables"
                                  << "SteamTables";
    QTest::newRow("quick links") << "QuickLinks"
                                 << "QuickLinks";
    QTest::newRow("gpa") << "GPA"
                         << "GPACalculator";
}

void ShellTest::toolButtonOpensItsPanel() {
    QFETCH(QString, button);
    QFETCH(QString, panel);
    stage->tap(QStringLiteral("Home/Gadgets/") + button);
    QCOMPARE(state(), nameText(state::main));
    for (const QString& other :
         QStringList{"InterpolatorMenu", "SteamTables", "QuickLinks", "GPACalculator"})
        QVERIFY2(stage->shown(QStringLiteral("Home/") + other) == (other == panel),
                 qPrintable(other));
    verifyShown({"Home/Main", "Home/Gadgets", "Home/exitmenu", "Home/AboutMenu"}, false);
    QVERIFY(stage->onScreen(QStringLiteral("Home/") + panel + QStringLiteral("/closeb")));
}

void ShellTest::closeButtonReturnsToTheMenu_data() {
    toolButtonOpensItsPanel_data();
}

void ShellTest::closeButtonReturnsToTheMenu() {
    QFETCH(QString, button);
    QFETCH(QString, panel);
    stage->tap(QStringLiteral("Home/Gadgets/") + button);
    stage->tap(QStringLiteral("Home/") + panel + QStringLiteral("/closeb"));
    QCOMPARE(state(), nameText(state::home));
    verifyShown({"Home/Main", "Home/Gadgets"}, true);
    verifyShown(homePanels, false);
}

void ShellTest::aboutBesideAnOpenTool() {
    stage->tap(QStringLiteral("Home/Gadgets/SteamTables"));
    stage->tap(QStringLiteral("Home/About"));
    QCOMPARE(state(), nameText(state::main));
    verifyShown({"Home/AboutMenu", "Home/SteamTables"}, true);
    stage->tap(QStringLiteral("Home/About"));
    QCOMPARE(state(), nameText(state::home));
    verifyShown({"Home/Main", "Home/Gadgets", "Home/SteamTables"}, true);
    verifyShown({"Home/AboutMenu"}, false);
    // The tool buttons lie under the open panel; the tool's own close button is on top.
    stage->tap(QStringLiteral("Home/SteamTables/closeb"));
    stage->tap(QStringLiteral("Home/Gadgets/GPA"));
    QCOMPARE(state(), nameText(state::main));
    verifyShown({"Home/GPACalculator"}, true);
    verifyShown({"Home/SteamTables", "Home/InterpolatorMenu", "Home/QuickLinks"}, false);
}

void ShellTest::closingAToolBesideTheAboutPanel() {
    stage->tap(QStringLiteral("Home/Gadgets/Interpolator"));
    stage->tap(QStringLiteral("Home/About"));
    // The About panel lies over the tool; the close button is reached as Home would wire it.
    QVERIFY(!stage->onScreen(QStringLiteral("Home/Main")));
    stage->item<tovel::Button>(QStringLiteral("Home/InterpolatorMenu/closeb"))->tapped();
    QCOMPARE(state(), nameText(state::home));
    verifyShown({"Home/Main", "Home/Gadgets", "Home/AboutMenu"}, true);
    verifyShown({"Home/InterpolatorMenu"}, false);
    stage->tap(QStringLiteral("Home/About"));
    QCOMPARE(state(), nameText(state::home));
    verifyShown({"Home/AboutMenu"}, false);
}

void ShellTest::toolButtonTakesTheExitPromptAway() {
    back();
    QVERIFY(stage->shown(QStringLiteral("Home/exitmenu")));
    stage->tap(QStringLiteral("Home/Gadgets/QuickLinks"));
    verifyShown({"Home/exitmenu"}, false);
    QCOMPARE(state(), nameText(state::main));
    back();
    QCOMPARE(state(), nameText(state::home));
    verifyShown({"Home/Main", "Home/Gadgets"}, true);
}

// Back at start-up, while the sign-up screen still covers the app, shows the prompt over the
// cover; and the prompt is opaque, so it reads the same over the cover as over Home.
void ShellTest::exitPromptShowsOverEverything() {
    QImage prompts[2];
    for (const bool signUpShowing : {true, false}) {
        TestPlatform covered;
        Stage signUp(*covered);
        if (!signUpShowing)
            signUp.dismissSignUp();
        QCOMPARE(signUp.onScreen(QStringLiteral("SignUp")), signUpShowing);
        signUp.key(Qt::Key_Escape);
        QCOMPARE(signUp.root().state(), nameText(state::exit));
        QGraphicsObject* exitmenu = signUp.item(QStringLiteral("Home/exitmenu"));
        QVERIFY(exitmenu->isVisible());
        const QRectF area = exitmenu->sceneBoundingRect();
        QVERIFY(area.height() >= tovel::theme::touchSize);
        // Wherever in the prompt a finger is, the prompt is what lies on top there.
        for (const QPointF at :
             {area.center(), area.topLeft() + QPointF(4, 4), area.bottomRight() - QPointF(4, 4)}) {
            QGraphicsItem* top = signUp.view().itemAt(signUp.view().mapFromScene(at));
            QGraphicsItem* prompt = signUp.item(QStringLiteral("ExitPrompt"));
            QVERIFY2(top == prompt || (top && top->parentItem() == prompt),
                     qPrintable(QStringLiteral("at %1,%2").arg(at.x()).arg(at.y())));
        }
        // Its rounded corners and soft edges aside.
        const qreal corner = tovel::theme::radius;
        prompts[signUpShowing ? 0 : 1] =
            signUp.grab().copy(area.adjusted(corner, 3, -corner, -3).toAlignedRect());
        // Still only a notice: the second Back leaves the app.
        signUp.key(Qt::Key_Escape);
        QCOMPARE(covered.exit->quits, 1);
    }
    QCOMPARE(prompts[0], prompts[1]);
}

// The app under the sign-up screen is left undrawn while the screen covers it, and comes back
// whole when the screen goes.
void ShellTest::appDrawnOnceTheSignUpScreenGoes() {
    TestPlatform covered;
    Stage signUp(*covered);
    const QPoint tabBar(5, static_cast<int>(tovel::theme::stageHeight) - 5);
    QVERIFY(signUp.grab().pixelColor(tabBar) != tovel::theme::primary());
    signUp.dismissSignUp();
    QCOMPARE(signUp.grab().pixelColor(tabBar), tovel::theme::primary());
    QCOMPARE(signUp.grab().pixelColor(QPoint(5, 5)), tovel::theme::primary());
}

// Every item that takes a tap, in every screen and panel, shown or not, is at least as high as
// a thumb is wide.
void ShellTest::everythingTappableIsThumbHigh() {
    QStringList low;
    for (QGraphicsItem* item : stage->root().scene()->items()) {
        if (!(item->acceptedMouseButtons() & Qt::LeftButton))
            continue;
        const QRectF box = item->boundingRect();
        if (box.height() + 0.01 < tovel::theme::touchSize) {
            const QGraphicsObject* object = item->toGraphicsObject();
            low << QStringLiteral("%1 (%2 high)")
                       .arg(object ? object->objectName() : QStringLiteral("?"))
                       .arg(box.height());
        }
    }
    QVERIFY2(low.isEmpty(), qPrintable(low.join(QStringLiteral(", "))));
}

// A course's number stays with its name when a title wraps: no line holds a lone "I" or "II".
void ShellTest::titlesKeepTheirNumerals() {
    static const QRegularExpression loneNumeral(QStringLiteral("^(I{1,3}|IV|V|[0-9]+)$"));
    const auto check = [](const QString& title, const tovel::FittedText& fitted) {
        QVERIFY2(fitted.whole, qPrintable(title));
        for (const QString& line : fitted.lines)
            QVERIFY2(!loneNumeral.match(line.trimmed()).hasMatch(),
                     qPrintable(title + QStringLiteral(": ") + fitted.lines.join(u'|')));
    };
    int tiles = 0;
    for (QGraphicsItem* item : stage->root().scene()->items()) {
        auto* button = qobject_cast<tovel::CourseButton*>(item->toGraphicsObject());
        if (!button || button->look() != tovel::CourseButton::Look::Tile)
            continue;
        ++tiles;
        check(button->objectName(), button->tileTitle());
    }
    QCOMPARE(tiles, 41);
    for (const QString& course : tovel::CoursesMap::courseNames())
        check(course, tovel::CoursesMap::courseText(course));
}

// Builds the application object and runs the slots. The moc output is included below because the
// class with Q_OBJECT is declared in this source file.
QTEST_MAIN(ShellTest)
#include "tst_shell.moc"
