#include "shell/FilesScreen.h"

#include "catalogue/SubjectContainer.h"
#include "core/Navigation.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/Theme.h"

#include <QPainter>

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
class SubjectButton : public Button {
public:
    SubjectButton(const SubjectRecord& subject, QGraphicsItem* parent)
        : Button(QString::fromLatin1(subject.subjectButton), QString(), parent)
        , title_(QString::fromLatin1(subject.title)) {
        setStyle(Style::Card);
        setSize(theme::stageWidth - 2 * theme::margin, 104);
        qsizetype count = 0;
        for (const CourseRecord& course : courses())
            count += course.subject == subject.subject ? 1 : 0;
        caption_ =
            count == 1 ? QStringLiteral("1 course") : QStringLiteral("%1 courses").arg(count);
        initial_ = symbolOf(subject.subject);
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget) override {
        const QRectF r = rect();
        Button::paint(painter, option, widget); // the card, its pressed shade, the focus ring
        const QRectF badge(r.left() + 20, r.center().y() - 30, 60, 60);
        painter->setPen(Qt::NoPen);
        painter->setBrush(theme::primary());
        painter->drawRoundedRect(badge, 14, 14);
        painter->setPen(theme::textOnPrimary());
        painter->setFont(theme::font(theme::Type::Headline));
        painter->drawText(badge, Qt::AlignCenter, initial_);
        painter->setPen(theme::text());
        painter->setFont(theme::font(theme::Type::Title));
        painter->drawText(QRectF(r.left() + 100, r.top() + 22, r.width() - 160, 30),
                          Qt::AlignLeft | Qt::AlignVCenter, title_);
        painter->setPen(theme::textMuted());
        painter->setFont(theme::font(theme::Type::Body));
        painter->drawText(QRectF(r.left() + 100, r.top() + 54, r.width() - 160, 26),
                          Qt::AlignLeft | Qt::AlignVCenter, caption_);
        painter->setPen(theme::primary());
        painter->setFont(theme::font(theme::Type::Headline));
        painter->drawText(QRectF(r.right() - 56, r.top(), 40, r.height()), Qt::AlignCenter,
                          QStringLiteral("\u203a"));
    }

private:
    QString title_;
    QString caption_;
    QString initial_;
};

} // namespace

FilesScreen::FilesScreen(Platform& platform, QGraphicsItem* parent)
    : View(nameText(name::files), parent) {
    setSize(theme::stageWidth, theme::contentHeight);

    auto* heading = new Label(QStringLiteral("heading"), QStringLiteral("Course library"), this);
    heading->setFont(theme::font(theme::Type::Headline));
    heading->setRect(QRectF(theme::margin, 12, 448, 40));
    auto* hint =
        new Label(QStringLiteral("hint"),
                  QStringLiteral("Pick a subject, then a course, to see its files."), this);
    hint->setColor(theme::textMuted());
    hint->setRect(QRectF(theme::margin, 52, 448, 28));

    qreal y = 92;
    for (const SubjectRecord& subject : subjects()) {
        auto* button = new SubjectButton(subject, this);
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
