// Where the program directory is, the command line, and the password file's move into the
// system folder of its own.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "shell/command_line.h"
#include "shell/program_location.h"

namespace {

// Missing parent folders are made first, so a test can place a file in a subfolder such as system/
// in one call. The result is false if the open fails or fewer bytes are written than given.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives the marker "<missing>" rather than an empty array, so a
    // comparison tells an absent file apart from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestProgramLocation : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test function and every data row, so a TAMSEL_PROGRAM_DIR set by one row
    // cannot reach the next row or test.
    void cleanup() { qunsetenv("TAMSEL_PROGRAM_DIR"); }

    // Each row lists folders to make under a fresh temporary root, the executable's folder, and a
    // TAMSEL_PROGRAM_DIR value (a null array sets none). usr/bin beside usr/share/tamsel gives the
    // shared station folder. The same share folder beside usr/Tamsel gives the executable's
    // folder, so both the bin name and the sibling share/tamsel count.
    void programDirByLayout_data()
    {
        QTest::addColumn<QString>("executableDir"); // relative to a temporary root
        QTest::addColumn<QStringList>("folders");   // made under the root
        QTest::addColumn<QByteArray>("override");
        QTest::addColumn<QString>("expected"); // "<exe>" for the executable's folder
        const QString shared = QStringLiteral("/var/lib/tamsel/station");
        QTest::newRow("installed: bin beside share/tamsel")
            << "usr/bin" << QStringList{"usr/bin", "usr/share/tamsel/data"} << QByteArray() << shared;
        QTest::newRow("build folder: bin without share/tamsel")
            << "build/bin" << QStringList{"build/bin/data"} << QByteArray() << "<exe>";
        QTest::newRow("copied program folder beside share/tamsel, not named bin")
            << "usr/Tamsel" << QStringList{"usr/Tamsel", "usr/share/tamsel"} << QByteArray() << "<exe>";
        QTest::newRow("TAMSEL_PROGRAM_DIR over the installed folder")
            << "usr/bin" << QStringList{"usr/bin", "usr/share/tamsel"} << QByteArray("/srv/station") << "/srv/station";
        // The value has spaces around it and the trimmed path is expected; the next row shows that
        // a value of only blanks counts as unset.
        QTest::newRow("TAMSEL_PROGRAM_DIR over a build folder")
            << "build/bin" << QStringList{"build/bin"} << QByteArray(" /srv/station ") << "/srv/station";
        QTest::newRow("blank TAMSEL_PROGRAM_DIR is unset")
            << "build/bin" << QStringList{"build/bin"} << QByteArray("  ") << "<exe>";
    }
    void programDirByLayout()
    {
        QFETCH(QString, executableDir);
        QFETCH(QStringList, folders);
        QFETCH(QByteArray, override);
        QFETCH(QString, expected);
        QTemporaryDir root;
        for (const QString& f : folders)
            QVERIFY(QDir(root.path()).mkpath(f));
        // isNull rather than isEmpty, so the row of only blanks still puts its value into the
        // environment.
        if (!override.isNull())
            qputenv("TAMSEL_PROGRAM_DIR", override);
        const QString exe = root.filePath(executableDir);
        QCOMPARE(ProgramLocation::programDir(exe), expected == QLatin1String("<exe>") ? exe : expected);
        // The shipped data come with the installed executable, wherever the program folder is.
        const bool installed = executableDir == QLatin1String("usr/bin");
        // shippedDataDir depends on the layout only, not on the override. It holds for the
        // override row whose usr/share/tamsel has no data subfolder, so the folder need not exist.
        // Any other layout gives an empty string.
        QCOMPARE(ProgramLocation::programPaths(exe).shippedDataDir(),
                 installed ? QDir::toNativeSeparators(root.filePath("usr/share/tamsel/data")) : QString());
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("version");
        QTest::addColumn<bool>("help");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("error");
        QTest::newRow("nothing") << QStringList{} << false << false << QStringList{} << QString();
        QTest::newRow("files") << QStringList{"a.sld", "dir/b c.sld"} << false << false
                               << QStringList{"a.sld", "dir/b c.sld"} << QString();
        QTest::newRow("--version") << QStringList{"--version"} << true << false << QStringList{} << QString();
        QTest::newRow("-v and a file") << QStringList{"x.sld", "-v"} << true << false << QStringList{"x.sld"}
                                       << QString();
        QTest::newRow("-h") << QStringList{"-h"} << false << true << QStringList{} << QString();
        // An unknown option sets the error, but parsing goes on and later files are still
        // collected.
        QTest::newRow("unknown option") << QStringList{"--print", "a.sld"} << false << false << QStringList{"a.sld"}
                                        << "unknown option --print";
        // After "--", even strings that look like options are taken as file names.
        QTest::newRow("-- ends the options")
            << QStringList{"--", "-v", "--help"} << false << false << QStringList{"-v", "--help"} << QString();
        QTest::newRow("a lone dash is a file") << QStringList{"-"} << false << false << QStringList{"-"} << QString();
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        const CommandLine line = CommandLine::parse(arguments);
        // QTEST compares each field against the column of the same name in the current row.
        QTEST(line.version, "version");
        QTEST(line.help, "help");
        QTEST(line.files, "files");
        QTEST(line.error, "error");
    }

    void passwordFileMovesIntoTheSystemFolder()
    {
        QTemporaryDir root;
        const QString oldFile = root.filePath(QStringLiteral("IRpaswd.ini"));
        const QString newFile = root.filePath(QStringLiteral("system/IRpaswd.ini"));
        // The content has CRLF line ends and a non-ASCII byte, so the byte-for-byte comparison
        // shows the file is moved unchanged.
        const QByteArray content("[IRPaswd]\r\nLogin=Geheim \xB5\r\nprameter protection list=x\r\ninistoin=0\r\n");
        QVERIFY(writeFile(oldFile, content));

        // system/ does not exist beforehand, so Moved here also shows that the move makes the
        // folder.
        QCOMPARE(ProgramLocation::movePasswordFile(oldFile, newFile), ProgramLocation::Move::Moved);
        QCOMPARE(readFile(newFile), content);
        // The old file is gone, not copied; a second call finds no old file and reports
        // NothingToDo.
        QVERIFY(!QFile::exists(oldFile));
        // Once moved, there is nothing left to move.
        QCOMPARE(ProgramLocation::movePasswordFile(oldFile, newFile), ProgramLocation::Move::NothingToDo);
    }

    // With both files present the new one wins: neither file changes, and the call reports
    // NothingToDo, not Failed.
    void passwordFileInTheNewPlaceWins()
    {
        QTemporaryDir root;
        const QString oldFile = root.filePath(QStringLiteral("IRpaswd.ini"));
        const QString newFile = root.filePath(QStringLiteral("system/IRpaswd.ini"));
        QVERIFY(writeFile(oldFile, "[IRPaswd]\nLogin=old\n"));
        QVERIFY(writeFile(newFile, "[IRPaswd]\nLogin=new\n"));
        QCOMPARE(ProgramLocation::movePasswordFile(oldFile, newFile), ProgramLocation::Move::NothingToDo);
        QCOMPARE(readFile(newFile), QByteArray("[IRPaswd]\nLogin=new\n"));
        QCOMPARE(readFile(oldFile), QByteArray("[IRPaswd]\nLogin=old\n"));
    }

    void failedMoveKeepsTheOldFile()
    {
        QTemporaryDir root;
        const QString oldFile = root.filePath(QStringLiteral("IRpaswd.ini"));
        QVERIFY(writeFile(oldFile, "[IRPaswd]\nLogin=kept\n"));
        // The new folder cannot be made: a file stands where it should be.
        QVERIFY(writeFile(root.filePath(QStringLiteral("system")), "not a folder"));
        // The optional third argument receives a message on failure; the test only requires it to
        // be non-empty.
        QString error;
        QCOMPARE(
            ProgramLocation::movePasswordFile(oldFile, root.filePath(QStringLiteral("system/IRpaswd.ini")), &error),
            ProgramLocation::Move::Failed);
        QVERIFY(!error.isEmpty());
        // A failed move leaves the old file with its content.
        QCOMPARE(readFile(oldFile), QByteArray("[IRPaswd]\nLogin=kept\n"));
    }

    void noMoveWhenTheSystemFolderIsNamed()
    {
        // The QTemporaryDir is destroyed at the end of the statement, removing the named folder
        // again. The result therefore shows only that naming the folder turns the move off.
        qputenv("TAMSEL_SYSTEM_DIR", QTemporaryDir().path().toLocal8Bit());
        QCOMPARE(ProgramLocation::movePasswordFileOfThisMachine(), ProgramLocation::Move::NothingToDo);
        // Unset here, because cleanup clears only TAMSEL_PROGRAM_DIR.
        qunsetenv("TAMSEL_SYSTEM_DIR");
    }
};

// The moc include is needed because this .cpp file declares a Q_OBJECT class.
QTEST_GUILESS_MAIN(TestProgramLocation)
#include "test_program_location.moc"
