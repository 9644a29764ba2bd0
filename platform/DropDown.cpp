/*
 * Forwards item and selection calls to a combo box held in a graphics proxy, so the box alone
 * keeps the list and its state, and paints only an arrow over the finished widget.
 */
#include "platform/DropDown.h"

#include "platform/Theme.h"

#include <QComboBox>
#include <QPainter>

namespace tovel {

DropDown::DropDown(const QString& name, QGraphicsItem* parent)
    : QGraphicsProxyWidget(parent)
    , combo_(new QComboBox) {
    setObjectName(name);
    combo_->setObjectName(name);
    setWidget(combo_); // the proxy owns the box from here on
    setSize(200, theme::touchSize);
}

void DropDown::setItems(const QStringList& items) {
    // Clearing resets the index to -1; adding to the empty box then selects the first item, so an
    // earlier selection doesn't survive. An empty list leaves -1.
    combo_->clear();
    combo_->addItems(items);
}

QStringList DropDown::items() const {
    QStringList out;
    for (int i = 0; i < combo_->count(); ++i)
        out << combo_->itemText(i);
    return out;
}

int DropDown::selectedIndex() const { return combo_->currentIndex(); }

void DropDown::setSelectedIndex(int index) { combo_->setCurrentIndex(index); }

QString DropDown::selectedLabel() const { return combo_->currentText(); }

void DropDown::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    QGraphicsProxyWidget::paint(painter, option, widget);
    // The themed box draws no arrow of its own, and without one a list looks like a field.
    const QRectF r = rect();
    // In a box 200 wide the tip lies at x 180 and the arms reach from 175 to 185, 5 above it.
    const QPointF tip(r.right() - 20, r.center().y() + 3);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(theme::textMuted(), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPolyline(QList<QPointF>{tip + QPointF(-5, -5), tip, tip + QPointF(5, -5)});
    painter->restore();
}

void DropDown::setSize(qreal width, qreal height) {
    combo_->setFixedSize(qRound(width), qRound(height));
    resize(width, height);
}

} // namespace tovel
