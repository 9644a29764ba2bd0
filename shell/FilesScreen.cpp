#include "shell/FilesScreen.h"

#include "catalogue/SubjectContainer.h"
#include "core/Navigation.h"
#include "platform/Button.h"
#include "platform/CardButton.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/Theme.h"

namespace tovel {

namespace {

QString symbolOf(Subject subject) {
    switch (subject) {
    case Subject::Engineering:
        return QStringLiteral("\u2699"); // gear
    case Subject::Calculus:
        return QStringLiteral("\u222b"); // integral
    case Subject::Chemistry:
        return QStringLiteral("\u2697"); // alembic
    case Subject::Language:
        return QStringLiteral("Aa");
    case Subject::Physics:
        return QStringLiteral("\u269b"); // atom
    }
    return {};
}

// A subject card: the subject's name, how many courses it holds, and an arrow.
CardButton* makeSubjectButton(const SubjectRecord& subject, QGraphicsItem* parent) {
    qsizetype count = 0;
    for (const CourseRecord& course : courses())
        count += course.subject == subject.subject ? 1 : 0;
    auto* button = new CardButton(
        nameText(subject.subjectButton), CardButton::Layout::Row,
        {symbolOf(subject.subject), nameText(subject.title),
         count == 1 ? QStringLiteral("1 course") : QStringLiteral("%1 courses").arg(count)},
        parent);
    button->setSize(theme::stageWidth - 2 * theme::margin, 104);
    return button;
}

} // namespace

FilesScreen::FilesScreen(Platform& platform, QGraphicsItem* parent)
    : View(nameText(name::files), parent) {
    setSize(theme::stageWidth, theme::contentHeight);

    addLabel(this, QStringLiteral("heading"), QStringLiteral("Course library"),
             QRectF(theme::margin, 12, 448, 40), {.type = theme::Type::Headline});
    addLabel(this, QStringLiteral("hint"),
             QStringLiteral("Pick a subject, then a course, to see its files."),
             QRectF(theme::margin, 52, 448, 28), {.colour = theme::textMuted()});

    qreal y = 92;
    for (const SubjectRecord& subject : subjects()) {
        auto* button = makeSubjectButton(subject, this);
        button->setPos(theme::margin, y);
        y += 116;
    }
    // The containers lie over the subject buttons; while a container shows neither its
    // chooser nor its holder, it lets the taps through to the buttons.
    for (const SubjectRecord& subject : subjects()) {
        connect(makeSubjectContainer(platform, subject.subject, this),
                &SubjectContainer::navigationStateChosen, this,
                &FilesScreen::navigationStateChosen);
    }

    // Set-up.
    for (const Subject subject : {Subject::Engineering, Subject::Physics, Subject::Chemistry,
                                  Subject::Language, Subject::Calculus})
        child(nameText(subjectRecord(subject).instance))->hide();
    for (const Subject subject : {Subject::Chemistry, Subject::Physics, Subject::Engineering,
                                  Subject::Language, Subject::Calculus}) {
        const QString button = nameText(subjectRecord(subject).subjectButton);
        const QString handler = QStringLiteral("show") + button;
        defineHandler(handler, [this, subject] { showSubject(subject); });
        runHandlerOn(child<Button>(button), &Button::tapped, handler);
    }
}

void FilesScreen::showSubject(Subject shown) {
    for (const SubjectRecord& subject : subjects()) {
        View* container = child<View>(nameText(subject.instance));
        if (subject.subject != shown) {
            container->hide();
            continue;
        }
        container->show();
        container->child(nameText(subject.chooser))->show();
        container->child(nameText(subject.holder))->hide();
        if (subject.subject == Subject::Engineering) {
            // The engineering subject always opens on its first page of course buttons.
            container->at(namePath({subject.chooser, name::engA}))->show();
            container->at(namePath({subject.chooser, name::engB}))->hide();
        }
    }
    emit navigationStateChosen(nameText(state::submain));
}

} // namespace tovel
