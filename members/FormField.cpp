#include "members/FormField.h"

namespace tovel {

TextField* addLabelledField(QGraphicsItem* parent, const QString& name, const QString& caption,
                            const QString& placeholder, const QRectF& area,
                            TextField::Lines lines) {
    addLabel(parent, name + QStringLiteral("Label"), caption, captionBox(area), captionLook());
    auto* field = new TextField(name, lines, parent);
    field->setPlaceholder(placeholder);
    field->setPos(area.left(), area.top() + captionHeight);
    field->setSize(area.width(), area.height() - captionHeight);
    return field;
}

} // namespace tovel
