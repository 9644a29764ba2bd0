#include "platform/TextFit.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

#include <cmath>

namespace tovel {

namespace {

struct Attempt {
    QStringList lines;
    bool fits = false;
};

Attempt layOut(const QString& text, const QFont& font, const QSizeF& box,
               QTextOption::WrapMode wrap) {
    const QFontMetricsF metrics(font);
    Attempt attempt;
    qreal height = 0;
    bool widthFits = true;
    for (const QString& paragraph : text.split(u'\n')) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(wrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(box.width());
            // A word wider than the box overflows its line when words may not be broken.
            if (line.naturalTextWidth() > box.width() + 0.01)
                widthFits = false;
            attempt.lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
            height += metrics.lineSpacing();
        }
        layout.endLayout();
    }
    attempt.fits = widthFits && height <= box.height() + 0.01;
    return attempt;
}

QFont sized(QFont font, int pixels) {
    font.setPixelSize(pixels);
    return font;
}

} // namespace

FittedText fitText(const QString& text, const QFont& font, const QSizeF& box, int minPixelSize,
                   Breaks breaks) {
    const int largest = font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF());
    const bool words = breaks == Breaks::BetweenWords;
    const auto first = words ? QTextOption::WordWrap : QTextOption::NoWrap;
    // A number split at its point or sign would read as two numbers: it fills its lines.
    const auto second =
        words ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WrapAnywhere;
    for (const auto wrap : {first, second}) {
        for (int pixels = largest; pixels >= minPixelSize; --pixels) {
            const QFont candidate = sized(font, pixels);
            Attempt attempt = layOut(text, candidate, box, wrap);
            if (attempt.fits)
                return {candidate, attempt.lines, QFontMetricsF(candidate).lineSpacing(), true};
        }
    }
    // Nothing holds it: the smallest size, as many lines as fit, the last one cut.
    const QFont smallest = sized(font, minPixelSize);
    const QFontMetricsF metrics(smallest);
    const auto fitting =
        std::max(1, static_cast<int>(std::floor(box.height() / metrics.lineSpacing())));
    Attempt attempt =
        layOut(text, smallest, QSizeF(box.width(), 1e9), QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lines = attempt.lines.mid(0, fitting);
    if (!lines.isEmpty()) {
        const QString rest = attempt.lines.mid(fitting - 1).join(u' ');
        lines.last() = metrics.elidedText(rest, Qt::ElideRight, box.width());
    }
    return {smallest, lines, metrics.lineSpacing(), false};
}

void drawFitted(QPainter* painter, const FittedText& fitted, const QRectF& box,
                Qt::Alignment alignment) {
    painter->setFont(fitted.font);
    const qreal height = fitted.lineHeight * static_cast<qreal>(fitted.lines.size());
    qreal top = box.top();
    if (alignment & Qt::AlignVCenter)
        top += (box.height() - height) / 2;
    else if (alignment & Qt::AlignBottom)
        top += box.height() - height;
    const int horizontal = static_cast<int>(alignment & Qt::AlignHorizontal_Mask);
    for (const QString& line : fitted.lines) {
        painter->drawText(QRectF(box.left(), top, box.width(), fitted.lineHeight),
                          horizontal | Qt::AlignVCenter | Qt::TextDontClip, line);
        top += fitted.lineHeight;
    }
}

QString keepNumeralWithWord(const QString& title) {
    static const QRegularExpression lastWord(QStringLiteral(" ((?:I{1,3}|IV|V|[0-9]+))$"));
    QString glued = title;
    return glued.replace(lastWord, QStringLiteral("\u00a0\\1"));
}

} // namespace tovel
