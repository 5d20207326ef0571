/*
 * Tests ProgramPaths, which derives every folder and file of the program from the one program
 * folder given to its constructor, and also tests languageIdForLocale. Each path comes back with
 * native separators and no doubled or trailing separator, whatever form the input takes. A shipped
 * data file comes from the shared folder unless the program's data folder holds a regular copy of
 * its own; a link there does not count as a copy. The system folder comes from TAMSEL_SYSTEM_DIR,
 * trimmed and given one final separator, or from a fixed folder off Windows. Tests that set the
 * variable put back its earlier state so that later tests see it unchanged.
 */
#include <QtTest>

#include <QDir>
#include <QLocale>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "shell/language.h"
#include "shell/program_paths.h"

class TestProgramPaths : public QObject
{
    Q_OBJECT

    static QString native(const QString& path) { return QDir::toNativeSeparators(path); }

private slots:
    // Four spellings of one folder: without a separator, with a slash, with a native separator,
    // and with a doubled slash. Each must give identical paths.
    void finalSeparatorMakesNoDifference_data()
    {
        QTest::addColumn<QString>("given");
        const QString root = QDir::tempPath() + QStringLiteral("/Tamsel");
        QTest::newRow("without") << root;
        QTest::newRow("with") << root + QStringLiteral("/");
        QTest::newRow("native with") << native(root) + QDir::separator();
        QTest::newRow("doubled") << root + QStringLiteral("//");
    }
    void finalSeparatorMakesNoDifference()
    {
        QFETCH(QString, given);
        // The expected values are built with QDir::separator, so the same rows hold on Windows and
        // Unix.
        const QString root = native(QDir::tempPath() + QStringLiteral("/Tamsel"));
        const QChar sep = QDir::separator();
        const ProgramPaths paths(given);
        QCOMPARE(paths.programDir(), root);
        // The settings file sits in data/ under the program folder, not in the program folder
        // itself.
        QCOMPARE(paths.settingsFile(), root + sep + "data" + sep + "CommConfig.ini");
        QCOMPARE(paths.dataDir(), root + sep + "data");
        QCOMPARE(paths.dataFile(QStringLiteral("model.irl")), root + sep + "data" + sep + "model.irl");
        QCOMPARE(paths.fileDir(), root + sep + "file");
        QCOMPARE(paths.paramBakDir(), root + sep + "ParamBAK");
        QCOMPARE(paths.paramBakFile(QStringLiteral("model.irl")), root + sep + "ParamBAK" + sep + "model.irl");
        QCOMPARE(paths.programFile(QStringLiteral("UserList.dat")), root + sep + "UserList.dat");
    }

    // The layout names the state of station/data/help/en/index.html beside an existing share/data
    // copy. "program folder" passes no shared folder at all, so data/ is used even though a shared
    // copy exists.
    void shippedFilesUnlessTheOperatorsOwn_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("shipped"); // else the operators' copy in data/
        QTest::newRow("a copy of their own") << "own" << false;
        QTest::newRow("none in data/") << "none" << true;
        // Earlier packages linked the shipped files into data/; nothing is read through a link.
        QTest::newRow("a link to the shipped file") << "file link" << true;
        // Here the help folder itself is a link to the shared one, so the file reached through it
        // is not the operators' own copy either.
        QTest::newRow("a folder reached through a link") << "folder link" << true;
        QTest::newRow("not installed: always data/") << "program folder" << false;
    }
    void shippedFilesUnlessTheOperatorsOwn()
    {
        QFETCH(QString, layout);
        QFETCH(bool, shipped);
        QTemporaryDir root;
        const QDir r(root.path());
        QVERIFY(r.mkpath("share/data/help/en") && r.mkpath("station/data"));
        const QString name = QStringLiteral("help/en/index.html");
        // The temporary QFile is opened for writing only to create an empty file, and it closes at
        // the end of the statement. Only the path chosen is compared, never the contents.
        QFile(r.filePath("share/data/" + name)).open(QIODevice::WriteOnly);
        if (layout == "own") {
            QVERIFY(r.mkpath("station/data/help/en"));
            QFile(r.filePath("station/data/" + name)).open(QIODevice::WriteOnly);
        }
        if (layout == "file link") {
            QVERIFY(r.mkpath("station/data/help/en"));
            QVERIFY(QFile::link(r.filePath("share/data/" + name), r.filePath("station/data/" + name)));
        }
        if (layout == "folder link")
            QVERIFY(QFile::link(r.filePath("share/data/help"), r.filePath("station/data/help")));
        // The second argument is the shared data folder; an empty QString means the program has
        // none.
        const ProgramPaths paths(r.filePath("station"),
                                 layout == "program folder" ? QString() : r.filePath("share/data"));
        QCOMPARE(paths.shippedDataFile(name),
                 QDir::toNativeSeparators(r.filePath((shipped ? "share/data/" : "station/data/") + name)));
    }

    void systemDirOverride_data()
    {
        QTest::addColumn<QByteArray>("env");
        QTest::addColumn<QString>("expected");
        const QString dir = native(QDir::tempPath() + QStringLiteral("/sys"));
        // Every row expects the same folder with exactly one final separator, whether the value
        // has none, one already, or blanks around it.
        QTest::newRow("plain") << (dir).toLocal8Bit() << dir + QDir::separator();
        QTest::newRow("final separator") << (dir + QDir::separator()).toLocal8Bit() << dir + QDir::separator();
        QTest::newRow("blanks around") << ("  " + dir + "  ").toLocal8Bit() << dir + QDir::separator();
#ifndef Q_OS_WIN
        // A value of only blanks counts as unset and gives the fixed default folder; that default
        // is checked only off Windows.
        QTest::newRow("blank is unset") << QByteArray("   ") << QStringLiteral("/var/lib/tamsel/system/");
#endif
    }
    void systemDirOverride()
    {
        QFETCH(QByteArray, env);
        QFETCH(QString, expected);
        const QByteArray saved = qgetenv("TAMSEL_SYSTEM_DIR");
        const bool wasSet = qEnvironmentVariableIsSet("TAMSEL_SYSTEM_DIR");
        // The guard puts the variable back, or removes it if it was absent, even when a QCOMPARE
        // fails and returns early.
        const auto restore = qScopeGuard([&] {
            if (wasSet)
                qputenv("TAMSEL_SYSTEM_DIR", saved);
            else
                qunsetenv("TAMSEL_SYSTEM_DIR");
        });
        qputenv("TAMSEL_SYSTEM_DIR", env);
        QCOMPARE(ProgramPaths::systemDir(), expected);
        // passwordFile is the system folder with the file name appended directly, which relies on
        // the final separator that systemDir always adds.
        QCOMPARE(ProgramPaths::passwordFile(), expected + QStringLiteral("IRpaswd.ini"));
    }

#ifndef Q_OS_WIN
    // The variable is restored before the comparison, so a failing QCOMPARE cannot leave it unset
    // for later tests.
    void systemDirWithoutOverride()
    {
        const QByteArray saved = qgetenv("TAMSEL_SYSTEM_DIR");
        const bool wasSet = qEnvironmentVariableIsSet("TAMSEL_SYSTEM_DIR");
        qunsetenv("TAMSEL_SYSTEM_DIR");
        const QString dir = ProgramPaths::systemDir();
        if (wasSet)
            qputenv("TAMSEL_SYSTEM_DIR", saved);
        QCOMPARE(dir, QStringLiteral("/var/lib/tamsel/system/"));
    }
#endif

    void languageIdOfLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("id");
        // Both Chinese locales map to one id; every other locale, including C, maps to the other.
        QTest::newRow("zh_CN") << "zh_CN" << 2052;
        QTest::newRow("zh_TW") << "zh_TW" << 2052;
        QTest::newRow("en_US") << "en_US" << 1033;
        QTest::newRow("de_DE") << "de_DE" << 1033;
        QTest::newRow("C") << "C" << 1033;
    }
    void languageIdOfLocale()
    {
        QFETCH(QString, locale);
        QFETCH(int, id);
        QCOMPARE(languageIdForLocale(QLocale(locale)), id);
    }
};

QTEST_GUILESS_MAIN(TestProgramPaths)
#include "test_program_paths.moc"
