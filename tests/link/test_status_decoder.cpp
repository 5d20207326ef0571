/*
 * Tests how a received status frame becomes panel state and what the station link does on each
 * frame. A table-driven test feeds `decodePanelState` frames built by `withBytes` and compares
 * check boxes, labels, the start button and unit texts in both languages. The other slots drive a
 * `LinkFixture` through `receiveFrame` and check the link's supervision record, the fixture's
 * recorded port writes and waits, and the record-window target. A pending flow change or port
 * reopen is set up first and is checked to finish only on a later frame, and only while
 * communication is on.
 */
#include <QtTest>

#include "link/status_decoder.h"
#include "link_fixture.h"

// Lets `QTest::addColumn<StationStatus>` and `QFETCH` carry whole frames in the data table.
Q_DECLARE_METATYPE(StationStatus)

namespace {
// Joins the check box flags into one '1'/'0' character each, in array order, so a row compares
// them all at once; only the first two set gives "11000000".
QString boxes(const PanelState& p)
{
    QString s;
    for (bool b : p.checkBox)
        s += b ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// Starts from the fixture's default `status()` frame and overwrites only the four flag bytes, so
// temperatures and flow keep their defaults.
StationStatus withBytes(uint8_t control, uint8_t output, uint8_t state, uint8_t setting)
{
    StationStatus s = status();
    s.setByte(StationStatus::ControlFlagsOffset, control);
    s.setByte(StationStatus::OutputFlagsOffset, output);
    s.setByte(StationStatus::StateFlagsOffset, state);
    s.setByte(StationStatus::SettingFlagsOffset, setting);
    return s;
}
} // namespace

namespace {

// The options dialog asked for another flow: the sensor bit waits for the next status frame.
// What the flow change itself sent and waited is left out of the test's view.
void pendFlowChange(LinkFixture& f, bool irSensor)
{
    // Picks a flow that differs from the current one (5 becomes 6, anything else becomes 5) so
    // `applyOptions` sees a change. Clearing the writes and the wait log leaves only what the next
    // frame causes for the checks.
    f.link->applyOptions(f.link->statusImage().flow() == 5 ? 6 : 5, irSensor);
    f.port.writes.clear();
    f.waits.log.clear();
}

} // namespace

class TestStatusDecoder : public QObject
{
    Q_OBJECT
private slots:
    // Each row sets the control, output, state and setting bytes. A setting byte of 1 selects the
    // Celsius text and 0 the Fahrenheit text. The tag is 1 for Begin and 0 for Exit.
    void panelFromFlags_data()
    {
        QTest::addColumn<StationStatus>("frame");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("checkBoxes"); // CheckBox1..8
        QTest::addColumn<QString>("label13");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("unit");

        // OutputFlags bits 3..0 are active low.
        QTest::newRow("outputs 0x00") << withBytes(0, 0x00, 0, 1) << true << "00001111"
                                      << "Soldering"
                                      << "Begin" << 1 << "C-text";
        // With 0x3F the four active-low bits are high, so boxes 5 to 8 are off. Bits 5 and 4 set
        // boxes 3 and 4.
        QTest::newRow("outputs 0x3F") << withBytes(0, 0x3F, 0, 1) << true << "00110000"
                                      << "Soldering"
                                      << "Begin" << 1 << "C-text";
        // State byte 0xC0 sets boxes 1 and 2, while output 0x0F keeps the active-low boxes off.
        QTest::newRow("fan and pump") << withBytes(0, 0x0F, 0xC0, 1) << true << "11000000"
                                      << "Soldering"
                                      << "Begin" << 1 << "C-text";
        // Control 0x02 alone gives Exit with tag 0. The next two rows show that adding bit 0x01
        // brings back Begin.
        QTest::newRow("running 1,0") << withBytes(0x02, 0x0F, 0, 1) << true << "00000000"
                                     << "Soldering"
                                     << "Exit" << 0 << "C-text";
        QTest::newRow("run bits 1,1") << withBytes(0x03, 0x0F, 0, 1) << true << "00000000"
                                      << "Soldering"
                                      << "Begin" << 1 << "C-text";
        QTest::newRow("run bits 0,1") << withBytes(0x01, 0x0F, 0, 1) << true << "00000000"
                                      << "Soldering"
                                      << "Begin" << 1 << "C-text";
        // Control bit 0x08 changes the mode label to Desoldering.
        QTest::newRow("desoldering F") << withBytes(0x08, 0x0F, 0, 0) << true << "00000000"
                                       << "Desoldering"
                                       << "Begin" << 1 << "F-text";
        // The Chinese rows expect built-in texts, not the `UnitTexts` passed in.
        QTest::newRow("chinese running C") << withBytes(0x0A, 0x0F, 0, 1) << false << "00000000"
                                           << "拆焊"
                                           << "退出" << 0 << "℃";
        QTest::newRow("chinese F") << withBytes(0x00, 0x0F, 0, 0) << false << "00000000"
                                   << "焊接"
                                   << "开始" << 1 << "℉";
    }
    // English rows take the unit from the `units` given here, and the same text must appear in
    // both `Label38` and `Label41`.
    void panelFromFlags()
    {
        QFETCH(StationStatus, frame);
        QFETCH(bool, english);
        UnitTexts units;
        units.celsius = QStringLiteral("C-text");
        units.fahrenheit = QStringLiteral("F-text");
        const PanelState p = decodePanelState(frame, english ? Language::English : Language::Chinese, units);
        QTEST(boxes(p), "checkBoxes");
        QTEST(p.Label13, "label13");
        QTEST(p.btnStartCaption, "caption");
        QTEST(p.btnStartTag, "tag");
        QTEST(p.Label38, "unit");
        QTEST(p.Label41, "unit");
    }

    // 0xFFFF must show as 65535, not as a negative number. With Celsius off, 212 is shown as it
    // is, without conversion. An empty `UnitTexts` falls back to the default English degree text.
    void numbersUnsignedAndUnconverted()
    {
        StationStatus s = status(0xFFFF, 212);
        s.setCelsius(false);
        s.setFlow(9);
        const PanelState p = decodePanelState(s, Language::English, UnitTexts());
        QCOMPARE(p.labTc, QStringLiteral("65535"));
        QCOMPARE(p.Label40, QStringLiteral("212"));
        QCOMPARE(p.Label8, QStringLiteral("9"));
        QCOMPARE(p.Label38, QStringLiteral("°F")); // default English text
    }

    // While communication is off, a frame only updates the status image. No panel signal is sent,
    // the pending flow change is kept and nothing is written. Once communication is on, the next
    // frame is decoded and clears the pending action.
    void communicationOffKeepsPanelAndPendingAction()
    {
        LinkFixture f;
        QSignalSpy decoded(f.link.get(), &StationLink::panelStateDecoded);
        pendFlowChange(f, false);
        f.receiveFrame(status(111));
        QCOMPARE(f.link->statusImage().tc(), uint16_t(111));
        QCOMPARE(decoded.count(), 0);
        QCOMPARE(f.link->supervision().pendingAction, PendingAction::FinishFlowChange);
        QCOMPARE(f.target.celsiusCalls, 0);
        QVERIFY(f.port.writes.isEmpty());

        f.communicationOn();
        f.receiveFrame(status(112));
        QCOMPARE(decoded.count(), 1);
        QCOMPARE(decoded[0][0].value<PanelState>().labTc, QStringLiteral("112"));
        QCOMPARE(f.link->supervision().pendingAction, PendingAction::None);
    }

    // Switching on sets the count to 1. A frame that arrives while the target window is inactive
    // leaves the count unchanged.
    void headerRefreshedByThreeFrames()
    {
        LinkFixture f;
        f.communicationOn();
        QCOMPARE(f.link->supervision().headerRefreshCount, uint8_t(1));
        f.target.active = false;
        f.receiveFrame(status()); // an inactive window waits
        QCOMPARE(f.target.headerRefreshes, 0);
        QCOMPARE(f.link->supervision().headerRefreshCount, uint8_t(1));
        QVERIFY(f.target.celsius);

        f.target.active = true;
        // The count after each of four frames: it reaches 0 with the third refresh and stays
        // there.
        const uint8_t expected[] = {2, 3, 0, 0};
        for (uint8_t count : expected) {
            f.receiveFrame(status());
            QCOMPARE(f.link->supervision().headerRefreshCount, count);
        }
        QCOMPARE(f.target.headerRefreshes, 3);
        QCOMPARE(f.target.headerShows, 3);
    }

    // The Celsius flag reaches the target on every frame. With no target the third frame makes no
    // call, so `celsiusCalls` stays at 2.
    void celsiusFlagFollowsEveryFrame()
    {
        LinkFixture f;
        f.communicationOn();
        StationStatus s = status();
        s.setCelsius(false);
        f.receiveFrame(s);
        QVERIFY(!f.target.celsius);
        s.setCelsius(true);
        f.receiveFrame(s);
        QVERIFY(f.target.celsius);
        f.hasTarget = false;
        f.receiveFrame(s); // no record window: nothing to tell, nothing breaks
        QCOMPARE(f.target.celsiusCalls, 2);
    }

    // A language switch does not redecode the panel. English unit text comes from the session's
    // `celsiusText`, while Chinese shows ℃ whatever that setting holds.
    void languageSwitchTakesEffectOnNextFrame()
    {
        LinkFixture f;
        f.communicationOn();
        UnitTexts units;
        units.celsius = QStringLiteral("degC");
        f.session.settings().celsiusText = units.celsius;
        f.receiveFrame(status());
        QCOMPARE(f.link->panelState().btnStartCaption, QStringLiteral("开始"));
        QCOMPARE(f.link->panelState().Label38, QStringLiteral("℃"));

        f.session.setLanguage(Language::English);
        QCOMPARE(f.link->panelState().Label13, QStringLiteral("焊接")); // until a frame arrives
        f.receiveFrame(status());
        const PanelState& p = f.link->panelState();
        QCOMPARE(p.Label13, QStringLiteral("Soldering"));
        QCOMPARE(p.btnStartCaption, QStringLiteral("Begin"));
        QCOMPARE(p.Label38, QStringLiteral("degC"));
        QCOMPARE(p.Label41, QStringLiteral("degC"));
    }

    // Three frames end the start-up header refresh, so the counters reset below count only the
    // flow change.
    void flowChangeFinishedOnNextFrame()
    {
        LinkFixture f;
        f.communicationOn();
        for (int i = 0; i < 3; ++i) // the header refresh of start-up ends
            f.receiveFrame(status());
        f.target.headerRefreshes = 0;
        f.target.headerShows = 0;
        pendFlowChange(f, true);
        f.target.active = false;
        StationStatus s = status();
        s.setFlow(5);
        f.receiveFrame(s);

        // One refresh but no show, because the target window is inactive.
        QCOMPARE(f.target.headerRefreshes, 1);
        QCOMPARE(f.target.headerShows, 0); // not the active window
        QCOMPARE(f.port.writes.size(), 1);
        StationStatus expected = s;
        expected.setCommandBits(true, false, false);
        expected.setIrSensor(true);
        // The single write is the received frame with command bits (true, false, false) and the IR
        // sensor bit from `pendFlowChange` set.
        QCOMPARE(f.port.writes[0], wireFrame(expected));
        QCOMPARE(f.waits.log, QList<QString>{QStringLiteral("B300")});
        QCOMPARE(f.link->supervision().pendingAction, PendingAction::None);
        QCOMPARE(f.link->supervision().headerRefreshCount, uint8_t(1));
        // The tick is taken after the logged wait, so it equals the clock's current time.
        QCOMPARE(f.link->supervision().lastCommandTick, f.clock.now()); // after the wait
    }

    // On a locked station the pending flow change is refused once, even though two frames arrive.
    // The action is then cleared and nothing is written.
    void flowChangeRefusedWhileLocked()
    {
        LinkFixture f;
        f.communicationOn();
        f.session.setStationUnlocked(false);
        QSignalSpy refused(f.link.get(), &StationLink::sendCommandRefused);
        pendFlowChange(f, false);
        f.receiveFrame(status());
        f.receiveFrame(status());
        QCOMPARE(refused.count(), 1);
        QVERIFY(f.port.writes.isEmpty());
        QCOMPARE(f.link->supervision().pendingAction, PendingAction::None);
    }

    // Two accepted settings and three frames give exactly one `reopenRequested`, and the reopen
    // itself runs only from the event loop.
    void baudChangeQueuesExactlyOneReopen()
    {
        LinkFixture f;
        f.alive();
        SerialSettings settings;
        settings.BAUTRATE = 0;
        settings.devicePath = QStringLiteral("/dev/fake");
        f.reopenSettings = settings;
        QSignalSpy requested(f.link.get(), &StationLink::reopenRequested);
        f.link->comPortSettingAccepted(QStringLiteral("9600"), settings);
        f.receiveFrame(status());
        // Asked again before the first reopen is handled.
        f.link->comPortSettingAccepted(QStringLiteral("9600"), settings);
        f.receiveFrame(status());
        f.receiveFrame(status());
        QCOMPARE(requested.count(), 1);
        QCOMPARE(f.port.openCount, 0); // queued, not yet handled
        QVERIFY(f.link->supervision().reopenPending);

        // The first pass reads the reopen settings once and opens the fake device once at 9600
        // baud. The second pass opens nothing more and clears `reopenPending`.
        QCoreApplication::processEvents();
        QCOMPARE(f.reopenSettingsRead, 1);
        QCOMPARE(f.port.openCount, 1);
        QCOMPARE(f.port.lastBaud, 9600);
        QCOMPARE(f.port.lastDevice, QStringLiteral("/dev/fake"));
        QCOMPARE(f.waits.log, (QList<QString>{QStringLiteral("B100"), QStringLiteral("P")}));
        QCoreApplication::processEvents();
        QCOMPARE(f.port.openCount, 1);
        QVERIFY(!f.link->supervision().reopenPending);
    }
};

// Runs under a `QCoreApplication`, so signal spies and queued events work without a GUI.
QTEST_GUILESS_MAIN(TestStatusDecoder)
#include "test_status_decoder.moc"
