// The run comparison window on real record files: the runs ranked by the index in the table,
// the chart lined up as chosen, and the CSV it exports.

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "records/compare_fixture.h"
#include "ui/compare_window.h"

class TestCompareWindow : public QObject
{
    Q_OBJECT

private slots:
    void threeRunsRankedAndExported();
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

QTEST_MAIN(TestCompareWindow)
#include "test_compare_window.moc"
