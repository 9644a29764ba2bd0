#pragma once

#include "core/CourseTable.h"
#include "platform/Button.h"
#include "platform/TextFit.h"

#include <optional>
#include <span>
#include <utility>

namespace tovel {

// A course button of a course chooser: a card with the course's title, named after the button
// of the course table. It only reports taps; its container wires them.
class CourseButton : public Button {
    Q_OBJECT
public:
    enum class Look {
        Tile, // one of three to a row: the title centred, on up to three lines
        Row,  // the full width: the title on the left and an arrow on the right
    };

    CourseButton(const CourseRecord& course, Look look, QGraphicsItem* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    Look look() const { return look_; }
    // How a tile's title lies in the tile: whole, its lines centred, a closing numeral never
    // alone on its line.
    const FittedText& tileTitle();

    // Makes a button for each course on the page, in rows of `columns` from `top` down, and
    // gives the y below the last row.
    static qreal addAll(View* page, std::span<const CourseRecord* const> courses, int columns,
                        qreal top);

private:
    QString title_;
    Look look_;
    QRectF tileTitleBox() const { return rect().adjusted(4, 4, -4, -4); }

    // A tile's title as laid out for the size it was laid out for.
    std::optional<std::pair<QSizeF, FittedText>> tileText_;
};

// The top of a course chooser's page: the subject's name and a line under it.
View* addChooserHeading(View* page, const QString& title, const QString& caption);

} // namespace tovel
