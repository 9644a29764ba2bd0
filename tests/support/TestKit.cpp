#include "TestKit.h"

#include "core/Navigation.h"

#include "platform/DropDown.h"
#include "platform/Label.h"
#include "platform/Theme.h"
#include "platform/VariablesLoader.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

#include <QtMath>
#include <cmath>

#include <algorithm>

namespace tovel::test {

void ScriptedChooser::choose(const QString& suggestedName,
                             std::function<void(const QString&)> done) {
    proposed << suggestedName;
    QString answer;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    done(answer);
}

void RecordingBrowser::open(const QUrl& address, const QString& window) {
    opened << address;
    windows << window;
}

QUrl TestPlatform::unreachableServer() {
    return QUrl(QStringLiteral("http://127.0.0.1:9/"));
}

TestPlatform::TestPlatform(const QUrl& serverBaseUrl, SavePrompt prompt)
    : TestPlatform(AppSettings::defaults(serverBaseUrl), prompt) {}

TestPlatform::TestPlatform(AppSettings settings, SavePrompt prompt) {
    Platform::Edges edges;
    auto browserOwned = std::make_unique<RecordingBrowser>();
    auto exitOwned = std::make_unique<CountingExit>();
    browser = browserOwned.get();
    exit = exitOwned.get();
    if (prompt == SavePrompt::Scripted) {
        auto chooserOwned = std::make_unique<ScriptedChooser>();
        chooser = chooserOwned.get();
        edges.saveChooser = std::move(chooserOwned);
    } else {
        edges.saveChooser = std::make_unique<FileDialogChooser>();
    }
    edges.browser = std::move(browserOwned);
    edges.appExit = std::move(exitOwned);
    edges.clockMode = StepClock::Mode::Manual;
    edges.storeDirectory = storeDirectory.path();
    platform = std::make_unique<Platform>(std::move(settings), std::move(edges));
}

Stage::Stage(Platform& platform)
    : scene_(0, 0, theme::stageWidth, theme::stageHeight) {
    root_ = new RootScreen(platform);
    // As the app's window has it.
    scene_.setItemIndexMethod(QGraphicsScene::NoIndex);
    scene_.addItem(root_);
    view_ = std::make_unique<StageView>(&scene_);
    view_->show();
    if (!QTest::qWaitForWindowExposed(view_.get()))
        qFatal("the stage's window did not show");
}

Stage::~Stage() {
    view_.reset();
}

QGraphicsObject* Stage::item(const QString& path) const {
    return root_->at(path);
}

void Stage::tap(const QString& path) {
    tap(item(path));
}

QString notShownWhole(const Label* label) {
    const FittedText fitted = label->fitted();
    const QRectF box = label->textBox();
    if (!fitted.whole)
        return QStringLiteral("cut short");
    const auto letters = [](QString text) {
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        return text;
    };
    if (letters(fitted.lines.join(QString())) != letters(label->text()))
        return QStringLiteral("shows \"%1\"").arg(fitted.lines.join(u'|'));
    const QFontMetricsF metrics(fitted.font);
    for (const QString& line : fitted.lines) {
        if (metrics.horizontalAdvance(line) > box.width() + 0.5)
            return QStringLiteral("\"%1\" is wider than %2").arg(line).arg(box.width());
    }
    if (fitted.lineHeight * static_cast<qreal>(fitted.lines.size()) > box.height() + 0.5)
        return QStringLiteral("%1 lines are higher than %2")
            .arg(fitted.lines.size())
            .arg(box.height());
    return {};
}

int pendingRequests(const QGraphicsItem* view) {
    int pending = 0;
    if (const QGraphicsObject* object = view->toGraphicsObject()) {
        for (auto* loader : object->findChildren<VariablesLoader*>(Qt::FindDirectChildrenOnly))
            pending += loader->pending();
    }
    for (const QGraphicsItem* child : view->childItems())
        pending += pendingRequests(child);
    return pending;
}

double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void tapItem(QGraphicsView& view, QGraphicsItem* item) {
    const QPointF scenePoint = item->mapToScene(item->boundingRect().center());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                      view.mapFromScene(scenePoint));
}

void Stage::tap(QGraphicsItem* item) {
    tapItem(*view_, item);
}

ItemView::ItemView(QGraphicsItem* item) {
    scene_.addItem(item);
    const QRectF area = item->mapRectToScene(item->boundingRect());
    scene_.setSceneRect(area);
    view_.setScene(&scene_);
    view_.setFixedSize(qCeil(area.width()) + 10, qCeil(area.height()) + 10);
    view_.show();
    if (!QTest::qWaitForWindowExposed(&view_))
        qFatal("the test's window did not show");
}

void Stage::key(int key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(view_->windowHandle(), static_cast<Qt::Key>(key), modifiers);
}

void Stage::type(const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClicks(focus ? focus : view_.get(), text);
}

bool Stage::shown(const QString& path) const {
    return isShown(item(path));
}

bool Stage::onScreen(const QString& path) const {
    return item(path)->isVisible();
}

void Stage::dismissSignUp() {
    item(nameText(name::signUp))->hide();
    item(nameText(name::check))->hide();
}

DropDownList* Stage::openList(const QString& path) {
    tap(path);
    DropDownList* list = DropDownList::of(&scene_);
    return list && list->isOpen() && list->owner() == item(path) ? list : nullptr;
}

bool Stage::scrollListTo(int index) {
    DropDownList* list = DropDownList::of(&scene_);
    if (!list || !list->isOpen() || index < 0 || index >= list->rows().size())
        return false;
    QGraphicsItem* row = list->rows()[index];
    const QRectF window = list->shownArea();
    for (int step = 0; step < 100; ++step) {
        const qreal centre = row->sceneBoundingRect().center().y();
        const qreal margin = DropDownList::rowHeight / 2;
        if (centre >= window.top() + margin && centre <= window.bottom() - margin)
            return true;
        // A finger drags the rows the other way from where it wants to go, at most a few rows
        // at a time, starting inside the list.
        const qreal wanted = centre < window.top() + margin ? window.top() + margin - centre
                                                            : window.bottom() - margin - centre;
        const qreal by = std::clamp<qreal>(wanted, -window.height() / 3, window.height() / 3);
        const QPointF from(window.center().x(), window.center().y() - by / 2);
        const QPoint start = view_->mapFromScene(from);
        const QPoint end = view_->mapFromScene(from + QPointF(0, by));
        QTest::mousePress(view_->viewport(), Qt::LeftButton, Qt::NoModifier, start);
        const int moves = 4;
        for (int i = 1; i <= moves; ++i)
            QTest::mouseMove(view_->viewport(), start + (end - start) * i / moves);
        QTest::mouseRelease(view_->viewport(), Qt::LeftButton, Qt::NoModifier, end);
    }
    return false;
}

bool Stage::pickFromList(int index) {
    if (!scrollListTo(index))
        return false;
    tap(DropDownList::of(&scene_)->rows()[index]);
    return true;
}

QStringList Stage::tryEveryListItem(const QString& path) {
    QStringList problems;
    auto* dropDown = item<DropDown>(path);
    const QRectF stage = scene_.sceneRect();
    for (int i = 0; i < dropDown->items().size(); ++i) {
        const QString what =
            QStringLiteral("%1 item %2 (%3)").arg(path).arg(i).arg(dropDown->items()[i]);
        DropDownList* list = openList(path);
        if (!list) {
            problems << what + QStringLiteral(": no list opened");
            break;
        }
        if (!scrollListTo(i)) {
            problems << what + QStringLiteral(": not brought into sight");
            list->close();
            continue;
        }
        QGraphicsItem* row = list->rows()[i];
        const QRectF shown = row->sceneBoundingRect();
        const QPointF centre = shown.center();
        if (view_->itemAt(view_->mapFromScene(centre)) != row)
            problems << what + QStringLiteral(": another item lies over its centre");
        if (!stage.contains(shown))
            problems << what + QStringLiteral(": not inside the stage");
        if (shown.height() < theme::touchSize)
            problems << what + QStringLiteral(": lower than a thumb");
        tapItem(*view_, row);
        if (list->isOpen())
            problems << what + QStringLiteral(": the list stayed open");
        if (dropDown->selectedIndex() != i)
            problems << what + QStringLiteral(": a tap selected %1").arg(dropDown->selectedIndex());
    }
    return problems;
}

QImage Stage::grab() {
    QImage image(static_cast<int>(theme::stageWidth), static_cast<int>(theme::stageHeight),
                 QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    scene_.render(&painter);
    return image;
}

} // namespace tovel::test
