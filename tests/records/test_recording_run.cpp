/*
 * Drives a real Recording through a StationLink that runs on a fake port, clock and waits, and
 * checks when samples are taken, what each sample and the header hold, and how the process-values
 * table grows from them. RecordingAdapter is the RecordingTarget the link reaches through its
 * provider; it forwards to its Recording and logs the fake clock's time at each sample. Each test
 * calls station() to put a status frame on the port, then recordOn(), then tick() repeatedly;
 * tick() answers every frame the link writes with the current reply. The last tests use Recording,
 * RecordProfile and ProcessValuesModel directly, without the link.
 */
#include <memory>

#include <QDir>
#include <QtTest>

#include "link/station_link.h"
#include "records/process_values_model.h"
#include "records/record_profile.h"
#include "records/recording.h"
#include "shell/station_session.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"
#include "support/fake_waits.h"
#include "support/frames.h"

namespace {

// The record window as the link sees it, over a real Recording.
class RecordingAdapter : public RecordingTarget
{
public:
    // Only a reference is held, so the session must outlive the adapter; the fixture declares
    // m_session before m_target, so it does.
    explicit RecordingAdapter(const StationSession& session) : m_session(session) {}
    void setCelsius(bool c) override { record.setCelsius(c); }
    bool isActiveWindow() const override { return true; }
    void RefreshHeaderFromStation(const StationStatus& s) override { record.RefreshHeaderFromStation(s); }
    void ShowHeader() override {}
    // The interval comes from the session at each sample, so a change made by recordOn() applies
    // from the next sample on.
    void TakeSample(const StationStatus& s) override
    {
        record.TakeSample(s, m_session.samplingInterval());
        // Logs 0 when no clock hook is set.
        sampleTicks.append(nowAtSample ? nowAtSample() : 0);
    }

    Recording record;
    QList<uint32_t> sampleTicks;
    std::function<uint32_t()> nowAtSample;

private:
    const StationSession& m_session;
};

// Tb is half of Tc with integer division, so frame(25) gives Tb 12. The default output flags 0x0F
// set none of the eight sample flags, as the "all off" row of sampleTakesTemperaturesAndFlags
// shows.
StationStatus frame(uint16_t tc, uint8_t stateFlags = 0, uint8_t outputFlags = 0x0F)
{
    StationStatus s;
    s.setWord(StationStatus::Word::Tc, tc);
    s.setWord(StationStatus::Word::Tb, uint16_t(tc / 2));
    s.setByte(StationStatus::StateFlagsOffset, stateFlags);
    s.setByte(StationStatus::OutputFlagsOffset, outputFlags);
    s.setCelsius(true);
    return s;
}

} // namespace

class TestRecordingRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstSampleComesOneIntervalLaterAtTimeZero();
    void lateTicksCatchUpByWholeIntervals();
    void deleteRestartsAtZeroAndDropsTheDots();
    void recordingAgainKeepsTheDots();
    void overlayIsAnchoredOnlyWhereTheStepCodeChanges_data();
    void overlayIsAnchoredOnlyWhereTheStepCodeChanges();
    void sampleTakesTemperaturesAndFlags_data();
    void sampleTakesTemperaturesAndFlags();
    void headerTakesTheStationsProfile();
    void processTableGrowsRowByRow();

private:
    // The station answers every frame the link sends with `reply`.
    void tick(uint32_t ms);
    // A status frame arrives; the station keeps answering with it.
    void station(const StationStatus& s)
    {
        m_reply = s;
        m_port.inject(wireFrame(s));
    }
    void recordOn(float interval);

    FakePort m_port;
    FakeClock m_clock;
    FakeWaits m_waits;
    // Declared before the link and the adapter, which both refer to it, so it is destroyed after
    // them.
    StationSession m_session{ProgramPaths(QDir::tempPath())};
    std::unique_ptr<StationLink> m_link;
    std::unique_ptr<RecordingAdapter> m_target;
    StationStatus m_reply;
};

void TestRecordingRun::init()
{
    m_link = std::make_unique<StationLink>(m_port, m_clock, m_session, &m_waits);
    m_target = std::make_unique<RecordingAdapter>(m_session);
    // Points sampleTicks at the fake clock, so tests can compare when samples were taken.
    m_target->nowAtSample = [this] { return m_clock.now(); };
    m_target->record.isNewRecord = true;
    // The link asks the provider for its target each time, so the provider must not outlive
    // m_target.
    m_link->setRecordingTargetProvider([this]() -> RecordingTarget* { return m_target.get(); });
    // Default answer for the link's polls until a test calls station().
    m_reply = frame(25);
    m_link->toggleCommunication();
    m_link->sayHello();
    m_port.inject(QByteArray("\x55", 1));
    // Writes made during setup are dropped, so tick() answers only frames the link sends during
    // the test.
    m_port.writes.clear();
}

void TestRecordingRun::cleanup()
{
    // The link goes first because its provider returns a pointer into m_target.
    m_link.reset();
    m_target.reset();
}

void TestRecordingRun::tick(uint32_t ms)
{
    m_clock.advance(ms);
    m_link->tick();
    // The station answers once per tick, and only when the link sent something.
    if (!m_port.writes.isEmpty()) {
        m_port.writes.clear();
        m_port.inject(wireFrame(m_reply));
    }
}

void TestRecordingRun::recordOn(float interval)
{
    // Set before startRecording and the link switch-on, because TakeSample reads the interval from
    // the session.
    m_session.setSamplingInterval(interval);
    // Starts from the link's current status image, which is the frame station() injected.
    m_target->record.startRecording(m_link->statusImage(), interval);
    m_link->recordingSwitchedOn();
}

void TestRecordingRun::firstSampleComesOneIntervalLaterAtTimeZero()
{
    station(m_reply);
    const uint32_t start = m_clock.now();
    recordOn(0.5f);
    QCOMPARE(m_target->record.header.sampleInterval, 0.5f);
    // Eight ticks of 60 ms reach 480 ms, still short of the 500 ms deadline; the ninth tick, at
    // 540 ms, takes the first sample.
    for (int i = 0; i < 8; ++i)
        tick(60); // 480 ms: not yet
    QCOMPARE(m_target->record.samples.size(), 0);
    tick(60);
    QCOMPARE(m_target->record.samples.size(), 1);
    QCOMPARE(m_target->sampleTicks.first(), start + 540);
    // The first sample is stamped 0 even though it arrives 540 ms after the start.
    QCOMPARE(m_target->record.samples[0].time, 0.0f);
    while (m_target->record.samples.size() < 4)
        tick(60);
    QCOMPARE(m_target->record.samples[1].time, 0.5f);
    QCOMPARE(m_target->record.samples[2].time, 1.0f);
    QCOMPARE(m_target->record.samples[3].time, 1.5f);
}

void TestRecordingRun::lateTicksCatchUpByWholeIntervals()
{
    station(m_reply);
    const uint32_t start = m_clock.now();
    recordOn(0.5f);
    // Deadlines start + 500, 1000, 1500, 2000; the first tick comes 1400 ms late.
    tick(1400);
    // A late tick takes only one sample, and the deadline moves on by one interval, to 1000, which
    // is still past, so the next tick samples again.
    QCOMPARE(m_target->record.samples.size(), 1);
    tick(60);
    tick(60);
    QCOMPARE(m_target->record.samples.size(), 3); // at 1460 and 1520: the schedule is met
    tick(60);
    QCOMPARE(m_target->record.samples.size(), 3);
    // After the catch-up samples at 1460 and 1520, the next deadline is 2000, which the tick at
    // 1580 has not reached.
    QCOMPARE(m_link->supervision().nextSampleTick, start + 2000);
    QCOMPARE(m_target->record.samples[2].time, 1.0f);
}

void TestRecordingRun::deleteRestartsAtZeroAndDropsTheDots()
{
    station(m_reply);
    recordOn(1.0f);
    // Added before any sample, to show that deleteRecording() drops it.
    m_target->record.dots.append({1, 25, 12});
    while (m_target->record.samples.size() < 3)
        tick(60);
    // Deleted while the link keeps recording: the times restart at 0 and the first dT is 0 again.
    m_target->record.deleteRecording();
    QVERIFY(m_target->record.samples.isEmpty());
    QVERIFY(m_target->record.dots.isEmpty());
    while (m_target->record.samples.size() < 2)
        tick(60); // recording goes on
    QCOMPARE(m_target->record.samples[0].time, 0.0f);
    QCOMPARE(m_target->record.samples[1].time, 1.0f);
    QCOMPARE(m_target->record.samples[0].dT, 0.0f);
}

void TestRecordingRun::recordingAgainKeepsTheDots()
{
    station(m_reply);
    recordOn(1.0f);
    while (m_target->record.samples.size() < 3)
        tick(60);
    m_target->record.dots.append({2, 25, 12});
    // Switching off through the session and on again clears the samples, keeps the dots and takes
    // the new interval.
    m_session.setRecording(false);
    recordOn(1.5f);
    QVERIFY(m_target->record.samples.isEmpty());
    QCOMPARE(m_target->record.dots.size(), 1);
    QCOMPARE(m_target->record.header.sampleInterval, 1.5f);
    while (m_target->record.samples.size() < 2)
        tick(60);
    QCOMPARE(m_target->record.samples[1].time, 1.5f);
}

void TestRecordingRun::overlayIsAnchoredOnlyWhereTheStepCodeChanges_data()
{
    QTest::addColumn<int>("stepAtStart");
    QTest::addColumn<int>("stepLater");
    QTest::addColumn<int>("fromEntry");
    // fromEntry is 1 when the run enters 0x2D and 0 when it leaves it.
    QTest::newRow("entering 0x2D") << 0x05 << 0x2D << 1;
    QTest::newRow("leaving 0x2D") << 0x2D << 0x2E << 0;
    // Fan and pump bits do not belong to the step code.
    QTest::newRow("entering, fan and pump on") << 0x05 << (0xC0 | 0x2D) << 1;
}

void TestRecordingRun::overlayIsAnchoredOnlyWhereTheStepCodeChanges()
{
    QFETCH(int, stepAtStart);
    QFETCH(int, stepLater);
    QFETCH(int, fromEntry);
    Recording& r = m_target->record;
    station(frame(100, uint8_t(stepAtStart)));
    recordOn(0.5f);
    // inStep reflects only the step code at the start.
    QCOMPARE(r.inStep, stepAtStart == 0x2D);
    while (r.samples.size() < 3)
        tick(60);
    QCOMPARE(int(r.header.overlayOn), 0); // the state at the start is no anchor
    // The step changes after three samples, so samples[3] is the first one to see it and becomes
    // the anchor.
    station(frame(150, uint8_t(stepLater)));
    while (r.samples.size() < 5)
        tick(60);
    QCOMPARE(int(r.header.overlayOn), 1);
    QCOMPARE(int(r.header.overlayFromEntry), fromEntry);
    QCOMPARE(r.header.overlayTime, r.samples[3].time);
    const float anchor = r.header.overlayTime;
    while (r.samples.size() < 7)
        tick(60);
    QCOMPARE(r.header.overlayTime, anchor); // no change, no new anchor
}

void TestRecordingRun::sampleTakesTemperaturesAndFlags_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("output");
    QTest::addColumn<QByteArray>("flags"); // fan pump bottom top inside outside up down
    QTest::newRow("all off") << 0x00 << 0x0F << QByteArray("\0\0\0\0\0\0\0\0", 8);
    QTest::newRow("outputs 0x00") << 0x00 << 0x00 << QByteArray("\0\0\0\0\1\1\1\1", 8);
    QTest::newRow("outputs 0x3F") << 0x00 << 0x3F << QByteArray("\0\0\1\1\0\0\0\0", 8);
    QTest::newRow("fan") << 0x80 << 0x0F << QByteArray("\1\0\0\0\0\0\0\0", 8);
    QTest::newRow("pump, bottom heater, fan outside") << 0x40 << 0x2B << QByteArray("\0\1\1\0\0\1\0\0", 8);
}

void TestRecordingRun::sampleTakesTemperaturesAndFlags()
{
    QFETCH(int, state);
    QFETCH(int, output);
    QFETCH(QByteArray, flags);
    Recording r;
    // The first sample at Tc 200 makes the second one's dT 65535 − 200 = 65335.
    r.TakeSample(frame(200), 0.5f);
    // Tc 65535 checks that the word is read as unsigned.
    StationStatus s = frame(65535, uint8_t(state), uint8_t(output));
    s.setWord(StationStatus::Word::Tb, 180);
    QVERIFY(r.TakeSample(s, 0.5f));
    const RecordSample& x = r.samples[1];
    QCOMPARE(x.tc, 65535.0f);
    QCOMPARE(x.tb, 180.0f);
    QCOMPARE(x.dT, 65335.0f);
    // Same order as the flags column of the data table.
    const uint8_t got[8] = {x.fan,       x.pump,       x.bottomHeater, x.topHeater,
                            x.fanInside, x.fanOutside, x.topHeaterUp,  x.topHeaterDown};
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(got), 8), flags);
}

void TestRecordingRun::headerTakesTheStationsProfile()
{
    using W = StationStatus::Word;
    StationStatus s;
    // S3 is 40000, above the signed 16-bit range.
    const std::pair<W, int> words[] = {{W::T1, 120}, {W::T2, 140}, {W::TL, 183}, {W::T3, 195},  {W::S1, 50},
                                       {W::T0, 100}, {W::TB, 150}, {W::S2, 45},  {W::S3, 40000}};
    for (const auto& [w, v] : words)
        s.setWord(w, uint16_t(v));
    s.setFlow(7);
    s.setDesoldering(true);
    s.setIrSensor(true);
    s.setCelsius(false);
    Recording r;
    r.RefreshHeaderFromStation(s);
    const RecordHeader& h = r.header;
    QCOMPARE(h.T1, 120.0f);
    QCOMPARE(h.T2, 140.0f);
    QCOMPARE(h.TL, 183.0f);
    QCOMPARE(h.T3, 195.0f);
    QCOMPARE(h.S1, 50.0f);
    QCOMPARE(h.T0, 100.0f);
    QCOMPARE(h.TB, 150.0f);
    QCOMPARE(h.S2, 45.0f);
    QCOMPARE(h.S3, 40000.0f); // unsigned
    QCOMPARE(int(h.Flow), 7);
    QCOMPARE(int(h.desoldering), 1);
    QCOMPARE(int(h.sensorIR), 1);
    QCOMPARE(int(h.celsius), 0);

    const ProfileParameters p = RecordProfile::parametersOf(h);
    QCOMPARE(p.T3, 195.0f);
    QVERIFY(p.desoldering && p.sensorIR && !p.celsius);
    Recording other;
    // Round trip through ProfileParameters into a fresh header, whose reserved bytes must stay
    // zero.
    RecordProfile::applyParameters(other.header, p);
    QCOMPARE(RecordProfile::parametersOf(other.header).S3, 40000.0f);
    QCOMPARE(other.header.reserved, (std::array<uint8_t, 4>{}));
}

void TestRecordingRun::processTableGrowsRowByRow()
{
    ProcessValuesModel model;
    Recording r;
    // State 0x80 gives Fan ON, and output 0x10 gives TopHeater ON with Pump OFF.
    r.TakeSample(frame(25, 0x80, 0x10), 0.5f);
    // extend() returns true when it adds rows.
    QVERIFY(model.extend(r.samples));
    QCOMPARE(model.rowCount(), 1);
    const auto cell = [&](int row, int col) { return model.data(model.index(row, col)).toString(); };
    QCOMPARE(cell(0, ProcessValuesModel::No), QStringLiteral("1"));
    QCOMPARE(cell(0, ProcessValuesModel::Time), QStringLiteral("0.0"));
    QCOMPARE(cell(0, ProcessValuesModel::Tc), QStringLiteral("25"));
    QCOMPARE(cell(0, ProcessValuesModel::Fan), QStringLiteral("ON"));
    QCOMPARE(cell(0, ProcessValuesModel::Pump), QStringLiteral("OFF"));
    QCOMPARE(cell(0, ProcessValuesModel::TopHeater), QStringLiteral("ON"));

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    r.TakeSample(frame(65535), 0.5f);
    r.TakeSample(frame(5), 0.5f);
    QVERIFY(model.extend(r.samples));
    // Both new samples arrive in one rowsInserted signal covering rows 1 to 2.
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.first().at(1).toInt(), 1);
    QCOMPARE(inserted.first().at(2).toInt(), 2);
    QCOMPARE(cell(2, ProcessValuesModel::Time), QStringLiteral("1.0"));
    // Shows the last sample's dT, 5 − 65535.
    QCOMPARE(cell(2, ProcessValuesModel::DTdt), QStringLiteral("-65530"));
    // No new samples, so nothing is added and extend() returns false.
    QVERIFY(!model.extend(r.samples));

    QCOMPARE(model.headerData(ProcessValuesModel::Time, Qt::Horizontal).toString(), QStringLiteral("time(s)"));
    model.setLanguageSource([] { return Language::Chinese; });
    // The language source changes translated headers; Tb has no translation and stays as it is.
    QCOMPARE(model.headerData(ProcessValuesModel::Time, Qt::Horizontal).toString(), QStringLiteral("时间(s)"));
    QCOMPARE(model.headerData(ProcessValuesModel::Tb, Qt::Horizontal).toString(), QStringLiteral("Tb"));
    model.clear();
    QCOMPARE(model.rowCount(), 0);
    // fill() rebuilds the table from all samples after clear().
    model.fill(r.samples);
    QCOMPARE(model.rowCount(), 3);
}

QTEST_GUILESS_MAIN(TestRecordingRun)
#include "test_recording_run.moc"
