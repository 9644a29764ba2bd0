#include "tools/QuickLinksPanel.h"

#include "core/Navigation.h"
#include "platform/Button.h"
#include "platform/Platform.h"
#include "platform/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <array>

namespace tovel {

namespace {

struct Link {
    const char* button;
    const char* handler;
    const char* title;
};

// Entry n opens the address of the setting QuickLink<n>.
constexpr std::array<Link, QuickLinksPanel::linkCount> links{{
    {"but1", "fun", "University home page"},
    {"but2", "fun2", "Registration (old site)"},
    {"but3", "fun3", "TovelApp website"},
    {"but4", "fun4", "Engineering staff (Arabic)"},
    {"but5", "fun5", "Lecturer's page"},
    {"but6", "fun6", "Lecturer's own site"},
    {"but7", "fun7", "Lecturer's second site"},
    {"but8", "fun8", "Another lecturer's site"},
    {"but9", "fun9", "Registration on social media"},
    {"but10", "fun10", "Students' group on social media"},
}};

// Placeholders for the university's own pages: a deployment sets the real addresses in the
// settings file. Entry 3 is the makers' own site, the root of their server.
constexpr std::array<const char*, QuickLinksPanel::linkCount> defaultLinks{
    "https://www.university.example/",
    "https://registration.university.example/index_old.html",
    nullptr,
    "https://engineering.university.example/ar/staff",
    "https://staff.engineering.university.example/lecturer/",
    "https://lecturer.sitebuilder.example/",
    "https://lecturer.hostedsites.example/",
    "https://another-lecturer.hostedsites.example/",
    "https://social.example/university.registration",
    "https://social.example/groups/engineering.students",
};

QString settingKey(std::size_t entry) {
    return QStringLiteral("QuickLink%1").arg(entry + 1);
}

// A row of the list: what the page is, and under it where it lives, so that a student knows
// which site is about to open.
class LinkRow : public Button {
public:
    LinkRow(const QString& name, const QString& title, const QUrl& address, QGraphicsItem* parent)
        : Button(name, QString(), parent)
        , title_(title)
        , place_(address.toDisplayString(QUrl::RemoveScheme).mid(2)) {
        setStyle(Style::Plain);
        if (place_.endsWith(u'/'))
            place_.chop(1);
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget) override {
        const QRectF r = rect();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(theme::outline(), 1));
        painter->setBrush(theme::surface());
        painter->drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), theme::radius, theme::radius);
        const QRectF text = r.adjusted(16, 7, -48, -7);
        painter->setPen(theme::text());
        painter->setFont(theme::font(theme::Type::BodyStrong));
        painter->drawText(text, Qt::AlignLeft | Qt::AlignTop, title_);
        const QFont caption = theme::font(theme::Type::Caption);
        painter->setPen(theme::textMuted());
        painter->setFont(caption);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignBottom,
                          QFontMetricsF(caption).elidedText(place_, Qt::ElideRight, text.width()));
        painter->setPen(theme::primary());
        painter->setFont(theme::font(theme::Type::Title));
        painter->drawText(QRectF(r.right() - 44, r.top(), 32, r.height()), Qt::AlignCenter,
                          QStringLiteral("\u2197"));
        Button::paint(painter, option, widget); // the pressed shade
    }

private:
    QString title_;
    QString place_;
};

} // namespace

QuickLinksPanel::QuickLinksPanel(Platform& platform, QGraphicsItem* parent)
    : ToolPanel(nameText(name::quickLinks), QStringLiteral("Quick links"), parent) {
    constexpr qreal rowHeight = 54;
    constexpr qreal rowGap = 4;
    const std::array<QUrl, linkCount> configured = addresses(platform.settings());
    for (std::size_t i = 0; i < links.size(); ++i) {
        const QUrl address = configured[i];
        auto* row = new LinkRow(QString::fromLatin1(links[i].button),
                                QString::fromLatin1(links[i].title), address, this);
        row->setSize(theme::stageWidth - 2 * theme::margin, rowHeight);
        row->setPos(theme::margin, bodyTop + 10 + static_cast<qreal>(i) * (rowHeight + rowGap));
        const QString handler = QString::fromLatin1(links[i].handler);
        defineHandler(handler, [&platform, address] {
            platform.browser().open(address, QStringLiteral("_blank"));
        });
        runHandlerOn(row, &Button::tapped, handler);
    }
}

QList<AppSettings::AddressSetting> QuickLinksPanel::settings() {
    QList<AppSettings::AddressSetting> list;
    for (std::size_t i = 0; i < defaultLinks.size(); ++i) {
        list.push_back({settingKey(i), QStringLiteral("quick link %1 of Home").arg(i + 1),
                        defaultLinks[i] ? QString::fromLatin1(defaultLinks[i])
                                        : QStringLiteral("the root of ServerBaseUrl")});
    }
    return list;
}

std::array<QUrl, QuickLinksPanel::linkCount>
QuickLinksPanel::addresses(const AppSettings& settings) {
    std::array<QUrl, linkCount> addresses;
    for (std::size_t i = 0; i < defaultLinks.size(); ++i) {
        const QUrl fallback = defaultLinks[i]
                                  ? QUrl(QString::fromLatin1(defaultLinks[i]))
                                  : settings.serverBaseUrl.resolved(QUrl(QStringLiteral("/")));
        addresses[i] = settings.address(settingKey(i), fallback);
    }
    return addresses;
}

} // namespace tovel
