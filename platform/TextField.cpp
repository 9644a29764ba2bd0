#include "platform/TextField.h"

#include "platform/Theme.h"

#include <QGraphicsSceneMouseEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QValidator>

#include <algorithm>
#include <utility>

namespace tovel {

namespace {

// Code points of a text; a lone surrogate counts as one, as it would once encoded.
qsizetype codePoints(QStringView text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++count) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    return count;
}

// What to take out of a text of more than `limit` code points: the code points just before
// `end`, where the latest typing or paste ended, so that what was there before stays; or,
// when there are not enough of them there, the end of the text. A surrogate pair goes whole.
std::pair<qsizetype, qsizetype> overLimit(QStringView text, qsizetype end, int limit) {
    qsizetype excess = codePoints(text) - limit;
    if (limit <= 0 || excess <= 0)
        return {end, end};
    end = std::clamp<qsizetype>(end, 0, text.size());
    if (codePoints(text.first(end)) < excess)
        end = text.size();
    qsizetype from = end;
    for (; excess > 0; --excess)
        from -= from >= 2 && text[from - 1].isLowSurrogate() && text[from - 2].isHighSurrogate()
                    ? 2
                    : 1;
    return {from, end};
}

// The rules of a single-line field: digits only when asked, and its maximum length. A line
// edit takes the text as the validator leaves it, so a paste over the limit is cut, not
// refused.
class InputRules final : public QValidator {
public:
    InputRules(bool digitsOnly, int maxLength, QObject* parent)
        : QValidator(parent)
        , digitsOnly_(digitsOnly)
        , maxLength_(maxLength) {}

    State validate(QString& text, int& cursor) const override {
        if (digitsOnly_ && !std::all_of(text.cbegin(), text.cend(),
                                        [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return Invalid;
        const auto [from, to] = overLimit(text, cursor, maxLength_);
        text.remove(from, to - from);
        if (cursor >= to)
            cursor -= static_cast<int>(to - from);
        else if (cursor > from)
            cursor = static_cast<int>(from);
        return Acceptable;
    }

private:
    bool digitsOnly_;
    int maxLength_;
};

// The maximum length of a field of several lines, held on its document: after each change
// the document is cut back to the limit, and the cut joins the change's own undo step.
class DocumentLimit final : public QObject {
public:
    explicit DocumentLimit(QTextDocument* document)
        : QObject(document)
        , document_(document) {
        connect(document, &QTextDocument::contentsChange, this,
                [this](int position, int, int added) { changeEnd_ = position + added; });
        connect(document, &QTextDocument::contentsChanged, this, &DocumentLimit::enforce);
    }

    void setLimit(int limit) {
        limit_ = limit;
        changeEnd_ = -1;
        enforce();
    }

private:
    void enforce() {
        const QString text = document_->toPlainText(); // positions match the document's
        const auto [from, to] = overLimit(text, changeEnd_ < 0 ? text.size() : changeEnd_, limit_);
        if (from == to)
            return;
        QTextCursor cursor(document_);
        cursor.joinPreviousEditBlock();
        cursor.setPosition(static_cast<int>(from));
        cursor.setPosition(static_cast<int>(to), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.endEditBlock();
    }

    QTextDocument* document_;
    int limit_ = 0;
    int changeEnd_ = -1;
};

} // namespace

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
    applyInputRules();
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
    applyInputRules();
}

void TextField::setMaxLength(int codePoints) {
    maxLength_ = std::max(codePoints, 0);
    applyInputRules();
}

void TextField::applyInputRules() {
    if (line_) {
        delete line_->validator();
        line_->setValidator(digitsOnly_ || maxLength_ > 0
                                ? new InputRules(digitsOnly_, maxLength_, line_)
                                : nullptr);
        line_->setInputMethodHints(digitsOnly_ ? Qt::ImhDigitsOnly : Qt::ImhNone);
        // A validator acts on the next change; what the field holds now is held to it too.
        line_->setText(line_->text());
    } else if (plain_) {
        // (findChild would need a meta-object of its own to tell the limit from the layout.)
        DocumentLimit* limit = nullptr;
        for (QObject* child : plain_->document()->children()) {
            if ((limit = dynamic_cast<DocumentLimit*>(child)))
                break;
        }
        if (!limit)
            limit = new DocumentLimit(plain_->document());
        limit->setLimit(maxLength_);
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
    // A press that is dragged off the field and released outside it is no tap.
    if (pressed_ && rect().contains(event->pos()))
        emit tapped();
    pressed_ = false;
}

} // namespace tovel
