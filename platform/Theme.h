#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace tovel {

// The one palette and type scale of the app. Every screen takes its colours and fonts from
// here so that the screens read as one app.
namespace theme {

inline constexpr qreal stageWidth = 480;
inline constexpr qreal stageHeight = 800;
inline constexpr qreal topBarHeight = 56;
inline constexpr qreal tabBarHeight = 64;
inline constexpr qreal contentTop = topBarHeight;
inline constexpr qreal contentHeight = stageHeight - topBarHeight - tabBarHeight;
inline constexpr qreal margin = 16;
inline constexpr qreal radius = 12;
// The smallest side of anything a thumb is meant to hit.
inline constexpr qreal touchSize = 48;

QColor primary();       // deep blue of bars and main buttons
QColor primaryDark();   // pressed state of primary buttons
QColor accent();        // amber highlights: progress, markers, active tab
QColor background();    // screen background
QColor surface();       // cards and panels
QColor surfaceAlt();    // secondary buttons, input backgrounds
QColor outline();       // hairlines around cards and inputs
QColor text();          // body text on light surfaces
QColor textMuted();     // captions and hints
QColor textOnPrimary(); // text on primary-coloured surfaces
QColor danger();        // error boxes
// Hues that tell kinds of things apart at a glance (sections of a list, say): index 0 to 2,
// each dark enough to carry text in textOnPrimary().
QColor category(int index);

// ButtonSmall is for buttons that stand three to a row and must still fit a long word.
// ButtonSmall stays last: font() keeps one font of each kind, up to it.
enum class Type { Caption, Body, BodyStrong, Button, Title, Headline, Display, ButtonSmall };
QFont font(Type type);

// Style sheet for the system widgets that sit in the scene (text inputs), so that they match
// the items drawn by the app itself.
QString widgetStyleSheet();

} // namespace theme
} // namespace tovel
