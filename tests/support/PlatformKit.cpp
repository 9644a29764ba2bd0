#include "PlatformKit.h"

#include "platform/Label.h"
#include "platform/VariablesLoader.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTest>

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

} // namespace tovel::test
