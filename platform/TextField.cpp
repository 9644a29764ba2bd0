#include "platform/TextField.h"

#include "platform/Theme.h"

#include <QGraphicsSceneMouseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace tovel {

TextField::TextField(const QString& name, Lines lines, QGraphicsItem* parent)
    : QGraphicsProxyWidget(parent)
    , lines_(lines) {
    setObjectName(name);
    setSize(240, theme::touchSize);
}

QVariant TextField::itemChange(GraphicsItemChange change, const QVariant& value) {
    const QVariant result = QGraphicsProxyWidget::itemChange(change, value);
    if ((change == ItemVisibleHasChanged && value.toBool()) || change == ItemSceneHasChanged)
        makeWidgetWhenShown();
    return result;
}

void TextField::makeWidgetWhenShown() {
    if (widget() || !scene() || !isVisible())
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
