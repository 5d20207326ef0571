// Every run captured, against tamsel-station: a process started with Begin and one started
// at the station are recorded and save themselves under automatic names with every sample;
// Begin during a recording keeps the first run whole; Begin after a Save records; a save
// that fails keeps the run and says so.

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "records/record_file.h"
#include "records/record_header.h"
#include "records/recording.h"
#include "shell/ini_file.h"
#include "station_setup.h"
#include "ui/live_panel.h"
#include "ui/modal_watcher.h"
#include "ui/operator_input_panel.h"
#include "ui/record_windows.h"
#include "ui/tfrm_child.h"
#include "ui/tfrm_comm.h"
#include "ui/tfrm_comm_actions.h"

namespace {

constexpr int ProcessMs = 60000; // a whole simulated process at --speed 50, with room to spare

// The station fast, the program sampling every 0.5 s and saving runs into `savePath`.
bool startFast(StationSetup& s, const QString& savePath)
{
    return s.startRecording({QStringLiteral("--speed"), QStringLiteral("50")}, savePath);
}

// An automatic name tells the date the record holds, and that is when its run started (the
// run's length before the file was written), not when it was saved.
void checkNamedByStart(const QString& path)
{
    Recording back;
    QVERIFY2(LoadRecord(back, path), qPrintable(path));
    QVERIFY(!back.samples.isEmpty());
    const QDateTime dated = OleDate::toDateTime(back.header.recordDate);
    QVERIFY2(QFileInfo(path).fileName().startsWith(dated.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss "))),
             qPrintable(path + QLatin1Char(' ') + dated.toString(Qt::ISODateWithMs)));
    const qint64 runMs = qint64(double(back.samples.last().time) * 1000.0);
    QVERIFY2(dated.msecsTo(QFileInfo(path).lastModified()) >= runMs - 500,
             qPrintable(QStringLiteral("%1 ms run, dated %2 ms before it was written")
                            .arg(runMs)
                            .arg(dated.msecsTo(QFileInfo(path).lastModified()))));
}

void clickBegin(StationSetup& s)
{
    QTRY_COMPARE_WITH_TIMEOUT(s.frm->livePanel()->startTag(), 1, 10000);
    s.frm->livePanel()->btnStart->click();
}

} // namespace

class TestRunCapture : public QObject
{
    Q_OBJECT

private slots:
    void beginAndStationRunsSaveThemselves()
    {
        StationSetup s;
        const QString runs = s.dir.filePath(QStringLiteral("runs"));
        QVERIFY(startFast(s, runs + QLatin1Char('/')));
        ModalWatcher watcher;
        RecordWindows* windows = s.frm->recordWindows();
        TfrmCommActions& a = s.frm->actions();
        OperatorInputPanel* panel = windows->operatorInputPanel();
        panel->Edit2->setText(QStringLiteral("MB-2000"));
        panel->Edit1->setText(QStringLiteral("U7"));

        // Begin: recorded into the window New made at start, saved by itself at the end.
        clickBegin(s);
        QVERIFY(a.actnRecord->isChecked());
        TfrmChild* first = windows->recordingTarget();
        QVERIFY(first);
        QTRY_VERIFY_WITH_TIMEOUT(s.station->count(QStringLiteral("idle")) == 1, ProcessMs);
        QTRY_COMPARE_WITH_TIMEOUT(recordFiles(runs).size(), 1, 5000);
        QVERIFY(!a.actnRecord->isChecked());
        QVERIFY(windows->recordingTarget() == nullptr);
        const QString firstFile = QDir(runs).filePath(recordFiles(runs).first());
        QVERIFY2(firstFile.endsWith(QStringLiteral(" MB-2000 U7.sld")), qPrintable(firstFile));
        QVERIFY(first->windowTitle().contains(firstFile));
        QVERIFY(s.frm->statusPanelText(1).contains(QDir::toNativeSeparators(firstFile)));
        compareWithFile(first, firstFile, 4);
        checkNamedByStart(firstFile);

        // Started at the station: recorded the same way, into a window of its own.
        s.station->send("start");
        QTRY_VERIFY_WITH_TIMEOUT(a.actnRecord->isChecked(), 10000);
        TfrmChild* second = windows->recordingTarget();
        QVERIFY(second && second != first);
        QTRY_VERIFY_WITH_TIMEOUT(s.station->count(QStringLiteral("idle")) == 2, ProcessMs);
        QTRY_COMPARE_WITH_TIMEOUT(recordFiles(runs).size(), 2, 5000);
        QVERIFY(!a.actnRecord->isChecked());
        QStringList names = recordFiles(runs);
        names.removeOne(QFileInfo(firstFile).fileName());
        compareWithFile(second, QDir(runs).filePath(names.first()), 4);
        checkNamedByStart(QDir(runs).filePath(names.first()));
        compareWithFile(first, firstFile, 4); // the first run untouched
        QVERIFY2(watcher.seen.isEmpty(), qPrintable(watcher.seen.join(QLatin1Char('|'))));
    }

    void beginDuringARecordingKeepsTheFirstRun()
    {
        StationSetup s;
        const QString runs = s.dir.filePath(QStringLiteral("runs"));
        QVERIFY(startFast(s, runs));
        ModalWatcher watcher;
        RecordWindows* windows = s.frm->recordWindows();
        TfrmCommActions& a = s.frm->actions();
        TfrmChild* first = windows->recordingTarget();
        QVERIFY(first);
        a.actnRecord->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(first->document().recording().samples.size() >= 4, 10000);

        clickBegin(s);
        TfrmChild* second = windows->recordingTarget();
        QVERIFY(second && second != first);
        QVERIFY(a.actnRecord->isChecked());
        // The first run stopped whole and saved itself; nothing more goes into it.
        QTRY_COMPARE_WITH_TIMEOUT(recordFiles(runs).size(), 1, 5000);
        const QList<RecordSample> kept = first->document().recording().samples;
        QVERIFY(kept.size() >= 4);
        compareWithFile(first, QDir(runs).filePath(recordFiles(runs).first()), 4);
        QTRY_VERIFY_WITH_TIMEOUT(second->document().recording().samples.size() >= 4, 10000);
        QCOMPARE(first->document().recording().samples.size(), kept.size());
        QTRY_VERIFY_WITH_TIMEOUT(s.station->count(QStringLiteral("idle")) == 1, ProcessMs);
        QTRY_COMPARE_WITH_TIMEOUT(recordFiles(runs).size(), 2, 5000);
        QCOMPARE(first->document().recording().samples.size(), kept.size());
        QVERIFY2(watcher.seen.isEmpty(), qPrintable(watcher.seen.join(QLatin1Char('|'))));
    }

    void beginAfterASaveRecords()
    {
        StationSetup s;
        QVERIFY(startFast(s, QString()));
        ModalWatcher watcher;
        RecordWindows* windows = s.frm->recordWindows();
        TfrmCommActions& a = s.frm->actions();
        const QString file = s.dir.filePath(QStringLiteral("saved.sld"));
        windows->setFileChooser([&](RecordWindows::FileDialog, const QString&) { return file; });
        TfrmChild* saved = windows->recordingTarget();
        a.actnRecord->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(saved->document().recording().samples.size() >= 2, 10000);
        QVERIFY(windows->save());
        QVERIFY(windows->recordingTarget() == nullptr);

        clickBegin(s);
        TfrmChild* run = windows->recordingTarget();
        QVERIFY(run && run != saved);
        QVERIFY(a.actnRecord->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(run->document().recording().samples.size() >= 4, 10000);
        // No save path: the run goes to the program's file folder.
        QTRY_VERIFY_WITH_TIMEOUT(s.station->count(QStringLiteral("idle")) == 1, ProcessMs);
        const QString fileFolder = s.program + QStringLiteral("/file");
        QTRY_COMPARE_WITH_TIMEOUT(recordFiles(fileFolder).size(), 1, 5000);
        compareWithFile(run, QDir(fileFolder).filePath(recordFiles(fileFolder).first()), 4);
    }

    void aFailedSaveKeepsTheRunAndSaysSo()
    {
        StationSetup s;
        // A save path that is a file: no folder can be made there (also as root).
        const QString notAFolder = s.dir.filePath(QStringLiteral("not-a-folder"));
        QFile f(notAFolder);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(startFast(s, notAFolder + QStringLiteral("/runs/")));
        const QString journals = s.program + QStringLiteral("/journal");
        ModalWatcher watcher;
        RecordWindows* windows = s.frm->recordWindows();
        TfrmCommActions& a = s.frm->actions();
        clickBegin(s);
        TfrmChild* run = windows->recordingTarget();
        QVERIFY(run);
        QTRY_VERIFY_WITH_TIMEOUT(s.station->count(QStringLiteral("idle")) == 1, ProcessMs);
        QTRY_VERIFY_WITH_TIMEOUT(!watcher.seen.filter(QStringLiteral("could not be saved by itself")).isEmpty(), 5000);
        QVERIFY(!a.actnRecord->isChecked());
        QCOMPARE(s.frm->statusPanelText(1), QStringLiteral("The run could not be saved"));
        // The run stays in its window, unsaved, with its journal; Save still reaches it.
        QVERIFY(windows->windows().contains(run));
        QVERIFY(run->document().hasUnsavedSamples());
        QVERIFY(run->document().recording().samples.size() >= 4);
        QVERIFY(!run->document().journalPath().isEmpty() && QFileInfo::exists(run->document().journalPath()));
        QVERIFY(windows->recordingTarget() == run);
    }
};

QTEST_MAIN(TestRunCapture)
#include "test_run_capture.moc"
