#pragma once

#include "platform/Label.h"
#include "platform/TextField.h"

#include <QRectF>
#include <QString>

class QGraphicsItem;

namespace tovel {

// How far a field starts below the top of its labelled area.
inline constexpr qreal captionHeight = 24;

// A form field with its caption above it: the caption is the label "<name>Label", the field
// takes the rest of the area and shows the placeholder while empty.
TextField* addLabelledField(QGraphicsItem* parent, const QString& name, const QString& caption,
                            const QString& placeholder, const QRectF& area,
                            TextField::Lines lines = TextField::Lines::Single);

// The caption above a field, in the top of its area.
inline QRectF captionBox(const QRectF& area) {
    return {area.left(), area.top(), area.width(), captionHeight};
}
inline LabelLook captionLook() {
    return {.type = theme::Type::BodyStrong, .alignment = Qt::AlignLeft | Qt::AlignTop};
}
// A message in white that fills a coloured box (the error box, a note), kept clear of its
// edges.
inline LabelLook boxMessageLook() {
    return {.type = theme::Type::BodyStrong,
            .colour = theme::textOnPrimary(),
            .alignment = Qt::AlignCenter,
            .wordWrap = true,
            .padding = 12};
}

// The longest value that the makers' server takes in each field, in characters as it counts
// them (code points). A field holds no more, so that the form never thanks a student for a
// request that the server then refuses.
inline constexpr int maxDigits = 32; // university IDs and phone numbers
inline constexpr int maxName = 100;
inline constexpr int maxEmail = 254;
inline constexpr int maxSpecification = 2000;

} // namespace tovel
