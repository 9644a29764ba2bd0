#include "members/SignUpScreen.h"

#include "core/Navigation.h"
#include "members/FormField.h"
#include "members/MemberStore.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/TextField.h"
#include "platform/Theme.h"

#include <QPainter>

#include <utility>

namespace tovel {

namespace {

constexpr qreal contentWidth = theme::stageWidth - 2 * theme::margin;
// The check-in strip runs along the bottom of the stage; nothing tappable goes there.
constexpr qreal lowestButtonBottom = theme::stageHeight - 96;

// The thanks clip (`tm`): played once the student is signed up, it takes the whole sign-up screen
// away at its 106th step and comes to rest at its first.
class ThanksClip : public Clip {
public:
    static constexpr int steps = 110;
    static constexpr int hideStep = 106;

    ThanksClip(StepClock& clock, QGraphicsItem* parent)
        : Clip(QStringLiteral("tm"), clock, steps, parent) {
        setSize(theme::stageWidth, theme::stageHeight);
        setFill(QColor(0x1b, 0x24, 0x33, 170));
        // Signed up: the form is done with, so nothing on it answers a tap any more.
        setBlocksTaps(true);

        auto* card = new View(QStringLiteral("ThanksCard"), this);
        card->setRect(QRectF(0, 0, contentWidth, 260));
        card->setPos(theme::margin, 250);
        card->setFill(theme::surface(), theme::radius);
        auto* mark = new Label(QStringLiteral("ThanksMark"), QStringLiteral("\u2713"), card);
        mark->setFont(theme::font(theme::Type::Display));
        mark->setColor(theme::textOnPrimary());
        mark->setFill(theme::primary(), 36);
        mark->setAlignment(Qt::AlignCenter);
        mark->setRect(QRectF(contentWidth / 2 - 36, 28, 72, 72));
        auto* title = new Label(QStringLiteral("ThanksTitle"),
                                QStringLiteral("Thanks for signing up!"), card);
        title->setFont(theme::font(theme::Type::Headline));
        title->setAlignment(Qt::AlignCenter);
        title->setRect(QRectF(0, 120, contentWidth, 40));
        auto* line = new Label(QStringLiteral("ThanksText"),
                               QStringLiteral("Your details are kept on this phone. "
                                              "TovelApp opens in a moment."),
                               card);
        line->setColor(theme::textMuted());
        line->setWordWrap(true);
        line->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        line->setRect(QRectF(theme::margin, 172, contentWidth - 2 * theme::margin, 60));

        stop();
        setAction(1, [this] { stop(); });
        setAction(hideStep, [this] { parentItem()->hide(); });
    }
};

// The first step: what signing up is for, and the way to the form.
View* makeWelcome(QGraphicsItem* parent) {
    auto* welcome = new View(QStringLiteral("Welcome"), parent);
    welcome->setSize(theme::stageWidth, theme::stageHeight);
    welcome->setFill(theme::background());
    welcome->setBlocksTaps(true);

    auto* hero = new View(QStringLiteral("Hero"), welcome);
    hero->setSize(theme::stageWidth, 380);
    hero->setFill(theme::primary());
    auto* name = new Label(QStringLiteral("WelcomeTitle"), QStringLiteral("TovelApp"), hero);
    name->setFont(theme::font(theme::Type::Display));
    name->setColor(theme::textOnPrimary());
    name->setAlignment(Qt::AlignCenter);
    name->setRect(QRectF(0, 170, theme::stageWidth, 48));
    auto* tagline = new Label(QStringLiteral("WelcomeTagline"),
                              QStringLiteral("Engineering study companion"), hero);
    tagline->setColor(theme::textOnPrimary());
    tagline->setAlignment(Qt::AlignCenter);
    tagline->setRect(QRectF(0, 222, theme::stageWidth, 28));

    auto* line = new Label(QStringLiteral("WelcomeText"),
                           QStringLiteral("Sign up once with your university ID, first name and "
                                          "mobile number, so that the TovelApp team knows who "
                                          "you are and can reach you."),
                           welcome);
    line->setWordWrap(true);
    line->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    line->setRect(QRectF(theme::margin * 2, 420, theme::stageWidth - 4 * theme::margin, 100));

    auto* open = new Button(QStringLiteral("openform"), QStringLiteral("Sign up"), welcome);
    open->setFont(theme::font(theme::Type::Title));
    open->setRect(QRectF(0, 0, contentWidth, 60));
    open->setPos(theme::margin, lowestButtonBottom - 60);
    return welcome;
}

// The second step's form, with its own header in place of the app's top bar.
void makeForm(QGraphicsItem* parent) {
    auto* header = new View(QStringLiteral("FormHeader"), parent);
    header->setSize(theme::stageWidth, theme::topBarHeight);
    header->setFill(theme::primary());
    auto* title = new Label(QStringLiteral("FormTitle"), QStringLiteral("Sign up"), header);
    title->setFont(theme::font(theme::Type::Title));
    title->setColor(theme::textOnPrimary());
    title->setRect(QRectF(theme::margin, 0, contentWidth, theme::topBarHeight));

    auto* intro = new Label(QStringLiteral("FormIntro"),
                            QStringLiteral("Your details go to the TovelApp team and stay on "
                                           "this phone."),
                            parent);
    intro->setColor(theme::textMuted());
    intro->setWordWrap(true);
    intro->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    intro->setRect(QRectF(theme::margin, 76, contentWidth, 48));

    constexpr qreal fieldArea = captionHeight + 52;
    constexpr qreal rowStep = fieldArea + 20;
    qreal top = 136;
    addLabelledField(parent, QStringLiteral("uid"), QStringLiteral("University ID"),
                     QStringLiteral("Digits only, e.g. 20201234"),
                     QRectF(theme::margin, top, contentWidth, fieldArea))
        ->setMaxLength(maxDigits);
    top += rowStep;
    addLabelledField(parent, QStringLiteral("fname"), QStringLiteral("First name"),
                     QStringLiteral("Your first name"),
                     QRectF(theme::margin, top, contentWidth, fieldArea))
        ->setMaxLength(maxName);
    top += rowStep;
    addLabelledField(parent, QStringLiteral("mnum"), QStringLiteral("Mobile number"),
                     QStringLiteral("Digits only, e.g. 0791234567"),
                     QRectF(theme::margin, top, contentWidth, fieldArea))
        ->setMaxLength(maxDigits);
    top += rowStep + 12;

    auto* send = new Button(QStringLiteral("but"), QStringLiteral("Sign up"), parent);
    send->setFont(theme::font(theme::Type::Title));
    send->setRect(QRectF(0, 0, contentWidth, 60));
    send->setPos(theme::margin, top);
    top += 60 + 20;

    auto* error = new View(QStringLiteral("ermsgm"), parent);
    error->setRect(QRectF(0, 0, contentWidth, 84));
    error->setPos(theme::margin, top);
    error->setFill(theme::danger(), theme::radius);
    addBoxMessage(error, QStringLiteral("mss"));
}

} // namespace

SignUpScreen::SignUpScreen(Platform& platform, QGraphicsItem* parent)
    : Clip(nameText(name::signUp), platform.clock(), 2, parent)
    , platform_(platform) {
    setSize(theme::stageWidth, theme::stageHeight);
    setFill(theme::background());
    // Over the whole app, tab bar included: nothing beneath answers while it shows.
    setBlocksTaps(true);

    makeForm(this);
    (new ThanksClip(platform.clock(), this))->setZValue(1);
    // The welcome screen lies over the form until the student asks for it.
    View* welcome = makeWelcome(this);
    welcome->setZValue(2);
    connect(typed<Button>(welcome->child(u"openform")), &Button::tapped, this,
            [this] { gotoAndStop(2); });

    setAction(2, [this] { setUpForm(); });
    // Shown from start-up, waiting at the welcome.
    show();
    stop();
}

void SignUpScreen::setUpForm() {
    stop();
    child(u"Welcome")->hide();
    // Wired once, so that arriving here a second time never sends one tap twice.
    if (!std::exchange(formWired_, true)) {
        defineHandler(QStringLiteral("sendData"), [this] { sendData(); });
        runHandlerOn(child<Button>(u"but"), &Button::tapped, QStringLiteral("sendData"));
        for (const auto& [field, handler] :
             {std::pair{u"mnum", u"fun2"}, std::pair{u"uid", u"fun3"},
              std::pair{u"fname", u"fun4"}}) {
            const QString name = QString::fromUtf16(field);
            defineHandler(QString::fromUtf16(handler), [this, name] { selectField(name); });
            runHandlerOn(child<TextField>(name), &TextField::tapped, QString::fromUtf16(handler));
        }
    }
    child<TextField>(u"uid")->setDigitsOnly(true);
    child<TextField>(u"mnum")->setDigitsOnly(true);
    child(u"ermsgm")->hide();
    child(u"tm")->hide();
    store_ = &memberStore(platform_);
}

void SignUpScreen::selectField(const QString& field) {
    child<TextField>(field)->selectRange(0, 99);
}

void SignUpScreen::sendData() {
    VariablesLoader* loader = platform_.oneShotLoader(this);
    connect(loader, &VariablesLoader::completed, this, &SignUpScreen::completed);
    loader->post(platform_.serverAddress(QStringLiteral("TovelApp/Bin/check.php")),
                 UrlVariables{{"uid", child<TextField>(u"uid")->text().toStdString()}});
}

void SignUpScreen::completed(const UrlVariables& reply) {
    if (reply.value("found") == "true") {
        child(u"ermsgm")->show();
        at<Label>(u"ermsgm/mss")
            ->setText(QStringLiteral(
                "Error !! ID Found In Database \n Please Contact TovelTeam To Get This solved"));
        return;
    }
    child(u"ermsgm")->hide();
    at<Label>(u"ermsgm/mss")->setText(QString());

    // What the fields hold now, when the answer came, is what the student meant to send.
    const QString fname = child<TextField>(u"fname")->text();
    const QString uid = child<TextField>(u"uid")->text();
    const QString mnum = child<TextField>(u"mnum")->text();
    store_->set(QStringLiteral("fname"), fname);
    store_->set(QStringLiteral("uid"), uid);
    store_->set(QStringLiteral("mnum"), mnum);
    store_->flush();

    auto* thanks = child<Clip>(u"tm");
    thanks->show();
    thanks->play();

    platform_.oneShotLoader(this)->post(
        platform_.serverAddress(QStringLiteral("TovelApp/Bin/Script.php")),
        UrlVariables{{"fname", fname.toStdString()},
                     {"uid", uid.toStdString()},
                     {"mnum", mnum.toStdString()}});
}

} // namespace tovel
