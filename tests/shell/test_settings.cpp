/*
 * Checks how Settings reads and writes the program's INI keys inside a temporary data folder, and
 * how ProgramSettings turns those raw values into the choices applied at start and writes the
 * checked states back at shutdown. Before every test, init empties and recreates the data folder,
 * so no settings file is left from an earlier test. The tests cover defaults without a file, the
 * section and key each setter uses, the mapping of stored numbers to baud rates, port names,
 * languages and line widths, unit texts from language sections, shutdown writing and its failure,
 * and the separate password file.
 */
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "shell/language.h"
#include "shell/password_settings.h"
#include "shell/program_paths.h"
#include "shell/program_settings.h"
#include "shell/settings.h"
#include "support/file_bytes.h"

// Registers the optional types with Qt's meta-type system so they can serve as QTest data columns
// and be read with QFETCH.
Q_DECLARE_METATYPE(std::optional<Language>)
Q_DECLARE_METATYPE(std::optional<LineWidth>)

class TestSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Starts with an empty base path; init replaces it with paths under m_dir before each test.
    ProgramPaths m_paths{QString()};

private slots:
    // QtTest calls this before every test function and before each data row, so each row also
    // starts from an empty data folder.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_paths = ProgramPaths(m_dir.path());
        // Removing the folder first means every test begins with no settings file, whatever the
        // previous test wrote.
        QDir(m_paths.dataDir()).removeRecursively();
        // Tests that need the folder to be absent remove it again themselves after this.
        QVERIFY(QDir().mkpath(m_paths.dataDir()));
    }

    void everyKeyHasItsDefaultWithoutFile()
    {
        // Built on a folder with no settings file, so every getter below returns its built-in
        // default.
        const Settings s(m_paths);
        QCOMPARE(s.commPort(), 0);
        QCOMPARE(s.bautrate(), 3);
        QCOMPARE(s.language(), 1);
        QCOMPARE(s.lineWidth(), 1);
        QCOMPARE(s.quickUpdate(), false);
        QCOMPARE(s.currentLc(), -1);
        QCOMPARE(s.userCode(), QString());
        QCOMPARE(s.savePath(), QString());
        QCOMPARE(s.intrals(), 1.0);
        QCOMPARE(s.changePcbMode(), false);
        QCOMPARE(s.currUser(), QString());
        // With no language section in the file, the unit texts fall back to plain degree signs.
        QCOMPARE(s.celsiusText(kLanguageIdChinese), QStringLiteral("°C"));
        QCOMPARE(s.fahrenheitText(kLanguageIdEnglish), QStringLiteral("°F"));

        // What a first start without the file comes to: Chinese, COM1 at 19200 baud, 1.0 s,
        // Small lines, quick upload off, no current profile.
        ProgramSettings run;
        // The raw defaults are copied into the run state. The checks below show what each becomes,
        // e.g. commPort 0 gives COM1 and bautrate 3 gives 19200.
        run.readLinkSettings(s);
        run.readStartSettings(s, kLanguageIdChinese);
        QCOMPARE(languageFromSetting(s.language()), std::optional<Language>(Language::Chinese));
        QCOMPARE(Settings::portName(s.commPort()), QStringLiteral("COM1"));
        QCOMPARE(Settings::baudRateFor(s.bautrate()), 19200);
        QCOMPARE(run.samplingInterval, 1.0f);
        QCOMPARE(run.lineWidth, std::optional<LineWidth>(LineWidth::Small));
        QCOMPARE(run.quickUpdate, false);
        QCOMPARE(run.currentLc, -1);
        QCOMPARE(run.changePcbMode, false);
        QCOMPARE(run.celsiusText, QStringLiteral("°C"));
        QCOMPARE(run.fahrenheitText, QStringLiteral("°F"));
        // Reading alone never creates the file.
        QVERIFY(!QFileInfo::exists(m_paths.settingsFile()));
    }

    void everyKeyIsStoredWhereTheFileHasIt()
    {
        {
            // The block closes before the file is opened directly, so the checks below see only
            // what reached the disk.
            Settings s(m_paths);
            QVERIFY(s.setCommPort(4));
            // A rate of -1 is stored as given, not clamped; baudRateFor treats it as no choice.
            QVERIFY(s.setBautrate(-1));
            QVERIFY(s.setLanguage(0));
            QVERIFY(s.setLineWidth(3));
            QVERIFY(s.setQuickUpdate(true));
            QVERIFY(s.setCurrentLc(12));
            QVERIFY(s.setUserCode(QStringLiteral("E-007")));
            QVERIFY(s.setSavePath(QStringLiteral("/srv/backup/")));
            // The interval is passed as text and stored verbatim, as the check on intrals below
            // shows.
            QVERIFY(s.setIntrals(QStringLiteral("0.5")));
            QVERIFY(s.setChangePcbMode(true));
            QVERIFY(s.setCurrUser(QStringLiteral("张三")));
        }
        // IniFile reads raw bytes without going through Settings, so these checks pin the section
        // and exact key spelling of each setter, including the mixed case of BAUTRATE, User_Code
        // and ChangePCBMode.
        const IniFile ini(m_paths.settingsFile());
        QCOMPARE(ini.readBytes(QStringLiteral("Comm"), QStringLiteral("CommPort")), QByteArray("4"));
        QCOMPARE(ini.readBytes(QStringLiteral("Comm"), QStringLiteral("BAUTRATE")), QByteArray("-1"));
        QCOMPARE(ini.readBytes(QStringLiteral("Option"), QStringLiteral("language")), QByteArray("0"));
        QCOMPARE(ini.readBytes(QStringLiteral("Option"), QStringLiteral("LineWidth")), QByteArray("3"));
        // Booleans are written as 1, not as true.
        QCOMPARE(ini.readBytes(QStringLiteral("Option"), QStringLiteral("QuickUpdate")), QByteArray("1"));
        QCOMPARE(ini.readBytes(QStringLiteral("Option"), QStringLiteral("CurrentLc")), QByteArray("12"));
        QCOMPARE(ini.readBytes(QStringLiteral("Option"), QStringLiteral("User_Code")), QByteArray("E-007"));
        QCOMPARE(ini.readBytes(QStringLiteral("Option"), QStringLiteral("savePath")), QByteArray("/srv/backup/"));
        QCOMPARE(ini.readBytes(QStringLiteral("Option"), QStringLiteral("intrals")), QByteArray("0.5"));
        QCOMPARE(ini.readBytes(QStringLiteral("Option"), QStringLiteral("ChangePCBMode")), QByteArray("1"));
        // The name is compared as exact bytes, so this check fixes the text encoding Settings uses
        // for names in the file.
        QCOMPARE(ini.readBytes(QStringLiteral("Option"), QStringLiteral("CurrUser")), QByteArray("\xD5\xC5\xC8\xFD"));

        // A fresh Settings on the same file reads the values back, including the negative rate and
        // the non-ASCII name.
        const Settings s(m_paths);
        QCOMPARE(s.commPort(), 4);
        QCOMPARE(s.bautrate(), -1);
        QCOMPARE(s.intrals(), 0.5);
        QCOMPARE(s.currUser(), QStringLiteral("张三"));
    }

    void emptyIntervalReadsAsOneSecond()
    {
        Settings s(m_paths);
        // An empty interval is accepted by the setter and written.
        QVERIFY(s.setIntrals(QString()));
        // Read through a new Settings on the same file, the empty value falls back to 1.0 rather
        // than to zero.
        QCOMPARE(Settings(m_paths).intrals(), 1.0);
    }

    void baudRate_data()
    {
        // Only 0 chooses 9600; 1, the default 3 and -1 all give 19200, as the rows below show.
        QTest::addColumn<int>("bautrate");
        QTest::addColumn<int>("baud");
        QTest::newRow("0") << 0 << 9600;
        QTest::newRow("1") << 1 << 19200;
        QTest::newRow("3, the default") << 3 << 19200;
        QTest::newRow("none chosen") << -1 << 19200;
    }
    void baudRate()
    {
        QFETCH(int, bautrate);
        QFETCH(int, baud);
        QCOMPARE(Settings::baudRateFor(bautrate), baud);
    }

    void portNameAndDevice()
    {
        // The stored number is zero-based: 4 names COM5.
        QCOMPARE(Settings::portName(4), QStringLiteral("COM5"));
        // -1 gives COM0, so no negative port number appears in the name.
        QCOMPARE(Settings::portName(-1), QStringLiteral("COM0"));
        // INT_MAX still gives one more, 2147483648, so the sum does not wrap to a negative number.
        QCOMPARE(Settings::portName(INT_MAX), QStringLiteral("COM2147483648"));
        // The ports section maps port names to device paths. The key com2 is lower case, so the
        // lookup ignores case, and COM3 is given an empty value.
        writeAll(m_paths.settingsFile(), "[ports]\ncom2 = /dev/pts/7\nCOM3=\n");
        const Settings s(m_paths);
#ifdef Q_OS_WIN
        // On Windows the port name itself is the device, and the com2 mapping is not applied.
        QCOMPARE(s.portDevice(1), QStringLiteral("COM2"));
#else
        QCOMPARE(s.portDevice(1), QStringLiteral("/dev/pts/7"));
        // Index 2 has only an empty entry, so it gets the default device.
        QCOMPARE(s.portDevice(2), QStringLiteral("/dev/ttyS2")); // an empty entry maps nothing
        // Index 0 has no entry. The default device is /dev/ttyS followed by the index itself,
        // without the one-based shift of portName.
        QCOMPARE(s.portDevice(0), QStringLiteral("/dev/ttyS0"));
#endif
    }

    void unitTextsComeFromTheLanguageSection()
    {
        // The Chinese section sets both texts and the English section only the Celsius text, so
        // the fallback can be seen per key.
        writeAll(m_paths.settingsFile(), "[2052]\nsheshi=\xA1\xE6\nhuashi=degF\n[1033]\nsheshi=C\n");
        const Settings s(m_paths);
        ProgramSettings run;
        run.readStartSettings(s, kLanguageIdChinese);
        QCOMPARE(run.celsiusText, QStringLiteral("℃"));
        QCOMPARE(run.fahrenheitText, QStringLiteral("degF"));
        // Reading again for English replaces both texts; the missing key falls back to °F instead
        // of keeping degF from the Chinese read.
        run.readStartSettings(s, kLanguageIdEnglish);
        QCOMPARE(run.celsiusText, QStringLiteral("C"));
        QCOMPARE(run.fahrenheitText, QStringLiteral("°F"));

        // unitTexts chooses by language. For English it returns the texts last read; for Chinese
        // it returns the fixed ℃ and ℉, not the degF read earlier.
        QCOMPARE(run.unitTexts().text(true, Language::English), QStringLiteral("C"));
        QCOMPARE(run.unitTexts().text(false, Language::English), QStringLiteral("°F"));
        QCOMPARE(run.unitTexts().text(true, Language::Chinese), QStringLiteral("℃"));
        QCOMPARE(run.unitTexts().text(false, Language::Chinese), QStringLiteral("℉"));
    }

    void languageSetting_data()
    {
        // English and Chinese are the only stored values that apply a language; any other value
        // applies none, while port errors still come out in Chinese.
        QTest::addColumn<int>("stored");
        QTest::addColumn<std::optional<Language>>("applied");
        QTest::addColumn<Language>("portError");
        QTest::newRow("0 English") << 0 << std::optional<Language>(Language::English) << Language::English;
        QTest::newRow("1 Chinese") << 1 << std::optional<Language>(Language::Chinese) << Language::Chinese;
        QTest::newRow("7 nothing") << 7 << std::optional<Language>() << Language::Chinese;
        QTest::newRow("-1 nothing") << -1 << std::optional<Language>() << Language::Chinese;
    }
    void languageSetting()
    {
        QFETCH(int, stored);
        QFETCH(std::optional<Language>, applied);
        QFETCH(Language, portError);
        QCOMPARE(languageFromSetting(stored), applied);
        QCOMPARE(portErrorLanguage(stored), portError);
    }

    void lineWidthSetting_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<std::optional<LineWidth>>("selected");
        // Values 1 to 3 select a width; 0, 5 and anything else outside that range select none.
        QTest::newRow("1") << 1 << std::optional<LineWidth>(LineWidth::Small);
        QTest::newRow("2") << 2 << std::optional<LineWidth>(LineWidth::Medium);
        QTest::newRow("3") << 3 << std::optional<LineWidth>(LineWidth::Large);
        QTest::newRow("5 selects nothing") << 5 << std::optional<LineWidth>();
        QTest::newRow("0 selects nothing") << 0 << std::optional<LineWidth>();
    }
    void lineWidthSetting()
    {
        QFETCH(int, stored);
        QFETCH(std::optional<LineWidth>, selected);
        QCOMPARE(lineWidthFromSetting(stored), selected);
        // The same value goes into the file, to check that readStartSettings gives the same
        // optional as lineWidthFromSetting.
        writeAll(m_paths.settingsFile(), "[Option]\nLineWidth=" + QByteArray::number(stored) + "\n");
        ProgramSettings run;
        run.readStartSettings(Settings(m_paths), kLanguageIdEnglish);
        QCOMPARE(run.lineWidth, selected);
    }

    // language 7 leaves English checked and LineWidth 5 leaves Small checked: shutdown then
    // stores 0 and 1.
    void shutdownWritesTheCheckedStates()
    {
        // A hand-written comment and a key in another section are present, to check that shutdown
        // rewrites only its own keys and keeps the rest where they were.
        writeAll(m_paths.settingsFile(), "; by hand\n[Option]\nlanguage=7\nLineWidth=5\n[Comm]\nCommPort=2\n");
        ProgramSettings run;
        run.currentLc = 3;
        run.userCode = QStringLiteral("E-9");
        Settings s(m_paths);
        // The expected bytes show existing keys updated in place, and the new keys appended to the
        // end of the Option section, ahead of Comm.
        QVERIFY(run.writeAtShutdown(s, Language::English, LineWidth::Small, true));
        QCOMPARE(readAll(m_paths.settingsFile()),
                 QByteArray("; by hand\n[Option]\nlanguage=0\nLineWidth=1\nQuickUpdate=1\nCurrentLc=3\n"
                            "User_Code=E-9\n[Comm]\nCommPort=2\n"));

        // A second write through the same Settings with other choices overwrites the same keys, as
        // a fresh reader shows.
        QVERIFY(run.writeAtShutdown(s, Language::Chinese, LineWidth::Large, false));
        const Settings again(m_paths);
        QCOMPARE(again.language(), 1);
        QCOMPARE(again.lineWidth(), 3);
        QCOMPARE(again.quickUpdate(), false);
    }

    void shutdownWithoutFileCreatesIt()
    {
        Settings s(m_paths);
        // A default ProgramSettings is written with no file present. The file is created with the
        // Option keys, User_Code included even though the code is empty.
        QVERIFY(ProgramSettings().writeAtShutdown(s, Language::Chinese, LineWidth::Small, false));
        const Settings again(m_paths);
        QVERIFY(again.file().contains(QStringLiteral("Option"), QStringLiteral("language")));
        QVERIFY(again.file().contains(QStringLiteral("Option"), QStringLiteral("User_Code")));
        // The default current profile, -1, round-trips through the new file.
        QCOMPARE(again.currentLc(), -1);
    }

    void shutdownWithoutDataDirectoryFailsNamingTheFile()
    {
        // With the data folder gone, the write has to fail.
        QVERIFY(QDir(m_paths.dataDir()).removeRecursively());
        Settings s(m_paths);
        QVERIFY(!ProgramSettings().writeAtShutdown(s, Language::Chinese, LineWidth::Small, false));
        // The error text must name the settings file; it is also printed if this check fails.
        QVERIFY2(s.errorString().contains(m_paths.settingsFile()), qPrintable(s.errorString()));
        // The failed write does not create the missing folder either.
        QVERIFY(!QFileInfo::exists(m_paths.dataDir()));
    }

    void passwordFileKeys()
    {
        // The password file takes any path. This one lies outside the data folder that init
        // clears, so it is removed here by hand.
        const QString path = m_dir.filePath(QStringLiteral("IRpaswd.ini"));
        QFile::remove(path);
        {
            const PasswordSettings p(path);
            QCOMPARE(p.login(), QString());
            QCOMPARE(p.parameterPassword(), QString());
            // With no file, inistoin reads as true while the texts are empty.
            QCOMPARE(p.inistoin(), true);
        }
        PasswordSettings p(path);
        QVERIFY(p.setLogin(QStringLiteral("Ab c")));
        QVERIFY(p.setParameterPassword(QStringLiteral("pw")));
        QVERIFY(p.setInistoin(false));
        // inistoin2 is only checked in the raw bytes below, not read back.
        QVERIFY(p.setInistoin2(false));
        const QByteArray bytes = readAll(path);
        // The file starts with the section header, so the setters created it from nothing.
        QVERIFY(bytes.startsWith("[IRPaswd]"));
        QVERIFY(bytes.contains("Login=Ab c"));
        // The key is spelled exactly as the file has it.
        QVERIFY(bytes.contains("prameter protection list=pw"));
        QVERIFY(bytes.contains("inistoin=0"));
        QVERIFY(bytes.contains("inistoin2=0"));
        const PasswordSettings again(path);
        QCOMPARE(again.login(), QStringLiteral("Ab c"));
        QCOMPARE(again.parameterPassword(), QStringLiteral("pw"));
        QCOMPARE(again.inistoin(), false);
    }
};

// Builds a main on QCoreApplication, so no window system is needed.
QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
