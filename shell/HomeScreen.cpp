#include "shell/HomeScreen.h"

#include "core/Navigation.h"
#include "platform/Button.h"
#include "platform/CardButton.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/Theme.h"
#include "tools/GpaPanel.h"
#include "tools/InterpolatorPanel.h"
#include "tools/QuickLinksPanel.h"
#include "tools/SteamTablesPanel.h"

#include <array>

namespace tovel {

namespace {

struct Tool {
    std::string_view panel;   // the panel's instance name
    std::string_view button;  // its button inside `Gadgets`
    std::string_view handler; // the button's tap handler
};

constexpr std::array<Tool, 4> tools{{
    {name::interpolatorMenu, "Interpolator", "fun2"},
    {name::steamTables, "SteamTables", "fun3"},
    {name::quickLinks, "QuickLinks", "fun4"},
    {name::gpaCalculator, "GPA", "fun5"},
}};

// The large tiles of the tool menu: a symbol, the tool's name and what it does.
struct Tile {
    std::string_view button;
    const char16_t* symbol;
    const char16_t* title;
    const char16_t* caption;
    QPointF at;
};

constexpr std::array<Tile, 4> tiles{{
    {"GPA", u"A+", u"GPA", u"Credit-weighted average of up to eight courses", {0, 0}},
    {"Interpolator", u"x\u2192y", u"Interpolator", u"Two-point linear interpolation", {232, 0}},
    {"SteamTables",
     u"H\u2082O",
     u"Steam tables",
     u"Saturated water by temperature or pressure",
     {0, 212}},
    {"QuickLinks",
     u"\u2197",
     u"Quick links",
     u"University, registration and lecturers' pages",
     {232, 212}},
}};

View* makeMain(QGraphicsItem* parent) {
    auto* main = new View(nameText(name::menu), parent);
    main->setRect(QRectF(0, 0, 448, 176));
    main->setPos(theme::margin, 68);
    main->setFill(theme::primary(), theme::radius);
    addLabel(main, QStringLiteral("Greeting"), QStringLiteral("Study tools"),
             QRectF(20, 18, 408, 40),
             {.type = theme::Type::Headline, .colour = theme::textOnPrimary()});
    addLabel(main, QStringLiteral("Intro"),
             QStringLiteral("Work out your GPA, interpolate between two points and "
                            "look up saturated water. Course files for all 54 "
                            "courses are under Files."),
             QRectF(20, 66, 408, 96),
             {.colour = theme::textOnPrimary(),
              .alignment = Qt::AlignLeft | Qt::AlignTop,
              .wordWrap = true});
    return main;
}

View* makeGadgets(QGraphicsItem* parent) {
    auto* gadgets = new View(nameText(name::gadgets), parent);
    gadgets->setRect(QRectF(0, 0, 448, 408));
    gadgets->setPos(theme::margin, 260);
    for (const Tile& tile : tiles) {
        auto* button =
            new CardButton(nameText(tile.button), CardButton::Layout::Tile,
                           {QString::fromUtf16(tile.symbol), QString::fromUtf16(tile.title),
                            QString::fromUtf16(tile.caption)},
                           gadgets);
        button->setSize(216, 196);
        button->setPos(tile.at);
    }
    return gadgets;
}

View* makeAboutMenu(QGraphicsItem* parent) {
    auto* about = new View(nameText(name::aboutMenu), parent);
    about->setSize(theme::stageWidth, theme::contentHeight);
    about->setFill(theme::background());
    about->setBlocksTaps(true);
    auto* card = new View(QStringLiteral("AboutCard"), about);
    card->setRect(QRectF(0, 0, 448, 588));
    card->setPos(theme::margin, 68);
    card->setFill(theme::surface(), theme::radius);
    card->setBorder(theme::outline());
    addLabel(card, QStringLiteral("AboutTitle"), QStringLiteral("About TovelApp"),
             QRectF(20, 16, 408, 44), {.type = theme::Type::Headline});
    addLabel(
        card, QStringLiteral("AboutText"),
        QStringLiteral(
            "TovelApp gathers the course material that engineering students share: text "
            "books, solution manuals and note books for 54 courses in engineering, calculus, "
            "chemistry, language and physics.\n\n"
            "Open Files, pick a subject and a course, and tap Download on any file to save it "
            "where you choose; the bar shows how far it has come.\n\n"
            "Home carries four study tools: a GPA calculator, a two-point interpolator, "
            "saturated-water steam tables and quick links to university pages.\n\n"
            "Sign up with your university ID, and ask for a study group under Study Groups.\n\n"
            "Back closes what is open, one step at a time; at the Home menu, Back twice leaves "
            "the app. Menu returns to Home."),
        QRectF(20, 68, 408, 500), {.alignment = Qt::AlignLeft | Qt::AlignTop, .wordWrap = true});
    return about;
}

View* makeExitMenu(QGraphicsItem* parent) {
    // The prompt's place on the stage, over the top bar; what the student sees there is
    // drawn by the root above the whole app (`ExitPrompt`), for as long as this view is on
    // screen.
    auto* exit = new View(nameText(name::exitmenu), parent);
    exit->setRect(QRectF(QPointF(), exitPromptArea.size()));
    exit->setPos(exitPromptArea.topLeft() - QPointF(0, theme::contentTop));
    return exit;
}

} // namespace

HomeScreen::HomeScreen(Platform& platform, QGraphicsItem* parent)
    : View(nameText(name::home), parent) {
    setSize(theme::stageWidth, theme::contentHeight);

    makeMain(this);
    makeGadgets(this);
    // Tool panels lie over the menu, the About panel over them, the About button and the exit
    // prompt over everything.
    new InterpolatorPanel(platform, this);
    new SteamTablesPanel(platform, this);
    new QuickLinksPanel(platform, this);
    new GpaPanel(platform, this);
    makeAboutMenu(this)->setZValue(1);
    auto* about = new Button(QStringLiteral("About"), QStringLiteral("About"), this);
    about->setStyle(Button::Style::Secondary);
    about->setSize(96, theme::touchSize);
    about->setPos(theme::stageWidth - theme::margin - 96, 10);
    about->setZValue(2);
    makeExitMenu(this)->setZValue(3);

    // Set-up.
    showOnly({name::menu}, {name::aboutMenu, name::exitmenu, name::interpolatorMenu,
                            name::steamTables, name::quickLinks, name::gpaCalculator});
    defineHandler(QStringLiteral("fun"), [this] { toggleAbout(); });
    runHandlerOn(about, &Button::tapped, QStringLiteral("fun"));
    for (const Tool& tool : tools) {
        const std::string_view panel = tool.panel;
        const QString handler = nameText(tool.handler);
        defineHandler(handler, [this, panel] { openTool(panel); });
        runHandlerOn(at<Button>(namePath({name::gadgets, tool.button})), &Button::tapped, handler);
    }
    defineHandler(QStringLiteral("closeaction"), [this] { closeTools(); });
    for (const Tool& tool : tools) {
        runHandlerOn(at<Button>(namePath({tool.panel, name::closeButton})), &Button::tapped,
                     QStringLiteral("closeaction"));
    }
}

void HomeScreen::showOnly(std::initializer_list<std::string_view> shown,
                          std::initializer_list<std::string_view> hidden) {
    for (const std::string_view view : shown)
        child(nameText(view))->show();
    for (const std::string_view view : hidden)
        child(nameText(view))->hide();
}

void HomeScreen::toggleAbout() {
    if (!isShown(child(nameText(name::aboutMenu)))) {
        showOnly({name::aboutMenu}, {name::menu, name::gadgets, name::exitmenu});
        emit navigationStateChosen(nameText(state::main));
    } else {
        showOnly({name::menu, name::gadgets}, {name::aboutMenu, name::exitmenu});
        emit navigationStateChosen(nameText(state::home));
    }
}

void HomeScreen::openTool(std::string_view panel) {
    for (const Tool& tool : tools)
        child(nameText(tool.panel))->setVisible(tool.panel == panel);
    showOnly({}, {name::menu, name::gadgets, name::exitmenu});
    emit navigationStateChosen(nameText(state::main));
}

void HomeScreen::closeTools() {
    showOnly({name::menu, name::gadgets}, {name::interpolatorMenu, name::steamTables,
                                           name::quickLinks, name::gpaCalculator, name::exitmenu});
    emit navigationStateChosen(nameText(state::home));
}

} // namespace tovel
