#include "platform/DropDown.h"

#include "platform/DropDownList.h"
#include "platform/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tovel {

DropDown::DropDown(const QString& name, QGraphicsItem* parent)
    : Button(name, QString(), parent) {
    setStyle(Style::Card);
    setFont(theme::font(theme::Type::Body));
    setSize(200, theme::touchSize);
    connect(this, &Button::tapped, this, [this] { DropDownList::open(this); });
}

void DropDown::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    const bool open = DropDownList::isOpenFor(this);
    const qreal border = open ? 2 : 1;
    painter->setPen(QPen(open ? theme::primary() : theme::outline(), border));
    painter->setBrush(theme::surface());
    const qreal inset = border / 2;
    painter->drawRoundedRect(r.adjusted(inset, inset, -inset, -inset), 8, 8);

    const QRectF textBox = r.adjusted(12, 0, -36, 0);
    const QFont font = theme::font(theme::Type::Body);
    painter->setFont(font);
    painter->setPen(theme::text());
    painter->drawText(
        textBox, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(font).elidedText(selectedLabel(), Qt::ElideRight, textBox.width()));

    // A chevron, so that the box does not read as a text field.
    const QPointF tip(r.right() - 20, r.center().y() + 3);
    painter->setPen(QPen(open ? theme::primary() : theme::textMuted(), 2, Qt::SolidLine,
                         Qt::RoundCap, Qt::RoundJoin));
    painter->drawPolyline(QList<QPointF>{tip + QPointF(-5, -5), tip, tip + QPointF(5, -5)});
}

void DropDown::setItems(const QStringList& items) {
    items_ = items;
    const int before = selected_;
    selected_ = items_.isEmpty() ? -1 : 0;
    update();
    if (selected_ != before)
        emit selectionChanged(selected_);
}

void DropDown::setSelectedIndex(int index) {
    if (index < 0 || index >= items_.size())
        index = -1;
    if (index == selected_)
        return;
    selected_ = index;
    update();
    emit selectionChanged(selected_);
}

QString DropDown::selectedLabel() const {
    return selected_ < 0 ? QString() : items_[selected_];
}

} // namespace tovel
