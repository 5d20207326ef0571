// The process window in data/CommConfig.ini: defaults, the section as written, reading
// back, and what a hand-edited or unwritable file does.

#include <QtTest>

#include <QTemporaryDir>

#include "shell/ini_file.h"
#include "shell/process_window.h"
#include "support/file_bytes.h"

// QTest columns need a registered type, so the optional peak limit can be a column of the data
// table.
Q_DECLARE_METATYPE(std::optional<double>)

class TestProcessWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Every test uses the same file in one temporary folder that lasts as long as the test object.
    QString path() const { return m_dir.filePath(QStringLiteral("CommConfig.ini")); }

private slots:
    // Runs before each test function, so each one starts without a settings file.
    void init() { QFile::remove(path()); }

    void defaultsAreLeadFreeAssembly()
    {
        // No file exists, so every value read is a default.
        const IniFile ini(path());
        const ProcessWindow w = ProcessWindow::read(ini);
        QCOMPARE(w, ProcessWindow());
        QCOMPARE(w.liquidus, 217.0);
        QCOMPARE(w.soakLow, 150.0);
        QCOMPARE(w.soakHigh, 200.0);
        // FigureLimit holds a minimum and a maximum. A nullopt minimum means the figure has only
        // an upper bound.
        QCOMPARE(w.limit(ProcessFigure::Peak), (FigureLimit{235.0, 250.0}));
        QCOMPARE(w.limit(ProcessFigure::TimeAboveLiquidus), (FigureLimit{60.0, 150.0}));
        QCOMPARE(w.limit(ProcessFigure::HeatingRate), (FigureLimit{std::nullopt, 3.0}));
        QCOMPARE(w.limit(ProcessFigure::CoolingRate), (FigureLimit{std::nullopt, 6.0}));
        QCOMPARE(w.limit(ProcessFigure::SoakTime), (FigureLimit{60.0, 120.0}));
        QVERIFY(!w.limit(ProcessFigure::TimeToPeak).isSet());
        QVERIFY(!w.limit(ProcessFigure::Difference).isSet());
        // Added later, unlimited by default so an older settings file judges as before.
        QVERIFY(!w.limit(ProcessFigure::TimeNearPeak).isSet());
        QVERIFY(!w.limit(ProcessFigure::RampUp).isSet());
        QVERIFY(!w.limit(ProcessFigure::RampDown).isSet());
        QCOMPARE(w.rateWindow, 10.0);
        // An empty problem text means the window can be used as it is.
        QVERIFY(w.problem(Language::English).isEmpty());
    }

    void presetsGiveBothLimitsToWhatTheyJudge()
    {
        // Every preset must be usable. Any figure it limits must have both bounds, with the
        // minimum below the maximum.
        for (ProcessWindow::Preset p : ProcessWindow::kPresets) {
            const ProcessWindow w = ProcessWindow::preset(p);
            QVERIFY(w.problem(Language::English).isEmpty());
            for (ProcessFigure f : kProcessFigures) {
                const FigureLimit& l = w.limit(f);
                QVERIFY2(!l.isSet() || (l.min && l.max && *l.min < *l.max), qPrintable(ProcessWindow::keyStem(f)));
            }
        }
        // The classification temperature caps the peak; tin-lead has its own liquidus and band.
        QCOMPARE(*ProcessWindow::preset(ProcessWindow::Preset::LeadFree260).limit(ProcessFigure::Peak).max, 260.0);
        QCOMPARE(*ProcessWindow::preset(ProcessWindow::Preset::LeadFree250).limit(ProcessFigure::Peak).max, 250.0);
        QCOMPARE(*ProcessWindow::preset(ProcessWindow::Preset::LeadFree245).limit(ProcessFigure::Peak).max, 245.0);
        const ProcessWindow snpb = ProcessWindow::preset(ProcessWindow::Preset::TinLead);
        QCOMPARE(snpb.liquidus, 183.0);
        QCOMPARE(snpb.limit(ProcessFigure::RampUp), (FigureLimit{0.5, 3.0}));
        QCOMPARE(snpb.limit(ProcessFigure::TimeNearPeak), (FigureLimit{10.0, 20.0}));
    }

    void writesItsOwnSectionAndReadsItBack()
    {
        // The file ends its lines with CRLF. The expected bytes show the new section appended in
        // the same style and the Option section kept.
        writeAll(path(), "[Option]\r\nlanguage=0\r\n");
        ProcessWindow w;
        w.liquidus = 183;
        w.soakLow = 120.5;
        w.limit(ProcessFigure::Peak) = {205.0, 225.0};
        w.limit(ProcessFigure::HeatingRate) = {0.5, 2.5};
        // An empty limit is written as two empty values.
        w.limit(ProcessFigure::SoakTime) = {}; // no limit at all
        w.limit(ProcessFigure::Difference).max = 40;
        w.referenceBand = 7.5;
        {
            IniFile ini(path());
            QVERIFY2(w.write(ini), qPrintable(ini.errorString()));
        }
        // Liquidus, soak band and rate window come first, then a Min and a Max for each figure in
        // a fixed order, and ReferenceBand last. Unset bounds are written as empty values.
        QCOMPARE(readAll(path()), QByteArray("[Option]\r\nlanguage=0\r\n"
                                             "[ProcessWindow]\r\n"
                                             "Liquidus=183\r\nSoakLow=120.5\r\nSoakHigh=200\r\nRateWindow=10\r\n"
                                             "PeakMin=205\r\nPeakMax=225\r\n"
                                             "TimeToPeakMin=\r\nTimeToPeakMax=\r\n"
                                             "TimeAboveLiquidusMin=60\r\nTimeAboveLiquidusMax=150\r\n"
                                             "TimeNearPeakMin=\r\nTimeNearPeakMax=\r\n"
                                             "RampUpMin=\r\nRampUpMax=\r\n"
                                             "RampDownMin=\r\nRampDownMax=\r\n"
                                             "HeatingRateMin=0.5\r\nHeatingRateMax=2.5\r\n"
                                             "CoolingRateMin=\r\nCoolingRateMax=6\r\n"
                                             "SoakTimeMin=\r\nSoakTimeMax=\r\n"
                                             "DifferenceMin=\r\nDifferenceMax=40\r\n"
                                             "ReferenceBand=7.5\r\n"));
        const IniFile again(path());
        // Empty values read back as no limit, so the window read equals the one written.
        QCOMPARE(ProcessWindow::read(again), w);
        // 7 is only a fallback. Reading 0 shows the Option section survived the write.
        QCOMPARE(again.readInteger("Option", "language", 7), 0);
    }

    void handEditedValues_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<std::optional<double>>("peakMax");
        // A missing key keeps the default of 250, an empty or blank value removes the limit, and
        // text that is no number keeps the default.
        QTest::newRow("absent: default") << QByteArray() << std::optional<double>(250.0);
        QTest::newRow("empty: no limit") << QByteArray("PeakMax=") << std::optional<double>();
        QTest::newRow("blanks: no limit") << QByteArray("PeakMax=  ") << std::optional<double>();
        QTest::newRow("no number: default") << QByteArray("PeakMax=hot") << std::optional<double>(250.0);
        // Section and key names match regardless of case: "[processwindow]" and "peakmax" are
        // still found.
        QTest::newRow("other case") << QByteArray("peakmax=245.5") << std::optional<double>(245.5);
    }
    void handEditedValues()
    {
        QFETCH(QByteArray, line);
        QFETCH(std::optional<double>, peakMax);
        writeAll(path(), "[processwindow]\n" + line + "\n");
        const IniFile ini(path());
        QCOMPARE(ProcessWindow::read(ini).limit(ProcessFigure::Peak).max, peakMax);
    }

    void failedWriteIsReported()
    {
        // The parent folder does not exist, so the write fails, and the error names the file.
        IniFile ini(m_dir.filePath(QStringLiteral("missing/CommConfig.ini")));
        QVERIFY(!ProcessWindow().write(ini));
        QVERIFY(ini.errorString().contains(QStringLiteral("CommConfig.ini")));
    }

    void unusableWindowsAreNamed_data()
    {
        // change selects which single value the switch below breaks, starting from the default
        // window.
        QTest::addColumn<int>("change");
        QTest::newRow("liquidus 0") << 0;
        QTest::newRow("soak band upside down") << 1;
        QTest::newRow("minimum above maximum") << 2;
        QTest::newRow("limit no number") << 3;
        QTest::newRow("slope window 0") << 4;
        QTest::newRow("reference band 0") << 5;
    }
    void unusableWindowsAreNamed()
    {
        QFETCH(int, change);
        ProcessWindow w;
        switch (change) {
        case 0:
            w.liquidus = 0;
            break;
        case 1:
            // A soak low of 200 equals the default soak high of 200, so the band has no width.
            w.soakLow = 200;
            break;
        case 2:
            w.limit(ProcessFigure::Peak) = {251.0, 250.0};
            break;
        case 3:
            // A NaN bound is neither below nor above anything, so it has to be caught separately.
            w.limit(ProcessFigure::Peak).max = std::nan("");
            break;
        case 4:
            w.rateWindow = 0;
            break;
        case 5:
            w.referenceBand = 0;
            break;
        }
        QVERIFY(!w.problem(Language::English).isEmpty());
        QVERIFY(!w.problem(Language::Chinese).isEmpty());
        // Each problem is described in both languages, and the two texts differ.
        QVERIFY(w.problem(Language::Chinese) != w.problem(Language::English));
    }

    void fahrenheitConvertsTemperaturesAndRates()
    {
        // Temperatures map by F = C × 9/5 + 32: 150 becomes 302, 200 becomes 392, and the peak
        // band 235 to 250 becomes 455 to 482.
        const ProcessWindow f = ProcessWindow().toFahrenheit();
        QCOMPARE(f.soakLow, 302.0);
        QCOMPARE(f.soakHigh, 392.0);
        QCOMPARE(f.limit(ProcessFigure::Peak), (FigureLimit{455.0, 482.0}));
        // Rates only scale by 9/5, with no offset: 3 per second becomes 5.4, and 6 becomes 10.8.
        QCOMPARE(*f.limit(ProcessFigure::HeatingRate).max, 5.4);
        QCOMPARE(*f.limit(ProcessFigure::CoolingRate).max, 10.8);
        QCOMPARE(f.limit(ProcessFigure::TimeAboveLiquidus), (FigureLimit{60.0, 150.0})); // seconds stay
    }
};

QTEST_GUILESS_MAIN(TestProcessWindow)
#include "test_process_window.moc"
