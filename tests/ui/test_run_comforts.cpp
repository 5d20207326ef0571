// The main window's everyday comforts and run alarms, offscreen: the last record files, a
// record file dropped on the window, "Export as CSV...", the window's layout kept across
// starts, the shortcuts, and the alarm notice bar with its acknowledgement and sound.

#include <QtTest>

#include <QAction>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>

#include "records/record_csv.h"
#include "records/record_file.h"
#include "records/run_alarms.h"
#include "shell/ini_file.h"
#include "shell/recent_files.h"
#include "shell/run_options.h"
#include "support/file_bytes.h"
#include "ui/alarm_notices.h"
#include "ui/main_window_fixture.h"
#include "ui/record_windows.h"
#include "ui/tfrm_comm_actions.h"

class TestRunComforts : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    // A record file of `n` samples in the program's file folder.
    QString recordFile(const QString& name, int n)
    {
        Recording r(46000);
        r.isNewRecord = true;
        for (int i = 0; i < n; ++i) {
            RecordSample s;
            s.time = float(i);
            s.tc = 25.5f + float(i);
            s.tb = 25 + 0.5f * float(i);
            s.dT = i ? 1 : 0;
            s.fan = uint8_t(i % 2);
            r.samples << s;
        }
        QDir(m_dir->path()).mkpath(QStringLiteral("file"));
        const QString path = m_dir->filePath(QStringLiteral("file/") + name);
        QString error;
        if (!SaveRecord(r, path, OperatorInputs(), 46000, &error))
            qWarning() << error;
        return path;
    }

    static void drop(QWidget& target, const QStringList& paths)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &enter);
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &dropped);
    }

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    // Dropped record files open, other files are left alone; each file opened or saved goes
    // to the front of the last files, at most five, which the next start shows again.
    void droppedAndRecentFiles()
    {
        const QString a = recordFile(QStringLiteral("a.sld"), 5);
        const QString b = recordFile(QStringLiteral("b.sld"), 3);
        const QString text = m_dir->filePath(QStringLiteral("notes.txt"));
        writeAll(text, "not a record");
        TfrmComm& frm = makeWindow();
        QVERIFY(frm.acceptDrops());
        QVERIFY(frm.recentFiles().isEmpty());
        for (QAction* r : frm.actions().recentFiles)
            QVERIFY(!r->isVisible());

        drop(frm, {text, a});
        QCOMPARE(frm.recordWindows()->windows().size(), 1);
        QCOMPARE(frm.recordWindows()->activeRecordWindow()->document().recording().samples.size(), 5);
        drop(frm, {b});
        QCOMPARE(frm.recordWindows()->windows().size(), 2);
        QCOMPARE(frm.recentFiles(), QStringList({b, a}));
        QAction* second = frm.actions().recentFiles[1];
        QVERIFY(second->isVisible());
        QCOMPARE(second->data().toString(), a);
        QVERIFY(second->text().contains(QStringLiteral("a.sld")));

        second->trigger(); // opened from the list: to the front again
        QCOMPARE(frm.recordWindows()->windows().size(), 3);
        QCOMPARE(frm.recentFiles(), QStringList({a, b}));

        for (int i = 0; i < 6; ++i)
            drop(frm, {recordFile(QStringLiteral("more%1.sld").arg(i), 2)});
        const QStringList last = frm.recentFiles();
        QCOMPARE(last.size(), RecentFiles::Count);
        QVERIFY(last.first().endsWith(QStringLiteral("more5.sld")));
        m_frm.reset();
        TfrmComm& again = makeWindow();
        QCOMPARE(again.recentFiles(), last);
        QVERIFY(again.actions().recentFiles[4]->isVisible());
    }

    void recentFilesKeepTheirOrderWithoutCopies()
    {
        QStringList list;
        for (const char* p : {"/r/1.sld", "/r/2.sld", "/r/1.sld", "/r/./3.sld"})
            list = RecentFiles::added(list, QString::fromLatin1(p));
        QCOMPARE(list,
                 QStringList({QStringLiteral("/r/3.sld"), QStringLiteral("/r/1.sld"), QStringLiteral("/r/2.sld")}));
    }

    // The same text as `tamsel-export record --csv`, which prints RecordCsv::text too.
    void exportAsCsvWritesTheSamples()
    {
        const QString a = recordFile(QStringLiteral("a.sld"), 4);
        TfrmComm& frm = makeWindow();
        QVERIFY(!frm.actions().actnExportCsv->isEnabled());
        QVERIFY(frm.openRecordFiles({a}) == 1);
        QVERIFY(frm.actions().actnExportCsv->isEnabled());
        const QString target = m_dir->filePath(QStringLiteral("a.csv"));
        QVERIFY(frm.exportActiveRecordCsv(target));
        const QByteArray csv = readAll(target);
        QVERIFY(csv.startsWith("time,tc,tb,dT,fan,pump,bottomHeater,topHeater,fanInside,fanOutside,topHeaterUp,"
                               "topHeaterDown\n0,25.5,25,0,0,0,0,0,0,0,0,0\n1,26.5,25.5,1,1,"));
        QCOMPARE(csv.count('\n'), 5);
        QVERIFY(frm.statusPanelText(0).contains(QStringLiteral("a.csv")));
    }

    void shortcuts()
    {
        TfrmComm& frm = makeWindow();
        QCOMPARE(frm.actions().actnSave->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        QCOMPARE(frm.actions().actnSaveas->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
        QCOMPARE(frm.actions().actnPrint->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    }

    // The active tab and the splitters come back at the next start.
    void layoutIsKeptAcrossStarts()
    {
        TfrmComm& frm = shownWindow();
        auto* tabs = frm.pageControl();
        tabs->setCurrentIndex(2);
        QTRY_COMPARE(IniFile(settingsFile()).readInteger(QStringLiteral("Window"), QStringLiteral("Tab"), -1), 2);
        QVERIFY(!IniFile(settingsFile()).readBytes(QStringLiteral("Window"), QStringLiteral("SplitterV")).isEmpty());
        m_frm.reset();
        TfrmComm& again = makeWindow();
        QCOMPARE(again.pageControl()->currentIndex(), 2);
    }

    // A notice bar in the record window that stays until acknowledged; the sound when the
    // options want it.
    void alarmBarInTheRecordWindow()
    {
        TfrmComm& frm = makeWindow();
        int sounds = 0;
        frm.alarmNotices()->setSoundPlayer([&] { ++sounds; });
        TfrmChild* w = frm.recordWindows()->newRecord();
        QVERIFY(w);
        frm.runAlarms()->processEnded();
        AlarmBar* bar = frm.alarmNotices()->bar();
        QVERIFY(bar);
        QCOMPARE(bar->parentWidget(), w);
        QVERIFY(bar->isVisibleTo(w));
        QCOMPARE(bar->text()->text(), QStringLiteral("The process has ended."));
        QCOMPARE(sounds, 1);
        frm.runAlarms()->linkLostDuringRun();
        QCOMPARE(bar->text()->text().count(QLatin1Char('\n')), 1);
        bar->acknowledgeButton()->click();
        QVERIFY(!bar->isVisibleTo(w));
        QVERIFY(!frm.runAlarms()->hasNotices());

        RunOptions quiet;
        quiet.sound = false;
        frm.runAlarms()->setOptions(quiet);
        frm.runAlarms()->processEnded();
        QCOMPARE(sounds, 2);
        QVERIFY(bar->isVisibleTo(w));
    }

    // Without any record window the notice goes to the status bar.
    void alarmWithoutARecordWindow()
    {
        TfrmComm& frm = makeWindow();
        frm.alarmNotices()->setSoundPlayer([] {});
        frm.runAlarms()->linkLostDuringRun();
        QCOMPARE(frm.statusPanelText(0), QStringLiteral("The link to the station was lost during the run."));
    }
};

QTEST_MAIN(TestRunComforts)
#include "test_run_comforts.moc"
