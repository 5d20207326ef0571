// What the main window's start does with the files of the program folder: the leftovers of
// interrupted saves go, nothing else; a settings file it refuses to read is said.

#include <QAbstractButton>
#include <QFile>

#include "ui/main_window_fixture.h"
#include "ui/modal_watcher.h"

class TestStartFiles : public QObject, MainWindowFixture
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
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    // Operators' copies named like "model.irl.backup" were deleted by one start.
    void onlyTheLeftoversOfSavesGoAtStart()
    {
        QTemporaryDir save;
        writeSetting(QStringLiteral("Option"), QStringLiteral("savePath"), save.path() + QStringLiteral("/"));
        const QString program = m_dir->path();
        const QStringList leftovers = {
            program + QStringLiteral("/data/.model.irl.tamsel-save-a1B2c3"),
            program + QStringLiteral("/ParamBAK/.model.irl.tamsel-save-Zz9yY8"),
            program + QStringLiteral("/.UserList.dat.tamsel-save-Qq1Ww2"),
            m_systemDir->filePath(QStringLiteral(".IRpaswd.ini.tamsel-save-Ee3Rr4")),
        };
        const QStringList kept = {
            program + QStringLiteral("/data/model.irl.backup"),
            program + QStringLiteral("/data/model.irl.2024v1"),
            program + QStringLiteral("/data/CommConfig.ini.orig12"),
            program + QStringLiteral("/ParamBAK/model.irl.backup"),
            program + QStringLiteral("/UserList.dat.backup"),
            save.filePath(QStringLiteral("model.irl.backup")),
            save.filePath(QStringLiteral(".model.irl.tamsel-save-Tt5Yy6")),
        };
        for (const QString& f : leftovers + kept)
            touch(f);
        makeWindow();
        for (const QString& f : leftovers)
            QVERIFY2(!QFile::exists(f), qPrintable(f));
        for (const QString& f : kept)
            QVERIFY2(QFile::exists(f), qPrintable(f));
    }

    // 1 GB of blank lines aborted the start. Beyond its limit the settings file is not read:
    // the defaults hold (Chinese among them) and the operator is told, naming the file.
    void oversizeSettingsFileIsRefusedAndSaid()
    {
        {
            QFile f(settingsFile());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(f.resize(IniFile::MaxFileSize + 1));
        }
        ModalWatcher watcher;
        shownWindow();
        const QString seen = watcher.seen.join(QLatin1Char('|'));
        QVERIFY2(seen.contains(QDir::toNativeSeparators(settingsFile())), qPrintable(seen));
        QVERIFY2(seen.contains(QStringLiteral("无法读取")), qPrintable(seen));
        // The settings written at exit are refused as well, and said; the file stays.
        watcher.seen.clear();
        m_frm.reset();
        QVERIFY(watcher.seen.join(QLatin1Char('|')).contains(QDir::toNativeSeparators(settingsFile())));
        QCOMPARE(QFileInfo(settingsFile()).size(), IniFile::MaxFileSize + 1);
    }
};

QTEST_MAIN(TestStartFiles)
#include "test_start_files.moc"
