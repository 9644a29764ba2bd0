#include "common/UrlVariables.h"
#include "core/CourseListFile.h"
#include "core/CourseTable.h"

#include <QSet>
#include <QTest>

using namespace tovel;

Q_DECLARE_METATYPE(tovel::CourseListFile::Entry)

namespace {

QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), qsizetype(view.size()));
}

// The worked example of a course list: one text book and two note books, one pair a line.
const char* const workedExample = "TBNumberOfLinks=1\n"
                                  "&TBLink1name=Course text\n"
                                  "&TBLink1url=A1\n"
                                  "&SMNumberOfLinks=0\n"
                                  "&NBNumberOfLinks=2\n"
                                  "&NBLink1name=Notes one\n"
                                  "&NBLink1url=A2\n"
                                  "&NBLink2name=Notes two\n"
                                  "&NBLink2url=A3\n";

using Entries = QList<QStringList>; // section, n, name, address

Entries entriesOf(const std::string& list) {
    const auto variables = UrlVariables::decode(list);
    Entries out;
    for (const auto& entry : CourseListFile::entries(*variables)) {
        out << QStringList{text(CourseListFile::prefix(entry.section)), QString::number(entry.n),
                           QString::fromStdString(entry.name), QString::fromStdString(entry.url)};
    }
    return out;
}

} // namespace

class CourseTableTest : public QObject {
    Q_OBJECT
private slots:
    void listFileReading_data();
    void listFileReading();
    void countsAreAddedAsWritten_data();
    void countsAreAddedAsWritten();

    void subjectsHoldTheirCourses();
    void namesAreUnique();
    void namesFollowTheirRules();
    void exceptionsStandAsGiven();
};

void CourseTableTest::listFileReading_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QList<qint64>>("counts");
    QTest::addColumn<Entries>("entries");
    const Entries worked{{"TB", "1", "Course text", "A1"},
                         {"NB", "1", "Notes one", "A2"},
                         {"NB", "2", "Notes two", "A3"}};
    QTest::newRow("worked example") << workedExample << QList<qint64>{1, 0, 2} << worked;
    QString noFinalLineFeed = QString::fromLatin1(workedExample);
    noFinalLineFeed.chop(1);
    QTest::newRow("no line feed at the end") << noFinalLineFeed << QList<qint64>{1, 0, 2} << worked;
    QTest::newRow("pairs in another order")
        << "NBLink2url=A3\n&NBNumberOfLinks=2\n&TBLink1url=A1\n&NBLink1name=Notes one\n"
           "&SMNumberOfLinks=0\n&TBLink1name=Course text\n&NBLink2name=Notes two\n"
           "&TBNumberOfLinks=1\n&NBLink1url=A2\n&Other=ignored\n"
        << QList<qint64>{1, 0, 2} << worked;
    QTest::newRow("counts with spaces and carriage returns")
        << "TBNumberOfLinks= 1 \r\n&TBLink1name=a\n&TBLink1url=u\n&SMNumberOfLinks=2.9\n"
           "&SMLink1name=b\n&SMLink1url=v\n&SMLink2name=c\n&SMLink2url=w\n&NBNumberOfLinks=x"
        << QList<qint64>{1, 2, 0}
        << Entries{{"TB", "1", "a", "u"}, {"SM", "1", "b", "v"}, {"SM", "2", "c", "w"}};
    QTest::newRow("empty and missing counts")
        << "TBNumberOfLinks=&SMLink1name=x&SMLink1url=y" << QList<qint64>{0, 0, 0} << Entries{};
    QTest::newRow("negative count") << "TBNumberOfLinks=-2&NBNumberOfLinks=1&NBLink1name=n"
                                       "&NBLink1url=u"
                                    << QList<qint64>{-2, 0, 1} << Entries{{"NB", "1", "n", "u"}};
    QTest::newRow("value with two line feeds")
        << "TBNumberOfLinks=1\n&TBLink1name=first\nsecond\n&TBLink1url=A1\nA2"
        << QList<qint64>{1, 0, 0} << Entries{{"TB", "1", "first", "A1"}};
    QTest::newRow("encoded line feed cuts too")
        << "TBNumberOfLinks=1&TBLink1name=one%0Atwo&TBLink1url=http%3A//h/a%20b.pdf"
        << QList<qint64>{1, 0, 0} << Entries{{"TB", "1", "one", "http://h/a b.pdf"}};
    QTest::newRow("carriage return stays")
        << "TBNumberOfLinks=1\r\n&TBLink1name=Name\r\n&TBLink1url=A1\r\n"
        << QList<qint64>{1, 0, 0} << Entries{{"TB", "1", "Name\r", "A1\r"}};
    QTest::newRow("leading zeros are another key")
        << "TBNumberOfLinks=1&TBLink01name=x&TBLink01url=y" << QList<qint64>{1, 0, 0} << Entries{};
    QTest::newRow("count beyond the entries stops the reading")
        << "TBNumberOfLinks=3&TBLink1name=a&TBLink1url=u&TBLink2name=b&TBLink2url=v"
           "&SMNumberOfLinks=1&SMLink1name=c&SMLink1url=w"
        << QList<qint64>{3, 1, 0} << Entries{{"TB", "1", "a", "u"}, {"TB", "2", "b", "v"}};
    QTest::newRow("missing address stops the reading")
        << "TBNumberOfLinks=2&TBLink1name=a&TBLink1url=u&TBLink2name=b" << QList<qint64>{2, 0, 0}
        << Entries{{"TB", "1", "a", "u"}};
}

void CourseTableTest::listFileReading() {
    QFETCH(QString, list);
    QFETCH(QList<qint64>, counts);
    QFETCH(Entries, entries);
    const auto variables = UrlVariables::decode(list.toStdString());
    QVERIFY(variables);
    QList<qint64> read;
    for (const auto section : CourseListFile::sections)
        read << CourseListFile::count(*variables, section);
    QCOMPARE(read, counts);
    QCOMPARE(entriesOf(list.toStdString()), entries);
}

void CourseTableTest::countsAreAddedAsWritten_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<qint64>("total");
    QTest::newRow("worked example") << workedExample << qint64(3);
    QTest::newRow("negative included")
        << "TBNumberOfLinks=8&SMNumberOfLinks=-2&NBNumberOfLinks=0" << qint64(6);
    QTest::newRow("as written, beyond the entries") << "TBNumberOfLinks=7" << qint64(7);
    QTest::newRow("held at the end of the range")
        << "TBNumberOfLinks=9e18&SMNumberOfLinks=9e18" << std::numeric_limits<qint64>::max();
}

void CourseTableTest::countsAreAddedAsWritten() {
    QFETCH(QString, list);
    QFETCH(qint64, total);
    QCOMPARE(CourseListFile::total(*UrlVariables::decode(list.toStdString())), total);
}

void CourseTableTest::subjectsHoldTheirCourses() {
    QMap<Subject, int> perSubject;
    int onEngA = 0;
    int onEngB = 0;
    for (const CourseRecord& course : courses()) {
        ++perSubject[course.subject];
        onEngA += course.chooserPage == ChooserPage::EngA ? 1 : 0;
        onEngB += course.chooserPage == ChooserPage::EngB ? 1 : 0;
        QCOMPARE(course.chooserPage == ChooserPage::None, course.subject != Subject::Engineering);
    }
    QCOMPARE(courses().size(), std::size_t(54));
    QCOMPARE(perSubject.value(Subject::Engineering), 41);
    QCOMPARE(perSubject.value(Subject::Calculus), 5);
    QCOMPARE(perSubject.value(Subject::Chemistry), 2);
    QCOMPARE(perSubject.value(Subject::Language), 3);
    QCOMPARE(perSubject.value(Subject::Physics), 3);
    QCOMPARE(onEngA, 21);
    QCOMPARE(onEngB, 20);
    // Numbers run from 1 within each subject, in table order.
    QMap<Subject, int> next;
    for (const CourseRecord& course : courses())
        QCOMPARE(course.number, ++next[course.subject]);
}

void CourseTableTest::namesAreUnique() {
    // Pages, buttons and list files each name one course; handler and field names are
    // unique among all the containers' members (a count handler bears its button's name,
    // which is another kind of thing).
    const auto unique = [](auto member) {
        QSet<QString> seen;
        for (const CourseRecord& c : courses()) {
            for (const auto name : member(c)) {
                if (seen.contains(text(name)))
                    return text(name);
                seen.insert(text(name));
            }
        }
        return QString();
    };
    using Names = std::vector<std::string_view>;
    QCOMPARE(unique([](const CourseRecord& c) { return Names{c.pageInstance}; }), QString());
    QCOMPARE(unique([](const CourseRecord& c) { return Names{c.pageClass}; }), QString());
    QCOMPARE(unique([](const CourseRecord& c) { return Names{c.button}; }), QString());
    QCOMPARE(unique([](const CourseRecord& c) { return Names{c.listFile}; }), QString());
    QCOMPARE(unique([](const CourseRecord& c) {
                 return Names{c.countHandler, c.nextField,       c.previousField,
                              c.nextHandler,  c.previousHandler, c.showHandler};
             }),
             QString());
    QSet<QString> titles;
    for (const CourseRecord& c : courses())
        titles.insert(text(c.title));
    QCOMPARE(titles.size(), 54);
}

void CourseTableTest::namesFollowTheirRules() {
    for (const CourseRecord& c : courses()) {
        const SubjectRecord& subject = subjectRecord(c.subject);
        const QString digit = c.subject == Subject::Engineering && c.number == 1
                                  ? QString()
                                  : QString::number(c.number);
        const QString prefix = text(subject.prefix);
        QCOMPARE(text(c.nextField), prefix + QStringLiteral("loadmore") + digit);
        QCOMPARE(text(c.previousField), prefix + QStringLiteral("loadless") + digit);
        QCOMPARE(text(c.nextHandler), prefix + QStringLiteral("more") + digit);
        QCOMPARE(text(c.previousHandler), prefix + QStringLiteral("less") + digit);
        QVERIFY(text(c.listFile).endsWith(QStringLiteral(".txt")));
        QVERIFY(text(c.showHandler).startsWith(QStringLiteral("show")));
        QVERIFY(text(c.pageClass).endsWith(QStringLiteral("Links")));
    }
}

void CourseTableTest::exceptionsStandAsGiven() {
    QMap<QString, const CourseRecord*> byClass;
    for (const CourseRecord& c : courses())
        byClass.insert(text(c.pageClass), &c);
    const auto* drawing = byClass.value(QStringLiteral("EngineeringDrawingLinks"));
    QCOMPARE(text(drawing->pageInstance), QStringLiteral("EngineeringdrawingLinks"));
    int instancesDiffering = 0;
    for (const CourseRecord& c : courses())
        instancesDiffering += c.pageClass != c.pageInstance ? 1 : 0;
    QCOMPARE(instancesDiffering, 1);

    const auto* vibrations = byClass.value(QStringLiteral("VibrationsLinks"));
    QCOMPARE(text(vibrations->countHandler), QStringLiteral("vib"));
    QCOMPARE(text(vibrations->nextField), QStringLiteral("loadmore"));
    QCOMPARE(text(vibrations->showHandler), QStringLiteral("showvibrations"));

    const QList<QPair<QString, QString>> listFiles{
        {"HVAC2Links", "Refrigeration.txt"},
        {"EnergyConservationLinks", "Energy Conversion.txt"},
        {"Thermo1Links", "Thermodynamics.txt"},
        {"HVAC1Links", "Hvac I.txt"},
        {"DiffLinks", "Differential.txt"},
        {"MeasurmentsLinks", "Measurements.txt"},
        {"CLinks", "C.txt"},
        {"ArabicLinks", "Arabic 100.txt"},
        {"Heat2Links", "Heat Transfer II.txt"},
        {"MeasurmentsLabLinks", "Measurements Lab.txt"},
        {"EngineeringWorkshopLinks", "Engineering Workshop.txt"},
        {"Calculus3Links", "Calculus III.txt"},
    };
    for (const auto& [page, file] : listFiles)
        QCOMPARE(text(byClass.value(page)->listFile), file);

    const QList<QPair<QString, QString>> shows{
        {"CLinks", "showC"},
        {"Fluid1Links", "showfluid"},
        {"VibrationsLabLinks", "showVibrationsLabLinks"},
        {"TechnicalWritingLinks", "showTechnicalLinks"},
        {"StaticsLinks", "showstatics"},
        {"HVAC1Links", "showHVAC1"},
    };
    for (const auto& [page, show] : shows)
        QCOMPARE(text(byClass.value(page)->showHandler), show);

    const QList<QPair<QString, QString>> counts{
        {"ChemistryLinks", "Chemistry"},
        {"ChemistryLabLinks", "ChemistryLab"},
        {"TechnicalWritingLinks", "TechnicalWriting"},
        {"PhysicsLabLinks", "PhysicsLab"},
        {"MachinesLinks", "mach2"},
        {"Design1Links", "design1"},
    };
    for (const auto& [page, count] : counts)
        QCOMPARE(text(byClass.value(page)->countHandler), count);
    int countNamedAfterButton = 0;
    for (const CourseRecord& c : courses())
        countNamedAfterButton += c.countHandler == c.button ? 1 : 0;
    QCOMPARE(countNamedAfterButton, 39);
}

QTEST_APPLESS_MAIN(CourseTableTest)
#include "tst_coursetable.moc"
