// The run history window through its widgets: the filtered list, the control chart of one
// figure with Cp and Cpk, the chart exported, a comparison of runs whose files are gone.

#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "history/history_fixture.h"
#include "history/run_history.h"
#include "history/spc.h"
#include "ui/run_history_window.h"

class TestRunHistoryWindow : public QObject
{
    Q_OBJECT

private slots:
    void listsChartsAndExports()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("history.db"));
        QList<double> peaks;
        {
            RunCatalog c;
            QVERIFY(c.openFile(file));
            for (int n = 0; n < 8; ++n) {
                RunEntry e = HistoryFixture::entry(n, QStringLiteral("SN-%1").arg(n % 2));
                e.board = n < 6 ? QStringLiteral("PB-200") : QStringLiteral("PB-300");
                e.figures[size_t(ProcessFigure::Peak)] = 240.0 + (n * 7 % 5);
                if (n < 6)
                    peaks << 240.0 + (n * 7 % 5);
                QCOMPARE(c.add(e), RunCatalog::Added::Added);
            }
        }
        RunHistory history(file, HistorySettings());
        RunHistoryWindow w(history, dir.filePath(QStringLiteral("CommConfig.ini")));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("applyButton")), Qt::LeftButton);
        QCOMPARE(w.table->model()->rowCount(), 8);

        // Filtered by serial, typed and Enter pressed.
        QTest::keyClicks(w.serialEdit, QStringLiteral("SN-1"));
        QTest::keyClick(w.serialEdit, Qt::Key_Return);
        QCOMPARE(w.table->model()->rowCount(), 4);
        for (int r = 0; r < 4; ++r)
            QCOMPARE(w.table->model()->index(r, 5).data().toString(), QStringLiteral("SN-1"));
        w.serialEdit->clear();

        // The peak of board PB-200 (the process window's defaults): the figures as computed
        // by hand from the same values, in the summary and the picture.
        w.boardEdit->setText(QStringLiteral("PB-200"));
        w.figureBox->setCurrentIndex(0);
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("chartButton")), Qt::LeftButton);
        const SpcStatistics s = SpcStatistics::of(peaks, ProcessWindow().limit(ProcessFigure::Peak));
        QVERIFY(s.cpk);
        QVERIFY2(w.statusLabel->text().startsWith(QStringLiteral("n = 6   mean %1").arg(s.mean, 0, 'f', 2)),
                 qPrintable(w.statusLabel->text()));
        QVERIFY2(w.statusLabel->text().contains(QStringLiteral("Cpk %1").arg(*s.cpk, 0, 'f', 2)),
                 qPrintable(w.statusLabel->text()));
        QVERIFY(!w.chartImage().isNull());
        for (const QString& name : {QStringLiteral("chart.png"), QStringLiteral("chart.pdf")}) {
            QVERIFY(w.exportChart(dir.filePath(name)));
            QVERIFY(QFileInfo(dir.filePath(name)).size() > 1000);
        }
        QCOMPARE(QImage(dir.filePath(QStringLiteral("chart.png"))).size(), w.chartImage().size());

        // Two runs compared whose files are not there: said, nothing crashes.
        w.boardEdit->clear();
        QVERIFY(w.refresh());
        w.table->selectRow(0);
        w.table->selectionModel()->select(w.table->model()->index(1, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(w.selectedRuns().size(), 2);
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("compareButton")), Qt::LeftButton);
        QVERIFY2(w.statusLabel->text().startsWith(QStringLiteral("These record files cannot be read:")),
                 qPrintable(w.statusLabel->text()));
    }
};

QTEST_MAIN(TestRunHistoryWindow)
#include "test_run_history_window.moc"
