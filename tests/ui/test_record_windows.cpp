/*
 * Drives the record windows the way the main window does: a fixture gives them a session, a link,
 * the shared actions and a journal folder under a temporary directory, and the tests trigger those
 * actions, feed samples through TakeSample and read back the windows, the journal files and the
 * message boxes. A ModalWatcher catches each box and answers it, and setFileChooser and
 * setJournalAsker stand in for the file dialog and the journal question. The journal folder is
 * shared by the tests, so those that count journals remove it first. Closing and removal of
 * windows is checked with retrying compares, since they complete on later events.
 */
#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include "link/station_link.h"
#include "records/record_file.h"
#include "records/record_journal.h"
#include "records/stale_samples.h"
#include "ui/modal_watcher.h"
#include "ui/record_chart_view.h"
#include "ui/record_windows_fixture.h"
#include "ui/record_windows.h"
#include "ui/tfrm_child.h"
#include "ui/tfrm_comm_actions.h"

// The record windows with a journal folder, as the main window hands them over.
class TestRecordWindows : public QObject, public RecordWindowsFixture
{
    Q_OBJECT

private slots:
    // Per test: the fixture is set up at 1200×900 with the journal folder, and the operator input
    // panel and process values table are laid out beside the windows before showing.
    void init();
    void cleanup();
    void recordSaveAndReopenGiveTheSameSamples();
    void damagedFileShowsFileErrorAndClosesItsWindow();
    void cutFileIsOfferedForSalvage();
    void aFullRecordingStopsWithAMessage();
    void recordingKeepsAJournalUntilSavedOrDeleted();
    void leftoverJournalsAreOfferedOneByOne();
    void closingAnUnsavedWindowAsks_data();
    void closingAnUnsavedWindowAsks();
    void deleteAsksOnlyForUnsavedSamples();
    void anotherSessionsJournalsAreNotOffered();

private:
    // Kept under the fixture's temporary directory, so each run gets its own journals.
    QString journalFolder() const { return m_dir.filePath(QStringLiteral("journal")); }
    // The journal files the folder still holds; the tests count these to see when a journal is
    // written, kept or removed.
    QStringList journals() const { return RecordJournal::pending(journalFolder()); }
    // A new record window with `n` samples taken and Record switched off again.
    TfrmChild* stoppedRun(int n)
    {
        // Record is switched on and off once even when n is 0, and the tests expect that to leave
        // one journal behind.
        TfrmChild* w = m_windows->newRecord();
        m_actions->actnRecord->trigger();
        for (int i = 0; i < n; ++i)
            m_windows->TakeSample(frame(uint16_t(60 + i), 0));
        m_actions->actnRecord->trigger();
        return w;
    }
};

void TestRecordWindows::init()
{
    setUp(QSize(1200, 900), journalFolder());
    // Both panels are the shared ones the windows fill from whichever record window is active.
    m_layout->addWidget(m_windows->operatorInputPanel());
    m_layout->addWidget(m_windows->processValuesTable());
    show();
}

void TestRecordWindows::cleanup()
{
    tearDown();
}

void TestRecordWindows::recordSaveAndReopenGiveTheSameSamples()
{
    ModalWatcher watcher;
    TfrmChild* w = m_windows->newRecord();
    QVERIFY(w);
    // A new record window makes the windows object the link's recording target, so the link's
    // samples reach it.
    QCOMPARE(m_link->recordingTarget(), static_cast<RecordingTarget*>(m_windows.get()));
    QCOMPARE(w->windowTitle(), QStringLiteral("New file"));
    QVERIFY(!m_actions->newfile->isEnabled());
    QVERIFY(m_actions->actnRecord->isEnabled());
    QCOMPARE(m_windows->activeRecordWindow(), w);
    QVERIFY(w->fileMenu() && w->recordMenu() && w->analysisMenu());

    // The operator's input goes straight into the active window's header.
    auto* operatorEdit = m_windows->operatorInputPanel()->findChild<QLineEdit*>("Edit3");
    QVERIFY(operatorEdit);
    operatorEdit->setText(QStringLiteral("Wang"));
    // The edit writes straight into the header of the active window's recording, with no separate
    // apply step.
    QCOMPARE(w->document().recording().header.operatorName, QByteArray("Wang"));

    // With a 0.5 s interval the fifth sample (index 4) is timed 4 × 0.5 = 2.0 s, as checked below.
    m_session.setSamplingInterval(0.5f);
    m_actions->actnRecord->trigger();
    QVERIFY(m_actions->actnRecord->isChecked());
    QVERIFY(m_session.recording());
    QCOMPARE(m_status, QStringLiteral("recording..."));
    QVERIFY(!m_actions->actn_Open->isEnabled());
    for (int i = 0; i < 5; ++i)
        m_windows->TakeSample(frame(uint16_t(25 + 10 * i), i < 3 ? 0x05 : 0x2D));
    QCOMPARE(w->document().recording().samples.size(), 5);
    QCOMPARE(w->document().recording().samples[4].time, 2.0f);
    QCOMPARE(m_windows->processValuesTable()->model()->rowCount(), 5);
    QCOMPARE(int(w->document().recording().header.overlayOn), 1);

    // While recording the window refuses to close.
    w->requestClose();
    // The refusal box comes out of the close request, so the check retries until it shows up; the
    // window count stays at one.
    QTRY_VERIFY(watcher.seen.contains(QStringLiteral("Can't close the child form,please stop recording first!")));
    QCOMPARE(m_windows->windows().size(), 1);

    const QString path = m_dir.filePath("run.sld");
    // The chooser gives the path only for a Save dialog opened in the fixture's folder; any other
    // kind or folder gets an empty string, so the save would not go through.
    m_windows->setFileChooser([&](RecordWindows::FileDialog kind, const QString& folder) {
        return kind == RecordWindows::FileDialog::Save && folder == m_dir.path() ? path : QString();
    });
    m_actions->actnSave->trigger();
    QVERIFY(QFile::exists(path));
    // A saved recording keeps the "Tamsel --" caption, while a window opened from the file shows
    // the bare path.
    QCOMPARE(w->windowTitle(), QStringLiteral("Tamsel --") + path);
    QVERIFY(!m_actions->actnRecord->isChecked());
    QVERIFY(m_status.isEmpty());
    // Saving the running recording also switches Record off and clears the recording target at
    // both the link and the windows.
    QVERIFY(m_link->recordingTarget() == nullptr);
    QVERIFY(m_windows->recordingTarget() == nullptr);
    QVERIFY(m_actions->newfile->isEnabled());
    QVERIFY(w->document().recording().savedOrLoaded);

    // The reopened file must give the very samples, operator name and interval that were saved.
    TfrmChild* again = m_windows->openRecord(path);
    QVERIFY(again);
    QCOMPARE(again->windowTitle(), path);
    QCOMPARE(again->document().recording().samples, w->document().recording().samples);
    QCOMPARE(again->document().recording().header.operatorName, QByteArray("Wang"));
    QCOMPARE(again->document().recording().header.sampleInterval, 0.5f);
    QVERIFY(again->document().recording().savedOrLoaded);
    QVERIFY(!again->document().recording().isNewRecord);
    QCOMPARE(m_windows->activeRecordWindow(), again);
    QCOMPARE(m_windows->processValuesTable()->model()->rowCount(), 5);
    QCOMPARE(operatorEdit->text(), QStringLiteral("Wang"));

    // No longer the recording target: it closes without a question.
    const int boxes = watcher.seen.size();
    // Closing now asks nothing: the watcher's count of boxes stays as it was.
    w->requestClose();
    QTRY_COMPARE(m_windows->windows().size(), 1);
    QCOMPARE(watcher.seen.size(), boxes);
    QCOMPARE(m_windows->windows().first(), again);
}

void TestRecordWindows::damagedFileShowsFileErrorAndClosesItsWindow()
{
    ModalWatcher watcher;
    const QString path = m_dir.filePath("cut.sld");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 150 filler bytes that the loader refuses.
    f.write(QByteArray(150, '\x03'));
    f.close();
    // openRecord returns null for the refused file and shows "file error!"; the window it made is
    // removed afterwards, hence the retrying checks.
    QVERIFY(!m_windows->openRecord(path));
    QVERIFY(watcher.seen.contains(QStringLiteral("file error!")));
    QTRY_COMPARE(m_windows->windows().size(), 0);
    QTRY_COMPARE(m_area->subWindowList().size(), 0);
}

void TestRecordWindows::cutFileIsOfferedForSalvage()
{
    ModalWatcher watcher;
    Recording r;
    for (int i = 0; i < 4; ++i)
        r.TakeSample(frame(uint16_t(40 + i), 0), 1.0f);
    const QByteArray whole = RecordFile::encode(r);
    const QString path = m_dir.filePath("pulled-stick.sld");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Only the first part of the four-sample encoding is written; the checks expect exactly the
    // first three samples back.
    f.write(whole.left(215 + 3 * 24 + 11));
    f.close();
    TfrmChild* w = m_windows->openRecord(path);
    QVERIFY(w);
    // Two boxes: the file error, then the salvage offer, which the watcher's default answer
    // accepts.
    QCOMPARE(watcher.seen.size(), 2);
    QCOMPARE(watcher.seen[0], QStringLiteral("file error!"));
    QVERIFY(watcher.seen[1].contains(QStringLiteral("Open the 3 samples and 0 dots")));
    QCOMPARE(w->document().recording().samples, r.samples.mid(0, 3));
    // The salvaged recording carries no file name, and its caption says where it came from.
    QVERIFY(w->document().recording().fileName.isEmpty());
    QCOMPARE(w->windowTitle(), QStringLiteral("Salvaged from ") + QDir::toNativeSeparators(path));
    QCOMPARE(m_windows->processValuesTable()->model()->rowCount(), 3);

    // Declined: the window goes as before. The file is never touched.
    watcher.boxAnswer = QMessageBox::No;
    // With No the open fails and its window goes, leaving only the salvage window from before; the
    // cut file reads back byte for byte as written.
    QVERIFY(!m_windows->openRecord(path));
    QTRY_COMPARE(m_windows->windows().size(), 1);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), whole.left(215 + 3 * 24 + 11));
}

void TestRecordWindows::aFullRecordingStopsWithAMessage()
{
    ModalWatcher watcher;
    TfrmChild* w = m_windows->newRecord();
    m_actions->actnRecord->trigger();
    Recording almostFull = w->document().recording();
    // One short of the limit, so a single TakeSample reaches it: the check of 65535 samples below
    // holds when MaxSamples is 65535.
    almostFull.samples.resize(Recording::MaxSamples - 1);
    w->document().setRecording(std::move(almostFull));
    m_windows->TakeSample(frame(99, 0));
    // Reaching the limit switches Record off, ends the session's recording and clears the status,
    // and the box names the limit.
    QVERIFY(!m_actions->actnRecord->isChecked());
    QVERIFY(!m_session.recording());
    QVERIFY(m_status.isEmpty());
    QCOMPARE(w->document().recording().samples.size(), 65535);
    QCOMPARE(w->document().recording().samples.last().tc, 99.0f);
    QTRY_VERIFY(watcher.seen.size() == 1 && watcher.seen.first().contains(QStringLiteral("65535")));
    // Still the recording target: it can be saved like any other recording.
    QCOMPARE(m_windows->recordingTarget(), w);
}

void TestRecordWindows::recordingKeepsAJournalUntilSavedOrDeleted()
{
    ModalWatcher watcher;
    // Starts without any journals so the counts below belong to this test alone.
    QDir(journalFolder()).removeRecursively();
    TfrmChild* w = m_windows->newRecord();
    // A new window alone writes no journal; the first Record writes one.
    QVERIFY(journals().isEmpty()); // nothing recorded yet
    m_actions->actnRecord->trigger();
    for (int i = 0; i < 3; ++i)
        m_windows->TakeSample(frame(uint16_t(30 + i), 0));
    // A header change after the samples is written to the journal as well, as the read-back shows.
    m_windows->operatorInputPanel()->findChild<QLineEdit*>("Edit3")->setText(QStringLiteral("Zhao"));
    QCOMPARE(journals().size(), 1);
    RecordJournal::Contents c;
    QVERIFY(RecordJournal::readFile(journals().first(), c));
    QCOMPARE(c.record.samples, w->document().recording().samples);
    QCOMPARE(c.record.header.operatorName, QByteArray("Zhao"));

    // Delete discards what was recorded, once the operator agrees; the recording goes on in
    // a fresh journal.
    m_actions->actnDeleRec->trigger();
    // The watcher's default answer agrees to the delete, so the next sample starts a fresh journal
    // holding only tc 50.
    QCOMPARE(watcher.seen, QStringList{QStringLiteral("The samples in this window are not saved. Delete them?")});
    watcher.seen.clear();
    m_windows->TakeSample(frame(50, 0));
    QCOMPARE(journals().size(), 1);
    QVERIFY(RecordJournal::readFile(journals().first(), c));
    QCOMPARE(c.record.samples.size(), 1);
    QCOMPARE(c.record.samples.first().tc, 50.0f);

    // Switching Record off keeps it; an analysis dot added afterwards goes into it at once.
    m_actions->actnRecord->trigger();
    QCOMPARE(journals().size(), 1);
    // Line-dot mode is switched on, the cursor placed over the chart, a dot added, and the mode
    // switched off again, giving one dot.
    m_actions->actnLineDot->trigger();
    QTest::mouseMove(w->chartView(), QPoint(200, 300));
    m_actions->actnAddAnaly->trigger();
    m_actions->actnLineDot->trigger();
    QCOMPARE(w->document().recording().dots.size(), 1);
    QVERIFY(RecordJournal::readFile(journals().first(), c));
    QCOMPARE(c.record.dots.size(), 1);
    const QString path = m_dir.filePath("journalled.sld");
    // This chooser answers any dialog with the path, so save goes through whatever dialog it
    // opens.
    m_windows->setFileChooser([&](RecordWindows::FileDialog, const QString&) { return path; });
    // Saving removes the journal and shows no box.
    QVERIFY(m_windows->save());
    QVERIFY(journals().isEmpty());
    QVERIFY(watcher.seen.isEmpty());
}

void TestRecordWindows::leftoverJournalsAreOfferedOneByOne()
{
    ModalWatcher watcher;
    QDir(journalFolder()).removeRecursively();
    // Three recordings left behind by a program that died, and one damaged journal.
    Recording r;
    // This date is what the journal question and the recovered window's caption show.
    r.header.recordDate = OleDate::fromDateTime(QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)));
    r.header.sampleInterval = 0.5f;
    QStringList left;
    // r grows by a sample each round, so the three journals hold 1, 2 and 3 samples; only the
    // first sample is marked stale.
    for (int k = 0; k < 3; ++k) {
        r.TakeSample(frame(uint16_t(100 + k), 0), 0.5f);
        r.samples.last().stale = k == 0; // the link's mark goes through the journal
        RecordJournal j;
        QVERIFY(j.start(journalFolder(), r));
        left << j.path();
    } // destroyed without discard: the files stay, as after a crash
    const QString damaged = QDir(journalFolder()).filePath(QStringLiteral("record-99999999.tjn"));
    QFile f(damaged);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A journal of only four bytes, which the offer reports as unreadable instead of asking about
    // it.
    f.write("TJNL");
    f.close();

    QStringList questions;
    // takeFirst hands out the answers in the order the journals are asked about: Open for one
    // sample, Keep for two, Discard for three.
    QList<RecordWindows::JournalAnswer> answers = {
        RecordWindows::JournalAnswer::Open, RecordWindows::JournalAnswer::Keep, RecordWindows::JournalAnswer::Discard};
    m_windows->setJournalAsker([&](const QString& q) {
        questions << q;
        return answers.takeFirst();
    });
    const QList<TfrmChild*> opened = m_windows->offerJournals();
    QCOMPARE(questions.size(), 3);
    QCOMPARE(
        questions.first(),
        QStringLiteral("A recording of 2026-03-04 10:20:30, 1 samples, was not saved when Tamsel ended. Open it?"));
    QVERIFY(questions[1].contains(QStringLiteral(", 2 samples,")));
    QVERIFY(watcher.seen.size() == 1 && watcher.seen.first().contains(QStringLiteral("cannot be read")));
    // What is left: the opened journal, the kept one and the damaged one; the discarded file is
    // gone.
    QCOMPARE(journals().size(), 3); // Open, Keep and the damaged one
    QVERIFY(!QFile::exists(left[2]));
    QVERIFY(QFile::exists(damaged));

    QCOMPARE(opened.size(), 1);
    TfrmChild* w = opened.first();
    QCOMPARE(w->document().recording().samples.size(), 1);
    QCOMPARE(w->document().recording().samples.first().tc, 100.0f);
    // The recovered recording is neither new nor saved, and is not the recording target.
    QVERIFY(!w->document().recording().isNewRecord && !w->document().recording().savedOrLoaded);
    QCOMPARE(m_windows->recordingTarget(), nullptr);
    QCOMPARE(w->windowTitle(), QStringLiteral("Recovered recording of 2026-03-04 10:20:30"));
    QCOMPARE(m_windows->processValuesTable()->model()->rowCount(), 1);

    // Closing it unsaved keeps the journal for the next start; saving removes it.
    const QString path = m_dir.filePath("recovered.sld");
    m_windows->setFileChooser([&](RecordWindows::FileDialog, const QString&) { return path; });
    // Saving the recovered window removes its journal (left[0]) while the kept one (left[1])
    // stays; the stale mark from the journal reaches the saved file's sidecar.
    QVERIFY(m_windows->saveAs());
    QVERIFY(QFile::exists(path));
    QVERIFY(w->document().recording().samples.first().stale);
    QVERIFY(QFile::exists(StaleSamples::sidecarPath(path)));
    QVERIFY(!QFile::exists(left[0]));
    QVERIFY(QFile::exists(left[1]));

    // The operator's own box: Discard removes the journal that was kept.
    m_windows->setJournalAsker(nullptr);
    watcher.boxAnswer = QMessageBox::Discard;
    watcher.seen.clear();
    QVERIFY(QFile::remove(damaged));
    QVERIFY(m_windows->offerJournals().isEmpty());
    QCOMPARE(watcher.seen, QStringList{questions[1]});
    QVERIFY(journals().isEmpty());
}

void TestRecordWindows::closingAnUnsavedWindowAsks_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    // Columns: samples taken, the answer given to the close question, whether it was asked,
    // whether the window closed, whether the file was saved.
    QTest::newRow("cancel keeps window and journal") << 3 << QMessageBox::Cancel << true << false << false;
    QTest::newRow("discard") << 3 << QMessageBox::Discard << true << true << false;
    QTest::newRow("save") << 3 << QMessageBox::Save << true << true << true;
    // With no samples the window closes at once, even though the answer on hand is Cancel.
    QTest::newRow("nothing recorded closes at once") << 0 << QMessageBox::Cancel << false << true << false;
}

void TestRecordWindows::closingAnUnsavedWindowAsks()
{
    QFETCH(int, samples);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    QDir(journalFolder()).removeRecursively();
    ModalWatcher watcher;
    watcher.boxAnswer = answer;
    const QString path = m_dir.filePath("closing.sld");
    // Removed first so that its existence afterwards comes from this row alone.
    QFile::remove(path);
    m_windows->setFileChooser([&](RecordWindows::FileDialog, const QString&) { return path; });
    // A QPointer turns null once the window is deleted, which is how closing is seen.
    QPointer<TfrmChild> w = stoppedRun(samples);
    const QStringList journalled = journals();
    QCOMPARE(journalled.size(), 1);

    w->subWindow()->close();
    // Lets the close request and its question run before the checks.
    QCoreApplication::processEvents();
    const QStringList expected{
        QStringLiteral("The recording in this window is not saved. Save it before the window closes?")};
    QCOMPARE(watcher.seen, asked ? expected : QStringList());
    if (closes)
        QTRY_VERIFY(w.isNull());
    else
        QVERIFY(w && w->isVisible());
    // A closed window takes its journal with it; Cancel leaves the journal as it was.
    QCOMPARE(journals(), closes ? QStringList() : journalled);
    QCOMPARE(QFile::exists(path), saved);
    if (saved) {
        Recording back;
        // The saved file loads back with the recorded number of samples.
        QVERIFY(LoadRecord(back, path));
        QCOMPARE(back.samples.size(), samples);
    }
    // The window that stays is still the one New made.
    QCOMPARE(m_windows->recordingTarget() == nullptr, closes);
}

void TestRecordWindows::deleteAsksOnlyForUnsavedSamples()
{
    ModalWatcher watcher;
    TfrmChild* w = stoppedRun(4);
    const QString question = QStringLiteral("The samples in this window are not saved. Delete them?");
    // No keeps the four samples and their journal.
    watcher.boxAnswer = QMessageBox::No;
    m_actions->actnDeleRec->trigger();
    QCOMPARE(watcher.seen, QStringList{question});
    QCOMPARE(w->document().recording().samples.size(), 4);
    QCOMPARE(journals().size(), 1);

    // Saved under a name, the same samples go without a question.
    const QString path = m_dir.filePath("kept.sld");
    m_windows->setFileChooser([&](RecordWindows::FileDialog, const QString&) { return path; });
    // After saveAs the samples are saved, so delete clears them without a box and the journal
    // goes.
    QVERIFY(m_windows->saveAs());
    watcher.seen.clear();
    m_actions->actnDeleRec->trigger();
    QVERIFY(watcher.seen.isEmpty());
    QVERIFY(w->document().recording().samples.isEmpty());
    QVERIFY(journals().isEmpty());

    // Yes empties a window with unsaved samples; an empty one is cleared without a word.
    m_actions->actnRecord->trigger();
    // One new sample, unsaved again, brings the question back; Yes empties the window.
    m_windows->TakeSample(frame(70, 0));
    m_actions->actnRecord->trigger();
    watcher.boxAnswer = QMessageBox::Yes;
    m_actions->actnDeleRec->trigger();
    QCOMPARE(watcher.seen, QStringList{question});
    QVERIFY(w->document().recording().samples.isEmpty());
    // The window is empty now, so delete asks nothing and the box count stays at one.
    m_actions->actnDeleRec->trigger();
    QCOMPARE(watcher.seen.size(), 1);
}

// What a second session on the same station folder sees while the first one records: a word
// about the other session, and only the journals nobody holds.
void TestRecordWindows::anotherSessionsJournalsAreNotOffered()
{
    ModalWatcher watcher;
    QDir(journalFolder()).removeRecursively();
    Recording r;
    r.TakeSample(frame(120, 0), 0.5f);
    // The first session: its session mark and the journal it writes.
    std::unique_ptr<QFile> firstSession;
    // The first session takes the session mark, which holds while firstSession stays alive.
    QCOMPARE(RecordJournal::holdSession(journalFolder(), firstSession), RecordJournal::Session::Alone);
    RecordJournal live;
    // The journal of the session that is still running.
    QVERIFY(live.start(journalFolder(), r));
    // A journal of a session that died: nobody holds it.
    QString orphan;
    {
        RecordJournal j;
        QVERIFY(j.start(journalFolder(), r));
        orphan = j.path();
    }

    QStringList offered;
    m_windows->setJournalAsker([&](const QString& q) {
        offered << q;
        return RecordWindows::JournalAnswer::Discard;
    });
    // Only the orphan is offered (and discarded); the live journal stays, and a single box tells
    // of the other session on the folder.
    QVERIFY(m_windows->offerJournals().isEmpty());
    QCOMPARE(offered.size(), 1);
    QVERIFY(!QFile::exists(orphan));
    QVERIFY(QFile::exists(live.path()));
    QCOMPARE(watcher.seen.size(), 1);
    QVERIFY2(
        watcher.seen.first().startsWith(QStringLiteral("Another Tamsel session is running on this station folder (%1).")
                                            .arg(QDir::toNativeSeparators(m_dir.path()))),
        qPrintable(watcher.seen.first()));

    // Once the first session has ended, its recording is offered like any left over.
    firstSession.reset();
    // The path is kept because the next line replaces live with an empty RecordJournal, which
    // leaves the file in place.
    const QString left = live.path();
    live = RecordJournal();
    QVERIFY(m_windows->offerJournals().isEmpty());
    // The former live journal is now asked about as a leftover and discarded.
    QCOMPARE(offered.size(), 2);
    QVERIFY(!QFile::exists(left));
    // Clears the asker, whose lambda refers to this test's local list.
    m_windows->setJournalAsker(nullptr);
}

QTEST_MAIN(TestRecordWindows)
#include "test_record_windows.moc"
