#include "library/CourseFileRow.h"

#include "platform/Label.h"

namespace tovel {

CourseFileRow::CourseFileRow(Platform& platform, const QString& name, QGraphicsItem* parent)
    : DownloadRow(platform, name, parent)
    , address_(new Label(QStringLiteral("urll"), QString(), this)) {
    // The address is for the download, not for the student: the name says what the file is.
    address_->hide();
}

// The text as the list gave it, spaces included; they go out percent-encoded, as a browser
// sends a typed address.
QUrl CourseFileRow::address() const {
    return QUrl(address_->text());
}

} // namespace tovel
