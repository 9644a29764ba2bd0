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

} // namespace tovel
