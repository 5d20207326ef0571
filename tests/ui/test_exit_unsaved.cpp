// Exit with a recording that was switched off and not saved, through the main window itself:
// the operator is asked once, and only an answer removes the journal.

#include <QAbstractButton>
#include <QAction>
#include <QMdiArea>
#include <QMessageBox>
#include <QtTest>

#include "main_window_fixture.h"
#include "records/record_file.h"
#include "records/record_journal.h"
#include "ui/modal_watcher.h"
#include "ui/record_windows.h"
#include "ui/tfrm_child.h"
#include "ui/tfrm_comm_actions.h"

class TestExitUnsaved : public QObject, public MainWindowFixture
{
    Q_OBJECT

    QStringList journals() const { return RecordJournal::pending(m_dir->filePath(QStringLiteral("journal"))); }

    // Record on, a few samples from the station, Record off; nothing saved.
    void stoppedRun(TfrmComm& frm, int samples)
    {
        RecordWindows& windows = *frm.recordWindows();
        QVERIFY(windows.recordingTarget());
        // The first trigger turns recording on and the one after the loop turns it off; the
        // samples go straight to TakeSample with Tc 40, 41, 42 and so on.
        frm.actions().actnRecord->trigger();
        for (int i = 0; i < samples; ++i) {
            StationStatus s;
            s.setWord(StationStatus::Word::Tc, uint16_t(40 + i));
            windows.TakeSample(s);
        }
        frm.actions().actnRecord->trigger();
        // The samples stay in the recording target and exactly one journal exists, since nothing
        // was saved.
        QCOMPARE(windows.recordingTarget()->document().recording().samples.size(), samples);
        QCOMPARE(journals().size(), 1);
    }

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void exitAsksAboutUnsavedRecordings_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<bool>("saved");
        // Cancel keeps the program and the journal; Discard ends the program without a file; Save
        // ends it after writing the recording.
        QTest::newRow("cancel") << QMessageBox::Cancel << false << false;
        QTest::newRow("discard") << QMessageBox::Discard << true << false;
        QTest::newRow("save all") << QMessageBox::Save << true << true;
    }

    void exitAsksAboutUnsavedRecordings()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, ends);
        QFETCH(bool, saved);
        TfrmComm& frm = shownWindow();
        stoppedRun(frm, 3);
        const QStringList journalled = journals();
        const QString path = m_dir->filePath(QStringLiteral("exit.sld"));
        // Replacing the file chooser makes a Save answer write to path without showing a file
        // dialog.
        frm.recordWindows()->setFileChooser([&](RecordWindows::FileDialog, const QString&) { return path; });

        ModalWatcher watcher;
        watcher.boxAnswer = answer;
        // The watcher answers the box with the row's answer and records its text; the single entry
        // in seen shows the operator is asked once, for all unsaved recordings together.
        QCOMPARE(frm.close(), ends);
        QCOMPARE(watcher.seen, QStringList{QStringLiteral(
                                   "These recordings are not saved:\nNew file\nSave them before Tamsel ends?")});
        // The journal goes only when the program ends; after Cancel the same list remains.
        QCOMPARE(journals(), ends ? QStringList() : journalled);
        QCOMPARE(QFile::exists(path), saved);
        if (saved) {
            Recording back;
            QVERIFY(LoadRecord(back, path));
            QCOMPARE(back.samples.size(), 3);
        }
        if (!ends) {
            QVERIFY(frm.isVisible());
            // After Cancel the main window stays up with its one record window.
            QCOMPARE(frm.mdiArea()->subWindowList().size(), 1);
        }
    }

    // Nobody to ask at a SIGTERM or a logout: the program ends, the journals stay, also of a
    // recording still on.
    void sessionEndKeepsEveryJournal_data()
    {
        QTest::addColumn<bool>("recording");
        QTest::newRow("stopped") << false;
        QTest::newRow("still recording") << true;
    }

    void sessionEndKeepsEveryJournal()
    {
        QFETCH(bool, recording);
        TfrmComm& frm = shownWindow();
        if (recording) {
            // In the still-recording row Record is never switched off; the two samples carry Tc 50
            // and 51.
            frm.actions().actnRecord->trigger();
            for (uint16_t tc : {50, 51})
                frm.recordWindows()->TakeSample([tc] {
                    StationStatus s;
                    s.setWord(StationStatus::Word::Tc, tc);
                    return s;
                }());
        } else {
            stoppedRun(frm, 2);
        }
        const QStringList journalled = journals();
        ModalWatcher watcher;
        // endSession closes the window without any box, so seen stays empty.
        frm.endSession();
        QVERIFY(!frm.isVisible());
        QVERIFY(watcher.seen.isEmpty());
        // Destroying the main window before reading the journals shows that its teardown leaves
        // them too; in both rows the journal holds the two samples.
        m_frm.reset();
        QCOMPARE(journals(), journalled);
        RecordJournal::Contents contents;
        QVERIFY(RecordJournal::readFile(journalled.value(0), contents));
        QCOMPARE(contents.record.samples.size(), 2);
    }
};

QTEST_MAIN(TestExitUnsaved)
#include "test_exit_unsaved.moc"
