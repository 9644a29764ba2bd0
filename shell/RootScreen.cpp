#include "shell/RootScreen.h"

#include "core/CourseTable.h"
#include "core/Navigation.h"
#include "members/CheckIn.h"
#include "members/SignUpScreen.h"
#include "members/StudyGroupForm.h"
#include "platform/Button.h"
#include "platform/Keys.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/Theme.h"
#include "shell/CoursesMap.h"
#include "shell/FilesScreen.h"
#include "shell/HomeScreen.h"

#include <array>

namespace tovel {

namespace {

struct Tab {
    std::string_view button;
    std::string_view screen;
    std::string_view label;
    std::string_view handler;
};

constexpr std::array<Tab, 4> tabs{{
    {"hometab", name::home, "Home", "showhome"},
    {"filestab", name::files, "Files", "showfiles"},
    {"studygroupstab", name::studyGroups, "Study Groups", "showstudygroups"},
    {"coursesmaptab", name::coursesMap, "Courses Map", "showmap"},
}};

// The Home panels that Back in "main" closes.
constexpr std::array<std::string_view, 6> homePanels{name::exitmenu,      name::aboutMenu,
                                                     name::gpaCalculator, name::steamTables,
                                                     name::quickLinks,    name::interpolatorMenu};

// The bar across the top of every screen.
View* makeTopBar(QGraphicsItem* parent) {
    auto* bar = new View(QStringLiteral("TopBar"), parent);
    bar->setSize(theme::stageWidth, theme::topBarHeight);
    bar->setFill(theme::primary());
    addLabel(bar, QStringLiteral("AppTitle"), QStringLiteral("TovelApp"),
             QRectF(theme::margin, 0, 200, theme::topBarHeight),
             {.type = theme::Type::Title, .colour = theme::textOnPrimary()});
    addLabel(bar, QStringLiteral("AppSubtitle"), QStringLiteral("Engineering study companion"),
             QRectF(200, 0, theme::stageWidth - 200 - theme::margin, theme::topBarHeight),
             {.type = theme::Type::Caption,
              .colour = theme::textOnPrimary(),
              .alignment = Qt::AlignRight | Qt::AlignVCenter});
    return bar;
}

// The exit prompt as the student sees it. It belongs to Home (`exitmenu`), but Home lies under
// the sign-up screen, and a prompt that cannot be seen would let the next Back leave the app
// unwarned; so the picture stands above everything and shows whenever `exitmenu` is on screen.
// Like `exitmenu` it is only a notice, and lets taps through.
View* makeExitPrompt(QGraphicsItem* parent, QGraphicsObject* exitmenu) {
    auto* prompt = new View(QStringLiteral("ExitPrompt"), parent);
    prompt->setRect(QRectF(QPointF(), exitPromptArea.size()));
    prompt->setPos(exitPromptArea.topLeft());
    prompt->setFill(theme::text(), theme::radius);
    prompt->setBorder(theme::accent(), 2);
    addLabel(prompt, QStringLiteral("exittext"),
             QStringLiteral("Press Back again to leave TovelApp"), prompt->rect(),
             {.type = theme::Type::BodyStrong,
              .colour = theme::textOnPrimary(),
              .alignment = Qt::AlignCenter});
    const auto follow = [prompt, exitmenu] { prompt->setVisible(exitmenu->isVisible()); };
    QObject::connect(exitmenu, &QGraphicsObject::visibleChanged, prompt, follow);
    follow();
    return prompt;
}

} // namespace

RootScreen::RootScreen(Platform& platform, QGraphicsItem* parent)
    : View(QStringLiteral("RootScreen"), parent)
    , platform_(platform) {
    setSize(theme::stageWidth, theme::stageHeight);
    setFill(theme::background());
    setFlag(ItemClipsChildrenToShape);

    makeTopBar(this);

    const QPointF screenAt(0, theme::contentTop);
    auto* home = new HomeScreen(platform, this);
    home->setPos(screenAt);
    auto* files = new FilesScreen(platform, this);
    files->setPos(screenAt);
    auto* studyGroups = new StudyGroupForm(platform, this);
    studyGroups->setPos(screenAt);
    auto* map = new CoursesMap(this);
    map->setPos(screenAt);

    auto* tabBar = new View(QStringLiteral("TabBar"), this);
    tabBar->setRect(QRectF(0, 0, theme::stageWidth, theme::tabBarHeight));
    tabBar->setPos(0, theme::stageHeight - theme::tabBarHeight);
    tabBar->setFill(theme::primary());
    const qreal tabWidth = theme::stageWidth / tabs.size();
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        auto* tab = new Button(nameText(tabs[i].button), nameText(tabs[i].label), this);
        tab->setStyle(Button::Style::Tab);
        tab->setSize(tabWidth, theme::tabBarHeight);
        tab->setPos(tabWidth * static_cast<qreal>(i), theme::stageHeight - theme::tabBarHeight);
    }

    // The sign-up screen covers the app, the check-in's status over it.
    auto* signUp = new SignUpScreen(platform, this);
    signUp->setZValue(10);
    auto* check = new CheckIn(platform, this);
    check->setZValue(11);

    makeExitPrompt(this, home->child(nameText(name::exitmenu)))->setZValue(20);

    // The sign-up screen is opaque and covers the whole stage: while it shows, the app under
    // it is left undrawn (its own flags untouched), which spares the first frame the fonts
    // and pictures of screens that nobody can see yet.
    const auto cover = [this, signUp] {
        for (QGraphicsItem* item : childItems()) {
            if (item->zValue() < signUp->zValue())
                item->setOpacity(signUp->isVisible() ? 0 : 1);
        }
    };
    connect(signUp, &QGraphicsObject::visibleChanged, this, cover);
    cover();

    auto* navigation = new Label(nameText(name::pagecontroller), QString(), this);
    navigation->hide();
    // Home, Files and the subject containers in Files choose the state of what they open.
    connect(home, &HomeScreen::navigationStateChosen, this, &RootScreen::setState);
    connect(files, &FilesScreen::navigationStateChosen, this, &RootScreen::setState);

    // Set-up.
    setState(nameText(state::home));
    platform_.keys().listen(this, [this](KeyPress& press) { handleKey(press); });
    files->hide();
    home->show();
    map->hide();
    studyGroups->hide();
    for (const Tab& tab : tabs) {
        const std::string_view screen = tab.screen;
        const QString handler = nameText(tab.handler);
        defineHandler(handler, [this, screen] { showTab(screen); });
        runHandlerOn(child<Button>(nameText(tab.button)), &Button::tapped, handler);
    }
    markTabs();
}

QString RootScreen::state() const {
    return child<Label>(nameText(name::pagecontroller))->text();
}

void RootScreen::setState(const QString& state) {
    child<Label>(nameText(name::pagecontroller))->setText(state);
}

void RootScreen::showTab(std::string_view screen) {
    for (const Tab& tab : tabs)
        child(nameText(tab.screen))->setVisible(tab.screen == screen);
    for (const SubjectRecord& subject : subjects())
        at(namePath({name::files, subject.instance}))->hide();
    at(namePath({name::home, name::exitmenu}))->hide();
    setState(nameText(state::main));
    markTabs();
}

void RootScreen::handleKey(KeyPress& press) {
    if (Keys::isBack(press.key)) {
        press.cancelDefault = true;
        back();
    } else if (Keys::isMenu(press.key)) {
        child(nameText(name::files))->hide();
        at(namePath({name::home, name::exitmenu}))->hide();
        child(nameText(name::coursesMap))->hide();
        child(nameText(name::studyGroups))->hide();
        child(nameText(name::home))->show();
    } else {
        return;
    }
    markTabs();
}

void RootScreen::back() {
    const QString state = this->state();
    if (state == nameText(state::home)) {
        at(namePath({name::home, name::exitmenu}))->show();
        setState(nameText(state::exit));
    } else if (state == nameText(state::exit)) {
        platform_.appExit().quit();
    } else if (state == nameText(state::main)) {
        at(namePath({name::home, name::gadgets}))->show();
        at(namePath({name::home, name::menu}))->show();
        child(nameText(name::home))->show();
        for (const std::string_view panel : homePanels)
            at(namePath({name::home, panel}))->hide();
        child(nameText(name::files))->hide();
        child(nameText(name::coursesMap))->hide();
        child(nameText(name::studyGroups))->hide();
        setState(nameText(state::home));
    } else if (state == nameText(state::submain)) {
        at(namePath({name::home, name::exitmenu}))->hide();
        for (const SubjectRecord& subject : subjects())
            at(namePath({name::files, subject.instance, subject.chooser}))->hide();
        setState(nameText(state::main));
    } else {
        for (const SubjectRecord& subject : subjects()) {
            if (state != nameText(subject.pageState))
                continue;
            at(namePath({name::files, subject.instance, subject.chooser}))->show();
            at(namePath({name::files, subject.instance, subject.holder}))->hide();
            at(namePath({name::home, name::exitmenu}))->hide();
            setState(nameText(state::submain));
            return;
        }
        // Any other text names no state; Back then only keeps the system from acting.
    }
}

void RootScreen::markTabs() {
    for (const Tab& tab : tabs) {
        child<Button>(nameText(tab.button))->setSelected(isShown(child(nameText(tab.screen))));
    }
}

} // namespace tovel
