#pragma once

#include "platform/TextFit.h"
#include "platform/Theme.h"
#include "platform/View.h"

#include <QColor>
#include <QFont>

namespace tovel {

// A text field that the app writes and the student reads: a light item, not a system text
// input, because the library alone holds thousands of them.
class Label : public View {
    Q_OBJECT
public:
    enum { Type = LabelType };

    Label(const QString& name, const QString& text = {}, QGraphicsItem* parent = nullptr);

    int type() const override { return Type; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    QString text() const { return text_; }
    void setText(const QString& text);

    void setFont(const QFont& font);
    void setColor(const QColor& color);
    void setAlignment(Qt::Alignment alignment);
    void setWordWrap(bool wrap);
    // Text longer than the label ends in an ellipsis instead of running out of its box.
    void setElide(bool elide);
    // The text is drawn whole: wrapped, and in a smaller size down to minPixelSize where it
    // needs to be to fit the box (0: as set, the default).
    void setFitDownTo(int minPixelSize, Breaks breaks = Breaks::BetweenWords);
    // How the text lies in the box when it is fitted.
    FittedText fitted() const;
    QRectF textBox() const;
    QFont font() const { return font_; }
    Qt::Alignment alignment() const { return alignment_; }
    // Room kept clear between the text and the label's sides.
    void setPadding(qreal padding) { setPadding(padding, padding); }
    void setPadding(qreal left, qreal right);

signals:
    void textChanged(const QString& text);

private:
    QString text_;
    QFont font_;
    QColor color_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap_ = false;
    bool elide_ = false;
    int fitDownTo_ = 0;
    Breaks breaks_ = Breaks::BetweenWords;
    qreal paddingLeft_ = 0;
    qreal paddingRight_ = 0;
};

// How a label that addLabel() makes looks: its type, colour and alignment, whether it wraps,
// and the room it keeps clear at its sides.
struct LabelLook {
    theme::Type type = theme::Type::Body;
    QColor colour = theme::text();
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    qreal padding = 0;
};

// A label with its text in the box, in the parent's units, looking as `look` says.
Label* addLabel(QGraphicsItem* parent, const QString& name, const QString& text, const QRectF& box,
                const LabelLook& look = {});

} // namespace tovel
