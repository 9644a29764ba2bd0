#include "tools/GpaPanel.h"

#include "common/NumberText.h"
#include "core/Navigation.h"
#include "platform/Button.h"
#include "platform/DropDown.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/Theme.h"

#include <limits>

namespace tovel {

namespace {

struct Choice {
    const char* label;
    double value;
};

constexpr std::array<Choice, 4> hourChoices{{
    {"Not counted", 0},
    {"3 credit hours", 3},
    {"2 credit hours", 2},
    {"1 credit hour", 1},
}};

// The first item still counts the row's hours, with no points.
constexpr std::array<Choice, 13> gradeChoices{{
    {"No grade (0)", 0},
    {"A  (4)", 4},
    {"A-  (3.75)", 3.75},
    {"B+  (3.5)", 3.5},
    {"B  (3)", 3},
    {"B-  (2.75)", 2.75},
    {"C+  (2.5)", 2.5},
    {"C  (2)", 2},
    {"C-  (1.75)", 1.75},
    {"D+  (1.5)", 1.5},
    {"D  (1)", 1},
    {"D-  (0.75)", 0.75},
    {"F  (0)", 0},
}};

template <std::size_t N> QStringList labels(const std::array<Choice, N>& choices) {
    QStringList out;
    for (const Choice& choice : choices)
        out << QString::fromLatin1(choice.label);
    return out;
}

// Keeps the row's stored value when the list's selection is none of the table's items.
template <std::size_t N>
void take(const DropDown* list, const std::array<Choice, N>& choices, double& stored) {
    const int index = list->selectedIndex();
    if (index >= 0 && index < static_cast<int>(N))
        stored = choices[static_cast<std::size_t>(index)].value;
}

} // namespace

GpaPanel::GpaPanel(Platform&, QGraphicsItem* parent)
    : ToolPanel(nameText(name::gpaCalculator), QStringLiteral("GPA calculator"), parent) {
    storedHours_.fill(std::numeric_limits<double>::quiet_NaN());
    storedPoints_.fill(std::numeric_limits<double>::quiet_NaN());

    constexpr qreal hoursX = 56;
    constexpr qreal gradeX = 264;
    constexpr qreal firstRowY = bodyTop + 32;
    constexpr qreal rowStep = 52;
    const LabelLook caption{.type = theme::Type::Caption, .colour = theme::textMuted()};
    addLabel(this, QStringLiteral("hoursCaption"), QStringLiteral("Credit hours"),
             QRectF(hoursX + 4, bodyTop + 6, 196, 22), caption);
    addLabel(this, QStringLiteral("gradeCaption"), QStringLiteral("Grade"),
             QRectF(gradeX + 4, bodyTop + 6, 200, 22), caption);
    const QStringList hourLabels = labels(hourChoices);
    const QStringList gradeLabels = labels(gradeChoices);
    for (int row = 0; row < rowCount; ++row) {
        const qreal y = firstRowY + row * rowStep;
        addLabel(this, QStringLiteral("row%1").arg(row + 1), QString::number(row + 1),
                 QRectF(theme::margin, y, 32, theme::touchSize),
                 {.type = theme::Type::BodyStrong,
                  .colour = theme::textMuted(),
                  .alignment = Qt::AlignCenter});
        hours_[row] = new DropDown(QStringLiteral("h%1").arg(row + 1), this);
        hours_[row]->setItems(hourLabels);
        hours_[row]->setSize(196, theme::touchSize);
        hours_[row]->setPos(hoursX, y);
        grades_[row] = new DropDown(QStringLiteral("m%1").arg(row + 1), this);
        grades_[row]->setItems(gradeLabels);
        grades_[row]->setSize(200, theme::touchSize);
        grades_[row]->setPos(gradeX, y);
    }

    // The average gets the whole width: it is written in full, up to seventeen digits.
    constexpr qreal resultTop = firstRowY + rowCount * rowStep + 8;
    constexpr qreal resultWidth = theme::stageWidth - 2 * theme::margin;
    auto* card = new View(QStringLiteral("ResultCard"), this);
    card->setRect(QRectF(0, 0, resultWidth, 76));
    card->setPos(theme::margin, resultTop);
    card->setFill(theme::primary(), theme::radius);
    addLabel(card, QStringLiteral("GPACaption"), QStringLiteral("Your GPA"),
             QRectF(16, 6, resultWidth - 32, 20),
             {.type = theme::Type::Caption, .colour = theme::textOnPrimary()});
    average_ = new Label(QStringLiteral("GPA"), QStringLiteral("\u2014"), this);
    average_->setFont(theme::font(theme::Type::Headline));
    average_->setColor(theme::textOnPrimary());
    average_->setRect(QRectF(0, 0, resultWidth - 32, 40));
    average_->setPos(theme::margin + 16, resultTop + 28);

    auto* computeButton = new Button(QStringLiteral("but"), QStringLiteral("Compute GPA"), this);
    computeButton->setSize(resultWidth, 56);
    computeButton->setPos(theme::margin, resultTop + card->rect().height() + 12);

    defineHandler(QStringLiteral("fun"), [this] { compute(); });
    runHandlerOn(computeButton, &Button::tapped, QStringLiteral("fun"));
}

void GpaPanel::compute() {
    for (int row = 0; row < rowCount; ++row)
        take(hours_[row], hourChoices, storedHours_[row]);
    for (int row = 0; row < rowCount; ++row)
        take(grades_[row], gradeChoices, storedPoints_[row]);
    double hours = 0;
    double points = 0;
    for (int row = 0; row < rowCount; ++row) {
        if (storedHours_[row] > 0)
            hours += storedHours_[row];
        points += storedHours_[row] * storedPoints_[row];
    }
    average_->setText(QString::fromStdString(numberText(points / hours)));
}

} // namespace tovel
