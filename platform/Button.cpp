#include "platform/Button.h"

#include "platform/Theme.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>

namespace tovel {

Button::Button(const QString& name, const QString& label, QGraphicsItem* parent)
    : View(name, parent)
    , label_(label)
    , font_(theme::font(theme::Type::Button)) {
    setAcceptedMouseButtons(Qt::LeftButton);
    setCursor(Qt::PointingHandCursor);
    setSize(160, theme::touchSize);
}

void Button::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    // Both start as invalid colours, and an invalid one means that part is not drawn: an unpressed
    // tab has no fill, and a plain button has no label unless a label colour is set.
    QColor fill;
    QColor ink;
    switch (style_) {
    case Style::Primary:
        fill = pressed_ ? theme::primaryDark() : theme::primary();
        ink = theme::textOnPrimary();
        break;
    case Style::Secondary:
        fill = pressed_ ? theme::outline() : theme::surfaceAlt();
        ink = theme::primary();
        break;
    case Style::Tab:
        fill = pressed_ ? theme::primaryDark() : QColor();
        ink = selected_ ? theme::accent() : theme::textOnPrimary();
        break;
    case Style::Card:
        painter->setPen(QPen(theme::outline(), 1));
        painter->setBrush(pressed_ ? theme::surfaceAlt() : theme::surface());
        painter->drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), theme::radius, theme::radius);
        ink = theme::primary();
        break;
    case Style::Plain:
        if (pressed_) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(QColor(0, 0, 0, 28));
            painter->drawRoundedRect(r, theme::radius, theme::radius);
        }
        break;
    }
    // Comes after the style has chosen, so a set colour wins in every style; an invalid QColor
    // gives the choice back to the style.
    if (labelColor_.isValid())
        ink = labelColor_;
    if (fill.isValid()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(r, theme::radius, theme::radius);
    }
    // Drawn after the fill, which would otherwise cover it. The inset of 1.5 is half the 3-wide
    // pen, which keeps the ring inside rect().
    if (hasFocus() && style_ != Style::Tab) {
        painter->setPen(QPen(theme::accent(), 3));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), theme::radius, theme::radius);
    }
    if (style_ == Style::Tab && selected_) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(theme::accent());
        // For a button 160 wide the bar is 128 wide, starting 16 from the left edge.
        painter->drawRect(QRectF(r.left() + 16, r.top(), r.width() - 32, 4));
    }
    if (!label_.isEmpty() && ink.isValid()) {
        painter->setPen(ink);
        painter->setFont(font_);
        painter->drawText(r.adjusted(6, 2, -6, -2), Qt::AlignCenter | Qt::TextWordWrap, label_);
    }
}

void Button::setLabel(const QString& label) {
    label_ = label;
    update();
}

void Button::setStyle(Style style) {
    style_ = style;
    update();
}

void Button::setFont(const QFont& font) {
    font_ = font;
    update();
}

void Button::setLabelColor(const QColor& color) {
    labelColor_ = color;
    update();
}

void Button::setSelected(bool selected) {
    selected_ = selected;
    update();
}

void Button::setFocusable(bool focusable) {
    setFlag(ItemIsFocusable, focusable);
}

void Button::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = true;
    update();
    // Accepting the press makes this item the mouse grabber, so the release arrives here even when
    // the pointer has left the button.
    event->accept();
}

void Button::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    // The flag is read before it is cleared, and cleared before tapped() goes out, so a slot that
    // runs on the tap finds the button released.
    const bool wasPressed = pressed_;
    pressed_ = false;
    update();
    if (wasPressed && event->button() == Qt::LeftButton && contains(event->pos()))
        emit tapped();
}

void Button::keyPressEvent(QKeyEvent* event) {
    emit keyPressed(event->key());
    // A focused button does not consume keys; they go on to whatever else handles them.
    event->ignore();
}

void Button::focusInEvent(QFocusEvent* event) {
    View::focusInEvent(event);
    update();
}

void Button::focusOutEvent(QFocusEvent* event) {
    View::focusOutEvent(event);
    update();
}

} // namespace tovel
