#include "members/StudyGroupForm.h"

#include "core/CourseTable.h"
#include "core/Navigation.h"
#include "members/FormField.h"
#include "platform/Button.h"
#include "platform/Clip.h"
#include "platform/DropDown.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/PlayOnceClip.h"
#include "platform/TextField.h"
#include "platform/Theme.h"

#include <array>

namespace tovel {

namespace {

constexpr qreal contentWidth = theme::stageWidth - 2 * theme::margin;
constexpr qreal fieldArea = captionHeight + theme::touchSize;
constexpr qreal rowStep = fieldArea + 12;

// The five fields that a completed request empties.
constexpr std::array<const char*, 5> textFields{"Name", "phonenumber", "Email", "UniId",
                                                "Specification"};

// The note (`Notifi`) that tells the student what became of a tap: shown from its second step,
// it takes itself away at its 199th and comes to rest at its first.
PlayOnceClip* makeNote(StepClock& clock, QGraphicsItem* parent) {
    auto* note = new PlayOnceClip(QStringLiteral("Notifi"), clock, 200, 199,
                                  PlayOnceClip::Hides::Itself, parent);
    note->setRect(QRectF(0, 0, contentWidth, 64));
    note->setFill(theme::text(), theme::radius);
    addLabel(note, QStringLiteral("messagetxt"), QString(), note->rect(), boxMessageLook());
    return note;
}

QStringList courseItems() {
    QStringList items{QStringLiteral("Choose Course")};
    for (const CourseRecord& course : courses())
        items << QString::fromUtf8(course.title.data(),
                                   static_cast<qsizetype>(course.title.size()));
    return items;
}

void makeForm(QGraphicsItem* parent) {
    addLabel(parent, QStringLiteral("Title"), QStringLiteral("Join a study group"),
             QRectF(theme::margin, 12, contentWidth, 36), {.type = theme::Type::Headline});
    addLabel(parent, QStringLiteral("Intro"),
             QStringLiteral("Tell us who you are and what you need, and we will "
                            "call you."),
             QRectF(theme::margin, 50, contentWidth, 20),
             {.type = theme::Type::Caption,
              .colour = theme::textMuted(),
              .alignment = Qt::AlignLeft | Qt::AlignTop,
              .wordWrap = true});

    qreal top = 80;
    addLabelledField(parent, QStringLiteral("Name"), QStringLiteral("Name"),
                     QStringLiteral("Your full name"),
                     QRectF(theme::margin, top, contentWidth, fieldArea))
        ->setMaxLength(maxName);
    top += rowStep;
    const qreal half = (contentWidth - theme::margin) / 2;
    addLabelledField(parent, QStringLiteral("phonenumber"), QStringLiteral("Phone number"),
                     QStringLiteral("Digits only"), QRectF(theme::margin, top, half, fieldArea))
        ->setMaxLength(maxDigits);
    addLabelledField(parent, QStringLiteral("UniId"), QStringLiteral("University ID"),
                     QStringLiteral("Digits only"),
                     QRectF(2 * theme::margin + half, top, half, fieldArea))
        ->setMaxLength(maxDigits);
    top += rowStep;
    addLabelledField(parent, QStringLiteral("Email"), QStringLiteral("E-mail (optional)"),
                     QStringLiteral("name@example.com"),
                     QRectF(theme::margin, top, contentWidth, fieldArea))
        ->setMaxLength(maxEmail);
    top += rowStep;
    addLabel(parent, QStringLiteral("CourseLabel"), QStringLiteral("Course"),
             captionBox(QRectF(theme::margin, top, contentWidth, fieldArea)), captionLook());
    auto* course = new DropDown(QStringLiteral("Course"), parent);
    course->setItems(courseItems());
    course->setSelectedIndex(0);
    course->setPos(theme::margin, top + captionHeight);
    course->setSize(contentWidth, fieldArea - captionHeight);
    top += rowStep;
    constexpr qreal specArea = captionHeight + 80;
    addLabelledField(parent, QStringLiteral("Specification"),
                     QStringLiteral("What group do you want?"),
                     QStringLiteral("Topics, times, how many students\u2026"),
                     QRectF(theme::margin, top, contentWidth, specArea), TextField::Lines::Several)
        ->setMaxLength(maxSpecification);
    top += specArea + 14;

    auto* submit = new Button(QStringLiteral("submitbtn"), QStringLiteral("Send request"), parent);
    submit->setFont(theme::font(theme::Type::Title));
    submit->setRect(QRectF(0, 0, contentWidth, 56));
    submit->setPos(theme::margin, top);
}

} // namespace

StudyGroupForm::StudyGroupForm(Platform& platform, QGraphicsItem* parent)
    : View(nameText(name::studyGroups), parent)
    , platform_(platform) {
    setSize(theme::stageWidth, theme::contentHeight);
    setFill(theme::background());

    makeForm(this);
    // The note sits over the bottom of the form, clear of the send button, and lets taps
    // through so that the fields under it stay in reach.
    auto* note = makeNote(platform.clock(), this);
    note->setPos(theme::margin, theme::contentHeight - 64 - 8);
    note->setZValue(1);

    // Set-up.
    defineHandler(QStringLiteral("sendData"), [this] { sendData(); });
    runHandlerOn(child<Button>(u"submitbtn"), &Button::tapped, QStringLiteral("sendData"));
    note->hide();
    child<TextField>(u"phonenumber")->setDigitsOnly(true);
    child<TextField>(u"UniId")->setDigitsOnly(true);
}

void StudyGroupForm::sendData() {
    const auto text = [this](QStringView name) { return child<TextField>(name)->text(); };
    const QString course = child<DropDown>(u"Course")->selectedLabel();
    // Spaces count as an entry, and the e-mail may stay empty.
    const bool complete = !text(u"Name").isEmpty() && !text(u"phonenumber").isEmpty() &&
                          !text(u"UniId").isEmpty() && !text(u"Specification").isEmpty() &&
                          course != u"Choose Course";
    if (!complete) {
        showNote(QStringLiteral(
            "Sorry ! Submition Failed Please Make Sure \n That All Fields Are Not Empty "));
        return;
    }
    VariablesLoader* loader = platform_.oneShotLoader(this);
    connect(loader, &VariablesLoader::completed, this, &StudyGroupForm::completed);
    loader->post(platform_.serverAddress(QStringLiteral("post.php")),
                 UrlVariables{{"Name", text(u"Name").toStdString()},
                              {"phonenumber", text(u"phonenumber").toStdString()},
                              {"Email", text(u"Email").toStdString()},
                              {"course", course.toStdString()},
                              {"num", text(u"UniId").toStdString()},
                              {"spec", text(u"Specification").toStdString()}});
    showNote(QStringLiteral("Thank You !  We Will Call You Soon ."));
}

void StudyGroupForm::completed() {
    for (const char* name : textFields)
        child<TextField>(QString::fromLatin1(name))->setText(QString());
}

void StudyGroupForm::showNote(const QString& text) {
    auto* note = child<Clip>(u"Notifi");
    note->show();
    note->child<Label>(u"messagetxt")->setText(text);
    note->gotoAndPlay(2);
}

} // namespace tovel
