/*
 * Builds the parts that the forms share as children of the item given, dividing each labelled area
 * into a caption on top and an input below.
 */
#include "members/FormField.h"

#include "platform/Label.h"
#include "platform/Theme.h"

namespace tovel {

Label* addCaption(QGraphicsItem* parent, const QString& fieldName, const QString& caption,
                  const QRectF& area) {
    auto* label = new Label(fieldName + QStringLiteral("Label"), caption, parent);
    label->setFont(theme::font(theme::Type::BodyStrong));
    label->setColor(theme::text());
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setRect(QRectF(area.left(), area.top(), area.width(), captionHeight));
    return label;
}

Label* addBoxMessage(View* box, const QString& name) {
    auto* message = new Label(name, QString(), box);
    message->setFont(theme::font(theme::Type::BodyStrong));
    message->setColor(theme::textOnPrimary());
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    message->setPadding(12);
    // Takes the box's size as it is now, so the box must have its rect before this call.
    message->setRect(box->rect());
    return message;
}

TextField* addLabelledField(QGraphicsItem* parent, const QString& name, const QString& caption,
                            const QString& placeholder, const QRectF& area,
                            TextField::Lines lines) {
    addCaption(parent, name, caption, area);
    auto* field = new TextField(name, lines, parent);
    field->setPlaceholder(placeholder);
    field->setPos(area.left(), area.top() + captionHeight);
    // Caption and field together fill the area: of a height of 76, the caption takes 24 and the
    // field 52.
    field->setSize(area.width(), area.height() - captionHeight);
    return field;
}

} // namespace tovel
