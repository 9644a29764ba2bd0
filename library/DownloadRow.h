#pragma once

#include "platform/View.h"

#include <QUrl>

#include <functional>

namespace tovel {

class Label;
class Platform;

// One file that a student can download: its name, a download button, and under them the
// progress of the latest report of any of its downloads, as a percentage and as a bar that
// grows across the whole row. The row keeps nothing of its downloads: each tap starts one more,
// and every report overwrites what the last one wrote.
class DownloadRow : public View {
    Q_OBJECT
public:
    static constexpr qreal fullWidth = 480; // of the row, and of the bar when it is full
    // Rows stand 90 apart on their page; the card leaves a gap to the next one.
    static constexpr qreal rowHeight = 72;

    // The listener of one download: given the bytes loaded and the bytes total of a report, it
    // writes this row's `progtxt` and `progbar`.
    using ProgressListener = std::function<void(qint64 loaded, qint64 total)>;
    ProgressListener progressHandler();

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // One more download of address(), to a place the student picks: the tap handler of `butt`,
    // registered as `downloadf`.
    void download();

protected:
    DownloadRow(Platform& platform, const QString& name, QGraphicsItem* parent);

    // What a tap downloads, read at the moment of the tap.
    virtual QUrl address() const = 0;

private:
    Platform& platform_;
    Label* percentText_ = nullptr;
    View* bar_ = nullptr;
};

} // namespace tovel
