#pragma once

#include "platform/Platform.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <memory>

namespace tovel {
class Label;
}

namespace tovel::test {

// The save prompt, answered from a script: each prompt takes the next answer (a path, or the
// empty text for "cancel") and records the name it proposed.
class ScriptedChooser final : public SaveLocationChooser {
public:
    void choose(const QString& suggestedName, std::function<void(const QString&)> done) override;

    std::deque<QString> answers;
    QStringList proposed;
};

class RecordingBrowser final : public Browser {
public:
    void open(const QUrl& address, const QString& window) override;

    QList<QUrl> opened;
    QStringList windows;
};

class CountingExit final : public AppExit {
public:
    void quit() override { ++quits; }
    int quits = 0;
};

// A Platform as the app builds it, with its outer edges replaced, a clock stepped by hand
// and local stores in a folder of its own.
class TestPlatform {
public:
    // No server listens on this address: requests to it fail at once.
    static QUrl unreachableServer();

    // The save prompt: answered from a script, or the system's own dialog.
    enum class SavePrompt { Scripted, System };

    explicit TestPlatform(const QUrl& serverBaseUrl = unreachableServer(),
                          SavePrompt prompt = SavePrompt::Scripted);
    explicit TestPlatform(AppSettings settings, SavePrompt prompt = SavePrompt::Scripted);

    Platform& operator*() { return *platform; }
    Platform* operator->() { return platform.get(); }

    QTemporaryDir storeDirectory;
    // Null with the system's save dialog.
    ScriptedChooser* chooser = nullptr;
    RecordingBrowser* browser = nullptr;
    CountingExit* exit = nullptr;
    std::unique_ptr<Platform> platform;
};

// Taps the middle of the item's shown area through the view, as a finger would: an item that
// is hidden, covered or clipped away there does not get it.
void tapItem(QGraphicsView& view, QGraphicsItem* item);

// Why a label that fits its text does not show that text whole inside its box: cut short, a
// line wider than the box, more lines than the box is high; empty when it shows it whole.
QString notShownWhole(const Label* label);

// Requests that the views from this one down have sent and that have not ended yet, counted
// by the loaders that sent them, wherever in that part of the screen tree a loader lives.
int pendingRequests(const QGraphicsItem* view);

// WCAG contrast ratio of two colours, 1 to 21.
double contrast(const QColor& a, const QColor& b);

// One piece of a screen alone on a real view of its size, for tests of that piece.
class ItemView {
public:
    // The scene takes the item and deletes it with itself.
    explicit ItemView(QGraphicsItem* item);

    void tap(QGraphicsItem* item) { tapItem(view_, item); }
    QGraphicsView& view() { return view_; }

private:
    QGraphicsScene scene_;
    QGraphicsView view_;
};

} // namespace tovel::test
