// The run history window through its widgets: the filtered list and its sorting, the control
// chart of one figure with Cp and Cpk, the chart exported, a comparison of runs whose files
// are gone.

#include <cmath>

#include <QComboBox>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "history/history_fixture.h"
#include "history/run_history.h"
#include "history/spc.h"
#include "ui/run_history_model.h"
#include "ui/run_history_window.h"

// Qt Test case class: QTEST_MAIN runs each private slot below as its own test, in declaration
// order.
class TestRunHistoryWindow : public QObject
{
    Q_OBJECT

private slots:
    // Eight runs are seeded into a fresh catalog file, then the same file is opened through
    // RunHistory and driven only through the window's widgets and public members.
    void listsChartsAndExports()
    {
        // The directory and everything written into it, the database and both exported charts, are
        // removed when it goes out of scope at the end of the test.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("history.db"));
        QList<double> peaks;
        {
            // The catalog lives in an inner block so that it is destroyed before RunHistory opens
            // the same file.
            RunCatalog c;
            QVERIFY(c.openFile(file));
            for (int n = 0; n < 8; ++n) {
                // n % 2 alternates the serials SN-0 and SN-1, so each serial owns four of the
                // eight runs and SN-1 has the odd ones.
                RunEntry e = HistoryFixture::entry(n, QStringLiteral("SN-%1").arg(n % 2));
                // Runs 0 to 5 are board PB-200 and runs 6 and 7 are PB-300, so a board filter of
                // PB-200 leaves six runs.
                e.board = n < 6 ? QStringLiteral("PB-200") : QStringLiteral("PB-300");
                // n * 7 % 5 gives 0, 2, 4, 1, 3, 0, 2, 4 for n = 0..7, so the peaks are 240, 242,
                // 244, 241, 243, 240, 242, 244.
                e.figures[size_t(ProcessFigure::Peak)] = 240.0 + (n * 7 % 5);
                // Only the six PB-200 peaks are kept. They are the values the chart of that board
                // must be computed from.
                if (n < 6)
                    peaks << 240.0 + (n * 7 % 5);
                // Every add into the fresh file must report Added; a duplicate or a refusal here
                // would change all the counts below.
                QCOMPARE(c.add(e), RunCatalog::Added::Added);
            }
        }
        RunHistory history(file, HistorySettings());
        RunHistoryWindow w(history, dir.filePath(QStringLiteral("CommConfig.ini")));
        w.show();
        // Clicks need an exposed window; without the wait, the mouse events could reach a widget
        // that is not yet mapped.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The list is filled by the apply button, and with no filter set all eight runs show.
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("applyButton")), Qt::LeftButton);
        QCOMPARE(w.table->model()->rowCount(), 8);

        // Filtered by serial, typed and Enter pressed.
        QTest::keyClicks(w.serialEdit, QStringLiteral("SN-1"));
        // Return applies the typed serial, which leaves the four odd runs.
        QTest::keyClick(w.serialEdit, Qt::Key_Return);
        QCOMPARE(w.table->model()->rowCount(), 4);
        // Column 5 is read directly and must hold the serial on every remaining row.
        for (int r = 0; r < 4; ++r)
            QCOMPARE(w.table->model()->index(r, 5).data().toString(), QStringLiteral("SN-1"));
        // Each run's heat cycle of SN-1's U7, newest first, and sorted by it.
        QCOMPARE(w.table->model()->headerData(RunHistoryModel::Cycle, Qt::Horizontal).toString(),
                 QStringLiteral("Cycle"));
        // Reads the Cycle column top to bottom as text, so a comparison also checks the row order.
        auto cycles = [&w] {
            QStringList texts;
            for (int r = 0; r < w.table->model()->rowCount(); ++r)
                texts << w.table->model()->index(r, RunHistoryModel::Cycle).data().toString();
            return texts;
        };
        // In the default newest-first order, SN-1's latest run comes first with the highest cycle
        // count, 4.
        QCOMPARE(cycles(), QStringList({"4", "3", "2", "1"}));
        // Sorting by the Cycle column must reorder the rows by that value, here 1 to 4.
        w.table->sortByColumn(RunHistoryModel::Cycle, Qt::AscendingOrder);
        QCOMPARE(cycles(), QStringList({"1", "2", "3", "4"}));
        // The date order is restored before the serial filter is cleared, so the later steps work
        // on the default ordering.
        w.table->sortByColumn(RunHistoryModel::Date, Qt::DescendingOrder);
        w.serialEdit->clear();

        // The peak of board PB-200 (the process window's defaults): the figures as computed
        // by hand from the same values, in the summary and the picture.
        w.boardEdit->setText(QStringLiteral("PB-200"));
        // Index 0 must be the peak figure, because the expected statistics are computed for
        // ProcessFigure::Peak.
        w.figureBox->setCurrentIndex(0);
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("chartButton")), Qt::LeftButton);
        // The same six peaks and the default process window's peak limit give the expected
        // numbers. For example, the mean is 1450 / 6, printed as 241.67.
        const SpcStatistics s = SpcStatistics::of(peaks, ProcessWindow().limit(ProcessFigure::Peak));
        // Cpk has to exist, since it is dereferenced for the text comparison two checks further
        // on.
        QVERIFY(s.cpk);
        QVERIFY2(w.statusLabel->text().startsWith(QStringLiteral("n = 6   mean %1").arg(s.mean, 0, 'f', 2)),
                 qPrintable(w.statusLabel->text()));
        QVERIFY2(w.statusLabel->text().contains(QStringLiteral("Cpk %1").arg(*s.cpk, 0, 'f', 2)),
                 qPrintable(w.statusLabel->text()));
        // All six values and their moving ranges must lie inside the control limits, so both
        // counts are 0.
        QVERIFY2(
            w.statusLabel->text().contains(QStringLiteral("outside the control limits: 0 values, 0 moving ranges")),
            qPrintable(w.statusLabel->text()));
        QVERIFY(!w.chartImage().isNull());
        // Each format must be written, and each file must be larger than 1000 bytes, so an empty
        // or stub file fails.
        for (const QString& name : {QStringLiteral("chart.png"), QStringLiteral("chart.pdf")}) {
            QVERIFY(w.exportChart(dir.filePath(name)));
            QVERIFY(QFileInfo(dir.filePath(name)).size() > 1000);
        }
        // The exported PNG keeps the pixel size of the image the window renders.
        QCOMPARE(QImage(dir.filePath(QStringLiteral("chart.png"))).size(), w.chartImage().size());

        // Two runs compared whose files are not there: said, nothing crashes.
        w.boardEdit->clear();
        // With the board filter gone, refresh reloads all eight runs before two of them are
        // selected.
        QVERIFY(w.refresh());
        w.table->selectRow(0);
        // Select together with Rows extends the selection by row 1 instead of replacing row 0,
        // giving two selected runs.
        w.table->selectionModel()->select(w.table->model()->index(1, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(w.selectedRuns().size(), 2);
        // The selected runs name record files that do not exist in the temporary folder, so the
        // comparison must end in a status message, not a crash.
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("compareButton")), Qt::LeftButton);
        QVERIFY2(w.statusLabel->text().startsWith(QStringLiteral("These record files cannot be read:")),
                 qPrintable(w.statusLabel->text()));
    }
    // The list starts newest first with the header's arrow saying so; a column sorts both
    // ways (numbers by value, a run without one at the low end, serials as a person reads
    // them); the selection follows its runs; a refresh keeps the sort asked for.
    void sortsAndKeepsTheSelection()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("history.db"));
        {
            RunCatalog c;
            QVERIFY(c.openFile(file));
            // The serials mix case and digit counts so that the sort order can be seen to compare
            // numbers by value and ignore case.
            const QStringList serials = {QStringLiteral("SN-10"), QStringLiteral("SN-2"), QStringLiteral("sn-3"),
                                         QStringLiteral("SN-1")};
            // NaN only marks the run whose peak is then removed altogether, so run 2 has no peak,
            // which the table shows as "-".
            const double peaks[] = {245.5, 238.0, qQNaN(), 250.5};
            for (int n = 0; n < 4; ++n) {
                RunEntry e = HistoryFixture::entry(n, serials[n]);
                e.figures[size_t(ProcessFigure::Peak)] = peaks[n];
                if (std::isnan(peaks[n]))
                    e.figures[size_t(ProcessFigure::Peak)].reset();
                QCOMPARE(c.add(e), RunCatalog::Added::Added);
            }
        }
        RunHistory history(file, HistorySettings());
        RunHistoryWindow w(history, dir.filePath(QStringLiteral("CommConfig.ini")));
        // Refresh fills the table without the window ever being shown.
        QVERIFY(w.refresh());
        QAbstractItemModel* m = w.table->model();
        auto column = [m](int c) {
            QStringList texts;
            for (int r = 0; r < m->rowCount(); ++r)
                texts << m->index(r, c).data().toString();
            return texts;
        };
        // The header's indicator must already show Date, descending, before any sort is asked for.
        QCOMPARE(w.table->horizontalHeader()->sortIndicatorSection(), int(RunHistoryModel::Date));
        QCOMPARE(w.table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        // The fixture gives each later n a later date, so the runs are listed 3, 2, 1, 0.
        QCOMPARE(column(RunHistoryModel::Date),
                 QStringList({QStringLiteral("2024-03-04 08:30:15"), QStringLiteral("2024-03-03 08:30:15"),
                              QStringLiteral("2024-03-02 08:30:15"), QStringLiteral("2024-03-01 08:30:15")}));

        // Row 1 in newest-first order is run 2, serial sn-3, which has no peak.
        w.table->selectRow(1); // SN-3, the run without a peak
        QCOMPARE(w.selectedRuns().size(), 1);
        QCOMPARE(w.selectedRuns().first().serial, QStringLiteral("sn-3"));

        // One sort to apply: the column, the direction and the texts expected top to bottom.
        struct Case
        {
            int column;
            Qt::SortOrder order;
            QStringList texts;
        };
        // A run without a peak sorts lowest: first ascending, last descending. The serials sort as
        // SN-1, SN-2, sn-3, SN-10, ignoring case and comparing the numbers by value. Date
        // ascending lists runs 0 to 3.
        const Case cases[] = {
            {RunHistoryModel::Peak, Qt::AscendingOrder, {"-", "238.0", "245.5", "250.5"}},
            {RunHistoryModel::Peak, Qt::DescendingOrder, {"250.5", "245.5", "238.0", "-"}},
            {RunHistoryModel::Serial, Qt::AscendingOrder, {"SN-1", "SN-2", "sn-3", "SN-10"}},
            {RunHistoryModel::Serial, Qt::DescendingOrder, {"SN-10", "sn-3", "SN-2", "SN-1"}},
            {RunHistoryModel::Date, Qt::AscendingOrder, {"SN-10", "SN-2", "sn-3", "SN-1"}},
        };
        for (const Case& c : cases) {
            w.table->sortByColumn(c.column, c.order);
            // The date texts are fixed, so for a date sort the serial column is compared instead,
            // since it tells the runs apart.
            const int shown = c.column == RunHistoryModel::Date ? int(RunHistoryModel::Serial) : c.column;
            QCOMPARE(column(shown), c.texts);
            // After every sort the same single run stays selected, both in selectedRuns and in the
            // view's own selection model.
            QCOMPARE(w.selectedRuns().size(), 1);
            QCOMPARE(w.selectedRuns().first().serial, QStringLiteral("sn-3"));
            const QModelIndexList rows = w.table->selectionModel()->selectedRows(RunHistoryModel::Serial);
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows.first().data().toString(), QStringLiteral("sn-3"));
        }

        w.table->sortByColumn(RunHistoryModel::Peak, Qt::DescendingOrder);
        // A refresh after a sort must keep the order asked for, not fall back to newest first.
        QVERIFY(w.refresh());
        QCOMPARE(column(RunHistoryModel::Peak), QStringList({"250.5", "245.5", "238.0", "-"}));
        // The file column's tooltip carries the record path. After a descending peak sort the top
        // row is SN-1, run 3.
        QCOMPARE(m->index(0, RunHistoryModel::File).data(Qt::ToolTipRole).toString(), QStringLiteral("/runs/run3.sld"));
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestRunHistoryWindow)
#include "test_run_history_window.moc"
