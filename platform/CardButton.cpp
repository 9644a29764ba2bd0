#include "platform/CardButton.h"

#include "platform/Theme.h"

#include <QPainter>

namespace tovel {

namespace {

// Where each part of a card goes, and in what type.
struct CardParts {
    QRectF badge;
    qreal badgeRadius; // half the badge's width draws a disc
    QRectF title;
    QRectF caption;
    theme::Type captionType;
    int captionFlags;
    bool arrow;
};

CardParts partsOf(CardButton::Layout layout, const QRectF& r) {
    if (layout == CardButton::Layout::Tile) {
        return {QRectF(r.left() + 20, r.top() + 20, 64, 64),
                32,
                QRectF(r.left() + 20, r.top() + 96, r.width() - 40, 30),
                QRectF(r.left() + 20, r.top() + 128, r.width() - 40, 56),
                theme::Type::Caption,
                Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                false};
    }
    return {QRectF(r.left() + 20, r.center().y() - 30, 60, 60),
            14,
            QRectF(r.left() + 100, r.top() + 22, r.width() - 160, 30),
            QRectF(r.left() + 100, r.top() + 54, r.width() - 160, 26),
            theme::Type::Body,
            Qt::AlignLeft | Qt::AlignVCenter,
            true};
}

} // namespace

CardButton::CardButton(const QString& name, Layout layout, Content content, QGraphicsItem* parent)
    : Button(name, QString(), parent)
    , layout_(layout)
    , content_(std::move(content)) {
    setStyle(Style::Card);
}

void CardButton::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    const QRectF r = rect();
    Button::paint(painter, option, widget); // the card, its pressed shade, the focus ring
    const CardParts parts = partsOf(layout_, r);
    painter->setPen(Qt::NoPen);
    painter->setBrush(theme::primary());
    if (parts.badgeRadius * 2 >= parts.badge.width())
        painter->drawEllipse(parts.badge);
    else
        painter->drawRoundedRect(parts.badge, parts.badgeRadius, parts.badgeRadius);
    painter->setPen(theme::textOnPrimary());
    painter->setFont(theme::font(theme::Type::Headline));
    painter->drawText(parts.badge, Qt::AlignCenter, content_.symbol);
    painter->setPen(theme::text());
    painter->setFont(theme::font(theme::Type::Title));
    painter->drawText(parts.title, Qt::AlignLeft | Qt::AlignVCenter, content_.title);
    painter->setPen(theme::textMuted());
    painter->setFont(theme::font(parts.captionType));
    painter->drawText(parts.caption, parts.captionFlags, content_.caption);
    if (parts.arrow) {
        painter->setPen(theme::primary());
        painter->setFont(theme::font(theme::Type::Headline));
        painter->drawText(QRectF(r.right() - 56, r.top(), 40, r.height()), Qt::AlignCenter,
                          QStringLiteral("\u203a"));
    }
}

} // namespace tovel
