#include "platform/Label.h"

#include "platform/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tovel {

Label::Label(const QString& name, const QString& text, QGraphicsItem* parent)
    : View(name, parent)
    , text_(text)
    , font_(theme::font(theme::Type::Body))
    , color_(theme::text()) {
    setSize(200, 24);
}

void Label::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    View::paint(painter, option, widget);
    if (text_.isEmpty())
        return;
    const QRectF box = textBox();
    painter->setPen(color_);
    if (fitDownTo_ > 0) {
        drawFitted(painter, fitted(), box, alignment_);
        return;
    }
    painter->setFont(font_);
    int flags = static_cast<int>(alignment_);
    if (wordWrap_)
        flags |= Qt::TextWordWrap;
    if (elide_) {
        const QString shown = QFontMetricsF(font_).elidedText(text_, Qt::ElideRight, box.width());
        painter->drawText(box, flags, shown);
    } else {
        painter->drawText(box, flags, text_);
    }
}

QRectF Label::textBox() const {
    return rect().adjusted(paddingLeft_, 0, -paddingRight_, 0);
}

FittedText Label::fitted() const {
    return fitText(text_, font_, textBox().size(), fitDownTo_, breaks_);
}

void Label::setFitDownTo(int minPixelSize, Breaks breaks) {
    fitDownTo_ = minPixelSize;
    breaks_ = breaks;
    update();
}

void Label::setText(const QString& text) {
    // Setting the same text emits nothing, so two objects that pass their text to each other come
    // to rest.
    if (text == text_)
        return;
    text_ = text;
    update();
    emit textChanged(text_);
}

void Label::setFont(const QFont& font) {
    font_ = font;
    update();
}

void Label::setColor(const QColor& color) {
    color_ = color;
    update();
}

void Label::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void Label::setWordWrap(bool wrap) {
    wordWrap_ = wrap;
    update();
}

void Label::setElide(bool elide) {
    elide_ = elide;
    update();
}

void Label::setPadding(qreal left, qreal right) {
    paddingLeft_ = left;
    paddingRight_ = right;
    update();
}

Label* addLabel(QGraphicsItem* parent, const QString& name, const QString& text, const QRectF& box,
                const LabelLook& look) {
    auto* label = new Label(name, text, parent);
    label->setFont(theme::font(look.type));
    label->setColor(look.colour);
    label->setAlignment(look.alignment);
    label->setWordWrap(look.wordWrap);
    label->setPadding(look.padding);
    label->setRect(box);
    return label;
}

} // namespace tovel
