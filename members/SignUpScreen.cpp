#include "members/SignUpScreen.h"

#include "core/Navigation.h"
#include "members/FormField.h"
#include "members/MemberStore.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/PlayOnceClip.h"
#include "platform/TextField.h"
#include "platform/Theme.h"

#include <QPainter>

#include <utility>

namespace tovel {

namespace {

constexpr qreal contentWidth = theme::stageWidth - 2 * theme::margin;
// The check-in strip runs along the bottom of the stage; nothing tappable goes there.
constexpr qreal lowestButtonBottom = theme::stageHeight - 96;

// The thanks clip (`tm`): played once the student is signed up, it takes the whole sign-up
// screen away at its 106th step and comes to rest at its first.
void makeThanks(StepClock& clock, QGraphicsItem* parent) {
    auto* thanks = new PlayOnceClip(QStringLiteral("tm"), clock, 110, 106,
                                    PlayOnceClip::Hides::Holder, parent);
    thanks->setZValue(1);
    thanks->setSize(theme::stageWidth, theme::stageHeight);
    thanks->setFill(QColor(0x1b, 0x24, 0x33, 170));
    // Signed up: the form is done with, so nothing on it answers a tap any more.
    thanks->setBlocksTaps(true);

    auto* card = new View(QStringLiteral("ThanksCard"), thanks);
    card->setRect(QRectF(0, 0, contentWidth, 260));
    card->setPos(theme::margin, 250);
    card->setFill(theme::surface(), theme::radius);
    addLabel(card, QStringLiteral("ThanksMark"), QStringLiteral("\u2713"),
             QRectF(contentWidth / 2 - 36, 28, 72, 72),
             {.type = theme::Type::Display,
              .colour = theme::textOnPrimary(),
              .alignment = Qt::AlignCenter})
        ->setFill(theme::primary(), 36);
    addLabel(card, QStringLiteral("ThanksTitle"), QStringLiteral("Thanks for signing up!"),
             QRectF(0, 120, contentWidth, 40),
             {.type = theme::Type::Headline, .alignment = Qt::AlignCenter});
    addLabel(card, QStringLiteral("ThanksText"),
             QStringLiteral("Your details are kept on this phone. TovelApp opens in a moment."),
             QRectF(theme::margin, 172, contentWidth - 2 * theme::margin, 60),
             {.colour = theme::textMuted(),
              .alignment = Qt::AlignHCenter | Qt::AlignTop,
              .wordWrap = true});
}

// The first step: what signing up is for, and the way to the form.
View* makeWelcome(QGraphicsItem* parent) {
    auto* welcome = new View(QStringLiteral("Welcome"), parent);
    welcome->setSize(theme::stageWidth, theme::stageHeight);
    welcome->setFill(theme::background());
    welcome->setBlocksTaps(true);

    auto* hero = new View(QStringLiteral("Hero"), welcome);
    hero->setSize(theme::stageWidth, 380);
    hero->setFill(theme::primary());
    addLabel(hero, QStringLiteral("WelcomeTitle"), QStringLiteral("TovelApp"),
             QRectF(0, 170, theme::stageWidth, 48),
             {.type = theme::Type::Display,
              .colour = theme::textOnPrimary(),
              .alignment = Qt::AlignCenter});
    addLabel(hero, QStringLiteral("WelcomeTagline"), QStringLiteral("Engineering study companion"),
             QRectF(0, 222, theme::stageWidth, 28),
             {.colour = theme::textOnPrimary(), .alignment = Qt::AlignCenter});

    addLabel(welcome, QStringLiteral("WelcomeText"),
             QStringLiteral("Sign up once with your university ID, first name and "
                            "mobile number, so that the TovelApp team knows who "
                            "you are and can reach you."),
             QRectF(theme::margin * 2, 420, theme::stageWidth - 4 * theme::margin, 100),
             {.alignment = Qt::AlignHCenter | Qt::AlignTop, .wordWrap = true});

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
    addLabel(header, QStringLiteral("FormTitle"), QStringLiteral("Sign up"),
             QRectF(theme::margin, 0, contentWidth, theme::topBarHeight),
             {.type = theme::Type::Title, .colour = theme::textOnPrimary()});

    addLabel(parent, QStringLiteral("FormIntro"),
             QStringLiteral("Your details go to the TovelApp team and stay on "
                            "this phone."),
             QRectF(theme::margin, 76, contentWidth, 48),
             {.colour = theme::textMuted(),
              .alignment = Qt::AlignLeft | Qt::AlignTop,
              .wordWrap = true});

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
    addLabel(error, QStringLiteral("mss"), QString(), error->rect(), boxMessageLook());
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
    makeThanks(platform.clock(), this);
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
    const QString firstName = child<TextField>(u"fname")->text();
    const QString universityId = child<TextField>(u"uid")->text();
    const QString mobileNumber = child<TextField>(u"mnum")->text();
    store_->set(QStringLiteral("fname"), firstName);
    store_->set(QStringLiteral("uid"), universityId);
    store_->set(QStringLiteral("mnum"), mobileNumber);
    // A flush that fails keeps the three values in memory for this run, and QSettings tries
    // to write them again when the app ends; the student has signed up with the makers all
    // the same, so the thanks and the registration go on.
    static_cast<void>(store_->flush());

    auto* thanks = child<Clip>(u"tm");
    thanks->show();
    thanks->play();

    platform_.oneShotLoader(this)->post(
        platform_.serverAddress(QStringLiteral("TovelApp/Bin/Script.php")),
        UrlVariables{{"fname", firstName.toStdString()},
                     {"uid", universityId.toStdString()},
                     {"mnum", mobileNumber.toStdString()}});
}

} // namespace tovel
