// What the main window says at start about this account's access to the station's files.

#include <QAbstractButton>
#include <QAction>
#include <QFile>

#include <memory>

#include "link/station_link.h"
#include "shell/write_check.h"
#include "ui/main_window_fixture.h"
#include "ui/modal_watcher.h"
#include "ui/tfrm_comm_actions.h"

class TestStartMessages : public QObject, MainWindowFixture
{
    Q_OBJECT

    static bool anyContains(const QStringList& texts, const QString& part)
    {
        for (const QString& t : texts) {
            if (t.contains(part))
                return true;
        }
        return false;
    }

    // Alive until the window is gone: its shutdown reports the files it cannot write.
    std::unique_ptr<ModalWatcher> m_watcher;

private slots:
    void init()
    {
        m_watcher = std::make_unique<ModalWatcher>();
        setUp();
    }
    void cleanup()
    {
        tearDown();
        m_watcher.reset();
    }

    // A file where the data folder should be stops root from writing too. The window is in
    // the language it starts with (no settings file can be read either), and says it in that.
    void unwritableDataFolderIsSaidAtOnce()
    {
        const QString data = m_dir->filePath(QStringLiteral("data"));
        QVERIFY(QDir(data).removeRecursively());
        QVERIFY(QFile(data).open(QIODevice::WriteOnly));
        ModalWatcher& watcher = *m_watcher;
        shownWindow();
        const QString said = WriteCheck::dataFolderMessage(ProgramPaths(m_dir->path()));
        QVERIFY(said.contains(QDir::toNativeSeparators(data)));
        QVERIFY2(watcher.seen.count(said) == 1, qPrintable(watcher.seen.join('|')));
        const QString words = m_frm->session().isEnglish() ? QStringLiteral("cannot write to the folder")
                                                           : QStringLiteral("无法写入文件夹");
        QVERIFY(said.contains(words));
    }

    void writableDataFolderSaysNothing()
    {
        shownWindow();
        QCOMPARE(m_watcher->seen, QStringList());
    }

    // Not a file without passwords: locked, said, and no password window opens.
    void unreadablePasswordFileKeepsEverythingLocked()
    {
        const QString notAFolder = m_systemDir->filePath(QStringLiteral("system"));
        QVERIFY(QFile(notAFolder).open(QIODevice::WriteOnly));
        qputenv("TAMSEL_SYSTEM_DIR", notAFolder.toLocal8Bit());
        const QString passwordFile = QDir::toNativeSeparators(notAFolder + QStringLiteral("/IRpaswd.ini"));
        ModalWatcher& watcher = *m_watcher;
        TfrmComm& frm = shownWindow();
        QVERIFY(!frm.session().stationUnlocked());
        QVERIFY(frm.parameterListLocked());
        // The first-start flag reads as set in an empty file: its window is not offered.
        QCOMPARE(watcher.seen.size(), 1);
        QVERIFY(watcher.seen.first().contains(passwordFile));

        // The password windows would compare with no password at all.
        for (QAction* protect : {frm.actions().actnIRProtect, frm.actions().actnParamProtect}) {
            watcher.seen.clear();
            protect->trigger();
            QCOMPARE(watcher.seen.size(), 1);
            QVERIFY(watcher.seen.first().contains(passwordFile));
        }
        QVERIFY(!frm.session().stationUnlocked());
        QVERIFY(frm.parameterListLocked());
    }
};

QTEST_MAIN(TestStartMessages)
#include "test_start_messages.moc"
