// The run comparison window on real record files: the runs ranked by the index in the table,
// the chart lined up as chosen, and the CSV it exports.

#include <QComboBox>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QFile>
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include "records/compare_fixture.h"
#include "records/report_engine.h"
#include "ui/compare_window.h"
#include "ui/main_window_fixture.h"
#include "ui/record_windows.h"
#include "ui/tfrm_comm_actions.h"

class TestCompareWindow : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void threeRunsRankedAndExported();
    void severalDroppedFilesAreCompared();
    void alignmentChoiceFitsAfterLanguageSwitch();
};

void TestCompareWindow::threeRunsRankedAndExported()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Indexes 20 %, 50 % and 0 %: C is best, then A, then B.
    const QStringList files{CompareFixture::saveTriangle(dir.path(), QStringLiteral("A.sld"), 245),
                            CompareFixture::saveTriangle(dir.path(), QStringLiteral("B.sld"), 231, 30),
                            CompareFixture::saveTriangle(dir.path(), QStringLiteral("C.sld"), 241, 10)};
    QVERIFY(!files.contains(QString()));

    CompareWindow::Context context;
    context.style = [] { return ChartStyle(); };
    context.settingsFile = CompareFixture::writePeakWindow(dir.path());
    context.folder = dir.path();
    QVERIFY(!context.settingsFile.isEmpty());
    auto* window = new CompareWindow(context);
    QPointer<CompareWindow> guard(window);
    QVERIFY(window->open(files));
    window->show();

    const auto* table = window->findChild<QTableWidget*>(QStringLiteral("figures"));
    QVERIFY(table);
    QCOMPARE(table->columnCount(), 3);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("1. C.sld"));
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("2. A.sld\n(first run)"));
    QCOMPARE(table->horizontalHeaderItem(2)->text(), QStringLiteral("3. B.sld"));
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("0.0 %"));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("50.0 %"));
    // The peak row: the value and its difference to the first run, A.
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("241.0 °C (-4.0 °C)"));
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("245.0 °C"));

    // Lining up at the liquidus draws another chart and keeps the table.
    const QImage atStart = window->chartImage();
    window->findChild<QComboBox*>(QStringLiteral("alignment"))->setCurrentIndex(1);
    QCOMPARE(window->alignment(), RunComparison::Alignment::Liquidus);
    QVERIFY(window->chartImage() != atStart);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("1. C.sld"));

    // The printed report: the chart and the table in the order of the ranking.
    const std::unique_ptr<QTextDocument> report =
        ReportEngine::document(window->reportHtml(), QString(), ReportEngine::picture(window->chartImage()));
    const QString printed = report->toPlainText();
    QVERIFY(printed.indexOf(QStringLiteral("1. C.sld")) < printed.indexOf(QStringLiteral("2. A.sld")));
    QVERIFY(printed.contains(QStringLiteral("231.0 °C (-14.0 °C)")));
    QVERIFY(!report->resource(QTextDocument::ImageResource, QUrl(QLatin1String(ReportEngine::PictureName))).isNull());

    const QString csvPath = dir.filePath(QStringLiteral("comparison.csv"));
    QVERIFY(window->exportCsv(csvPath));
    QFile csv(csvPath);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    QCOMPARE(lines.size(), 5); // heading, three runs, the last line end
    QVERIFY(lines[0].startsWith("rank,file,unit,indexPercent,peak,peakDiff,"));
    QVERIFY2(lines[1].startsWith("1,C.sld,C,0.0,241.0,-4.0,"), lines[1].constData());
    QVERIFY2(lines[2].startsWith("2,A.sld,C,20.0,245.0,0.0,"), lines[2].constData());
    QVERIFY2(lines[3].startsWith("3,B.sld,C,50.0,231.0,-14.0,"), lines[3].constData());
    QCOMPARE(lines[4], QByteArray());
    QCOMPARE(QString::fromUtf8(lines.join('\n')), window->comparison().csv());

    window->close();
    QTRY_VERIFY(!guard);
}

// Several record files dropped on the main window together open the comparison, not a
// record window each; the File menu offers the comparison too.
void TestCompareWindow::severalDroppedFilesAreCompared()
{
    const QString folder = m_dir->path();
    const QStringList files{CompareFixture::saveTriangle(folder, QStringLiteral("A.sld"), 245),
                            CompareFixture::saveTriangle(folder, QStringLiteral("B.sld"), 231)};
    QVERIFY(!files.contains(QString()));
    TfrmComm& frm = makeWindow();
    QVERIFY(frm.findChild<QMenu*>(QStringLiteral("File1"))->actions().contains(frm.actions().actnCompare));

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(files[0]), QUrl::fromLocalFile(files[1])});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frm, &enter);
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frm, &dropped);
    QVERIFY(dropped.isAccepted());

    const auto* window = frm.findChild<CompareWindow*>();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->comparison().runs().size(), 2);
    QCOMPARE(window->comparison().runs()[1].fileName, QStringLiteral("B.sld"));
    QVERIFY(frm.recordWindows()->windows().isEmpty());
}

// The alignment list is sized to its texts again when the language changes: started in
// Chinese, its English "the liquidus crossing" was cut short.
void TestCompareWindow::alignmentChoiceFitsAfterLanguageSwitch()
{
    const QString folder = m_dir->path();
    const QStringList files{CompareFixture::saveTriangle(folder, QStringLiteral("A.sld"), 245),
                            CompareFixture::saveTriangle(folder, QStringLiteral("B.sld"), 231)};
    QVERIFY(!files.contains(QString()));
    TfrmComm& frm = makeWindow();
    frm.switchLanguage(Language::Chinese);
    CompareWindow* window = frm.compareRuns(files);
    QVERIFY(window);
    auto* choice = window->findChild<QComboBox*>(QStringLiteral("alignment"));
    QVERIFY(choice);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    frm.switchLanguage(Language::English);
    QCOMPARE(choice->itemText(1), QStringLiteral("the liquidus crossing"));
    for (int i = 0; i < choice->count(); ++i) {
        const int needed = choice->fontMetrics().horizontalAdvance(choice->itemText(i));
        QTRY_VERIFY2(choice->width() > needed, qPrintable(QStringLiteral("%1: %2 px for %3 px of text")
                                                              .arg(choice->itemText(i))
                                                              .arg(choice->width())
                                                              .arg(needed)));
    }
}

QTEST_MAIN(TestCompareWindow)
#include "test_compare_window.moc"
