#include "platform/TextField.h"

#include "platform/Theme.h"

#include <QGraphicsSceneMouseEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace tovel {

TextField::TextField(const QString& name, Lines lines, QGraphicsItem* parent)
    : QGraphicsProxyWidget(parent)
    , lines_(lines) {
    setObjectName(name);
    // Reached by Tab like the system field that it stands for.
    setFocusPolicy(Qt::StrongFocus);
    setSize(240, theme::touchSize);
}

void TextField::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    if (this->widget()) {
        QGraphicsProxyWidget::paint(painter, option, widget);
        return;
    }
    // The system field's look, as the app's style sheet gives it.
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    painter->setPen(QPen(theme::outline(), 1));
    painter->setBrush(theme::surface());
    painter->drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const bool empty = text_.isEmpty();
    QColor ink = theme::text();
    if (empty)
        ink.setAlpha(128);
    painter->setPen(ink);
    painter->setFont(theme::font(theme::Type::Body));
    const QString shown = empty ? placeholder_ : text_;
    if (lines_ == Lines::Single)
        painter->drawText(r.adjusted(12, 0, -12, 0), Qt::AlignLeft | Qt::AlignVCenter, shown);
    else
        painter->drawText(r.adjusted(15, 9, -15, -9),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shown);
}

void TextField::focusInEvent(QFocusEvent* event) {
    makeWidget();
    QGraphicsProxyWidget::focusInEvent(event);
}

void TextField::makeWidget() {
    if (widget())
        return;
    QWidget* made = nullptr;
    if (lines_ == Lines::Single) {
        line_ = new QLineEdit(text_);
        line_->setPlaceholderText(placeholder_);
        made = line_;
        // A line edit paints its own rounded box; on a plain text edit the same attribute
        // would take the style sheet's box and border away.
        made->setAttribute(Qt::WA_TranslucentBackground);
    } else {
        plain_ = new QPlainTextEdit(text_);
        plain_->setPlaceholderText(placeholder_);
        plain_->setTabChangesFocus(true);
        made = plain_;
    }
    made->setObjectName(objectName());
    made->setFixedSize(qRound(size_.width()), qRound(size_.height()));
    applyDigitsOnly();
    // The proxy takes on the new widget's geometry, place included; the field stays put.
    const QPointF place = pos();
    setWidget(made); // the proxy owns the widget from here on
    setPos(place);
    setSize(size_.width(), size_.height());
    if (selectionEnd_ > selectionBegin_)
        selectRange(selectionBegin_, selectionEnd_);
}

QString TextField::text() const {
    if (line_)
        return line_->text();
    if (plain_)
        return plain_->toPlainText();
    return text_;
}

void TextField::setText(const QString& text) {
    text_ = text;
    selectionBegin_ = selectionEnd_ = 0;
    if (line_)
        line_->setText(text);
    else if (plain_)
        plain_->setPlainText(text);
}

void TextField::setDigitsOnly(bool digitsOnly) {
    Q_ASSERT_X(lines_ == Lines::Single, "TextField", "digit restriction is for single-line fields");
    digitsOnly_ = digitsOnly;
    applyDigitsOnly();
}

void TextField::applyDigitsOnly() {
    if (!line_)
        return;
    if (digitsOnly_) {
        static const QRegularExpression digits(QStringLiteral("[0-9]*"));
        line_->setValidator(new QRegularExpressionValidator(digits, line_));
        line_->setInputMethodHints(Qt::ImhDigitsOnly);
    } else {
        line_->setValidator(nullptr);
        line_->setInputMethodHints(Qt::ImhNone);
    }
}

void TextField::selectRange(int begin, int end) {
    const int length = static_cast<int>(text().size());
    begin = std::clamp(begin, 0, length);
    end = std::clamp(end, begin, length);
    selectionBegin_ = begin;
    selectionEnd_ = end;
    if (line_) {
        line_->setSelection(begin, end - begin);
    } else if (plain_) {
        QTextCursor cursor = plain_->textCursor();
        cursor.setPosition(begin);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        plain_->setTextCursor(cursor);
    }
}

QString TextField::selectedText() const {
    if (line_)
        return line_->selectedText();
    if (plain_)
        return plain_->textCursor().selectedText();
    return text_.mid(selectionBegin_, selectionEnd_ - selectionBegin_);
}

void TextField::setPlaceholder(const QString& placeholder) {
    placeholder_ = placeholder;
    if (line_)
        line_->setPlaceholderText(placeholder);
    else if (plain_)
        plain_->setPlaceholderText(placeholder);
}

void TextField::setSize(qreal width, qreal height) {
    size_ = QSizeF(width, height);
    if (QWidget* shown = widget())
        shown->setFixedSize(qRound(width), qRound(height));
    // The proxy keeps the widget's own minimum (90 high for a plain text edit) unless told.
    setMinimumSize(width, height);
    setMaximumSize(width, height);
    resize(width, height);
}

void TextField::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    makeWidget();
    QGraphicsProxyWidget::mousePressEvent(event);
    pressed_ = true;
}

void TextField::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    QGraphicsProxyWidget::mouseReleaseEvent(event);
    if (pressed_ && rect().contains(event->pos()))
        emit tapped();
    pressed_ = false;
}

} // namespace tovel
