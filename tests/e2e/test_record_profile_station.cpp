// The main window in this process against tamsel-station on a pseudo-terminal: a recording
// of a running process saved and read back, and a profile uploaded to the station and
// downloaded again.

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "profiles/profile_table.h"
#include "profiles/profile_values.h"
#include "station_setup.h"
#include "ui/live_panel.h"
#include "ui/modal_watcher.h"
#include "ui/profile_page.h"
#include "ui/record_windows.h"
#include "ui/tfrm_child.h"
#include "ui/tfrm_comm.h"
#include "ui/tfrm_comm_actions.h"

// Each slot builds its own local StationSetup and ModalWatcher, so the station process, main
// window and collected dialog texts last only as long as that slot.
class TestRecordProfileStation : public QObject
{
    Q_OBJECT

private slots:
    // Runs New, then Record, then a station start, and stops Record after at least 8 samples; it
    // saves through a stubbed chooser, reopens the same file with Open, and checks every sample
    // came back unchanged.
    void recordingSavedAndReopened()
    {
        StationSetup s;
        QVERIFY(s.start({QStringLiteral("--speed"), QStringLiteral("20")}));
        ModalWatcher watcher;
        RecordWindows* windows = s.frm->recordWindows();
        TfrmCommActions& a = s.frm->actions();
        const QString file = s.dir.filePath(QStringLiteral("run.sld"));
        windows->setFileChooser([&](RecordWindows::FileDialog, const QString&) { return file; });

        a.newfile->trigger();
        // New may finish after trigger() returns, so poll for up to 5 s until a recording target
        // exists before reading it.
        QTRY_VERIFY_WITH_TIMEOUT(windows->recordingTarget() != nullptr, 5000);
        TfrmChild* recorded = windows->recordingTarget();
        QVERIFY(a.actnRecord->isEnabled());
        a.actnRecord->trigger();
        QVERIFY(a.actnRecord->isChecked());
        QCOMPARE(s.frm->statusPanelText(1), QStringLiteral("recording..."));

        s.station->send("start");
        // Exactly one "start flow=" line in the station's log shows the start command was handled
        // once before the test waits for samples.
        QTRY_VERIFY_WITH_TIMEOUT(s.station->count(QStringLiteral("start flow=")) == 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(recorded->document().recording().samples.size() >= 8, 30000);
        a.actnRecord->trigger();
        QVERIFY(!a.actnRecord->isChecked());
        const QList<RecordSample> samples = recorded->document().recording().samples;

        // saveAs acts on the active record window, so this check makes sure the recorded window is
        // the one being saved.
        QVERIFY(windows->activeRecordWindow() == recorded);
        QVERIFY(windows->saveAs());
        QVERIFY(QFileInfo(file).size() > 0);

        a.actn_Open->trigger();
        TfrmChild* reopened = nullptr;
        // The assignment inside the condition updates reopened on each poll; the wait ends only
        // when it is non-null and differs from the recorded window, that is, when Open has made a
        // new window.
        QTRY_VERIFY_WITH_TIMEOUT((reopened = windows->activeRecordWindow()) != recorded && reopened, 5000);
        const QList<RecordSample>& back = reopened->document().recording().samples;
        QCOMPARE(back.size(), samples.size());
        // Set to true if any sample has either heater on, which proves the recording held a
        // running process rather than idle frames.
        bool climbed = false;
        for (int i = 0; i < samples.size(); ++i) {
            const RecordSample& x = samples[i];
            const RecordSample& y = back[i];
            QCOMPARE(y.time, x.time);
            QCOMPARE(y.tc, x.tc);
            QCOMPARE(y.tb, x.tb);
            QCOMPARE(y.fan, x.fan);
            QCOMPARE(y.pump, x.pump);
            QCOMPARE(y.bottomHeater, x.bottomHeater);
            QCOMPARE(y.topHeater, x.topHeater);
            QCOMPARE(y.fanInside, x.fanInside);
            QCOMPARE(y.fanOutside, x.fanOutside);
            QCOMPARE(y.topHeaterUp, x.topHeaterUp);
            QCOMPARE(y.topHeaterDown, x.topHeaterDown);
            QVERIFY(y == x);
            climbed = climbed || x.topHeater || x.bottomHeater;
        }
        QVERIFY(climbed); // the process was running while it was recorded
        // The watcher's seen list holds the dialog texts shown during the test; a save or open
        // failure would have added "file error!".
        QVERIFY(!watcher.seen.contains(QStringLiteral("file error!")));
    }

    // Fills a new profile row, uploads it, and reads the station's write line; after more polls it
    // downloads into a second row and expects the same six values back.
    void uploadedProfileRunsOnStation()
    {
        StationSetup s;
        QVERIFY(s.start({QStringLiteral("--speed"), QStringLiteral("20")}));
        ModalWatcher watcher;
        // The upload goes to the flow the live panel shows, so wait for the station's frames.
        QTRY_COMPARE_WITH_TIMEOUT(s.frm->livePanel()->Label8->text(), QStringLiteral("0"), 10000);
        ProfilePage* page = s.frm->profilePage();
        ProfileTable& t = page->table();
        using namespace ProfileColumn;

        // appendRow returns the new row's index, and that index is used as the column argument's
        // row in each SetCell below.
        const int up = t.appendRow();
        t.SetCell(Board, up, QStringLiteral("e2e"));
        t.SetCell(T1, up, 110.0);
        t.SetCell(S1, up, 20.0);
        t.SetCell(T2, up, 130.0);
        t.SetCell(S2, up, 20.0);
        t.SetCell(T3, up, 160.0);
        t.SetCell(S3, up, 5.0);
        // The actions' enabled state follows the current row, so the row is made current and the
        // states recomputed before checking that Upload is enabled.
        t.MakeCurrent(up);
        page->updateActionStates();
        QVERIFY(page->actn_Upload->isEnabled());
        page->actn_Upload->trigger();

        // If the wait fails, the message lists the dialog texts and the station's write lines to
        // show where the upload stopped.
        QTRY_VERIFY2_WITH_TIMEOUT(
            s.station->count(QStringLiteral("stored flow=0")) >= 1,
            qPrintable(watcher.seen.join(QLatin1Char('|')) + QLatin1Char('\n')
                       + s.station->lines().filter(QStringLiteral("write")).join(QLatin1Char('\n'))),
            10000);
        // The loop keeps the last line starting with "write run=00 ", so if there were several
        // writes, only the latest is checked.
        QString write;
        for (const QString& line : s.station->lines())
            if (line.startsWith(QStringLiteral("write run=00 ")))
                write = line;
        // The space on both sides of each pair keeps, for example, " T1=110 " from matching a line
        // holding T1=1105.
        QVERIFY2(write.contains(QStringLiteral(" T1=110 ")) && write.contains(QStringLiteral(" S1=20 "))
                     && write.contains(QStringLiteral(" T2=130 ")) && write.contains(QStringLiteral(" S2=20 "))
                     && write.contains(QStringLiteral(" T3=160 ")) && write.contains(QStringLiteral(" S3=5 ")),
                 qPrintable(write));

        // Once polls report the stored flow again, its values come back into another row.
        const int polls = s.station->count(QStringLiteral("poll flow=0"));
        QTRY_VERIFY_WITH_TIMEOUT(s.station->count(QStringLiteral("poll flow=0")) >= polls + 3, 10000);
        // The second row has only its Board set; every value compared below must come from the
        // download.
        const int down = t.appendRow();
        t.SetCell(Board, down, QStringLiteral("back"));
        t.MakeCurrent(down);
        page->updateActionStates();
        QVERIFY(page->actn_download->isEnabled());
        page->actn_download->trigger();
        // Polls only for T1, for up to 5 s; the other five cells are compared once T1 has arrived.
        QTRY_COMPARE_WITH_TIMEOUT(t.Cell(T1, down).toInt(), 110, 5000);
        QCOMPARE(t.Cell(S1, down).toInt(), 20);
        QCOMPARE(t.Cell(T2, down).toInt(), 130);
        QCOMPARE(t.Cell(S2, down).toInt(), 20);
        QCOMPARE(t.Cell(T3, down).toInt(), 160);
        QCOMPARE(t.Cell(S3, down).toInt(), 5);
        // Exactly two dialog texts were seen across upload and download; the message lists them if
        // the count differs.
        QVERIFY2(watcher.seen.size() == 2, qPrintable(watcher.seen.join(QLatin1Char('|'))));
    }
};

// QTEST_MAIN creates the application object and runs each private slot in order.
QTEST_MAIN(TestRecordProfileStation)
#include "test_record_profile_station.moc"
