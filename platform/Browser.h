#pragma once

#include <QString>
#include <QUrl>

namespace tovel {

// Opening a web page in the system browser: an outer edge of the app, replaced in tests.
class Browser {
public:
    virtual ~Browser() = default;
    // window names the browser window to open the page in ("_blank" for a new one).
    virtual void open(const QUrl& address, const QString& window) = 0;
};

class SystemBrowser final : public Browser {
public:
    void open(const QUrl& address, const QString& window) override;
};

} // namespace tovel
