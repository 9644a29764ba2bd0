#pragma once

#include <QFont>
#include <QSizeF>
#include <QStringList>

class QPainter;
class QRectF;

namespace tovel {

// A text laid out to fit a box: the font it got and its lines, top to bottom.
struct FittedText {
    QFont font;
    QStringList lines;
    qreal lineHeight = 0;
    // False only when even the smallest size could not hold it; its last line then ends in an
    // ellipsis.
    bool whole = true;
};

// Where a line may end: between words, or, for a number, nowhere until it no longer fits on
// one line in the smallest size, and then anywhere.
enum class Breaks { BetweenWords, OnlyWhenTooLong };

// Lays the text out in the box, whole where it can be: in the largest size from the font's own
// down to minPixelSize at which it fits broken only where `breaks` allows, else at which it
// fits broken anywhere, else at minPixelSize with the rest cut off. "\n" starts a new line.
FittedText fitText(const QString& text, const QFont& font, const QSizeF& box, int minPixelSize,
                   Breaks breaks = Breaks::BetweenWords);

// Draws the lines as one block in the box, each line aligned as the alignment says and the
// block placed by its vertical part.
void drawFitted(QPainter* painter, const FittedText& fitted, const QRectF& box,
                Qt::Alignment alignment);

// A title with its last word glued to the one before when that last word is a numeral ("I",
// "II", "III", "IV", "2"), so that wrapping never leaves it alone on a line.
QString keepNumeralWithWord(const QString& title);

} // namespace tovel
