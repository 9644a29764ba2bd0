#include "platform/Theme.h"

#include <array>

namespace tovel::theme {

QColor primary() {
    return QColor(0x1f, 0x4e, 0x8c);
}
QColor primaryDark() {
    return QColor(0x15, 0x38, 0x66);
}
QColor accent() {
    return QColor(0xf2, 0xa9, 0x00);
}
QColor background() {
    return QColor(0xf1, 0xf4, 0xf9);
}
QColor surface() {
    return QColor(0xff, 0xff, 0xff);
}
QColor surfaceAlt() {
    return QColor(0xe4, 0xea, 0xf3);
}
QColor outline() {
    return QColor(0xc9, 0xd3, 0xe0);
}
QColor text() {
    return QColor(0x1b, 0x24, 0x33);
}
QColor textMuted() {
    return QColor(0x5d, 0x6b, 0x80);
}
QColor textOnPrimary() {
    return QColor(0xff, 0xff, 0xff);
}
QColor danger() {
    return QColor(0xc6, 0x28, 0x28);
}

QColor category(int index) {
    switch (index) {
    case 0:
        return QColor(0x1f, 0x6f, 0xc4); // blue
    case 1:
        return QColor(0x00, 0x79, 0x6b); // teal
    // Index 2 lands here, and so does a number out of range: 7 or -1 gives violet too.
    default:
        return QColor(0x7b, 0x3f, 0xa8); // violet
    }
}

namespace {

QFont makeFont(Type type) {
    QFont f(QStringLiteral("DejaVu Sans"));
    // The hint steers Qt to another sans-serif face where this family is not installed.
    f.setStyleHint(QFont::SansSerif);
    const auto set = [&f](int pixels, bool bold) {
        // Sizes are in pixels, not points, so that text keeps its proportion to the scene's
        // measures whatever the screen's density.
        f.setPixelSize(pixels);
        f.setBold(bold);
    };
    // There is no default case: a kind without a case of its own would keep the size and weight of
    // a plain QFont.
    switch (type) {
    case Type::Caption:
        set(13, false);
        break;
    case Type::Body:
        set(16, false);
        break;
    case Type::BodyStrong:
    case Type::Button:
        set(16, true);
        break;
    case Type::ButtonSmall:
        set(14, true);
        break;
    case Type::Title:
        set(20, true);
        break;
    case Type::Headline:
        set(26, true);
        break;
    case Type::Display:
        set(34, true);
        break;
    }
    return f;
}

} // namespace

QFont font(Type type) {
    // Thousands of labels ask for a font at start-up; each kind is made once and then shared
    // (QFont is implicitly shared, so the copies cost nothing).
    static const auto fonts = [] {
        // Sized by the last enumerator: ButtonSmall is 7, which makes 8 fonts. A kind placed after
        // it would index past the end in the return below.
        std::array<QFont, static_cast<std::size_t>(Type::ButtonSmall) + 1> all;
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = makeFont(static_cast<Type>(i));
        return all;
    }();
    return fonts[static_cast<std::size_t>(type)];
}

QString widgetStyleSheet() {
    return QStringLiteral("QLineEdit, QPlainTextEdit {"
                          "  background: %1; color: %2; border: 1px solid %3; border-radius: 8px;"
                          "  padding: 4px 10px; font-family: 'DejaVu Sans'; font-size: 16px; }"
                          "QLineEdit:focus, QPlainTextEdit:focus { border: 2px solid %4; }")
        .arg(surface().name(), text().name(), outline().name(), primary().name());
}

} // namespace tovel::theme
