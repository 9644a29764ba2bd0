#include "shell/CoursesMap.h"

#include "core/Navigation.h"
#include "platform/TextFit.h"
#include "platform/Theme.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace tovel {

namespace {

// Chains of courses in which each builds on the one before; one chain to a row.
struct Chain {
    const char* area;
    // Four slots at most; a shorter chain is padded with nullptr at its end.
    std::array<const char*, 4> courses;
};

constexpr std::array<Chain, 9> chains{{
    {"Mathematics", {"Calculus I", "Calculus II", "Calculus III", "Differential Eq."}},
    {"Physics", {"Physics I", "Physics II", "Electrical", "Electrical Lab"}},
    {"Mechanics", {"Statics", "Dynamics", "Vibrations", "Vibrations Lab"}},
    {"Solids", {"Strength I", "Strength II", "Design I", "Design II"}},
    {"Thermal", {"Thermo I", "Thermo II", "Heat Transfer I", "Heat Transfer II"}},
    {"Fluids", {"Fluid I", "Fluid II", "Turbo Machines", nullptr}},
    {"Energy", {"Thermo II", "Internal Comb.", "Energy Conv.", nullptr}},
    {"Comfort", {"Heat Transfer I", "HVAC I", "Refrigeration", nullptr}},
    {"Drawing", {"Eng. Drawing", "Machines Drawing", "Design I", nullptr}},
}};

constexpr qreal boxWidth = 100;
constexpr qreal boxHeight = 44;
constexpr QSizeF boxPadding(4, 2);

} // namespace

QStringList CoursesMap::courseNames() {
    QStringList names;
    for (const Chain& chain : chains) {
        for (const char* course : chain.courses) {
            if (course)
                names << QString::fromLatin1(course);
        }
    }
    return names;
}

FittedText CoursesMap::courseText(const QString& course) {
    const QSizeF box(boxWidth - 2 * boxPadding.width(), boxHeight - 2 * boxPadding.height());
    return fitText(keepNumeralWithWord(course), theme::font(theme::Type::Caption), box, 10);
}

CoursesMap::CoursesMap(QGraphicsItem* parent)
    : View(nameText(name::coursesMap), parent) {
    setSize(theme::stageWidth, theme::contentHeight);
}

void CoursesMap::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(rect(), theme::background());

    painter->setPen(theme::text());
    painter->setFont(theme::font(theme::Type::Headline));
    painter->drawText(QRectF(theme::margin, 12, 448, 40), Qt::AlignLeft | Qt::AlignVCenter,
                      QStringLiteral("Courses map"));
    painter->setPen(theme::textMuted());
    painter->setFont(theme::font(theme::Type::Body));
    painter->drawText(QRectF(theme::margin, 52, 448, 28), Qt::AlignLeft | Qt::AlignVCenter,
                      QStringLiteral("Each course builds on the one to its left."));

    const qreal rowHeight = 64;
    const qreal top = 96;
    const qreal gap = (theme::stageWidth - 2 * theme::margin - 4 * boxWidth) / 3;
    for (std::size_t row = 0; row < chains.size(); ++row) {
        const qreal y = top + rowHeight * static_cast<qreal>(row);
        painter->setPen(theme::textMuted());
        painter->setFont(theme::font(theme::Type::Caption));
        painter->drawText(QRectF(theme::margin, y - 2, 200, 16), Qt::AlignLeft,
                          QString::fromLatin1(chains[row].area));
        for (std::size_t col = 0; col < chains[row].courses.size(); ++col) {
            const char* course = chains[row].courses[col];
            if (!course)
                break;
            const QRectF box(theme::margin + static_cast<qreal>(col) * (boxWidth + gap), y + 14,
                             boxWidth, boxHeight);
            if (col > 0) {
                const qreal x0 = box.left() - gap + 2;
                const qreal x1 = box.left() - 2;
                const qreal cy = box.center().y();
                painter->setPen(QPen(theme::primary(), 2));
                painter->drawLine(QPointF(x0, cy), QPointF(x1 - 6, cy));
                QPainterPath head;
                head.moveTo(x1, cy);
                head.lineTo(x1 - 8, cy - 5);
                head.lineTo(x1 - 8, cy + 5);
                head.closeSubpath();
                painter->fillPath(head, theme::primary());
            }
            painter->setPen(QPen(theme::outline(), 1));
            painter->setBrush(col == 0 ? theme::surfaceAlt() : theme::surface());
            painter->drawRoundedRect(box, 8, 8);
            painter->setPen(theme::text());
            drawFitted(painter, courseText(QString::fromLatin1(course)),
                       box.adjusted(boxPadding.width(), boxPadding.height(), -boxPadding.width(),
                                    -boxPadding.height()),
                       Qt::AlignCenter);
        }
    }
}

} // namespace tovel
