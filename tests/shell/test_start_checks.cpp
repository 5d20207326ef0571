// What start-up finds out about this account's access to the station's files: the data
// folder tried for writing, the password file for reading.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include "shell/ini_file.h"
#include "shell/password_settings.h"
#include "shell/platform.h"
#include "shell/program_paths.h"
#include "shell/write_check.h"

namespace {
// Creates or truncates a file holding the given bytes. Returns false if it cannot be opened or not
// every byte is written. The tests use it to put a plain file where a folder is expected.
bool makeFile(const QString& path, const QByteArray& bytes = {})
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
} // namespace

// Checks the start-up messages from WriteCheck and the readability verdicts of PasswordSettings
// against real folder layouts.
class TestStartChecks : public QObject
{
    Q_OBJECT

private slots:
    // Root writes through every mode bit; the faults here stop root too.
    void dataFolderThatCannotBeWrittenIsNamed_data()
    {
        // The data folder path is a file, does not exist, or lies beneath a file, so it can be
        // neither written nor created.
        QTest::addColumn<QString>("layout");
        QTest::newRow("a file in its place") << "file";
        QTest::newRow("missing") << "missing";
        QTest::newRow("under a file") << "under a file";
    }
    void dataFolderThatCannotBeWrittenIsNamed()
    {
        QFETCH(QString, layout);
        QTemporaryDir dir;
        ProgramPaths paths(dir.path());
        if (layout == "file")
            QVERIFY(makeFile(paths.dataDir()));
        if (layout == "under a file") {
            // program is made a plain file and used as the base path, so the data folder would
            // have to be created inside a file.
            QVERIFY(makeFile(dir.filePath("program")));
            paths = ProgramPaths(dir.filePath("program"));
        }
        const QString message = WriteCheck::dataFolderMessage(paths);
        // The folder is named with native separators, as the user would type it.
        QVERIFY(message.contains(QDir::toNativeSeparators(paths.dataDir())));
        // Not the shared folder of an installed Tamsel: no group to join.
        QVERIFY(!message.contains("adduser"));
    }

    void writableDataFolderSaysNothingAndKeepsNothing()
    {
        QTemporaryDir dir;
        const ProgramPaths paths(dir.path());
        QVERIFY(QDir().mkpath(paths.dataDir()));
        // A writable folder gives an empty message, and the probe leaves no entry behind, hidden
        // ones included.
        QCOMPARE(WriteCheck::dataFolderMessage(paths), QString());
        QCOMPARE(QDir(paths.dataDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

    void unwritableModeIsFoundForOtherAccounts()
    {
        // Mode bits do not stop root, so this check only means something for other accounts.
        if (geteuid() == 0)
            QSKIP("root writes whatever the mode");
        QTemporaryDir dir;
        // With only owner read and execute, the folder can be listed but not written.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        QVERIFY(!WriteCheck::tryFolder(dir.path()).isEmpty());
        // Write permission is restored so QTemporaryDir can delete the folder.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void installedMessageGivesTheCommandThatLetsTheAccountIn()
    {
        // Given a group and an account, the message names the group command; logging in again is
        // needed because Unix applies new group membership only at a new login.
        const QString text = WriteCheck::message("/var/lib/tamsel/station/data", "Permission denied", "tamsel", "ann");
        QVERIFY(text.contains(QDir::toNativeSeparators("/var/lib/tamsel/station/data")));
        QVERIFY(text.contains("Permission denied"));
        QVERIFY(text.contains("sudo adduser ann tamsel"));
        QVERIFY(text.contains("log in again"));
    }

    void passwordFileReadability_data()
    {
        // A missing file, even in a missing folder, reads as no passwords yet. A folder in its
        // place, a path beneath a file, an oversize file and a symbolic link are all refused.
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("readable");
        QTest::newRow("readable") << "file" << true;
        QTest::newRow("empty") << "empty" << true;
        // No passwords yet: the first start.
        QTest::newRow("missing") << "missing" << true;
        QTest::newRow("system folder missing") << "no folder" << true;
        QTest::newRow("a folder in its place") << "folder" << false;
        QTest::newRow("system folder is a file") << "under a file" << false;
        // Refused by the reader: passwords it cannot see are not "no passwords".
        QTest::newRow("larger than any settings file") << "oversize" << false;
        QTest::newRow("a link") << "link" << false;
    }
    void passwordFileReadability()
    {
        QFETCH(QString, layout);
        QFETCH(bool, readable);
        QTemporaryDir dir;
        QString path = dir.filePath("IRpaswd.ini");
        if (layout == "file")
            QVERIFY(makeFile(path, "[IRPaswd]\nLogin=Pw\n"));
        if (layout == "empty")
            QVERIFY(makeFile(path));
        if (layout == "no folder")
            path = dir.filePath("system/IRpaswd.ini");
        if (layout == "folder")
            QVERIFY(QDir().mkpath(path));
        if (layout == "oversize")
            QVERIFY(makeFile(path, QByteArray(IniFile::MaxFileSize + 1, '\n')));
        if (layout == "link") {
            QVERIFY(makeFile(dir.filePath("elsewhere.ini"), "[IRPaswd]\nLogin=Pw\n"));
            // The link points to a valid password file, so only the link itself causes the
            // refusal.
            QVERIFY(QFile::link(dir.filePath("elsewhere.ini"), path));
        }
        if (layout == "under a file") {
            QVERIFY(makeFile(dir.filePath("system")));
            path = dir.filePath("system/IRpaswd.ini");
        }
        const PasswordSettings passwords(path);
        QCOMPARE(passwords.readable(), readable);
        // The message names the path exactly when the file is unreadable.
        QCOMPARE(passwords.unreadableMessage().contains(QDir::toNativeSeparators(path)), !readable);
        if (layout == "file")
            QCOMPARE(passwords.login(), QStringLiteral("Pw"));
    }

    void passwordFileWithoutReadRightIsUnreadable()
    {
        if (geteuid() == 0)
            QSKIP("root reads whatever the mode");
        QTemporaryDir dir;
        const QString path = dir.filePath("IRpaswd.ini");
        QVERIFY(makeFile(path, "[IRPaswd]\nLogin=Pw\n"));
        // With only write permission, the file exists but cannot be opened for reading.
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
        QVERIFY(!PasswordSettings(path).readable());
        // The folder of an installed Tamsel shut to the account: the file cannot even be seen.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        // Without execute permission on the folder, even the file's existence cannot be checked;
        // this still counts as unreadable, not as missing.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::WriteOwner));
        QVERIFY(!PasswordSettings(path).readable());
        // Full permissions are restored so the temporary folder can be removed.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
};

QTEST_GUILESS_MAIN(TestStartChecks)
#include "test_start_checks.moc"
