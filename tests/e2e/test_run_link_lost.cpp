// A run survives a lost link, against tamsel-station: the link lost during a run raises the
// alarm, stops Record without a word of "recording..." and keeps and saves the samples so
// far; the link back during the run (communication switched on again, Record pressed again,
// the adapter plugged in again) goes on recording into the same run, the gap kept as stale
// samples so the times go on, and the run saves itself whole when it ends.

#include <cmath>

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "records/record_file.h"
#include "records/recording.h"
#include "shell/ini_file.h"
#include "station_setup.h"
#include "ui/alarm_notices.h"
#include "ui/live_panel.h"
#include "ui/modal_watcher.h"
#include "ui/record_windows.h"
#include "ui/tfrm_child.h"
#include "ui/tfrm_comm.h"
#include "ui/tfrm_comm_actions.h"

namespace {

constexpr int ProcessMs = 90000; // a whole simulated process, with room to spare
const QString kRecording = QStringLiteral("recording...");
const QString kLinkLost = QStringLiteral("The link to the station was lost during the run.");

QStringList stationSpeed(const char* speed)
{
    return {QStringLiteral("--speed"), QLatin1String(speed)};
}

// The station at `speed`, the program sampling every 0.5 s and saving runs into `savePath`,
// its alarms counting their sounds into `sounds`.
bool start(StationSetup& s, const char* speed, const QString& savePath, int& sounds)
{
    if (!s.startRecording(stationSpeed(speed), savePath))
        return false;
    s.frm->alarmNotices()->setSoundPlayer([&sounds] { ++sounds; });
    return true;
}

void clickBegin(StationSetup& s)
{
    QTRY_COMPARE_WITH_TIMEOUT(s.frm->livePanel()->startTag(), 1, 10000);
    s.frm->livePanel()->btnStart->click();
}

// The link-lost notice in the run's window.
bool linkLostNoticeShown(StationSetup& s, TfrmChild* run)
{
    const AlarmBar* bar = s.frm->alarmNotices()->bar();
    return bar && bar->parentWidget() == run && bar->isVisibleTo(run) && bar->text()->text().contains(kLinkLost);
}

} // namespace

class TestRunLinkLost : public QObject
{
    Q_OBJECT

private slots:
    // The adapter pulled during a run and plugged in again after the process: the run keeps
    // its samples, saved, and is over; the next recording goes into a window of its own.
    void adapterPulledDuringARun()
    {
        StationSetup s;
        const QString runs = s.dir.filePath(QStringLiteral("runs"));
        int sounds = 0;
        QVERIFY(start(s, "10", runs, sounds));
        ModalWatcher watcher;
        RecordWindows* windows = s.frm->recordWindows();
        TfrmCommActions& a = s.frm->actions();
        clickBegin(s);
        TfrmChild* run = windows->recordingTarget();
        QVERIFY(run);
        QTRY_VERIFY_WITH_TIMEOUT(run->document().recording().samples.size() >= 6, 10000);

        s.station->kill();
        QTRY_VERIFY_WITH_TIMEOUT(!a.actnRecord->isChecked(), 20000);
        QVERIFY(s.frm->statusPanelText(1) != kRecording);
        QTRY_VERIFY_WITH_TIMEOUT(linkLostNoticeShown(s, run), 5000);
        QVERIFY(sounds >= 1);
        const int kept = run->document().recording().samples.size();
        QVERIFY(kept >= 6);
        QTRY_COMPARE_WITH_TIMEOUT(recordFiles(runs).size(), 1, 5000);
        compareWithFile(run, QDir(runs).filePath(recordFiles(runs).first()));
        QVERIFY(!run->document().hasUnsavedSamples());

        // Plugged in again with the station idle: the run is over, nothing is recorded and
        // nothing of the run goes.
        QVERIFY(s.startStation(stationSpeed("10")));
        QTRY_COMPARE_WITH_TIMEOUT(s.frm->statusPanelText(0), QStringLiteral("hello success!"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!windows->runWindow() && !windows->interruptedRun(), 10000);
        QVERIFY(!a.actnRecord->isChecked());
        QVERIFY(s.frm->statusPanelText(1) != kRecording);
        QCOMPARE(run->document().recording().samples.size(), kept);
        QCOMPARE(recordFiles(runs).size(), 1);

        // Record: a new window records; the run stays as it was.
        a.actnRecord->trigger();
        TfrmChild* next = windows->recordingTarget();
        QVERIFY(next && next != run);
        QTRY_VERIFY_WITH_TIMEOUT(next->document().recording().samples.size() >= 2, 10000);
        QCOMPARE(run->document().recording().samples.size(), kept);
        compareWithFile(run, QDir(runs).filePath(recordFiles(runs).first()));
    }

    // The link lost during a run and back while it still runs: recording goes on in the same
    // run, after the samples so far and a gap of stale samples as long as the link was away.
    void linkBackDuringTheRunGoesOnWithIt_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("communication switched on again") << QStringLiteral("communication");
        QTest::newRow("Record pressed again") << QStringLiteral("record");
        QTest::newRow("adapter plugged in again") << QStringLiteral("adapter");
    }
    void linkBackDuringTheRunGoesOnWithIt()
    {
        QFETCH(QString, how);
        StationSetup s;
        const QString runs = s.dir.filePath(QStringLiteral("runs"));
        int sounds = 0;
        QVERIFY(start(s, "15", runs, sounds));
        ModalWatcher watcher;
        RecordWindows* windows = s.frm->recordWindows();
        TfrmCommActions& a = s.frm->actions();
        QElapsedTimer clock;
        clickBegin(s);
        clock.start();
        TfrmChild* run = windows->recordingTarget();
        QVERIFY(run);
        QTRY_VERIFY_WITH_TIMEOUT(run->document().recording().samples.size() >= 4, 10000);

        // Lost: the station falls silent and the link gives up, or the adapter is pulled.
        if (how == QLatin1String("adapter"))
            s.station->kill();
        else
            s.station->send("silent on");
        QTRY_VERIFY_WITH_TIMEOUT(!a.actnRecord->isChecked(), 20000);
        QCOMPARE(windows->interruptedRun(), run);
        QVERIFY(s.frm->statusPanelText(1) != kRecording);
        QTRY_VERIFY_WITH_TIMEOUT(linkLostNoticeShown(s, run), 5000);
        const QList<RecordSample> before = run->document().recording().samples;

        if (how == QLatin1String("communication")) {
            s.station->send("silent off");
            a.actnComunica->trigger();
        } else if (how == QLatin1String("record")) {
            // Pressed while the station is still silent: nothing is wiped, and the status bar
            // does not claim a recording until samples come in.
            a.actnRecord->trigger();
            QVERIFY(a.actnRecord->isChecked());
            QCOMPARE(windows->recordingTarget(), run);
            QVERIFY(run->document().recording().samples.size() >= before.size());
            QCOMPARE(s.frm->statusPanelText(1), QStringLiteral("Record on: waiting for the station"));
            s.station->send("silent off");
        } else {
            // The station's process begins again as the adapter comes back: for the program,
            // the run is still going when the link returns.
            QVERIFY(s.startStation(stationSpeed("15")));
            s.station->send("start");
        }
        QTRY_VERIFY_WITH_TIMEOUT(a.actnRecord->isChecked() && s.frm->statusPanelText(1) == kRecording, 20000);
        QCOMPARE(windows->recordingTarget(), run);
        QCOMPARE(windows->runWindow(), run);
        // Two fresh samples after the gap.
        const auto freshAfterGap = [&] {
            const QList<RecordSample>& now = run->document().recording().samples;
            int fresh = 0;
            for (int i = int(before.size()); i < now.size(); ++i)
                fresh += !now[i].stale;
            return fresh;
        };
        QTRY_VERIFY_WITH_TIMEOUT(freshAfterGap() >= 2, 10000);
        const QList<RecordSample> after = run->document().recording().samples;
        const double elapsed = double(clock.elapsed()) / 1000.0;
        for (int i = 0; i < before.size(); ++i)
            QVERIFY2(after[i] == before[i], qPrintable(QString::number(i)));
        QVERIFY(after[before.size()].stale); // the gap
        // The times go on: the record's time is the time since Begin, within a sample or two.
        QVERIFY2(std::fabs(double(after.last().time) + 0.5 - elapsed) < 1.5,
                 qPrintable(QStringLiteral("%1 s recorded after %2 s").arg(after.last().time).arg(elapsed)));

        // The run ends and saves itself whole, into the one file it has.
        QTRY_VERIFY_WITH_TIMEOUT(s.station->count(QStringLiteral("idle")) == 1, ProcessMs);
        QTRY_VERIFY_WITH_TIMEOUT(!a.actnRecord->isChecked() && !run->document().hasUnsavedSamples(), 5000);
        QCOMPARE(recordFiles(runs).size(), 1);
        compareWithFile(run, QDir(runs).filePath(recordFiles(runs).first()));
        QVERIFY(sounds >= 2); // the lost link, the end of the process
    }
};

QTEST_MAIN(TestRunLinkLost)
#include "test_run_link_lost.moc"
