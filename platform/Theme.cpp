#include "platform/Theme.h"

namespace tovel::theme {

QColor primary() { return QColor(0x1f, 0x4e, 0x8c); }
QColor primaryDark() { return QColor(0x15, 0x38, 0x66); }
QColor accent() { return QColor(0xf2, 0xa9, 0x00); }
QColor background() { return QColor(0xf1, 0xf4, 0xf9); }
QColor surface() { return QColor(0xff, 0xff, 0xff); }
QColor surfaceAlt() { return QColor(0xe4, 0xea, 0xf3); }
QColor outline() { return QColor(0xc9, 0xd3, 0xe0); }
QColor text() { return QColor(0x1b, 0x24, 0x33); }
QColor textMuted() { return QColor(0x5d, 0x6b, 0x80); }
QColor textOnPrimary() { return QColor(0xff, 0xff, 0xff); }
QColor danger() { return QColor(0xc6, 0x28, 0x28); }

QColor category(int index) {
    switch (index) {
    case 0:
        return QColor(0x1f, 0x6f, 0xc4); // blue
    case 1:
        return QColor(0x00, 0x79, 0x6b); // teal
    default:
        return QColor(0x7b, 0x3f, 0xa8); // violet
    }
}

QFont font(Type type) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    switch (type) {
    case Type::Caption:
        f.setPixelSize(13);
        break;
    case Type::Body:
        f.setPixelSize(16);
        break;
    case Type::BodyStrong:
        f.setPixelSize(16);
        f.setBold(true);
        break;
    case Type::Button:
        f.setPixelSize(16);
        f.setBold(true);
        break;
    case Type::Title:
        f.setPixelSize(20);
        f.setBold(true);
        break;
    case Type::Headline:
        f.setPixelSize(26);
        f.setBold(true);
        break;
    case Type::Display:
        f.setPixelSize(34);
        f.setBold(true);
        break;
    case Type::ButtonSmall:
        f.setPixelSize(14);
        f.setBold(true);
        break;
    }
    return f;
}

QString widgetStyleSheet() {
    return QStringLiteral(
               "QLineEdit, QPlainTextEdit, QComboBox {"
               "  background: %1; color: %2; border: 1px solid %3; border-radius: 8px;"
               "  padding: 4px 10px; font-family: 'DejaVu Sans'; font-size: 16px; }"
               "QLineEdit:focus, QPlainTextEdit:focus, QComboBox:focus { border: 2px solid %4; }"
               "QComboBox::drop-down { width: 28px; border: none; }"
               "QComboBox QAbstractItemView { background: %1; color: %2;"
               "  selection-background-color: %5; font-size: 16px; }")
        .arg(surface().name(), text().name(), outline().name(), primary().name(),
             surfaceAlt().name());
}

} // namespace tovel::theme
