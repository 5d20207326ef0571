#include <QtTest>

#include "shell/program_paths.h"
#include "shell/save_file.h"
#include "shell/save_leftovers.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

// A kill in the middle of a save leaves ".<file>.tamsel-save-XXXXXX" beside the file. Start-up
// removes those in the program's folders and nothing else: an operator's own copies named
// like "model.irl.backup" were once taken for leftovers and deleted.
class TestSaveLeftovers : public QObject
{
    Q_OBJECT

    static void touch(const QString& path)
    {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }

private slots:
    void onlyTheSavesOwnTemporariesGo()
    {
        QTemporaryDir program;
        QTemporaryDir system;
        qputenv("TAMSEL_SYSTEM_DIR", system.path().toLocal8Bit());
        QTemporaryDir save;
        const ProgramPaths paths(program.path());

        const QStringList gone = {
            paths.dataFile(QStringLiteral(".model.irl.tamsel-save-ZJWdUn")),
            paths.dataFile(QStringLiteral(".stru.ssf.tamsel-save-aB3dE9")),
            paths.dataFile(QStringLiteral(".CommConfig.ini.tamsel-save-QWERTY")),
            paths.paramBakFile(QStringLiteral(".model.irl.tamsel-save-Xy12Zz")),
            paths.programFile(QStringLiteral(".UserList.dat.tamsel-save-AbCdEf")),
            system.filePath(QStringLiteral(".IRpaswd.ini.tamsel-save-AbCdEf")),
        };
        const QStringList kept = {
            // The operators' own copies, in every folder the clean-up looks at.
            paths.dataFile(QStringLiteral("model.irl")),
            paths.dataFile(QStringLiteral("model.irl.backup")),
            paths.dataFile(QStringLiteral("model.irl.2024v1")),
            paths.dataFile(QStringLiteral("CommConfig.ini.orig12")),
            paths.dataFile(QStringLiteral("OpRec.dat.ZJWdUn")),
            paths.paramBakFile(QStringLiteral("model.irl.backup")),
            paths.programFile(QStringLiteral("UserList.dat.backup")),
            system.filePath(QStringLiteral("IRpaswd.ini.orig12")),
            // Near misses of the temporaries' name.
            paths.dataFile(QStringLiteral("model.irl.tamsel-save-ZJWdUn")),     // no leading dot
            paths.dataFile(QStringLiteral(".model.irl.tamsel-save-ZJWdU")),     // five characters
            paths.dataFile(QStringLiteral(".model.irl.tamsel-save-ZJWdUnn")),   // seven
            paths.dataFile(QStringLiteral(".model.irl.tamsel-save-ZJ-dUn")),    // not a letter or digit
            paths.dataFile(QStringLiteral(".model.irl.tamsel-saved-ZJWdUn")),   // another marker
            paths.fileDir() + QStringLiteral("/.model.irl.tamsel-save-ZJWdUn"), // not a folder cleaned
            // The operator's save path is never cleaned, not even of a temporary.
            save.filePath(QStringLiteral("model.irl.backup")),
            save.filePath(QStringLiteral(".model.irl.tamsel-save-KqPzLm")),
        };
        for (const QString& f : gone + kept)
            touch(f);
        // A directory of such a name is no leftover.
        QVERIFY(QDir().mkpath(paths.dataFile(QStringLiteral(".stru.ssf.tamsel-save-Folder"))));

        QStringList removed = removeProgramSaveLeftovers(paths);
        QStringList expected;
        for (const QString& f : gone)
            expected << QFileInfo(f).absoluteFilePath();
        removed.sort();
        expected.sort();
        QCOMPARE(removed, expected);
        for (const QString& f : gone)
            QVERIFY2(!QFile::exists(f), qPrintable(f));
        for (const QString& f : kept)
            QVERIFY2(QFile::exists(f), qPrintable(f));
        QVERIFY(QFileInfo(paths.dataFile(QStringLiteral(".stru.ssf.tamsel-save-Folder"))).isDir());

        // Missing directories are no error.
        QTemporaryDir empty;
        QVERIFY(removeProgramSaveLeftovers(ProgramPaths(empty.filePath(QStringLiteral("none")))).isEmpty());
    }

    void temporaryNamesAreRecognised()
    {
        const QString name = SaveFile::temporaryName(QStringLiteral("model.irl"), QStringLiteral("a1B2c3"));
        QCOMPARE(name, QStringLiteral(".model.irl.tamsel-save-a1B2c3"));
        QVERIFY(SaveFile::isTemporaryName(name));
        QVERIFY(!SaveFile::isTemporaryName(QStringLiteral("model.irl.a1B2c3")));
        QVERIFY(!SaveFile::isTemporaryName(QStringLiteral(".tamsel-save-a1B2c3")));
    }

#ifdef Q_OS_UNIX
    // A link named like a temporary is not followed, nor removed; its target stays.
    void aLinkNamedLikeATemporaryStays()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("precious"));
        touch(target);
        const QString link = dir.filePath(QStringLiteral(".model.irl.tamsel-save-AbCdEf"));
        QVERIFY(QFile::link(target, link));
        QVERIFY(removeSaveLeftovers(dir.path()).isEmpty());
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(QFile::exists(target));
    }

    // Another session on the same station folder may be saving right now: the temporary its
    // save holds is not taken for a leftover.
    void aTemporaryASaveHoldsStays()
    {
        QTemporaryDir dir;
        const QString temporary = dir.filePath(QStringLiteral(".model.irl.tamsel-save-AbCdEf"));
        touch(temporary);
        const int fd = ::open(QFile::encodeName(temporary).constData(), O_RDONLY);
        QVERIFY(fd >= 0);
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
        QVERIFY(removeSaveLeftovers(dir.path()).isEmpty());
        QVERIFY(QFile::exists(temporary));
        ::close(fd);
        QCOMPARE(removeSaveLeftovers(dir.path()), QStringList{QFileInfo(temporary).absoluteFilePath()});
    }
#endif
};

QTEST_GUILESS_MAIN(TestSaveLeftovers)
#include "test_save_leftovers.moc"
