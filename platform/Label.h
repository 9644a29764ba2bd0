#pragma once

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
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget) override;

    QString text() const { return text_; }
    void setText(const QString& text);

    void setFont(const QFont& font);
    void setColor(const QColor& color);
    void setAlignment(Qt::Alignment alignment);
    void setWordWrap(bool wrap);
    // Text longer than the label ends in an ellipsis instead of running out of its box; with
    // word wrap, on the last line that fits.
    void setElide(bool elide);
    void setPadding(qreal padding);

signals:
    void textChanged(const QString& text);

private:
    void paintWrappedElided(QPainter* painter, const QRectF& box) const;

    QString text_;
    QFont font_;
    QColor color_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap_ = false;
    bool elide_ = false;
    qreal padding_ = 0;
};

} // namespace tovel
