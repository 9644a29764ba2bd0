#include "library/db.h"

#include "platform/Label.h"

namespace tovel {

db::db(Platform& platform, const QString& name, QGraphicsItem* parent)
    : DownloadRow(platform, name, parent)
    , urll_(new Label(QStringLiteral("urll"), QString(), this)) {
    // The address is for the download, not for the student: the name says what the file is.
    urll_->hide();
}

// The text as the list gave it, spaces included; they go out percent-encoded, as a browser
// sends a typed address.
QUrl db::address() const {
    return QUrl(urll_->text());
}

} // namespace tovel
