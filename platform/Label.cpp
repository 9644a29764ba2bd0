/*
 * Draws text within a padded box in one of three ways: Qt lays it out alone, one line is cut with
 * an ellipsis, or wrapped text is cut at the last line that fits. The last way needs its own
 * layout, because elidedText() works on a single line. Setters store a value and request a
 * repaint, so measuring happens in paint(), with the current font and size.
 */
#include "platform/Label.h"

#include "platform/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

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
    if (elide_ && wordWrap_) {
        paintWrappedElided(painter, box);
    } else if (elide_) {
        const QString shown = QFontMetricsF(font_).elidedText(text_, Qt::ElideRight, box.width());
        painter->drawText(box, flags, shown);
    } else {
        painter->drawText(box, flags, text_);
    }
}

void Label::paintWrappedElided(QPainter* painter, const QRectF& box) const {
    const QFontMetricsF metrics(font_);
    QTextLayout layout(text_, font_);
    QTextOption option(alignment_ & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // A box 50 high with a line spacing of 20 takes 2 lines. At least one is kept, so a lower box
    // still shows text.
    const int fitting = std::max(1, static_cast<int>(box.height() / metrics.lineSpacing()));
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        // With fitting at 2, the first line is added as laid out and the second gets everything
        // from its start onward. simplified() turns line breaks in that rest into spaces, and
        // elidedText() adds no ellipsis if it fits.
        if (lines.size() == fitting - 1) {
            // The last line that fits takes the rest of the text, cut with an ellipsis.
            lines << metrics.elidedText(text_.mid(line.textStart()).simplified(), Qt::ElideRight,
                                        box.width());
            break;
        }
        lines << text_.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    const qreal height = metrics.lineSpacing() * static_cast<qreal>(lines.size());
    // Two lines of 20 in a box 50 high start 5 lower when centred and 10 lower at the bottom.
    qreal top = box.top();
    if (alignment_ & Qt::AlignVCenter)
        top += (box.height() - height) / 2;
    else if (alignment_ & Qt::AlignBottom)
        top += box.height() - height;
    const int horizontal = static_cast<int>(alignment_ & Qt::AlignHorizontal_Mask);
    for (const QString& line : lines) {
        painter->drawText(QRectF(box.left(), top, box.width(), metrics.lineSpacing()),
                          horizontal | Qt::AlignVCenter, line);
        top += metrics.lineSpacing();
    }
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

void Label::setPadding(qreal padding) {
    padding_ = padding;
    update();
}

} // namespace tovel
