#pragma once

#include "platform/AppExit.h"
#include "platform/AppSettings.h"
#include "platform/Browser.h"
#include "platform/Downloads.h"
#include "platform/Keys.h"
#include "platform/LocalStore.h"
#include "platform/StepClock.h"
#include "platform/VariablesLoader.h"

#include <QNetworkAccessManager>

#include <map>
#include <memory>

namespace tovel {

// Everything the screens need of the system, handed down the screen tree at construction.
// Tests build the same object and replace only its outer edges.
class Platform {
public:
    struct Edges {
        std::unique_ptr<SaveLocationChooser> saveChooser;
        std::unique_ptr<Browser> browser;
        std::unique_ptr<AppExit> appExit;
        StepClock::Mode clockMode = StepClock::Mode::Timed;
        // Where the local stores live; the app's data folder when empty.
        QString storeDirectory;
    };

    // The system's own edges: save dialog, system browser, application exit, timed clock.
    static Edges systemEdges();

    Platform(AppSettings settings, Edges edges);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    const AppSettings& settings() const { return settings_; }
    // An address under ServerBaseUrl, from a path relative to it ("TovelApp/Arabic 100.txt");
    // the path is taken as it reads, spaces included, and encoded for the request.
    QUrl serverAddress(const QString& relativePath) const;

    QNetworkAccessManager& network() { return network_; }
    StepClock& clock() { return clock_; }
    Downloads& downloads() { return *downloads_; }
    Browser& browser() { return *edges_.browser; }
    AppExit& appExit() { return *edges_.appExit; }
    Keys& keys() { return *keys_; }

    // A loader for one request, gone once the request has ended.
    VariablesLoader* oneShotLoader(QObject* parent);

    // The store of that name; every caller that opens one name shares one store.
    LocalStore& localStore(const QString& name);

private:
    AppSettings settings_;
    Edges edges_;
    QNetworkAccessManager network_;
    StepClock clock_;
    std::unique_ptr<Downloads> downloads_;
    std::unique_ptr<Keys> keys_;
    std::map<QString, std::unique_ptr<LocalStore>> stores_;
};

} // namespace tovel
