#include "library/DownloadRow.h"

#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/Theme.h"

#include <QPainter>

#include <cmath>

namespace tovel {

namespace {

// Thick enough to read at a glance, along the bottom edge of the row's card.
constexpr qreal barHeight = 8;
constexpr qreal barTop = DownloadRow::rowHeight - barHeight;
constexpr qreal buttonWidth = 104;
constexpr qreal buttonLeft = DownloadRow::fullWidth - buttonWidth - theme::margin;

} // namespace

DownloadRow::DownloadRow(Platform& platform, const QString& name, QGraphicsItem* parent)
    : View(name, parent)
    , platform_(platform) {
    setSize(fullWidth, rowHeight);
    setFill(theme::surface());

    // A long name takes up to three lines, in smaller type if it must, but is never cut:
    // editions and authors at its end tell books apart.
    auto* fileName = new Label(QStringLiteral("nam"), QString(), this);
    fileName->setRect(QRectF(theme::margin, 4, buttonLeft - 12 - theme::margin, barTop - 6));
    fileName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fileName->setFitDownTo(12);

    auto* button = new Button(QStringLiteral("butt"), QStringLiteral("Download"), this);
    button->setRect(QRectF(buttonLeft, 4, buttonWidth, theme::touchSize));
    defineHandler(QStringLiteral("downloadf"), [this] { download(); });
    runHandlerOn(button, &Button::tapped, QStringLiteral("downloadf"));

    bar_ = new View(QStringLiteral("progbar"), this);
    bar_->setPos(0, barTop);
    bar_->setSize(0, barHeight);
    // Deep blue against the pale track and the white card, at well over 3:1 to both.
    bar_->setFill(theme::primary());

    percentText_ = new Label(QStringLiteral("progtxt"), QString(), this);
    percentText_->setRect(
        QRectF(buttonLeft, 4 + theme::touchSize, buttonWidth, barTop - 4 - theme::touchSize));
    percentText_->setAlignment(Qt::AlignCenter);
    percentText_->setFont(theme::font(theme::Type::Caption));
    percentText_->setColor(theme::textMuted());
}

void DownloadRow::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                        QWidget* widget) {
    View::paint(painter, option, widget);
    // The empty part of the bar, so that a bar that has not moved yet still reads as one.
    painter->fillRect(QRectF(0, barTop, fullWidth, barHeight), theme::surfaceAlt());
}

DownloadRow::ProgressListener DownloadRow::progressHandler() {
    return [text = percentText_, bar = bar_](qint64 loaded, qint64 total) {
        const double q = static_cast<double>(loaded) / static_cast<double>(total);
        // Multiplied in this order and cut, never rounded: 29 of 100 reads "28.9%".
        double k = std::trunc((q * 100) * 10);
        if (!std::isfinite(k))
            k = 0;
        QString percent = QString::number(k / 10, 'f', 1);
        if (percent.endsWith(QLatin1String(".0")))
            percent.chop(2);
        text->setText(percent + u'%');
        // A size that the server did not tell gives no fraction: the bar stays where it was.
        if (std::isfinite(q))
            bar->setSize(q * fullWidth, barHeight);
    };
}

void DownloadRow::download() {
    Download* download = platform_.downloads().start(QNetworkRequest(address()));
    connect(download, &Download::progress, this, progressHandler());
}

} // namespace tovel
