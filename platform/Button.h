#pragma once

#include "platform/View.h"

#include <QColor>
#include <QFont>

namespace tovel {

// A tappable view: tapped() fires when a press and its release both land on the button, so a
// finger that slides off cancels the tap. A button can take the input focus, and reports the
// keys pressed while it holds it.
class Button : public View {
    Q_OBJECT
public:
    enum { Type = ButtonType };

    enum class Style {
        Primary,   // filled in the main colour
        Secondary, // light fill, main-colour label
        Tab,       // tab bar entry: no fill, label in the bar's colours
        Card,      // an outlined card; subclasses draw their content on it
        Plain,     // draws nothing itself: the picture comes from views inside it
    };

    Button(const QString& name, const QString& label, QGraphicsItem* parent = nullptr);

    int type() const override { return Type; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void setLabel(const QString& label);
    QString label() const { return label_; }
    void setStyle(Style style);
    void setFont(const QFont& font);
    void setLabelColor(const QColor& color);
    // Tab buttons mark the tab that is showing.
    void setSelected(bool selected);
    void setFocusable(bool focusable);

signals:
    void tapped();
    void keyPressed(int key);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString label_;
    Style style_ = Style::Primary;
    QFont font_;
    QColor labelColor_;
    bool pressed_ = false;
    bool selected_ = false;
};

} // namespace tovel
