// Record files given on the command line or handed over by a later start open in record
// windows of their own, once the first show has run and while no recording runs.

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>

#include "records/record_bytes.h"
#include "ui/main_window_fixture.h"
#include "ui/modal_watcher.h"
#include "ui/record_file_hand_over.h"
#include "ui/record_windows.h"
#include "ui/tfrm_child.h"
#include "ui/tfrm_comm.h"
#include "ui/tfrm_comm_actions.h"

// Each test starts from a main window that is made but not shown (init), so it can queue files
// with RecordFileHandOver before or after the first show and watch when they open; recordFile and
// titles are the helpers the checks go through.
class TestRecordFileHandOver : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    QString recordFile(const QString& name)
    {
        // The file goes into the fixture's folder, so tearDown's cleanup of that folder takes it
        // away with the rest.
        const QString path = m_dir->filePath(name);
        QFile f(path);
        // Current record bytes plus the tail make a file the program loads; the later checks
        // expect it to hold two samples.
        if (!f.open(QIODevice::WriteOnly) || f.write(RecordBytes::current() + RecordBytes::tail()) < 0)
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    QStringList titles() const
    {
        QStringList t;
        // Titles come in the MDI area's own sub-window order, which the checks read as the order
        // the windows were opened.
        for (QMdiSubWindow* sub : m_frm->mdiArea()->subWindowList())
            t << sub->widget()->windowTitle();
        return t;
    }

private slots:
    // Made, not shown: each test runs the first show itself.
    void init()
    {
        // setUp comes first, because makeWindow builds the main window inside what setUp prepared.
        setUp();
        makeWindow();
    }
    void cleanup() { tearDown(); }

    void commandLineFilesOpenAfterTheFirstShow()
    {
        auto* handOver = new RecordFileHandOver(*m_frm);
        const QString a = recordFile(QStringLiteral("a.sld"));
        const QString b = recordFile(QStringLiteral("b.sld"));
        // Before the first show nothing opens: both paths wait in pending, in the order given.
        handOver->open({a, b});
        QCOMPARE(handOver->pending(), (QStringList{a, b}));

        QSignalSpy done(m_frm.get(), &TfrmComm::firstShowDone);
        m_frm->show();
        QVERIFY(done.wait(5000));
        // The first show's new record window, then the two files, each with its path as
        // caption, the last one active.
        QVERIFY(handOver->pending().isEmpty());
        const QStringList t = titles();
        // Three windows: the record window the first show makes, then a.sld and b.sld.
        QCOMPARE(t.size(), 3);
        QCOMPARE(t.mid(1), (QStringList{a, b}));
        TfrmChild* active = m_frm->recordWindows()->activeRecordWindow();
        QVERIFY(active);
        QCOMPARE(active->windowTitle(), b);
        QCOMPARE(active->document().recording().samples.size(), 2);
        // A window opened from a file is not the one that receives samples.
        QVERIFY(m_frm->recordWindows()->recordingTarget() != active);
    }

    void damagedFileIsRefusedAndTheNextOneStillOpens()
    {
        auto* handOver = new RecordFileHandOver(*m_frm);
        QSignalSpy done(m_frm.get(), &TfrmComm::firstShowDone);
        m_frm->show();
        QVERIFY(done.wait(5000));

        const QString damaged = m_dir->filePath(QStringLiteral("damaged.sld"));
        {
            QFile f(damaged);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A hundred filler bytes, which the loader does not take as a record.
            f.write(QByteArray(100, '\x03'));
        }
        const QString good = recordFile(QStringLiteral("good.sld"));
        ModalWatcher boxes;
        // The missing path is handed over between the two real files, so each failure in turn must
        // leave the rest of the list going.
        handOver->handOver({damaged, m_dir->filePath(QStringLiteral("missing.sld")), good});
        // One error box for the damaged file and one for the missing one; the good file brings
        // none.
        QCOMPARE(boxes.seen, (QStringList{"file error!", "file error!"}));
        // The good file opens later, not inside handOver, hence the retrying compare; two windows
        // means the first show's window plus good.sld.
        QTRY_COMPARE_WITH_TIMEOUT(titles().size(), 2, 5000);
        QCOMPARE(titles().last(), good);
    }

    void handOverWaitsForTheRecordingToEnd()
    {
        auto* handOver = new RecordFileHandOver(*m_frm);
        QSignalSpy done(m_frm.get(), &TfrmComm::firstShowDone);
        m_frm->show();
        QVERIFY(done.wait(5000));
        TfrmCommActions& a = m_frm->actions();
        a.actnRecord->trigger();
        QVERIFY(a.actnRecord->isChecked());
        // While Record is on, Open is disabled, and the hand-over holds back as well.
        QVERIFY(!a.actn_Open->isEnabled());

        const QString file = recordFile(QStringLiteral("later.sld"));
        handOver->handOver({file});
        QCOMPARE(titles().size(), 1);
        // The file stays in pending until Record is switched off.
        QCOMPARE(handOver->pending(), QStringList{file});

        a.actnRecord->trigger(); // Record off: Open is back, the file opens
        QVERIFY(!a.actnRecord->isChecked());
        QTRY_COMPARE_WITH_TIMEOUT(titles().size(), 2, 5000);
        QCOMPARE(titles().last(), file);
        QVERIFY(handOver->pending().isEmpty());
    }
};

QTEST_MAIN(TestRecordFileHandOver)
#include "test_record_file_hand_over.moc"
