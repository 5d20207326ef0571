// The "Process figures" page and the process window dialog, through their real widgets.

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "link/station_link.h"
#include "records/record_file.h"
#include "shell/ini_file.h"
#include "support/file_bytes.h"
#include "ui/figures_panel.h"
#include "ui/main_window_fixture.h"
#include "ui/modal_watcher.h"
#include "ui/record_windows.h"
#include "ui/tfrm_child.h"
#include "ui/tfrm_comm.h"
#include "ui/tfrm_comm_actions.h"
#include "ui/tfrm_process_window.h"
#include "ui/ui_language.h"

namespace {

// Builds a station frame with Tc and Tb converted to uint16_t, which drops any fraction, and
// marked as Celsius.
StationStatus frame(double tc, double tb)
{
    StationStatus s;
    s.setWord(StationStatus::Word::Tc, uint16_t(tc));
    s.setWord(StationStatus::Word::Tb, uint16_t(tb));
    s.setCelsius(true);
    return s;
}

// At 1 s per sample: 2 °C/s up to 245 at 110 s, then 4 °C/s down. Above 217 °C from 96 s
// to 117 s: 21 s, too short for the lead-free window.
double run(int i)
{
    // For example run(110) is 25 + 220 = 245, run(111) is 241 and run(130) is 165, so a run of 131
    // samples ends below the liquidus.
    return i <= 110 ? 25 + 2 * i : 245 - 4 * (i - 110);
}

} // namespace

class TestFiguresPanel : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    FiguresPanel* panelOf(TfrmComm& frm)
    {
        // Looks the page up by objectName and, when found, makes it the current tab before the
        // test reads it; returns null when there is no such page.
        auto* panel = frm.findChild<FiguresPanel*>(QStringLiteral("FiguresPanel"));
        if (panel)
            frm.pageControl()->setCurrentWidget(panel);
        return panel;
    }

    // Expects the cell's item to exist; it is dereferenced without a check.
    static QString cell(FiguresPanel* p, int row, int column) { return p->table()->item(row, column)->text(); }

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void followsTheRecordingLiveAndTheActiveWindow()
    {
        TfrmComm& frm = shownWindow();
        FiguresPanel* panel = panelOf(frm);
        QVERIFY(panel);
        QTabWidget* tabs = frm.pageControl();
        // The page sits right after the Process values tab.
        QCOMPARE(tabs->indexOf(panel), TfrmComm::ProcessValuesPage + 1);
        QCOMPARE(tabs->tabText(tabs->indexOf(panel)), QStringLiteral("Process figures"));

        TfrmChild* target = frm.recordWindows()->recordingTarget();
        QVERIFY(target);
        // A single sample is too few for figures: no verdict and an empty peak cell.
        frm.recordWindows()->TakeSample(frame(run(0), 30));
        QTRY_COMPARE(panel->verdictLabel()->text(), QStringLiteral("Verdict: none"));
        QCOMPARE(cell(panel, 0, FiguresPanel::TcColumn), QString());

        // Samples 1 to 130 follow run() with Tb rising by one every two samples. Row 0 is the
        // peak, 245 at i = 110, so 110 s; row 3 is the time above liquidus, 21 s against a 60 s
        // minimum, a margin of 21 - 60 = -39 s. Rows 7 and 8 hold the 2 °C/s heating and 4 °C/s
        // cooling slopes.
        for (int i = 1; i <= 130; ++i)
            frm.recordWindows()->TakeSample(frame(run(i), 30 + i / 2));
        QTRY_COMPARE(cell(panel, 0, FiguresPanel::TcColumn), QStringLiteral("245.0 \u00B0C"));
        QCOMPARE(cell(panel, 0, FiguresPanel::FigureColumn), QStringLiteral("Peak"));
        QCOMPARE(cell(panel, 0, FiguresPanel::LimitsColumn), QStringLiteral("235.0 - 250.0 \u00B0C"));
        QCOMPARE(cell(panel, 0, FiguresPanel::MarkColumn), QStringLiteral("Pass"));
        QCOMPARE(cell(panel, 1, FiguresPanel::TcColumn), QStringLiteral("110.0 s")); // time of peak
        QCOMPARE(cell(panel, 3, FiguresPanel::TcColumn), QStringLiteral("21.0 s"));
        QCOMPARE(cell(panel, 3, FiguresPanel::MarkColumn), QStringLiteral("Fail"));
        QCOMPARE(cell(panel, 3, FiguresPanel::MarginColumn), QStringLiteral("-39.0 s"));
        QCOMPARE(cell(panel, 7, FiguresPanel::TcColumn), QStringLiteral("2.00 \u00B0C/s"));
        QCOMPARE(cell(panel, 7, FiguresPanel::LimitsColumn), QStringLiteral("<= 3.00 \u00B0C/s"));
        QCOMPARE(cell(panel, 8, FiguresPanel::TcColumn), QStringLiteral("4.00 \u00B0C/s"));
        QVERIFY(panel->verdictLabel()->text().startsWith(QStringLiteral("Verdict: Fail")));
        QVERIFY(panel->verdictLabel()->text().contains(QStringLiteral("Process window index: ")));
        // The basis label names the 217 °C liquidus the figures use.
        QVERIFY(panel->findChild<QLabel*>(QStringLiteral("labFigureBasis"))->text().contains(QStringLiteral("217.0")));

        // A record opened from a file becomes the active window: its figures are shown.
        Recording stored;
        for (int i = 0; i < 5; ++i) {
            RecordSample s;
            s.time = float(i);
            s.tc = float(100 + i);
            s.tb = 50;
            stored.samples.append(s);
        }
        QString error;
        const QString path = m_dir->filePath(QStringLiteral("stored.sld"));
        // Five samples with Tc 100 to 104, so the opened record's peak reads 104.0.
        QVERIFY(SaveRecord(stored, path, OperatorInputs(), 45000, &error));
        TfrmChild* opened = frm.recordWindows()->openRecord(path);
        QVERIFY(opened);
        frm.pageControl()->setCurrentWidget(panel);
        QTRY_COMPARE(cell(panel, 0, FiguresPanel::TcColumn), QStringLiteral("104.0 \u00B0C"));
        // And the recording's again once its window is active.
        frm.mdiArea()->setActiveSubWindow(target->subWindow());
        QTRY_COMPARE(cell(panel, 0, FiguresPanel::TcColumn), QStringLiteral("245.0 \u00B0C"));
        // Delete empties them (once the operator agrees to lose the unsaved samples).
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Yes)->click();
        });
        frm.recordWindows()->deleteRecording();
        QTRY_COMPARE(cell(panel, 0, FiguresPanel::TcColumn), QString());

        // Chinese: the page, the verdict and the unit follow.
        for (int i = 0; i <= 130; ++i)
            frm.recordWindows()->TakeSample(frame(run(i), 30 + i / 2));
        frm.switchLanguage(Language::Chinese);
        // Chinese uses the single ℃ character (U+2103) for the unit instead of a degree sign and
        // C.
        QTRY_COMPARE(cell(panel, 0, FiguresPanel::TcColumn), QStringLiteral("245.0 \u2103"));
        QCOMPARE(tabs->tabText(tabs->indexOf(panel)), QStringLiteral("工艺数据"));
        QCOMPARE(cell(panel, 0, FiguresPanel::FigureColumn), QStringLiteral("峰值温度"));
        QVERIFY(panel->verdictLabel()->text().startsWith(QStringLiteral("结论: 不合格")));
    }

    // Record on, samples from the link: nothing fails while a figure can still come right;
    // a slope above its maximum has failed for good; the verdict comes with Record off.
    void recordingShowsTheLiveState()
    {
        TfrmComm& frm = shownWindow();
        FiguresPanel* panel = panelOf(frm);
        RecordWindows& windows = *frm.recordWindows();
        // Record on makes the following link samples a live recording.
        frm.actions().actnRecord->trigger();
        QVERIFY(frm.actions().actnRecord->isChecked());
        const QLabel* basis = panel->findChild<QLabel*>(QStringLiteral("labFigureBasis"));

        // A minute into the run, below the liquidus, one sample repeating the one before.
        for (int i = 0; i <= 60; ++i)
            windows.TakeLinkSample(frame(run(i), 30), i != 30);
        QTRY_COMPARE(panel->verdictLabel()->text(), QStringLiteral("Recording: in progress"));
        // Nothing above the liquidus yet: 0.0 s, still in progress and no margin, since the 60 s
        // minimum can still be reached.
        QCOMPARE(cell(panel, 3, FiguresPanel::TcColumn), QStringLiteral("0.0 s"));
        QCOMPARE(cell(panel, 3, FiguresPanel::MarkColumn), QStringLiteral("in progress"));
        QCOMPARE(cell(panel, 3, FiguresPanel::MarginColumn), QString()); // no distance yet
        QCOMPARE(cell(panel, 7, FiguresPanel::MarkColumn), QStringLiteral("in progress"));
        QVERIFY(basis->text().contains(QStringLiteral("The verdict comes when the recording ends.")));
        QVERIFY2(basis->text().contains(QStringLiteral("left out")), qPrintable(basis->text()));

        // Then 4 °C/s for 12 s: the steepest heating slope is above its 3 °C/s for good.
        for (int k = 1; k <= 12; ++k)
            windows.TakeLinkSample(frame(run(60) + 4 * k, 30), true);
        QTRY_COMPARE(panel->verdictLabel()->text(), QStringLiteral("Recording: Fail so far"));
        QCOMPARE(cell(panel, 7, FiguresPanel::TcColumn), QStringLiteral("4.00 \u00B0C/s"));
        QCOMPARE(cell(panel, 7, FiguresPanel::MarkColumn), QStringLiteral("Fail so far"));
        QCOMPARE(cell(panel, 7, FiguresPanel::MarginColumn), QStringLiteral("-1.00 \u00B0C/s"));
        QCOMPARE(cell(panel, 3, FiguresPanel::MarkColumn), QStringLiteral("in progress"));

        // Record off turns the live marks into a final verdict, and the basis text drops its
        // waiting note.
        frm.actions().actnRecord->trigger();
        QTRY_VERIFY2(panel->verdictLabel()->text().startsWith(QStringLiteral("Verdict: Fail")),
                     qPrintable(panel->verdictLabel()->text()));
        QCOMPARE(cell(panel, 7, FiguresPanel::MarkColumn), QStringLiteral("Fail"));
        QVERIFY(!basis->text().contains(QStringLiteral("The verdict comes")));
    }

    void windowDialogFromThePageChangesTheLimits()
    {
        TfrmComm& frm = shownWindow();
        FiguresPanel* panel = panelOf(frm);
        for (int i = 0; i <= 130; ++i)
            frm.recordWindows()->TakeSample(frame(run(i), 30 + i / 2));
        // With the default 60 s minimum the 21 s above liquidus fails.
        QTRY_COMPARE(cell(panel, 3, FiguresPanel::MarkColumn), QStringLiteral("Fail"));

        ModalWatcher watcher;
        // The watcher calls this for each dialog it sees; only the process window is handled, its
        // time-above-liquidus minimum set to 20 and accepted. Any other dialog gets false.
        watcher.onDialog = [](QDialog* d) {
            auto* w = qobject_cast<TfrmProcessWindow*>(d);
            if (!w)
                return false;
            w->findChild<QLineEdit*>(QStringLiteral("editTimeAboveLiquidusMin"))->setText(QStringLiteral("20"));
            w->accept();
            return true;
        };
        // Clicking the page's button opens the dialog modally; the watcher records its objectName.
        QTest::mouseClick(panel->processWindowButton(), Qt::LeftButton);
        QCOMPARE(watcher.seen.value(0), QStringLiteral("frmProcessWindow"));
        // 21 s now clears the 20 s minimum; the new limit is on the page and in the settings file
        // right after the accept.
        QCOMPARE(cell(panel, 3, FiguresPanel::LimitsColumn), QStringLiteral("20.0 - 150.0 s"));
        QCOMPARE(cell(panel, 3, FiguresPanel::MarkColumn), QStringLiteral("Pass"));
        QCOMPARE(IniFile(settingsFile())
                     .readFloat(QStringLiteral("ProcessWindow"), QStringLiteral("TimeAboveLiquidusMin"), 0),
                 20.0);

        // A hand edit that cannot be used: the defaults judge, and the page says why. (Of
        // another length than the dialog's value: the page sees a change by the file's time
        // and size, and the file system may give both writes the same time.)
        IniFile ini(settingsFile());
        // 300.5 is above the peak maximum 250, so the window read from the file is refused and
        // every limit falls back to the defaults, time above liquidus again 60 to 150 s.
        QVERIFY(ini.writeString(QStringLiteral("ProcessWindow"), QStringLiteral("PeakMin"), QStringLiteral("300.5")));
        // A new sample makes the page judge again and notice the changed file; run(131) is 161.
        frm.recordWindows()->TakeSample(frame(run(131), 95));
        QTRY_COMPARE(cell(panel, 3, FiguresPanel::LimitsColumn), QStringLiteral("60.0 - 150.0 s"));
        QCOMPARE(cell(panel, 0, FiguresPanel::LimitsColumn), QStringLiteral("235.0 - 250.0 \u00B0C"));
        QVERIFY(panel->findChild<QLabel*>(QStringLiteral("labFigureBasis"))
                    ->text()
                    .contains(QStringLiteral("A minimum must not be above its maximum.")));
    }

    void dialogShowsWritesAndRefuses()
    {
        IniFile ini(settingsFile());
        // The dialog opens on these stored values: peak minimum 230 and an empty maximum, which
        // sets no limit.
        QVERIFY(ini.writeString(QStringLiteral("ProcessWindow"), QStringLiteral("PeakMin"), QStringLiteral("230")));
        QVERIFY(ini.writeString(QStringLiteral("ProcessWindow"), QStringLiteral("PeakMax"), QString()));
        // Raw bytes, so any write made by a refused accept would show up.
        const QByteArray before = readAll(settingsFile());

        {
            TfrmProcessWindow dialog(settingsFile(), Language::English);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Process window"));
            QCOMPARE(dialog.minEdits[size_t(ProcessFigure::Peak)]->text(), QStringLiteral("230"));
            QCOMPARE(dialog.maxEdits[size_t(ProcessFigure::Peak)]->text(), QString());
            // Fields not set in the file show the defaults: heating slope maximum 3 and liquidus
            // 217.
            QCOMPARE(dialog.maxEdits[size_t(ProcessFigure::HeatingRate)]->text(), QStringLiteral("3"));
            QCOMPARE(dialog.liquidusEdit->text(), QStringLiteral("217"));

            // Wrong values typed: a message, the dialog stays, nothing is written.
            dialog.maxEdits[size_t(ProcessFigure::Peak)]->setText(QStringLiteral("hot"));
            ModalWatcher watcher;
            // accept refuses a field that is not a number with a message naming it and keeps the
            // dialog open.
            dialog.accept();
            QCOMPARE(watcher.seen.value(0), QStringLiteral("\"Peak\" is not a number: hot"));
            dialog.maxEdits[size_t(ProcessFigure::Peak)]->setText(QStringLiteral("220"));
            // 220 is below the minimum 230: refused too, the result stays Rejected and the file
            // keeps its bytes.
            dialog.accept();
            QCOMPARE(watcher.seen.value(1), QStringLiteral("A minimum must not be above its maximum."));
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QCOMPARE(readAll(settingsFile()), before);

            dialog.maxEdits[size_t(ProcessFigure::Peak)]->setText(QStringLiteral("245.5"));
            dialog.minEdits[size_t(ProcessFigure::SoakTime)]->clear();
            // A valid maximum and an emptied soak minimum are accepted; an empty field means no
            // limit.
            dialog.accept();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        // A default-constructed window with the same two changes must equal what was written, so
        // no other value changed.
        ProcessWindow expected;
        expected.limit(ProcessFigure::Peak) = {230.0, 245.5};
        expected.limit(ProcessFigure::SoakTime).min.reset();
        QCOMPARE(ProcessWindow::read(IniFile(settingsFile())), expected);

        // Cancel writes nothing; an unwritable file keeps the dialog open with the reason.
        const QByteArray written = readAll(settingsFile());
        {
            TfrmProcessWindow dialog(settingsFile(), Language::English);
            // An edited liquidus followed by reject leaves the file as it was.
            dialog.liquidusEdit->setText(QStringLiteral("183"));
            dialog.reject();
        }
        QCOMPARE(readAll(settingsFile()), written);
        // The folder of this settings path does not exist, so the write fails: the message names
        // the file and the dialog is not accepted.
        TfrmProcessWindow lost(m_dir->filePath(QStringLiteral("missing/CommConfig.ini")), Language::English);
        ModalWatcher watcher;
        lost.accept();
        QVERIFY(watcher.seen.value(0).contains(QStringLiteral("CommConfig.ini")));
        QCOMPARE(lost.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestFiguresPanel)
#include "test_figures_panel.moc"
