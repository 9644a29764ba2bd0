#pragma once

#include "platform/TextField.h"

#include <QRectF>
#include <QString>

class QGraphicsItem;

namespace tovel {

class Label;
class View;

// A form field with its caption above it: the caption is the label "<name>Label", the field
// takes the rest of the area and shows the placeholder while empty.
TextField* addLabelledField(QGraphicsItem* parent, const QString& name, const QString& caption,
                            const QString& placeholder, const QRectF& area,
                            TextField::Lines lines = TextField::Lines::Single);

// The caption alone, for a field that is not a text input (a drop-down).
Label* addCaption(QGraphicsItem* parent, const QString& fieldName, const QString& caption,
                  const QRectF& area);

// A message in white that fills a coloured box (the error box, a note), kept clear of its edges.
Label* addBoxMessage(View* box, const QString& name);

// How far a field starts below the top of its labelled area.
inline constexpr qreal captionHeight = 24;

// The longest value that the makers' server takes in each field, in characters as it counts
// them (code points). A field holds no more, so that the form never thanks a student for a
// request that the server then refuses.
inline constexpr int maxDigits = 32; // university IDs and phone numbers
inline constexpr int maxName = 100;
inline constexpr int maxEmail = 254;
inline constexpr int maxSpecification = 2000;

} // namespace tovel
