/*
 * Puts one of two Qt editors into the scene behind a single interface. The constructor creates
 * either the line edit or the plain text edit, and the other pointer stays null for good; the
 * methods test line_ to pick the editor to talk to. Mouse events go to the editor first and are
 * then watched here to turn a press and release into tapped().
 */
#include "platform/TextField.h"

#include "platform/Theme.h"

#include <QGraphicsSceneMouseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

namespace tovel {

TextField::TextField(const QString& name, Lines lines, QGraphicsItem* parent)
    : QGraphicsProxyWidget(parent) {
    setObjectName(name);
    QWidget* widget = nullptr;
    if (lines == Lines::Single) {
        line_ = new QLineEdit;
        widget = line_;
    } else {
        plain_ = new QPlainTextEdit;
        // Otherwise Tab would be typed into the text and the keyboard focus could not leave the
        // field by it.
        plain_->setTabChangesFocus(true);
        widget = plain_;
    }
    widget->setObjectName(name);
    // A line edit paints its own rounded box; on a plain text edit the same attribute would
    // take the style sheet's box and border away.
    if (line_)
        widget->setAttribute(Qt::WA_TranslucentBackground);
    setWidget(widget); // the proxy owns the widget from here on
    setSize(240, theme::touchSize);
}

QString TextField::text() const { return line_ ? line_->text() : plain_->toPlainText(); }

void TextField::setText(const QString& text) {
    if (line_)
        line_->setText(text);
    else
        plain_->setPlainText(text);
}

void TextField::setDigitsOnly(bool digitsOnly) {
    Q_ASSERT_X(line_, "TextField", "digit restriction is for single-line fields");
    digitsOnly_ = digitsOnly;
    if (digitsOnly) {
        static const QRegularExpression digits(QStringLiteral("[0-9]*"));
        line_->setValidator(new QRegularExpressionValidator(digits, line_));
        line_->setInputMethodHints(Qt::ImhDigitsOnly);
    } else {
        line_->setValidator(nullptr);
        line_->setInputMethodHints(Qt::ImhNone);
    }
}

// Both ends are clamped, end against the already clamped begin. In a text of 5 characters, (3, 9)
// selects 3 to 5, and (4, 2) becomes 4 to 4, an empty selection with the caret at 4.
void TextField::selectRange(int begin, int end) {
    const int length = static_cast<int>(text().size());
    begin = std::clamp(begin, 0, length);
    end = std::clamp(end, begin, length);
    if (line_) {
        // The line edit wants a start and a length, the cursor below an anchor and a position.
        line_->setSelection(begin, end - begin);
    } else {
        QTextCursor cursor = plain_->textCursor();
        cursor.setPosition(begin);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        plain_->setTextCursor(cursor);
    }
}

// In a field of several lines, a line break inside the selection comes back as U+2029, not as the
// "\n" that text() gives.
QString TextField::selectedText() const {
    return line_ ? line_->selectedText() : plain_->textCursor().selectedText();
}

void TextField::setPlaceholder(const QString& placeholder) {
    if (line_)
        line_->setPlaceholderText(placeholder);
    else
        plain_->setPlaceholderText(placeholder);
}

void TextField::setSize(qreal width, qreal height) {
    // The widget takes whole pixels, so a height of 47.6 becomes 48, while the proxy is given the
    // unrounded size.
    widget()->setFixedSize(qRound(width), qRound(height));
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
    // A press that is dragged off the field and released outside it is no tap.
    if (pressed_ && rect().contains(event->pos()))
        emit tapped();
    pressed_ = false;
}

} // namespace tovel
