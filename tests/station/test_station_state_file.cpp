// The --state file: what is saved comes back, and a damaged file is refused whole.

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "station_model.h"
#include "station_state_file.h"

// Each slot writes its own file into a fresh QTemporaryDir and loads it into a fresh StationModel,
// so the tests do not share files.
class TestStationStateFile : public QObject
{
    Q_OBJECT

private slots:
    void savedMemoriesComeBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("station.json"));
        StationModel a;
        FlowProfile p;
        p.desoldering = false;
        p.irSensor = false;
        p.celsius = false;
        // 65535 fills a 16-bit word and 255 fills the K byte, so both still load; the refused rows
        // below use 70000 and 256.
        p.T0 = 65535;
        p.S2 = 7;
        p.K = {255, 1, 2, 3};
        a.setFlow(9, p);
        a.setCurrentFlow(9);
        QString error;
        QVERIFY2(StationStateFile::save(path, a, &error), qPrintable(error));

        StationModel b;
        QCOMPARE(StationStateFile::load(path, b, &error), StationStateFile::LoadResult::Loaded);
        QCOMPARE(b.currentFlow(), 9);
        QCOMPARE(b.flow(9), p);
        // Flows that were never set come back with the defaults.
        QCOMPARE(b.flow(0), FlowProfile());
    }

    void missingFileLeavesTheDefaults()
    {
        QTemporaryDir dir;
        StationModel m;
        QString error;
        // A missing file is reported as Missing, not as Failed, and leaves the model as it was.
        QCOMPARE(StationStateFile::load(dir.filePath(QStringLiteral("none.json")), m, &error),
                 StationStateFile::LoadResult::Missing);
        QCOMPARE(m.flow(3), FlowProfile());
    }

    void leftOutFieldsTakeTheDefaults()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("s.json"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Flows are read by position in the list: {} is flow 0, {"T1": 99} is flow 1.
        f.write(R"({"flows": [{}, {"T1": 99}]})");
        f.close();
        StationModel m;
        QString error;
        QCOMPARE(StationStateFile::load(path, m, &error), StationStateFile::LoadResult::Loaded);
        // With no currentFlow key, flow 0 stays current.
        QCOMPARE(m.currentFlow(), 0);
        QCOMPARE(m.flow(0), FlowProfile());
        QCOMPARE(m.flow(1).T1, 99);
        // T2 was not given for flow 1, so it keeps the default value.
        QCOMPARE(m.flow(1).T2, 140);
    }

    void damagedFileIsRefusedWhole_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("why");
        QTest::newRow("not json") << QByteArray("flow 1 T1=3") << "not a station state file";
        QTest::newRow("cut short") << QByteArray(R"({"currentFlow": 2, "flows": [{"T1": 1)")
                                   << "not a station state file";
        QTest::newRow("list at top") << QByteArray("[]") << "not a station state file";
        // Ten flows are numbered 0 to 9, so 10 is out of range.
        QTest::newRow("flow out of range") << QByteArray(R"({"currentFlow": 10})") << "currentFlow";
        QTest::newRow("word too big") << QByteArray(R"({"flows": [{"T1": 1}, {"T3": 70000}]})") << "flow 1: T3";
        QTest::newRow("K too big") << QByteArray(R"({"flows": [{"K2": 256}]})") << "flow 0: K2";
        QTest::newRow("fraction") << QByteArray(R"({"flows": [{"S1": 1.5}]})") << "flow 0: S1";
        QTest::newRow("text for a flag") << QByteArray(R"({"flows": [{"celsius": "yes"}]})") << "flow 0: celsius";
        // Eleven entries, one more than the ten flows.
        QTest::newRow("eleven flows") << QByteArray(R"({"flows": [{},{},{},{},{},{},{},{},{},{},{}]})") << "at most 10";
    }

    void damagedFileIsRefusedWhole()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, why);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("s.json"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();

        StationModel m;
        QString error;
        QCOMPARE(StationStateFile::load(path, m, &error), StationStateFile::LoadResult::Failed);
        // The message must name both the reason and the file's path.
        QVERIFY2(error.contains(why) && error.contains(path), qPrintable(error));
        // Nothing of it was taken over, so nothing is lost when the user mends it.
        QCOMPARE(m.currentFlow(), 0);
        QCOMPARE(m.flow(0), FlowProfile());
        QCOMPARE(m.flow(1), FlowProfile());
    }

    void failedSaveReportsThePlatformError()
    {
        StationModel m;
        QString error;
        // The directory does not exist, so the save cannot even open the file.
        QVERIFY(!StationStateFile::save(QStringLiteral("/nonexistent-dir/s.json"), m, &error));
        // The message starts with the path and ": ", followed by the platform's error text.
        QVERIFY(error.startsWith(QLatin1String("/nonexistent-dir/s.json: ")));
    }
};

QTEST_GUILESS_MAIN(TestStationStateFile)
#include "test_station_state_file.moc"
