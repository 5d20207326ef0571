// The run history at the bench, through the real main window: a saved run becomes a row with
// the bench's serial, and Begin shows a board's heat cycles and asks at the limit.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "history/history_fixture.h"
#include "history/run_history.h"
#include "support/frames.h"
#include "ui/live_panel.h"
#include "ui/main_window_fixture.h"
#include "ui/modal_watcher.h"
#include "ui/operator_input_panel.h"
#include "ui/record_windows.h"
#include "ui/tfrm_comm_actions.h"
#include "users/operation_log.h"

class TestRunHistoryBench : public QObject, public MainWindowFixture
{
    Q_OBJECT

    QString historyFile() const { return m_dir->filePath(QStringLiteral("data/history.db")); }

    // Types the board serial and the component reference into the operator input panel, where both
    // saving and Begin read them.
    void setTrace(TfrmComm& frm, const QString& serial, const QString& reference)
    {
        OperatorInputPanel& panel = *frm.recordWindows()->operatorInputPanel();
        panel.editSerial->setText(serial);
        panel.editReference->setText(reference);
    }

    // The main window with a station that answered and is idle, the board serial and
    // component reference typed for the next run.
    TfrmComm& greetedWindowTracing(const QString& serial, const QString& reference)
    {
        TfrmComm& frm = shownWindow();
        // The station is made to answer, first with the single byte and then with an idle status
        // frame in Celsius, so that Begin is allowed to send.
        m_port.inject(QByteArray("\x55", 1));
        StationStatus idle;
        idle.setCelsius(true);
        m_port.inject(wireFrame(idle));
        setTrace(frm, serial, reference);
        return frm;
    }

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void savedRunBecomesAHistoryRow()
    {
        TfrmComm& frm = shownWindow();
        RecordWindows& windows = *frm.recordWindows();
        QVERIFY(windows.recordingTarget());
        // The first trigger starts recording and the second stops it, so the four samples in
        // between, with Tc 40, 70, 100 and 130, make up the run.
        frm.actions().actnRecord->trigger();
        for (int i = 0; i < 4; ++i) {
            StationStatus s;
            s.setWord(StationStatus::Word::Tc, uint16_t(40 + 30 * i));
            windows.TakeSample(s);
        }
        frm.actions().actnRecord->trigger();
        setTrace(frm, QStringLiteral("SN-1234"), QStringLiteral("U7"));
        windows.operatorInputPanel()->comboOutcome->setCurrentIndex(2); // replaced
        const QString path = m_dir->filePath(QStringLiteral("run.sld"));
        // The chooser answers every save with the same path, so no file dialog opens.
        windows.setFileChooser([&](RecordWindows::FileDialog, const QString&) { return path; });
        ModalWatcher watcher;
        // On failure, the messages the watcher saw are printed to explain why.
        QVERIFY2(windows.save(), qPrintable(watcher.seen.join(QLatin1Char('\n'))));
        QCOMPARE(watcher.seen, QStringList());

        RunCatalog catalog;
        QVERIFY2(catalog.openFile(historyFile()), qPrintable(catalog.errorString()));
        RunFilter filter;
        filter.serial = QStringLiteral("SN-1234");
        const QList<RunEntry> runs = catalog.runs(filter);
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs[0].reference, QStringLiteral("U7"));
        QCOMPARE(runs[0].outcome, QStringLiteral("replaced"));
        // The row keeps the absolute path of the saved record file.
        QCOMPARE(runs[0].filePath, QFileInfo(path).absoluteFilePath());
        QCOMPARE(runs[0].sampleCount, 4);
    }

    // The limit is 3 earlier runs of the same serial and reference: 2 are shown without a
    // question, and at 3 the operator is asked whether to heat once more.
    void beginShowsHeatCyclesAndAsksAtTheLimit_data()
    {
        QTest::addColumn<int>("earlierRuns");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("begun");
        QTest::newRow("below the limit: shown, not asked") << 2 << QMessageBox::Yes << false << true;
        QTest::newRow("at the limit, Yes: logged, begun") << 3 << QMessageBox::Yes << true << true;
        QTest::newRow("at the limit, No: nothing sent") << 3 << QMessageBox::No << true << false;
    }
    void beginShowsHeatCyclesAndAsksAtTheLimit()
    {
        QFETCH(int, earlierRuns);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, asked);
        QFETCH(bool, begun);
        {
            RunCatalog catalog;
            QVERIFY(catalog.openFile(historyFile()));
            // Each entry is added for SN-9 and U7 with n as its distinct index, and each must be
            // added rather than refused as a duplicate.
            for (int n = 0; n < earlierRuns; ++n) {
                RunEntry e = HistoryFixture::entry(n, QStringLiteral("SN-9"), QStringLiteral("U7"));
                QCOMPARE(catalog.add(e), RunCatalog::Added::Added);
            }
            // Another component of the same board does not count.
            RunEntry other = HistoryFixture::entry(9, QStringLiteral("SN-9"), QStringLiteral("U8"));
            QCOMPARE(catalog.add(other), RunCatalog::Added::Added);
        }
        TfrmComm& frm = greetedWindowTracing(QStringLiteral("SN-9"), QStringLiteral("U7"));
        // Cleared so that the check below looks only at what Begin sent.
        m_port.writes.clear();

        ModalWatcher watcher;
        watcher.boxAnswer = answer;
        QTest::mouseClick(frm.livePanel()->btnStart, Qt::LeftButton);
        // The count of earlier heat cycles is shown on the first status panel whether or not a
        // question follows.
        QCOMPARE(frm.statusPanelText(0), QStringLiteral("SN-9, U7: %1 heat cycles so far").arg(earlierRuns));
        if (asked)
            QCOMPARE(watcher.seen, QStringList{QStringLiteral("SN-9, U7 has had 3 heat cycles; the limit is 3.\n"
                                                              "Heat it once more?")});
        else
            QVERIFY(watcher.seen.isEmpty());
        // Begin's command (run bits 1, 1, 0) went out, or nothing did.
        QCOMPARE(!m_port.writes.isEmpty() && (uint8_t(m_port.writes.last()[1]) & 0x07) == 0x06, begun);

        QList<OperationRecord> log;
        QVERIFY(ReadOperationLog(operationLogFile(m_dir->path()), log));
        // A log entry is written only when the operator was asked and answered Yes. With 3 earlier
        // runs, its remark names cycle 4.
        QCOMPARE(log.size(), asked && begun ? 1 : 0);
        if (!log.isEmpty())
            QCOMPARE(log[0].text(OperationRecord::Remark), QStringLiteral("Heat cycle 4 of limit 3: SN-9, U7"));
    }

    // The history's words on the status bar, the runs waiting and the heat cycles Begin
    // showed, are told again in the language switched to.
    void statusBarFollowsTheLanguage()
    {
        {
            RunCatalog catalog;
            QVERIFY(catalog.openFile(historyFile()));
            for (int n = 0; n < 2; ++n) {
                RunEntry e = HistoryFixture::entry(n, QStringLiteral("SN-9"), QStringLiteral("U7"));
                QCOMPARE(catalog.add(e), RunCatalog::Added::Added);
            }
        }
        TfrmComm& frm = greetedWindowTracing(QStringLiteral("SN-9"), QStringLiteral("U7"));
        QTest::mouseClick(frm.livePanel()->btnStart, Qt::LeftButton);
        auto* waiting = frm.findChild<QLabel*>(QStringLiteral("historyWaiting"));
        auto* history = frm.findChild<RunHistory*>(QStringLiteral("RunHistory"));
        QVERIFY(waiting && history);
        // The signal is emitted directly, as if the history had 3 runs waiting to be sent.
        emit history->waitingChanged(3);

        frm.actions().actnChinese->trigger();
        QCOMPARE(waiting->text(), QStringLiteral("历史：3 条运行待发送"));
        QCOMPARE(frm.statusPanelText(0), QStringLiteral("SN-9，U7：至今已加热 2 次"));
        frm.actions().actnEnglish->trigger();
        QCOMPARE(waiting->text(), QStringLiteral("history: 3 runs waiting"));
        QCOMPARE(frm.statusPanelText(0), QStringLiteral("SN-9, U7: 2 heat cycles so far"));
        // A later message on the first panel is not overwritten by an old count.
        frm.setStatusPanelText(0, QStringLiteral("hello success!"));
        frm.actions().actnChinese->trigger();
        QCOMPARE(frm.statusPanelText(0), QStringLiteral("hello success!"));
        frm.actions().actnEnglish->trigger();
    }
};

QTEST_MAIN(TestRunHistoryBench)
#include "test_run_history_bench.moc"
