#include "members/CheckIn.h"

#include "core/Navigation.h"
#include "members/MemberStore.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/Theme.h"

#include <QPainter>

namespace tovel {

namespace {

constexpr qreal stripHeight = 52;
constexpr int stepsPerDot = 8;

// Three dots, one lit at a time, so the student sees that the check-in is still at work.
class Dots : public View {
public:
    Dots(const Clip& clip, QGraphicsItem* parent)
        : View(QStringLiteral("Dots"), parent)
        , clip_(clip) {
        setSize(48, stripHeight);
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        const int lit = (clip_.currentStep() / stepsPerDot) % 3;
        for (int i = 0; i < 3; ++i) {
            painter->setBrush(i == lit ? theme::accent() : theme::outline());
            painter->drawEllipse(QPointF(8 + 16 * i, stripHeight / 2), 5, 5);
        }
    }

private:
    const Clip& clip_;
};

} // namespace

CheckIn::CheckIn(Platform& platform, QGraphicsItem* parent)
    : Clip(nameText(name::check), platform.clock(), loopSteps, parent)
    , platform_(platform) {
    // A strip along the bottom of the stage, clear of the sign-up screen's buttons; it lets
    // taps through, so nothing under it is ever out of reach.
    const qreal width = theme::stageWidth - 2 * theme::margin;
    setRect(QRectF(0, 0, width, stripHeight));
    setPos(theme::margin, theme::stageHeight - theme::margin - stripHeight);
    setFill(theme::text(), theme::radius);

    addLabel(this, QStringLiteral("msg"), QStringLiteral("Connecting to TovelApp\u2026"),
             QRectF(theme::margin, 0, width - 2 * theme::margin - 48, stripHeight),
             {.type = theme::Type::BodyStrong, .colour = theme::textOnPrimary()});
    auto* dots = new Dots(*this, this);
    dots->setPos(width - theme::margin - 40, 0);

    for (int step = stepsPerDot; step <= loopSteps; step += stepsPerDot)
        setAction(step, [dots] { dots->update(); });
    setAction(checkStep, [this] { checkIn(); });
    // Shown and playing from start-up, over the sign-up screen.
    show();
    play();
}

void CheckIn::checkIn() {
    LocalStore& store = memberStore(platform_);
    std::optional<QString> universityId = store.get(QStringLiteral("uid"));
    if (!universityId) {
        // Kept in memory only: the sign-up form flushes the store when it has something to keep.
        universityId = QStringLiteral("na");
        store.set(QStringLiteral("uid"), *universityId);
    }
    VariablesLoader* loader = platform_.oneShotLoader(this);
    connect(loader, &VariablesLoader::completed, this, &CheckIn::completed);
    loader->post(platform_.serverAddress(QStringLiteral("TovelApp/Bin/check.php")),
                 UrlVariables{{"uid", universityId->toStdString()}});
}

void CheckIn::completed() {
    hide();
    childNamed(parentItem(), nameText(name::signUp))->hide();
    gotoAndStop(1);
}

} // namespace tovel
