#include "library/CoursePage.h"

#include "core/Navigation.h"
#include "library/CourseFileRow.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <array>
#include <optional>
#include <utility>

namespace tovel {

namespace {

using Section = CourseListFile::Section;

// The view that holds the rows. It moves page by page, and it clips what it holds to the
// page's window: its shape is that window, seen from wherever it stands now.
class LinksView : public View {
public:
    explicit LinksView(QGraphicsItem* parent)
        : View(nameText(name::links), parent) {
        setFlag(ItemClipsChildrenToShape);
        setFlag(ItemSendsGeometryChanges);
    }

    QRectF boundingRect() const override { return CoursePage::window.translated(-pos()); }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override {
        if (change == ItemPositionChange)
            prepareGeometryChange();
        return View::itemChange(change, value);
    }
};

// A section's header: a chip in the section's own colour above its first row. Rows stand 90
// apart and a header takes the band 50 above a section's first row, so the chip sits low in
// that band, close to the rows it names.
class SectionHeader : public View {
public:
    SectionHeader(Section section, QGraphicsItem* parent)
        : View(QString::fromLatin1(looks[index(section)].name), parent)
        , title_(QString::fromLatin1(looks[index(section)].title))
        , colour_(theme::category(index(section))) {
        setRect(QRectF(0, 14, theme::stageWidth, 36));
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        const QFont font = theme::font(theme::Type::BodyStrong);
        const qreal textWidth = QFontMetricsF(font).horizontalAdvance(title_);
        // Clear of the row above it, which ends 22 into the band, and of its own first row.
        const QRectF chip(theme::margin, 25, textWidth + 28, 22);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(colour_);
        painter->drawRoundedRect(chip, chip.height() / 2, chip.height() / 2);
        painter->setPen(theme::textOnPrimary());
        painter->setFont(font);
        painter->drawText(chip, Qt::AlignCenter, title_);
        // A hairline in the same colour runs on to the edge, so the section reads as one band.
        painter->setPen(QPen(colour_, 1.5));
        const qreal y = chip.center().y();
        painter->drawLine(QPointF(chip.right() + 10, y),
                          QPointF(rect().right() - theme::margin, y));
    }

private:
    struct Look {
        const char* name;  // the header's instance name
        const char* title; // what the student reads
    };
    // In the order of the sections.
    static constexpr std::array<Look, 3> looks{{
        {"TextBooks", "Text books"},
        {"SolutionsManual", "Solution manuals"},
        {"NoteBooks", "Note books"},
    }};
    static int index(Section section) { return static_cast<int>(section); }

    QString title_;
    QColor colour_;
};

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

CoursePage::CoursePage(Platform& platform, const CourseRecord& course, QGraphicsItem* parent)
    : View(fromView(course.pageInstance), parent)
    , platform_(platform)
    , course_(course) {
    setSize(theme::stageWidth, theme::contentHeight);
    setFill(theme::background());

    // "Page <page> of <numpages>" stands in the band below the window, between the places of
    // the previous and the next button, laid out again whenever a number changes while the
    // page is on screen, and when it comes on screen: measuring text wants the fonts, which
    // are better loaded once the start-up's requests are on their way than before.
    const QRectF band(0, window.bottom(), 0, 50);
    const LabelLook number{.type = theme::Type::BodyStrong};
    const LabelLook word{.colour = theme::textMuted()};
    pageCountText_ = addLabel(this, nameText(name::numpages), QStringLiteral("1"), band, number);
    links_ = new LinksView(this);
    links_->setPos(linksOrigin);
    (new View(nameText(name::contents), this))->setPos(contentsOrigin);
    Label* pageNumber = addLabel(this, nameText(name::page), QStringLiteral("1"), band, number);
    addLabel(this, QStringLiteral("pageword"), QStringLiteral("Page"), band, word);
    addLabel(this, QStringLiteral("of"), QStringLiteral("of"), band, word);
    connect(pageNumber, &Label::textChanged, this, &CoursePage::pageLineChanged);
    connect(pageCountText_, &Label::textChanged, this, &CoursePage::pageLineChanged);

    auto* title = addLabel(this, QStringLiteral("title"), fromView(course.title),
                           QRectF(theme::margin, 2, theme::stageWidth - 2 * theme::margin, 32),
                           {.type = theme::Type::Title});
    title->setElide(true);

    listRequest_ = new VariablesLoader(platform_.network(), this);
    // One list, laid out once: the loader answers at most once, and nothing asks again.
    connect(listRequest_, &VariablesLoader::completed, this, &CoursePage::layOut,
            Qt::SingleShotConnection);
    listRequest_->get(
        platform_.serverAddress(QStringLiteral("TovelApp/") + fromView(course.listFile)));
}

QVariant CoursePage::itemChange(GraphicsItemChange change, const QVariant& value) {
    if ((change == ItemVisibleHasChanged && value.toBool()) || change == ItemSceneHasChanged)
        pageLineChanged();
    return View::itemChange(change, value);
}

void CoursePage::pageLineChanged() {
    pageLineDirty_ = true;
    if (isVisible() && scene())
        layOutPageLine();
}

void CoursePage::layOutPageLine() {
    if (!std::exchange(pageLineDirty_, false))
        return;
    // One line, centred, its four words one space apart whatever the numbers' widths.
    const std::array<Label*, 4> words{child<Label>(u"pageword"), child<Label>(nameText(name::page)),
                                      child<Label>(u"of"), pageCountText_};
    std::array<qreal, 4> widths{};
    qreal total = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        widths[i] = QFontMetricsF(words[i]->font()).horizontalAdvance(words[i]->text());
        total += widths[i];
    }
    const qreal space = QFontMetricsF(theme::font(theme::Type::Body)).horizontalAdvance(u' ');
    total += space * (words.size() - 1);
    qreal x = (theme::stageWidth - total) / 2;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const QRectF r = words[i]->rect();
        words[i]->setRect(QRectF(x, r.top(), widths[i], r.height()));
        x += widths[i] + space;
    }
}

void CoursePage::layOut(const UrlVariables& list) {
    // The reading stops at the first entry whose name or address is missing, and no row is
    // made for it: it would have nothing to download, and could start a page that holds
    // nothing but itself.
    std::optional<qreal> lastRow;
    for (const CourseListFile::Entry& entry : CourseListFile::entries(list)) {
        ++rowsOnPage_;
        const QString key = QString::fromLatin1(CourseListFile::prefix(entry.section)) +
                            QStringLiteral("Link%1").arg(entry.n);
        // Made whole before it joins the page, which stands in the scene: a row that is still
        // being put together there would have the scene track every step of it.
        auto* row = new CourseFileRow(platform_, key);
        rows_[static_cast<std::size_t>(entry.section)].append(row);

        const bool pageBreak = rowsOnPage_ == 7;
        if (pageBreak) {
            rowsOnPage_ = 1;
            ++pageCount_;
            pageCountText_->setText(QString::number(pageCount_));
        }

        const bool first = entry.n == 1;
        qreal y = 0;
        qreal headerY = -100;
        if (!lastRow) {
            y = -42.75;
        } else if (first) {
            headerY = *lastRow + (pageBreak ? 140 : 50);
            y = *lastRow + (pageBreak ? 190 : 100);
        } else {
            y = *lastRow + (pageBreak ? 180 : 90);
        }
        row->setPos(0, y);
        row->child<Label>(u"nam")->setText(QString::fromStdString(entry.name));
        row->child<Label>(u"urll")->setText(QString::fromStdString(entry.url));
        row->setParentItem(links_);
        if (first) {
            auto* header = new SectionHeader(entry.section, nullptr);
            header->setPos(0, headerY);
            header->setParentItem(links_);
        }
        lastRow = y;
    }
}

} // namespace tovel
