#pragma once

#include <QGraphicsProxyWidget>
#include <QPointer>

class QLineEdit;
class QPlainTextEdit;

namespace tovel {

// A text input that the student types into: the system's own text field, in the scene, so
// that selection, the on-screen keyboard and input methods behave as everywhere else.
// The system widget is made when the student first reaches the field, by a tap or by moving
// the focus to it (most fields sit in panels that a student may never open, or under the
// sign-up screen's welcome); until then the field draws its box and text itself, keeps what
// it is told, and hands it all on to the widget when it is made.
class TextField : public QGraphicsProxyWidget {
    Q_OBJECT
public:
    enum class Lines { Single, Several };

    TextField(const QString& name, Lines lines = Lines::Single, QGraphicsItem* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

    // Typed characters other than "0" to "9" are refused, and the phone offers its digit pad.
    void setDigitsOnly(bool digitsOnly);
    bool digitsOnly() const { return digitsOnly_; }
    // The field holds no more than this many characters, counted as Unicode code points (as
    // the makers' server counts them); 0 for no limit. What goes past it, typed, pasted or
    // set, is cut at the limit: what the field held stays, the end of the new text goes, and
    // a character outside the Basic Multilingual Plane is never split.
    void setMaxLength(int codePoints);
    int maxLength() const { return maxLength_; }
    // Selects from position begin up to end, held to the length of the text.
    void selectRange(int begin, int end);
    QString selectedText() const;
    void setPlaceholder(const QString& placeholder);
    void setSize(qreal width, qreal height);

    // Whether the system widget has been made yet.
    bool hasSystemWidget() const { return widget() != nullptr; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    // A tap on the field, after the field has taken the tap itself (focus, caret).
    void tapped();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void makeWidget();
    // Puts the digit restriction and the maximum length on the system widget, once made.
    void applyInputRules();

    Lines lines_;
    QPointer<QLineEdit> line_;
    QPointer<QPlainTextEdit> plain_;
    // What the field holds while it has no widget; the widget holds it from then on.
    QString text_;
    QString placeholder_;
    int selectionBegin_ = 0;
    int selectionEnd_ = 0;
    QSizeF size_;
    bool digitsOnly_ = false;
    int maxLength_ = 0;
    bool pressed_ = false;
};

} // namespace tovel
