/*
 * Checks the report path end to end. ReportVariable answers names such as p2 or c1 with typed
 * values drawn from a Recording and a ChartStyle. ReportEngine fills those answers into the
 * bracketed names of an HTML template, builds a QTextDocument with the chart as Picture1, lays it
 * out and writes a PDF. pdftotext and pdfimages read that PDF back from outside. Other tests pin
 * the limits the engine puts on hostile templates (spans, table nesting, lengths, page count,
 * control characters and long words), each held to a bounded time or refused with a stated reason.
 * Every test writes its files into one shared temporary directory.
 */
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QBuffer>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QThread>
#include <QTextTable>
#include <QtTest>

#include "desoldering_process.h"
#include "records/record_chart.h"
#include "records/report_engine.h"
#include "records/report_variables.h"

// The report: the variables a template can ask for, the engine that fills in a template and
// paints it, and the PDF it writes (read back with pdftotext and pdfimages).
class TestReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void variables_data();
    void variables();
    void everyVariableHasAnAnswerForAFullRecord();
    void templateKeepsWhatIsNotAnswered();
    void pictureIs800x600AndShowsTheDots();
    void pdfHoldsEveryValueAndOneImage();
    void chineseTemplateGivesChineseTexts();
    void missingTemplateKeepsThePreviousOne();
    void hugeCellSpansAreLimited();
    void deepTableNestingIsLimited_data();
    void deepTableNestingIsLimited();
    void absurdLengthsAreLimitedAndLongReportsRefused_data();
    void absurdLengthsAreLimitedAndLongReportsRefused();
    void unwritablePdfFailsWithTheReason();
    void templateThatIsNoTextIsRefused_data();
    void templateThatIsNoTextIsRefused();
    void longWordsAreBrokenAndNothingIsLost_data();
    void longWordsAreBrokenAndNothingIsLost();
    void fourMegabytesAreRefusedAsTooLong();
    void layoutAwayFromTheDeviceIsTheDevicesLayout();

private:
    static Recording record(const QString& kind);
    static QString pdfText(const QString& path);
    static int pdfImageCount(const QString& path);
    // Made once with the test object and shared by all tests. Names such as long.pdf are reused
    // between data rows, so a test that checks whether a file exists must remove it first.
    QTemporaryDir m_dir;
};

namespace {

// Unit texts are plain ASCII so the English rows can match "deg C" and "deg F". The Chinese rows
// expect ℃ and ℉ instead, so these two texts only reach English output.
ChartStyle style(bool chinese)
{
    ChartStyle s;
    s.language = chinese ? Language::Chinese : Language::English;
    s.celsiusText = QStringLiteral("deg C");
    s.fahrenheitText = QStringLiteral("deg F");
    return s;
}

QString tool(const char* name)
{
    // Empty when the program is not on PATH; initTestCase and the later QSKIP both rely on that.
    return QStandardPaths::findExecutable(QLatin1String(name));
}

} // namespace

void TestReport::initTestCase()
{
    // A failure in initTestCase stops QtTest from running any test function, so a missing tool
    // gives this one message and no pile of failing PDF checks.
    QVERIFY2(!tool("pdftotext").isEmpty() && !tool("pdfimages").isEmpty(),
             "pdftotext and pdfimages (Debian's poppler-utils, scripts/setup.sh) are needed");
}

// "full": four dots given out of order; "two": two dots; "none": no dots and codes out of
// range; "fahrenheit": a thermocouple soldering run in Fahrenheit.
Recording TestReport::record(const QString& kind)
{
    // Every kind starts from the same header. Only "none" and "fahrenheit" change fields
    // afterwards, so the expected texts in variables_data differ from "full" only where those
    // branches reach.
    Recording r;
    RecordHeader& h = r.header;
    h.headline = "Rework U7";
    h.recordDate = 45429.5; // 2024-05-17 12:00
    h.operatorName = "Li";
    h.boardName = "MB-12";
    h.componentName = "BGA256";
    h.desoldering = 1;
    h.Orientation = 3;
    h.ShutterX = 0;
    h.ShutterY = 8;
    h.T0 = 100;
    h.TB = 160;
    h.T1 = 150;
    h.S1 = 60;
    h.T2 = 180;
    h.TL = 183;
    h.S2 = 40;
    h.T3 = 230.5f;
    h.S3 = 20;
    h.sensorIR = 1;
    h.celsius = 1;
    r.fileName = QStringLiteral("/runs/u7.sld");
    // Each dot is read as time, then value, then the third figure. The rows expect c, v and tb to
    // follow this order. In "full", sorting by time gives 30, 90, 120 and 250.5.
    if (kind == QLatin1String("full"))
        r.dots = {{120, 201, 160}, {30, 77.5f, 60}, {250.5f, 183, 170}, {90, 150, 140}};
    else if (kind == QLatin1String("two"))
        r.dots = {{60, 120, 90}, {10, 40, 30}};
    // Orientation 4 and shutters 9 and 255 are values the variables table expects to go
    // unanswered, and an empty file name stands for a record never saved.
    if (kind == QLatin1String("none")) {
        h.Orientation = 4;
        h.ShutterX = 9;
        h.ShutterY = 255;
        r.fileName.clear();
    }
    // Switches all three choices at once, so one record drives the Fahrenheit unit, the soldering
    // type and the thermocouple sensor rows.
    if (kind == QLatin1String("fahrenheit")) {
        h.celsius = 0;
        h.desoldering = 0;
        h.sensorIR = 0;
    }
    return r;
}

void TestReport::variables_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("name");
    // The printed text; "<none>" when the name is not answered.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");

    // The QMetaType ids an answer must carry: plain text, a floating figure, or a whole number for
    // the dot times.
    const int text = QMetaType::QString, number = QMetaType::Double, integer = QMetaType::LongLong;
    // Names and kinds are Latin-1 literals, while expected texts are QString so that Chinese can
    // appear in them.
    auto row = [](const char* tag, const char* kind, bool zh, const char* name, const QString& t, int type) {
        QTest::newRow(tag) << QString::fromLatin1(kind) << zh << QString::fromLatin1(name) << t << type;
    };
    row("headline", "full", false, "getheadline", "Rework U7", text);
    row("date", "full", false, "p1", "2024-05-17 12:00:00", QMetaType::QDateTime);
    row("type en", "full", false, "p2", "Desoldering", text);
    row("type zh", "full", true, "p2", QStringLiteral("拆焊"), text);
    row("soldering zh", "fahrenheit", true, "p2", QStringLiteral("焊接"), text);
    row("operator", "full", false, "p3", "Li", text);
    row("board", "full", false, "p4", "MB-12", text);
    row("component", "full", false, "p5", "BGA256", text);
    row("orientation en", "full", false, "u2", "right up", text);
    row("orientation zh", "full", true, "u2", QStringLiteral("右上"), text);
    row("orientation 4", "none", false, "u2", "<none>", 0);
    row("shutter x", "full", false, "u3", "2.0 * 10mm", text);
    row("shutter y zh", "full", true, "u4", "6.0 * 10mm", text);
    row("shutter 9", "none", false, "u3", "<none>", 0);
    row("shutter 255", "none", true, "u4", "<none>", 0);
    row("T0", "full", false, "pp1", "100", number);
    row("TB", "full", false, "pp2", "160", number);
    row("T1", "full", false, "pp3", "150", number);
    row("S1", "full", false, "pp4", "60", number);
    row("T2", "full", false, "pp5", "180", number);
    row("TL", "full", false, "pp6", "183", number);
    row("S2", "full", false, "pp7", "40", number);
    row("T3", "full", false, "pp8", "230.5", number);
    row("S3", "full", false, "pp9", "20", number);
    row("sensor IR", "full", false, "pp10", "IR", text);
    row("sensor IR zh", "full", true, "pp10", QStringLiteral("IR-传感器"), text);
    row("thermocouple", "fahrenheit", false, "pp10", "Thermocouple", text);
    row("thermocouple zh", "fahrenheit", true, "pp10", QStringLiteral("K型热电偶"), text);
    // The dots by time, whatever order they were given in; times rounded half to even.
    row("c1 earliest", "full", false, "c1", "30", integer);
    row("c2", "full", false, "c2", "90", integer);
    row("c4 rounded", "full", false, "c4", "250", integer);
    row("v1", "full", false, "v1", "77.5", number);
    row("v3", "full", true, "v3", "201", number);
    row("tb4", "full", false, "tb4", "170", number);
    // "two" gives times 60 and 10, so c1 is 10 and tb2 is 90, the third figure of the dot at time
    // 60.
    row("two: c1", "two", false, "c1", "10", integer);
    row("two: tb2", "two", false, "tb2", "90", number);
    // Slots past the number of dots are answered, but with an empty string, not left out. So a
    // template prints nothing there instead of keeping the bracketed name.
    for (const char* n : {"c3", "c4", "v3", "v4", "tb3", "tb4"})
        row(qPrintable(QStringLiteral("two: %1 empty").arg(QLatin1String(n))), "two", false, n, QString(), text);
    // With no dots at all, the first and last slots are still answered, empty.
    for (const char* n : {"c1", "v1", "tb1", "c4", "v4", "tb4"})
        row(qPrintable(QStringLiteral("none: %1 empty").arg(QLatin1String(n))), "none", true, n, QString(), text);
    row("file name", "full", false, "GetFilename", "/runs/u7.sld", text);
    row("never saved", "none", false, "GetFilename", QString(), text);
    row("unit en", "full", false, "danwei", "deg C", text);
    row("unit en F", "fahrenheit", false, "danwei", "deg F", text);
    row("unit zh", "full", true, "danwei", QStringLiteral("℃"), text);
    row("unit zh F", "fahrenheit", true, "danwei", QStringLiteral("℉"), text);
    // Lookup is case-sensitive: P1 is not p1.
    row("case matters", "full", false, "P1", "<none>", 0);
    row("unknown", "full", false, "Page", "<none>", 0);
}

void TestReport::variables()
{
    QFETCH(QString, kind);
    QFETCH(bool, chinese);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(int, type);
    const Recording r = record(kind);
    // The source pairs the record with the style, so the language of the style alone switches the
    // English and Chinese texts.
    const std::optional<QVariant> answer = ReportVariable(name, ReportSource{r, style(chinese)});
    // An unanswered name must come back as an empty optional, not as a null or empty QVariant.
    if (text == QLatin1String("<none>")) {
        QVERIFY(!answer);
        return;
    }
    QVERIFY(answer);
    QCOMPARE(answer->typeId(), type);
    // reportText turns the typed answer into what the report prints, such as the formatted date
    // for p1 or "230.5" for a double.
    QCOMPARE(reportText(*answer), text);
}

void TestReport::everyVariableHasAnAnswerForAFullRecord()
{
    const Recording r = record(QStringLiteral("full"));
    // Run on "full" only: with fewer dots, the slot rows above rely on empty answers, not missing
    // ones.
    for (const QString& n : reportVariableNames())
        QVERIFY2(ReportVariable(n, ReportSource{r, style(false)}), qPrintable(n));
}

void TestReport::templateKeepsWhatIsNotAnswered()
{
    // A stub lookup that gives one value with markup in it, one empty value, and nothing for every
    // other name.
    const auto lookup = [](const QString& name) -> std::optional<QVariant> {
        if (name == QLatin1String("p3"))
            return QVariant(QStringLiteral("<b>Tom & Jerry</b>"));
        if (name == QLatin1String("c1"))
            return QVariant(QString());
        return std::nullopt;
    };
    // Expected: the answer for p3 is HTML-escaped, c1 becomes empty, and unanswered or
    // case-different names stay as written. An unclosed bracket, an empty pair and a name with a
    // space are not names, so they are kept too.
    QCOMPARE(ReportEngine::fillVariables(QStringLiteral("<p>[p3]|[c1]|[u2]|[P3]|[p3|[]|[a b]</p>"), lookup),
             QStringLiteral("<p>&lt;b&gt;Tom &amp; Jerry&lt;/b&gt;||[u2]|[P3]|[p3|[]|[a b]</p>"));
    // A value that looks like a variable is not filled in again.
    const auto echo = [](const QString&) -> std::optional<QVariant> { return QVariant(QStringLiteral("[p3]")); };
    // Values go into the output in one pass. The "[p3]" put in for [p2] is not looked up again, so
    // the result holds the literal text twice.
    QCOMPARE(ReportEngine::fillVariables(QStringLiteral("[p2][p3]"), echo), QStringLiteral("[p3][p3]"));
}

void TestReport::pictureIs800x600AndShowsTheDots()
{
    // One dot at time 100 on a generated run; the value DrawChart returns scales time to chart x.
    Recording r = DesolderingProcess::make(200, 1.0f);
    r.dots = {{100, 150, 120}};
    QImage chart = RecordChart::newImage();
    const int p = RecordChart::DrawChart(chart, r, 1.0f, ChartStyle());
    // picture() scales the chart to the report's 800 by 600. The ratios below assume a 1024 by 768
    // chart.
    const QImage picture = ReportEngine::picture(chart);
    QCOMPARE(picture.size(), QSize(800, 600));
    // The dot's line at x = 65 + 100 p of the chart, from the baseline up to y = 30.
    const int x = qRound((65 + 100 * p) * 800.0 / 1024.0);
    const int y = qRound(300 * 600.0 / 768.0);
    int darkest = 255;
    // Scaling can smear a one-pixel line across neighbours, so the darkest of three adjacent
    // pixels is tested.
    for (int dx = -1; dx <= 1; ++dx)
        darkest = qMin(darkest, qGray(picture.pixel(x + dx, y)));
    QVERIFY2(darkest < 128, qPrintable(QString::number(darkest)));
    // Nothing else stands in that column further right.
    QCOMPARE(picture.pixel(x + 40, y), qRgb(255, 255, 255));
}

QString TestReport::pdfText(const QString& path)
{
    QProcess p;
    // -layout keeps the page columns. Output "-" writes the text to standard output instead of to
    // a file.
    p.start(tool("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // A tool that hangs for 30 s or exits non-zero yields empty text, so the callers' contains
    // checks fail instead of hanging the run.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

int TestReport::pdfImageCount(const QString& path)
{
    QProcess p;
    p.start(tool("pdfimages"), {QStringLiteral("-list"), path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return -1;
    // Two heading lines, then one line per image.
    return p.readAllStandardOutput().trimmed().split('\n').size() - 2;
}

void TestReport::pdfHoldsEveryValueAndOneImage()
{
    QString html = QStringLiteral("<html><body><p>");
    // Each name is written as name=[name]; so a value can be matched with the label it was filled
    // in for.
    for (const QString& n : reportVariableNames())
        html += QStringLiteral("%1=[%1]; ").arg(n);
    // u1 is not among the answered names, so the test expects it to survive literally. Picture1 is
    // the image name the engine fills with the chart.
    html += QStringLiteral("u1=[u1]</p><p><img src=\"Picture1\" width=\"400\" height=\"300\"></p></body></html>");
    ReportEngine engine;
    engine.setTemplate(html);
    const Recording r = record(QStringLiteral("full"));
    const ReportSource source{r, style(false)};
    QImage chart = RecordChart::newImage();
    RecordChart::DrawChart(chart, r, 1.0f, source.style);
    auto report =
        engine.prepare([&](const QString& n) { return ReportVariable(n, source); }, ReportEngine::picture(chart));
    QVERIFY(report);
    const QString path = m_dir.filePath("all.pdf");
    QString error;
    QVERIFY2(ReportEngine::writePdf(*report, path, &error), qPrintable(error));

    // simplified() collapses the spacing and line breaks that -layout brings in, so "name=value;"
    // can be found whole.
    const QString text = pdfText(path).simplified();
    for (const QString& n : reportVariableNames()) {
        // The expected value goes through the same reportText as the engine, so formats such as
        // the date are not restated here.
        const QString expected = QStringLiteral("%1=%2;").arg(n, reportText(*ReportVariable(n, source)));
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));
    }
    QVERIFY(text.contains(QStringLiteral("u1=[u1]")));
    QCOMPARE(pdfImageCount(path), 1);
}

void TestReport::chineseTemplateGivesChineseTexts()
{
    Recording r = record(QStringLiteral("full"));
    QImage chart = RecordChart::newImage();
    // The same record and chart image serve both languages. The chart is redrawn in each pass so
    // its texts follow the style.
    for (bool chinese : {false, true}) {
        ReportEngine engine;
        const QString name = chinese ? QStringLiteral("printcn.frf") : QStringLiteral("print.frf");
        // TAMSEL_BIN_DIR comes from the build. The templates are read from the data folder beside
        // the binaries.
        QVERIFY(engine.loadTemplate(QStringLiteral(TAMSEL_BIN_DIR "/data/") + name));
        // No settings file: the process figures are judged by the lead-free defaults.
        const ReportSource source{r, style(chinese),
                                  reportFigures(r, m_dir.filePath(QStringLiteral("none.ini")), style(chinese))};
        RecordChart::DrawChart(chart, r, 1.0f, source.style);
        auto report =
            engine.prepare([&](const QString& n) { return ReportVariable(n, source); }, ReportEngine::picture(chart));
        const QString path = m_dir.filePath(name + QStringLiteral(".pdf"));
        QString error;
        QVERIFY2(ReportEngine::writePdf(*report, path, &error), qPrintable(error));
        const QString text = pdfText(path);
        QVERIFY2(text.contains(chinese ? QStringLiteral("拆焊") : QStringLiteral("Desoldering")), qPrintable(text));
        QVERIFY(text.contains(chinese ? QStringLiteral("右上") : QStringLiteral("right up")));
        QVERIFY(text.contains(QStringLiteral("BGA256")));
        // No bracket left anywhere means every placeholder in the shipped template had an answer.
        QVERIFY(!text.contains(QLatin1Char('[')));
        // The chart at a size whose axes can be read on paper fills the first page; the
        // figures, their limits and the signatures are the second.
        QCOMPARE(report->pageCount(), 2);
        QCOMPARE(pdfImageCount(path), 1);
    }
}

void TestReport::missingTemplateKeepsThePreviousOne()
{
    ReportEngine engine;
    // A failed first load leaves no template. prepare then returns no document, whatever the
    // lookup or picture.
    QVERIFY(!engine.loadTemplate(m_dir.filePath("none.frf")));
    QVERIFY(!engine.hasTemplate());
    QVERIFY(!engine.prepare([](const QString&) { return std::nullopt; }, QImage()));

    QFile f(m_dir.filePath("own.frf"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<p>Own [p3]</p>");
    f.close();
    QVERIFY(engine.loadTemplate(f.fileName()));
    // A failed load after a good one must not clear or replace what was loaded.
    QVERIFY(!engine.loadTemplate(m_dir.filePath("none.frf")));
    QCOMPARE(engine.templateText(), QStringLiteral("<p>Own [p3]</p>"));
    // No Picture1 in the template: a report without a chart.
    auto report = engine.prepare([](const QString&) { return QVariant(QStringLiteral("Li")); },
                                 QImage(800, 600, QImage::Format_RGB32));
    QVERIFY(report);
    QCOMPARE(report->toPlainText(), QStringLiteral("Own Li"));
}

void TestReport::hugeCellSpansAreLimited()
{
    // colspan=99999 held the layout for many seconds; spans are limited, small ones kept.
    ReportEngine engine;
    // The second cell's attribute has an upper-case name, spaces around "=" and single quotes. The
    // last span, 2147483648, does not fit a 32-bit int.
    engine.setTemplate(QStringLiteral("<table><tr><td colspan=99999>a</td><td ROWSPAN = '3'>b</td></tr>"
                                      "<tr><td colspan=\"2147483648\">[p3]</td></tr></table>"));
    const auto none = [](const QString&) { return std::optional<QVariant>(); };
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QTextDocument> report = engine.prepare(none, QImage());
    // Setting a page size and asking for pageCount forces pagination, so the timer covers layout
    // and not only parsing.
    report->setPageSize(QSizeF(800, 1100));
    QVERIFY(report->pageCount() >= 1);
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    // The document may open with a block before the table, so the first cursor position may sit
    // outside it. In that case the next block is tried.
    QTextTable* table = report->rootFrame()->firstCursorPosition().currentTable();
    if (!table) {
        QTextCursor c(report.get());
        c.movePosition(QTextCursor::NextBlock);
        table = c.currentTable();
    }
    QVERIFY(table);
    // Expected: both huge spans are clipped to 16 columns. The first row holds 16 plus the b cell,
    // which gives 17 columns.
    QCOMPARE(table->columns(), 17);
    QCOMPARE(table->cellAt(0, 0).columnSpan(), 16);
    QCOMPARE(table->cellAt(0, 16).rowSpan(), 2); // 3 asked, the table has 2 rows
    QCOMPARE(table->cellAt(1, 0).columnSpan(), 16);
}

namespace {

// How deep the tables of a document nest, and how many there are.
std::pair<int, int> tableDepthAndCount(QTextFrame* frame)
{
    // Recurses over child frames first, keeping the deepest branch and adding every count. A frame
    // that is itself a table then adds one level and one table. Three nested tables give (1,1) at
    // the innermost, then (2,2), then (3,3).
    std::pair<int, int> found{0, 0};
    for (QTextFrame* child : frame->childFrames()) {
        const auto [depth, count] = tableDepthAndCount(child);
        found = {std::max(found.first, depth), found.second + count};
    }
    if (qobject_cast<QTextTable*>(frame))
        found = {found.first + 1, found.second + 1};
    return found;
}

} // namespace

void TestReport::deepTableNestingIsLimited_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("tables");
    QTest::addColumn<QString>("text");
    const QString open = QStringLiteral("<table><tr><td>");
    const QString close = QStringLiteral("</td></tr></table>");
    // Twenty levels would take minutes to lay out.
    QTest::newRow("unclosed") << open.repeated(20) + QStringLiteral("x") << 3 << 3 << QStringLiteral("x");
    // The 20 closed levels become 3 tables. The upper-case TABLE beside them at the top level is a
    // fourth, which gives depth 3 and 4 tables.
    QTest::newRow("closed, then a table beside")
        << open.repeated(20) + QStringLiteral("a") + close.repeated(20) + QStringLiteral("<TABLE border=1><tr><td>b")
        << 3 << 4 << QStringLiteral("ab");
    QTest::newRow("shallow kept") << open.repeated(3) + QStringLiteral("a") + close.repeated(3) << 3 << 3
                                  << QStringLiteral("a");
    // Tags inside an HTML comment and names that only begin with "table" must not count toward the
    // depth, so the three real tables are kept.
    QTest::newRow("commented and look-alike tags count for nothing")
        << QStringLiteral("<!-- <table><table><table> --><tables><table-x>") + open.repeated(3) + QStringLiteral("a")
        << 3 << 3 << QStringLiteral("a");
}

void TestReport::deepTableNestingIsLimited()
{
    QFETCH(QString, html);
    QFETCH(int, depth);
    QFETCH(int, tables);
    QFETCH(QString, text);
    ReportEngine engine;
    engine.setTemplate(html);
    std::unique_ptr<QTextDocument> report = engine.prepare([](const QString&) { return std::nullopt; }, QImage());
    QCOMPARE(tableDepthAndCount(report->rootFrame()), std::make_pair(depth, tables));
    // The text of the unwrapped tables is all still there.
    QCOMPARE(report->toPlainText().remove(QRegularExpression(QStringLiteral("\\s"))), text);
}

void TestReport::absurdLengthsAreLimitedAndLongReportsRefused_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("printed");
    // Each of these held the layout for minutes (a loop in Qt's layout once the document is
    // millions of pixels tall) or painted thousands of pages.
    QTest::newRow("line height") << QStringLiteral("<p style=\"line-height:99999px\">a<br>").repeated(60) << false;
    QTest::newRow("huge line height, few lines")
        << QStringLiteral("<p style=\"line-height:9999999px\">a<br>b</p>") << true;
    QTest::newRow("margins") << QStringLiteral("<p style=\"margin-top:99999999px; margin-left:-9999999px\">a</p>")
                             << true;
    QTest::newRow("font size") << QStringLiteral("<p style=\"font-size:99999pt\">W</p>") << true;
    QTest::newRow("table spacing and borders")
        << QStringLiteral("<table cellpadding=99999 cellspacing=999999 border=99999><tr><td height=9999999>x</table>")
        << true;
    QTest::newRow("image size") << QStringLiteral("<img src=\"Picture1\" width=99999 height=99999999>") << true;
    // 3000 short paragraphs are refused; 300 stay within the limit and print.
    QTest::newRow("many plain pages") << QStringLiteral("<p>a</p>").repeated(3000) << false;
    QTest::newRow("a few pages") << QStringLiteral("<p>a</p>").repeated(300) << true;
}

void TestReport::absurdLengthsAreLimitedAndLongReportsRefused()
{
    QFETCH(QString, html);
    QFETCH(bool, printed);
    ReportEngine engine;
    engine.setTemplate(html);
    // The picture has the engine's own size and is filled white, so only the template's sizes make
    // a page count large.
    QImage picture(ReportEngine::PictureWidth, ReportEngine::PictureHeight, QImage::Format_RGB32);
    picture.fill(Qt::white);
    std::unique_ptr<QTextDocument> report = engine.prepare([](const QString&) { return std::nullopt; }, picture);
    QString error;
    const QString path = m_dir.filePath(QStringLiteral("long.pdf"));
    // long.pdf is shared by all rows, so it is removed first. Otherwise a file left by an earlier
    // row would pass the exists check.
    QFile::remove(path);
    QCOMPARE(ReportEngine::writePdf(*report, path, &error), printed);
    QCOMPARE(QFile::exists(path), printed);
    if (!printed)
        QCOMPARE(error, QStringLiteral("the report runs to more than 50 pages"));
}

void TestReport::unwritablePdfFailsWithTheReason()
{
    ReportEngine engine;
    engine.setTemplate(QStringLiteral("<p>x</p>"));
    auto report = engine.prepare([](const QString&) { return std::nullopt; }, QImage());
    QString error;
    // The folder does not exist, so the writer cannot open the file. The call must report false
    // and give a reason, not fail silently.
    QVERIFY(!ReportEngine::writePdf(*report, m_dir.filePath("no/such/folder/r.pdf"), &error));
    QVERIFY(!error.isEmpty());
}

void TestReport::templateThatIsNoTextIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Otherwise the text that the error message must contain.
    QTest::addColumn<QString>("reason"); // empty: the template is used
    // 1 MB of NUL bytes took half a minute to lay out.
    QTest::newRow("1 MB of NUL bytes") << QByteArray(1024 * 1024, '\0')
                                       << "line 1 holds a character that is no text (code 0)";
    QTest::newRow("escape on line 3") << QByteArray("<p>a</p>\r\n<p>b</p>\n<p>\x1b[1m</p>")
                                      << "line 3 holds a character that is no text (code 27)";
    QTest::newRow("delete") << QByteArray("<p>\x7f</p>") << "(code 127)";
    // The two bytes decode in UTF-8 to one C1 control character, so the check works on decoded
    // characters, not on raw bytes.
    QTest::newRow("a C1 control in UTF-8") << QByteArray("<p>\xc2\x85</p>") << "(code 133)";
    // Tab, carriage return, line feed and form feed are the control characters that pass.
    QTest::newRow("tabs, line and page breaks are text") << QByteArray("<p>\ta</p>\r\n\f<p>b</p>\n") << QString();
    // Bytes that are not valid UTF-8 are not refused as control characters, so the file loads.
    QTest::newRow("Chinese and broken UTF-8 are text")
        << QByteArray("<p>\xe6\x8b\x86\xe7\x84\x8a \xff\xfe</p>") << QString();
}

void TestReport::templateThatIsNoTextIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QFile f(m_dir.filePath(QStringLiteral("notext.frf")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    ReportEngine engine;
    // The second argument gives the template a path, so the test can show that a refused load
    // keeps both the text and its source.
    engine.setTemplate(QStringLiteral("<p>before</p>"), QStringLiteral("before.frf"));
    QString error;
    // loadTemplate succeeds exactly when the row expects no reason.
    QCOMPARE(engine.loadTemplate(f.fileName(), &error), reason.isEmpty());
    if (reason.isEmpty())
        return;
    QVERIFY2(error.contains(reason), qPrintable(error));
    // The template held before stays.
    QCOMPARE(engine.templateText(), QStringLiteral("<p>before</p>"));
}

namespace {

// The longest run of characters between two places where a line may break.
qsizetype longestUnbrokenRun(const QTextDocument& report)
{
    // Walks every block and measures the distance between successive line-break opportunities.
    // toNextBoundary returns -1 after the end of the text. For "ab cd" the boundaries are 3 and 5,
    // which give runs of 3 and 2.
    qsizetype longest = 0;
    for (QTextBlock block = report.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
        qsizetype from = 0;
        for (qsizetype to = lines.toNextBoundary(); to != -1; to = lines.toNextBoundary()) {
            longest = std::max(longest, to - from);
            from = to;
        }
    }
    return longest;
}

} // namespace

void TestReport::longWordsAreBrokenAndNothingIsLost_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    // 128 K letters took a second to lay out, 256 K nearly four.
    const QString word(128 * 1024, QLatin1Char('a'));
    QTest::newRow("128 K letter word") << QStringLiteral("<p>") + word + QStringLiteral("</p>") << word;
    QTest::newRow("in a table cell, after a short word")
        << QStringLiteral("<table><tr><td>x ") + word + QStringLiteral("</td></tr></table>")
        << QStringLiteral("x ") + word;
    // No space breaks a line here: the non-breaking one glues the letters together.
    const QString glued = QStringLiteral("a\u00a0").repeated(20000);
    QTest::newRow("glued by non-breaking spaces")
        << QStringLiteral("<p>") + QStringLiteral("a&nbsp;").repeated(20000) + QStringLiteral("</p>") << glued;
    // Control characters written as entities get past the check on the file.
    QTest::newRow("control characters as entities")
        << QStringLiteral("<p>") + QStringLiteral("&#1;").repeated(20000) + QStringLiteral("</p>") << QString();
    // Each face is a surrogate pair. Breaks put between the two halves would leave invalid UTF-16.
    const QString faces = QStringLiteral("\U0001F600").repeated(3000);
    QTest::newRow("characters of two halves") << QStringLiteral("<p>") + faces + QStringLiteral("</p>") << faces;
    const QString line = QStringLiteral("word ").repeated(100);
    QTest::newRow("ordinary text is untouched") << QStringLiteral("<p>") + line + QStringLiteral("</p>") << line;
}

void TestReport::longWordsAreBrokenAndNothingIsLost()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    // document() builds straight from HTML, with no template path and no picture, so only word
    // breaking is at work.
    const std::unique_ptr<QTextDocument> report = ReportEngine::document(html, QString(), QImage());
    // One more than MaxWordLength is allowed, so a run may include its inserted break.
    QVERIFY(longestUnbrokenRun(*report) <= ReportEngine::MaxWordLength + 1);
    // (Plain text shows a non-breaking space as a space.)
    QString plain = report->toPlainText();
    // toPlainText gives a non-breaking space as an ordinary space, so the expected text is
    // converted the same way before comparing.
    text.replace(QChar(0xA0), QLatin1Char(' '));
    if (text.isEmpty())
        return;
    // Only zero-width breaks were added, and never between the halves of a character.
    QVERIFY(plain.isValidUtf16());
    // Removing every zero-width space must give back the original text, which shows that no
    // character was dropped or changed.
    QCOMPARE(plain.remove(QChar(0x200B)).trimmed(), text.trimmed());
    // Words up to twice MaxWordLength are expected to get no inserted break at all.
    if (text.size() <= ReportEngine::MaxWordLength * 2)
        QVERIFY(!report->toPlainText().contains(QChar(0x200B)));
}

void TestReport::fourMegabytesAreRefusedAsTooLong()
{
    // The largest template the program reads: one word of 4 MB ran past two minutes.
    QFile f(m_dir.filePath(QStringLiteral("huge.frf")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The tags add 7 bytes, so the file is one byte under 4 MiB. It still loads, and only the page
    // limit refuses it.
    f.write("<p>" + QByteArray(4 * 1024 * 1024 - 8, 'a') + "</p>");
    f.close();
    ReportEngine engine;
    QVERIFY(engine.loadTemplate(f.fileName()));
    std::unique_ptr<QTextDocument> report = engine.prepare([](const QString&) { return std::nullopt; }, QImage());
    QString error;
    QVERIFY(!ReportEngine::writePdf(*report, m_dir.filePath(QStringLiteral("huge.pdf")), &error));
    QCOMPARE(error, QStringLiteral("the report runs to more than 50 pages"));
}

void TestReport::layoutAwayFromTheDeviceIsTheDevicesLayout()
{
    ReportEngine engine;
    QVERIFY(engine.loadTemplate(QStringLiteral(TAMSEL_BIN_DIR "/data/print.frf")));
    const Recording r = record(QStringLiteral("full"));
    const ReportSource source{r, style(false)};
    QImage chart = RecordChart::newImage();
    RecordChart::DrawChart(chart, r, 1.0f, source.style);
    // filled() gives the template HTML with the answers in place, so both documents below start
    // from identical HTML.
    const QString html = engine.filled([&](const QString& n) { return ReportVariable(n, source); });
    const QImage picture = ReportEngine::picture(chart);

    // Laid out with the device itself, as painting without layOut() does.
    QBuffer direct;
    direct.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&direct);
    ReportEngine::setUpPdf(pdf);
    std::unique_ptr<QTextDocument> onDevice = ReportEngine::document(html, engine.templatePath(), picture);
    QCOMPARE(ReportEngine::paint(*onDevice, pdf), ReportEngine::Painted::Done);

    // Laid out and painted on a worker thread, for the page read from the device.
    const ReportEngine::Page page = ReportEngine::pdfPage();
    QCOMPARE(page.resolution, pdf.logicalDpiY());
    QSizeF away;
    int pages = 0;
    // Starts as DeviceFailed, so the check after the join fails if the worker never gets to paint.
    ReportEngine::Painted painted = ReportEngine::Painted::DeviceFailed;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Every result is captured by reference and read only after wait() returns, so the two threads
    // never touch them at the same time.
    QThread* worker = QThread::create([&] {
        std::unique_ptr<QTextDocument> report = ReportEngine::document(html, engine.templatePath(), picture);
        QVERIFY(ReportEngine::layOut(*report, page));
        away = report->documentLayout()->documentSize();
        pages = report->pageCount();
        QPdfWriter other(&buffer);
        ReportEngine::setUpPdf(other);
        painted = ReportEngine::paint(*report, other);
    });
    worker->start();
    // The wait is capped at 60 s, so a layout that hangs fails the test instead of blocking it.
    QVERIFY(worker->wait(60000));
    delete worker;
    QCOMPARE(painted, ReportEngine::Painted::Done);
    // Same document size and page count show that the layout away from the device reproduces the
    // device's own layout.
    QCOMPARE(away, onDevice->documentLayout()->documentSize());
    QCOMPARE(pages, onDevice->pageCount());
    // The same pages, text and picture.
    const auto save = [this](const QString& name, const QByteArray& bytes) {
        QFile out(m_dir.filePath(name));
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
        return out.fileName();
    };
    const QString awayPdf = save(QStringLiteral("away.pdf"), buffer.data());
    const QString directPdf = save(QStringLiteral("direct.pdf"), direct.data());
    if (tool("pdftotext").isEmpty())
        QSKIP("pdftotext is missing");
    QVERIFY(pdfText(awayPdf).contains(QStringLiteral("TB")));
    // Text compared whole, layout included: any shift in line breaks or pages between the two ways
    // of laying out shows up here.
    QCOMPARE(pdfText(awayPdf), pdfText(directPdf));
    QCOMPARE(pdfImageCount(awayPdf), 1);
}

QTEST_MAIN(TestReport)
#include "test_report.moc"
