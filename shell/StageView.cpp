/*
 * Shows one fixed-size scene in a window of whatever size: the visible area is pinned at
 * construction, and each resize works out the scale afresh so the whole stage fits.
 */
#include "shell/StageView.h"

#include "platform/Theme.h"

namespace tovel {

StageView::StageView(QGraphicsScene* scene, QWidget* parent)
    : QGraphicsView(scene, parent) {
    setSceneRect(0, 0, theme::stageWidth, theme::stageHeight);
    // Bars that came and went would change the viewport's size and so trigger another fit.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(QColor(0x10, 0x16, 0x22));
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                   QPainter::SmoothPixmapTransform);
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    setAttribute(Qt::WA_AcceptTouchEvents);
    resize(static_cast<int>(theme::stageWidth), static_cast<int>(theme::stageHeight));
}

void StageView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    fitInView(sceneRect(), Qt::KeepAspectRatio);
}

} // namespace tovel
