#include "tools/SteamTablesPanel.h"

#include "common/NumberText.h"
#include "core/Navigation.h"
#include "platform/Button.h"
#include "platform/DropDown.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/TextField.h"
#include "platform/Theme.h"
#include "platform/VariablesLoader.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace tovel {

namespace {

struct LineFormat {
    const char16_t* label;
    const char16_t* unit;
};

// Lines in the order of the file's columns, as the table by temperature prints them; the table
// by pressure swaps the first two.
constexpr std::array<LineFormat, steamColumnCount> lineFormats{{
    {u"Tempreture = ", u" \u00b0C"},
    {u"Pressure = ", u" Kpa"},
    {u"Sat. Liquid Specific Volume (vf)  = ", u" m\u00b3/Kg"},
    {u"Sat. Vapor Specific Volume (vg)  = ", u" m\u00b3/Kg"},
    {u"Sat. Liquid Internal Enegry (uf)  = ", u" kJ/kg"},
    {u"Evap. Internal Enegry (ufg)  = ", u" kJ/kg"},
    {u"Sat. Vapor Internal Enegry (ug)  = ", u" kJ/kg"},
    {u"Sat. Liquid Enthalpy (hf)  = ", u" kJ/kg"},
    {u"Evap.  Enthalpy (hfg)  = ", u" kJ/kg"},
    {u"Sat. Vapor Enthalpy (hg)  = ", u" kJ/kg"},
    {u"Sat. Liquid Entropy (sf)  = ", u" kJ/kg.K"},
    {u"Evap. Entropy (sfg)  = ", u" kJ/kg.K"},
    {u"Sat. Vapor Entropy (sg)  = ", u" kJ/kg.K"},
}};

double number(const QString& text) {
    return readNumber(text.toStdString());
}

QString resultText(bool byTemperature, const std::array<QString, steamColumnCount>& values) {
    QString text;
    for (int c = 0; c < steamColumnCount; ++c) {
        // By pressure the key is a pressure and column 2 the saturation temperature.
        const LineFormat& format = lineFormats[byTemperature || c > 1 ? c : 1 - c];
        text +=
            QString::fromUtf16(format.label) + values[c] + QString::fromUtf16(format.unit) + u'\n';
    }
    return text;
}

// The result, one property a row: the name on the left, value and unit on the right, in
// alternating bands so that a thumb-width glance finds the right line. The text stays the
// lines as written; only the picture splits them.
class ResultLines : public Label {
public:
    ResultLines(const QString& name, QGraphicsItem* parent)
        : Label(name, QString(), parent) {
        setFill(theme::surface(), theme::radius);
        setBorder(theme::outline());
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget) override {
        View::paint(painter, option, widget);
        const QRectF box = rect().adjusted(8, 8, -8, -8);
        QStringList lines = text().split(u'\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        if (lines.isEmpty()) {
            painter->setPen(theme::textMuted());
            painter->setFont(theme::font(theme::Type::Body));
            painter->drawText(box.adjusted(24, 0, -24, 0), Qt::AlignCenter | Qt::TextWordWrap,
                              QStringLiteral("Choose a table, type a temperature in \u00b0C or a "
                                             "pressure in kPa, and tap Look up."));
            return;
        }
        const qreal rowHeight = std::min<qreal>(34, box.height() / lines.size());
        const QFont nameFont = theme::font(theme::Type::Caption);
        QFont valueFont = theme::font(theme::Type::BodyStrong);
        valueFont.setPixelSize(15);
        for (int i = 0; i < lines.size(); ++i) {
            const QRectF band(box.left(), box.top() + i * rowHeight, box.width(), rowHeight);
            if (i % 2 == 1) {
                painter->setPen(Qt::NoPen);
                painter->setBrush(theme::surfaceAlt());
                painter->drawRoundedRect(band, 6, 6);
            }
            const QRectF inner = band.adjusted(10, 0, -10, 0);
            const qsizetype split = lines[i].indexOf(QStringLiteral(" = "));
            const QString name = split < 0 ? QString() : lines[i].left(split).trimmed();
            const QString value = split < 0 ? lines[i] : lines[i].mid(split + 3);
            painter->setFont(valueFont);
            painter->setPen(theme::text());
            const qreal valueWidth = QFontMetricsF(valueFont).horizontalAdvance(value);
            painter->drawText(inner, Qt::AlignRight | Qt::AlignVCenter, value);
            painter->setFont(nameFont);
            painter->setPen(theme::textMuted());
            const QRectF nameBox = inner.adjusted(0, 0, -valueWidth - 12, 0);
            painter->drawText(
                nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetricsF(nameFont).elidedText(name, Qt::ElideRight, nameBox.width()));
        }
    }
};

} // namespace

SteamTablesPanel::SteamTablesPanel(Platform& platform, QGraphicsItem* parent)
    : ToolPanel(nameText(name::steamTables), QStringLiteral("Steam tables"), parent) {
    tableChoice_ = new DropDown(QStringLiteral("cbproperty"), this);
    tableChoice_->setItems(
        {QStringLiteral("By temperature (\u00b0C)"), QStringLiteral("By pressure (kPa)")});
    tableChoice_->setSelectedIndex(0);
    tableChoice_->setSize(448, theme::touchSize);
    tableChoice_->setPos(theme::margin, bodyTop + 10);

    input_ = new TextField(QStringLiteral("inp"), TextField::Lines::Single, this);
    input_->setPlaceholder(QStringLiteral("Value, e.g. 100"));
    input_->setSize(296, theme::touchSize);
    input_->setPos(theme::margin, bodyTop + 68);

    auto* lookUpButton = new Button(QStringLiteral("but"), QStringLiteral("Look up"), this);
    lookUpButton->setSize(140, theme::touchSize);
    lookUpButton->setPos(theme::stageWidth - theme::margin - 140, bodyTop + 68);

    result_ = new ResultLines(QStringLiteral("out"), this);
    result_->setRect(QRectF(0, 0, 448, 470));
    result_->setPos(theme::margin, bodyTop + 130);

    // Set-up. Both reads go out at once; each fills its own table whenever it arrives.
    temperatureRead_ = new VariablesLoader(platform.network(), this);
    temperatureRead_->setObjectName(QStringLiteral("script22"));
    pressureRead_ = new VariablesLoader(platform.network(), this);
    pressureRead_->setObjectName(QStringLiteral("script44"));
    connect(temperatureRead_, &VariablesLoader::completed, this,
            &SteamTablesPanel::takeTableByTemperature);
    temperatureRead_->loadPackaged(QStringLiteral("Steam.txt"));
    connect(pressureRead_, &VariablesLoader::completed, this,
            &SteamTablesPanel::takeTableByPressure);
    pressureRead_->loadPackaged(QStringLiteral("Steam.txt"));
    defineHandler(QStringLiteral("fun22"), [this] { lookUp(); });
    runHandlerOn(lookUpButton, &Button::tapped, QStringLiteral("fun22"));
}

void SteamTablesPanel::takeTableByTemperature(const UrlVariables& variables) {
    fill(byTemperature_, variables.find("dat"));
}

void SteamTablesPanel::takeTableByPressure(const UrlVariables& variables) {
    fill(byPressure_, variables.find("dat2"));
}

void SteamTablesPanel::fill(SteamColumns& table, const std::string* value) {
    if (value)
        table = parseSteamTable(QString::fromStdString(*value));
}

void SteamTablesPanel::lookUp() {
    const int property = tableChoice_->selectedIndex();
    if (property != 0 && property != 1)
        return;
    const bool byTemperature = property == 0;
    const SteamColumns& table = byTemperature ? byTemperature_ : byPressure_;
    const QStringList& keys = table[0];
    const int count = static_cast<int>(keys.size());
    const QString typed = input_->text();
    const double x = number(typed);
    // Written so that NaN, which compares false, falls out here too.
    if (count == 0 || !(number(keys[0]) <= x && x <= number(keys[count - 1])))
        return;

    QString lines;
    for (int i = 0; i < count; ++i) {
        const bool matches = byTemperature ? typed == keys[i] : x == number(keys[i]);
        if (!matches)
            continue;
        std::array<QString, steamColumnCount> values;
        values[0] = byTemperature ? typed : QString::fromStdString(numberText(x));
        for (int c = 1; c < steamColumnCount; ++c)
            values[c] = table[c][i];
        lines += resultText(byTemperature, values);
    }
    if (lines.isEmpty())
        lines = resultText(byTemperature, interpolated(table, x));
    result_->setText(lines);
}

std::array<QString, steamColumnCount> SteamTablesPanel::interpolated(const SteamColumns& table,
                                                                     double x) {
    const QStringList& keys = table[0];
    const int count = static_cast<int>(keys.size());
    // The two rows around x: the last row at or below it and the next one, or the last two
    // when x is the last key itself. Not the nearest row and the one before it: when the
    // lower row is the nearer one, those two both lie at or below x and their line is drawn
    // on past the table's own next row (7.5 degrees from the rows of 0.01 and 5), and just
    // above the first row there is no row before the nearest one at all. The rows around x
    // give every value inside the table the result a student reads off the printed table.
    int lower = 0;
    for (int i = 0; i < count; ++i) {
        if (number(keys[i]) <= x)
            lower = i;
    }
    lower = std::max(0, std::min(lower, count - 2));
    const int upper = std::min(lower + 1, count - 1);
    const double k0 = number(keys[lower]);
    const double k1 = number(keys[upper]);

    std::array<QString, steamColumnCount> values;
    values[0] = QString::fromStdString(numberText(x));
    for (int c = 1; c < steamColumnCount; ++c) {
        const double v0 = number(table[c][lower]);
        const double v1 = number(table[c][upper]);
        // A table of one row has nothing to draw a line through; x is its key then.
        const double value = upper == lower ? v0 : ((x - k0) / (k1 - k0)) * (v1 - v0) + v0;
        values[c] = fiveDigitText(value);
    }
    return values;
}

} // namespace tovel
