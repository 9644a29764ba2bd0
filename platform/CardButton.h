#pragma once

#include "platform/Button.h"

namespace tovel {

// A large button drawn as a card: a badge with a symbol, a title and a caption under it.
// A tile stands its badge above the text (Home's tool menu); a row stands it on the left of
// the text, with an arrow at the right end (the Files screen's subjects).
class CardButton : public Button {
    Q_OBJECT
public:
    enum class Layout { Tile, Row };

    struct Content {
        QString symbol;
        QString title;
        QString caption;
    };

    CardButton(const QString& name, Layout layout, Content content, QGraphicsItem* parent);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    Layout layout_;
    Content content_;
};

} // namespace tovel
