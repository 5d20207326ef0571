// The run options in data/CommConfig.ini: defaults, the section as written, reading back,
// hand-edited values and an unwritable file.

#include <QtTest>

#include <QTemporaryDir>

#include "shell/ini_file.h"
#include "shell/run_options.h"
#include "support/file_bytes.h"

class TestRunOptions : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Every test uses the same file in m_dir; init removes it before each test so none sees an
    // earlier test's writes.
    QString path() const { return m_dir.filePath(QStringLiteral("CommConfig.ini")); }

private slots:
    void init() { QFile::remove(path()); }

    // With no file at all, read gives a value equal to a default-constructed RunOptions, with all
    // six flags on.
    void everythingIsOnByDefault()
    {
        const IniFile ini(path());
        const RunOptions o = RunOptions::read(ini);
        QCOMPARE(o, RunOptions());
        QVERIFY(o.recordEveryRun && o.saveEveryRun && o.alarmAtEnd && o.alarmLinkLost && o.alarmFigureOutside
                && o.sound);
    }

    void writesItsOwnSectionAndReadsItBack()
    {
        // An [Option] section is written first to show that write appends its own section, leaves
        // the other one as it was, and writes flags as 1 or 0 with CRLF line ends.
        writeAll(path(), "[Option]\r\nlanguage=0\r\n");
        RunOptions o;
        o.saveEveryRun = false;
        o.alarmLinkLost = false;
        o.sound = false;
        {
            IniFile ini(path());
            QVERIFY2(o.write(ini), qPrintable(ini.errorString()));
        }
        QCOMPARE(readAll(path()), QByteArray("[Option]\r\nlanguage=0\r\n"
                                             "[RunOptions]\r\n"
                                             "RecordEveryRun=1\r\nSaveEveryRun=0\r\nAlarmAtEnd=1\r\n"
                                             "AlarmLinkLost=0\r\nAlarmFigureOutside=1\r\nAlarmSound=0\r\n"));
        const IniFile again(path());
        QCOMPARE(RunOptions::read(again), o);
        // The other section survived: language reads 0, not the fallback 7.
        QCOMPARE(again.readInteger("Option", "language", 7), 0);
    }

    // Only an integer 0 turns a flag off; an absent, empty, non-numeric or other value leaves it
    // on. Section and key match in any case, and " 0 " is trimmed to 0.
    void handEditedValues_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("recordEveryRun");
        QTest::newRow("absent: on") << QByteArray() << true;
        QTest::newRow("0: off") << QByteArray("RecordEveryRun=0") << false;
        QTest::newRow("other integer: on") << QByteArray("RecordEveryRun=2") << true;
        QTest::newRow("no number: on") << QByteArray("RecordEveryRun=no") << true;
        QTest::newRow("empty: on") << QByteArray("RecordEveryRun=") << true;
        QTest::newRow("other case") << QByteArray("recordeveryrun= 0 ") << false;
    }
    void handEditedValues()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, recordEveryRun);
        // The section name is lowercase and the lines end in LF only.
        writeAll(path(), "[runoptions]\n" + line + "\n");
        const IniFile ini(path());
        QCOMPARE(RunOptions::read(ini).recordEveryRun, recordEveryRun);
    }

    void failedWriteIsReported()
    {
        // The missing/ folder does not exist, so write fails, and the error names the file.
        IniFile ini(m_dir.filePath(QStringLiteral("missing/CommConfig.ini")));
        QVERIFY(!RunOptions().write(ini));
        QVERIFY(ini.errorString().contains(QStringLiteral("CommConfig.ini")));
    }
};

QTEST_GUILESS_MAIN(TestRunOptions)
#include "test_run_options.moc"
