#include "platform/Browser.h"

#include <QDesktopServices>

namespace tovel {

// The system browser decides itself where a page opens, and opens every page on its own.
void SystemBrowser::open(const QUrl& address, const QString&) {
    QDesktopServices::openUrl(address);
}

} // namespace tovel
