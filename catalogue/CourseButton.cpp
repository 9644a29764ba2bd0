#include "catalogue/CourseButton.h"

#include "platform/Label.h"
#include "platform/Theme.h"

#include <QPainter>

namespace tovel {

namespace {

constexpr qreal gap = 8;
constexpr qreal tileHeight = 64;
constexpr qreal rowHeight = 60;

} // namespace

// Button gets an empty caption because paint draws title_ itself. The table's button name goes to
// Button as its name, which is what a container looks the button up by.
CourseButton::CourseButton(const CourseRecord& course, Look look, QGraphicsItem* parent)
    : Button(QString::fromLatin1(course.button), QString(), parent)
    , title_(QString::fromUtf8(course.title))
    , look_(look) {
    setStyle(Style::Card);
}

void CourseButton::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                         QWidget* widget) {
    Button::paint(painter, option, widget); // the card, its pressed shade, the focus ring
    const QRectF r = rect();
    painter->setPen(theme::primary());
    if (look_ == Look::Tile) {
        drawFitted(painter, tileTitle(), tileTitleBox(), Qt::AlignCenter);
    } else {
        painter->setFont(theme::font(theme::Type::Button));
        painter->drawText(r.adjusted(20, 0, -56, 0), Qt::AlignLeft | Qt::AlignVCenter, title_);
        painter->setFont(theme::font(theme::Type::Headline));
        painter->drawText(QRectF(r.right() - 52, r.top(), 36, r.height()), Qt::AlignCenter,
                          QStringLiteral("\u203a"));
    }
}

const FittedText& CourseButton::tileTitle() {
    const QSizeF box = tileTitleBox().size();
    if (!tileText_ || tileText_->first != box)
        tileText_.emplace(box, fitText(keepNumeralWithWord(title_),
                                       theme::font(theme::Type::ButtonSmall), box, 11));
    return tileText_->second;
}

// Needs at least one column, since it divides by that number. With no courses it returns top
// unchanged.
qreal CourseButton::addAll(View* page, std::span<const CourseRecord* const> courses, int columns,
                           qreal top) {
    const Look look = columns > 1 ? Look::Tile : Look::Row;
    const qreal width = (theme::stageWidth - 2 * theme::margin - gap * (columns - 1)) / columns;
    const qreal height = look == Look::Tile ? tileHeight : rowHeight;
    qreal bottom = top;
    for (std::size_t i = 0; i < courses.size(); ++i) {
        auto* button = new CourseButton(*courses[i], look, page);
        button->setSize(width, height);
        const auto column = static_cast<qreal>(i % columns);
        // Both divisions are done on whole numbers before the cast. With 3 columns and top 88,
        // course 7 falls in column 1 of row 2, at y = 88 + 2 * (64 + 8) = 232.
        const auto row = static_cast<qreal>(i / columns);
        button->setPos(theme::margin + column * (width + gap), top + row * (height + gap));
        bottom = button->y() + height;
    }
    return bottom;
}

View* addChooserHeading(View* page, const QString& title, const QString& caption) {
    auto* heading = new View(QStringLiteral("Heading"), page);
    heading->setRect(QRectF(0, 0, theme::stageWidth - 2 * theme::margin, 72));
    heading->setPos(theme::margin, 8);
    addLabel(heading, QStringLiteral("Title"), title, QRectF(0, 4, heading->rect().width(), 40),
             {.type = theme::Type::Headline});
    addLabel(heading, QStringLiteral("Caption"), caption,
             QRectF(0, 44, heading->rect().width(), 24), {.colour = theme::textMuted()});
    return heading;
}

} // namespace tovel
