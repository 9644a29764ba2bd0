#include "TestKit.h"

#include "platform/Theme.h"

#include <QApplication>
#include <QPainter>
#include <QtMath>
#include <QTest>
#include <QWindow>

namespace tovel::test {

void ScriptedChooser::choose(const QString& suggestedName,
                             std::function<void(const QString&)> done) {
    proposed << suggestedName;
    QString answer;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    // Called before choose() returns. When the script has run out the answer is empty, which means
    // cancel.
    done(answer);
}

void RecordingBrowser::open(const QUrl& address, const QString& window) {
    opened << address;
    windows << window;
}

QUrl TestPlatform::unreachableServer() { return QUrl(QStringLiteral("http://127.0.0.1:9/")); }

TestPlatform::TestPlatform(const QUrl& serverBaseUrl)
    : TestPlatform(AppSettings::defaults(serverBaseUrl)) {}

TestPlatform::TestPlatform(AppSettings settings) {
    Platform::Edges edges;
    auto chooserOwned = std::make_unique<ScriptedChooser>();
    auto browserOwned = std::make_unique<RecordingBrowser>();
    auto exitOwned = std::make_unique<CountingExit>();
    // Taken before the moves below, which leave the owning pointers empty. They stay good only
    // while the Platform lives.
    chooser = chooserOwned.get();
    browser = browserOwned.get();
    exit = exitOwned.get();
    edges.saveChooser = std::move(chooserOwned);
    edges.browser = std::move(browserOwned);
    edges.appExit = std::move(exitOwned);
    edges.clockMode = StepClock::Mode::Manual;
    // The folder is declared before the Platform, so it is removed after it.
    edges.storeDirectory = storeDirectory.path();
    platform = std::make_unique<Platform>(std::move(settings), std::move(edges));
}

Stage::Stage(Platform& platform)
    : scene_(0, 0, theme::stageWidth, theme::stageHeight) {
    root_ = new RootScreen(platform);
    // From here the scene owns the root screen and deletes it.
    scene_.addItem(root_);
    view_ = std::make_unique<StageView>(&scene_);
    view_->show();
    if (!QTest::qWaitForWindowExposed(view_.get()))
        qFatal("the stage's window did not show");
}

Stage::~Stage() { view_.reset(); }

QGraphicsObject* Stage::item(const QString& path) const { return root_->at(path); }

void Stage::tap(const QString& path) { tap(item(path)); }

void tapItem(QGraphicsView& view, QGraphicsItem* item) {
    // The middle is found in the item's own coordinates, then turned into scene and view
    // positions. Nothing checks that the item got the click, so a test must look at its effect.
    const QPointF scenePoint = item->mapToScene(item->boundingRect().center());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                      view.mapFromScene(scenePoint));
}

void Stage::tap(QGraphicsItem* item) { tapItem(*view_, item); }

ItemView::ItemView(QGraphicsItem* item) {
    scene_.addItem(item);
    const QRectF area = item->mapRectToScene(item->boundingRect());
    scene_.setSceneRect(area);
    view_.setScene(&scene_);
    // Rounds up and adds a margin: an item 100.2 wide gets a view of 111.
    view_.setFixedSize(qCeil(area.width()) + 10, qCeil(area.height()) + 10);
    view_.show();
    if (!QTest::qWaitForWindowExposed(&view_))
        qFatal("the test's window did not show");
}

void Stage::key(int key, Qt::KeyboardModifiers modifiers) {
    // Sent to the window rather than to a widget, so the key takes the usual route to whatever has
    // the focus.
    QTest::keyClick(view_->windowHandle(), static_cast<Qt::Key>(key), modifiers);
}

void Stage::type(const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    // Without a focused widget the text goes to the view.
    QTest::keyClicks(focus ? focus : view_.get(), text);
}

bool Stage::shown(const QString& path) const { return isShown(item(path)); }

// False also when the item's own flag is set but a view above it is hidden.
bool Stage::onScreen(const QString& path) const { return item(path)->isVisible(); }

void Stage::dismissSignUp() {
    item(QStringLiteral("SignUp"))->hide();
    item(QStringLiteral("Check"))->hide();
}

QImage Stage::grab() {
    QImage image(static_cast<int>(theme::stageWidth), static_cast<int>(theme::stageHeight),
                 QImage::Format_ARGB32);
    // A new image holds undefined pixels, so it is cleared before the scene is painted on it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    scene_.render(&painter);
    return image;
}

} // namespace tovel::test
