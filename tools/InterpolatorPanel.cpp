#include "tools/InterpolatorPanel.h"

#include "common/NumberText.h"
#include "core/Navigation.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/Theme.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <array>
#include <cmath>

namespace tovel {

namespace {

struct Input {
    const char* name;
    const char16_t* caption;
    const char* handler;
    QPointF marker; // where the marker stands over this input
};

// In the order their taps are wired. The left column holds y1 and y2, the right column x1, x
// and x2, so that each row of the grid reads as one point.
const std::array<Input, 5> inputs{{
    {"t2", u"y\u2082", "high2", {1.7, 18}},
    {"t1", u"y\u2081", "highl", {1.7, -89.45}},
    {"tt3", u"x\u2082", "hight3", {267.7, 18}},
    {"tt2", u"x", "hight2", {267.7, -36.5}},
    {"tt1", u"x\u2081", "hight1", {267.7, -89.45}},
}};

// The marker's position is its registration point; the fields stand this far from it.
constexpr QPointF fieldOffset(14.3, 193.45);
constexpr QSizeF fieldSize(182, 48);
constexpr qreal captionWidth = 26;

struct Key {
    const char* button;
    const char* label;
    const char* handler;
    const char* appends; // null for the clear and compute keys
    int column;
    int row;
    int rows;
};

// In the order their taps are wired; laid out as a calculator's pad, the compute key tall on
// the right.
constexpr std::array<Key, 14> keys{{
    {"b1", "1", "fun1", "1", 0, 2, 1},
    {"b2", "2", "fun2", "2", 1, 2, 1},
    {"b3", "3", "fun3", "3", 2, 2, 1},
    {"b4", "4", "fun4", "4", 0, 1, 1},
    {"b5", "5", "fun5", "5", 1, 1, 1},
    {"b6", "6", "fun6", "6", 2, 1, 1},
    {"b7", "7", "fun7", "7", 0, 0, 1},
    {"b8", "8", "fun8", "8", 1, 0, 1},
    {"b9", "9", "fun9", "9", 2, 0, 1},
    {"b00", "00", "fun00", "00", 0, 3, 1},
    {"b0", "0", "fun0", "0", 1, 3, 1},
    {"bd", ".", "fund", ".", 2, 3, 1},
    {"but", "=", "funss", nullptr, 3, 1, 3},
    {"cls", "C", "clears", nullptr, 3, 0, 1},
}};

constexpr qreal padTop = 280;
constexpr qreal keyWidth = 106;
constexpr qreal keyHeight = 88;
constexpr qreal keyGap = 8;

// One box of the grid: its caption on the left and its text on the right, always whole: a
// text too long for one line in the largest type gets smaller type, and then a second line.
// An input takes taps; the result box does not.
class PadField : public Label {
    Q_OBJECT
public:
    PadField(const QString& name, const QString& caption, bool tappable, QGraphicsItem* parent)
        : Label(name, QString(), parent)
        , caption_(caption)
        , tappable_(tappable) {
        setRect(QRectF(QPointF(), fieldSize));
        setFill(tappable ? theme::surface() : theme::primary(), 8);
        setFont(theme::font(theme::Type::Title));
        // A number reads best on one line; only one too long for that is split.
        setFitDownTo(12, Breaks::OnlyWhenTooLong);
        // The caption takes the left of the box.
        setPadding(10 + captionWidth, 10);
        if (tappable) {
            setBorder(theme::outline());
            setAcceptedMouseButtons(Qt::LeftButton);
            setCursor(Qt::PointingHandCursor);
        }
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget) override {
        View::paint(painter, option, widget);
        const QColor ink = tappable_ ? theme::text() : theme::textOnPrimary();
        painter->setPen(tappable_ ? theme::textMuted() : theme::textOnPrimary());
        painter->setFont(theme::font(theme::Type::BodyStrong));
        painter->drawText(rect().adjusted(10, 0, -10, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          caption_);
        painter->setPen(ink);
        drawFitted(painter, fitted(), textBox(), Qt::AlignRight | Qt::AlignVCenter);
    }

signals:
    void tapped();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override {
        pressed_ = event->button() == Qt::LeftButton;
        event->setAccepted(pressed_);
    }

    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override {
        if (pressed_ && contains(event->pos()))
            emit tapped();
        pressed_ = false;
    }

private:
    QString caption_;
    bool tappable_ = false;
    bool pressed_ = false;
};

} // namespace

InterpolatorPanel::InterpolatorPanel(Platform&, QGraphicsItem* parent)
    : ToolPanel(nameText(name::interpolatorMenu), QStringLiteral("Interpolator"), parent) {
    addLabel(this, QStringLiteral("hint"),
             QStringLiteral("Tap a box, then type its value on the keys."),
             QRectF(theme::margin, bodyTop + 6, 448, 24),
             {.type = theme::Type::Caption, .colour = theme::textMuted()});

    for (const Input& input : inputs) {
        auto* field = new PadField(QString::fromLatin1(input.name),
                                   QString::fromUtf16(input.caption), true, this);
        field->setPos(input.marker + fieldOffset);
    }
    // The result sits in the one free box of the grid, on the row of x.
    result_ = new PadField(QStringLiteral("xxx"), QStringLiteral("y"), false, this);
    result_->setPos(QPointF(1.7, -36.5) + fieldOffset);

    // The pad writes into the input named here; the marker is only its picture.
    activeInputName_ = new Label(QStringLiteral("active"), QStringLiteral("t1"), this);
    activeInputName_->hide();
    marker_ = new View(QStringLiteral("Highlight"), this);
    marker_->setRect(QRectF(fieldOffset - QPointF(2, 2), fieldSize + QSizeF(4, 4)));
    marker_->setBorder(theme::accent(), 3);
    marker_->setFill(QColor(), 10); // no fill, only the rounding of the ring
    marker_->setPos(inputs[1].marker);

    for (const Key& key : keys) {
        auto* button =
            new Button(QString::fromLatin1(key.button), QString::fromLatin1(key.label), this);
        button->setSize(keyWidth, key.rows * keyHeight + (key.rows - 1) * keyGap);
        button->setPos(theme::margin + key.column * (keyWidth + keyGap),
                       padTop + key.row * (keyHeight + keyGap));
        button->setFont(theme::font(theme::Type::Headline));
        if (key.appends)
            button->setStyle(Button::Style::Secondary);
        const QString handler = QString::fromLatin1(key.handler);
        if (key.appends) {
            const QString appends = QString::fromLatin1(key.appends);
            defineHandler(handler, [this, appends] { append(appends); });
        }
        runHandlerOn(button, &Button::tapped, handler);
    }
    Button* clear = child<Button>(u"cls");
    clear->setStyle(Button::Style::Secondary);
    clear->setLabelColor(theme::danger());
    defineHandler(QStringLiteral("clears"), [this] {
        if (Label* input = activeInput())
            input->setText(QString());
    });
    defineHandler(QStringLiteral("funss"), [this] { compute(); });

    for (const Input& input : inputs) {
        const QString name = QString::fromLatin1(input.name);
        const QPointF marker = input.marker;
        defineHandler(QString::fromLatin1(input.handler), [this, name, marker] {
            marker_->setPos(marker);
            activeInputName_->setText(name);
        });
        const QString handler = QString::fromLatin1(input.handler);
        runHandlerOn(static_cast<PadField*>(child<Label>(name)), &PadField::tapped, handler);
    }
}

Label* InterpolatorPanel::activeInput() const {
    for (const Input& input : inputs) {
        if (activeInputName_->text() == QLatin1String(input.name))
            return child<Label>(activeInputName_->text());
    }
    return nullptr;
}

void InterpolatorPanel::append(const QString& text) {
    if (Label* input = activeInput())
        input->setText(input->text() + text);
}

void InterpolatorPanel::compute() {
    const auto read = [this](const char16_t* name) {
        return readNumber(child<Label>(QStringView(name))->text().toStdString());
    };
    const double y1 = read(u"t1");
    const double y2 = read(u"t2");
    const double x1 = read(u"tt1");
    const double x = read(u"tt2");
    const double x2 = read(u"tt3");
    const double q = (x - x1) / (x2 - x1);
    // Each step rounds on its own; the build forbids fusing the product and the sum into one
    // rounding (a fused multiply-add), which would move results that sit near a half.
    const double product = q * (y2 - y1);
    const double r = product + y1;
    result_->setText(QString::fromStdString(numberText(roundToDecimals(r, 7))));
}

double InterpolatorPanel::roundToDecimals(double value, int decimals) {
    if (!std::isfinite(value))
        return value;
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // floor(scaled + 0.5) would round a value just below a half up; the distance from the
    // floor is exact here.
    const double below = std::floor(scaled);
    double whole = scaled - below >= 0.5 ? below + 1 : below;
    if (whole == 0)
        whole = std::copysign(0.0, scaled);
    return whole / scale;
}

} // namespace tovel

#include "InterpolatorPanel.moc"
