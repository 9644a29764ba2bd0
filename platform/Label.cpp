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
    const QRectF box = rect().adjusted(padding_, 0, -padding_, 0);
    painter->setPen(color_);
    painter->setFont(font_);
    int flags = static_cast<int>(alignment_);
    if (wordWrap_)
        flags |= Qt::TextWordWrap;
    if (elide_ && !wordWrap_) {
        const QString shown = QFontMetricsF(font_).elidedText(text_, Qt::ElideRight, box.width());
        painter->drawText(box, flags, shown);
    } else {
        painter->drawText(box, flags, text_);
    }
}

void Label::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    update();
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

void Label::setPadding(qreal padding) {
    padding_ = padding;
    update();
}

} // namespace tovel
