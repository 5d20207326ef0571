// The run alarms: which event raises which notice, the options that switch them off,
// acknowledgement, and figures that leave their window raising once per run.

#include <QtTest>

#include "records/process_figures.h"
#include "records/run_alarms.h"

Q_DECLARE_METATYPE(RunAlarms::Notice)

namespace {

using Kind = RunAlarms::Kind;

// A live judgement in which `failed` have left their window for good and the rest are in
// progress.
ProcessJudgement live(std::initializer_list<ProcessFigure> failed)
{
    ProcessJudgement j;
    j.live = true;
    j.verdict = failed.size() ? Verdict::FailSoFar : Verdict::InProgress;
    for (ProcessFigure f : kProcessFigures) {
        j.checks[size_t(f)].figure = f;
        j.checks[size_t(f)].mark = FigureMark::InProgress;
    }
    for (ProcessFigure f : failed)
        j.checks[size_t(f)].mark = FigureMark::FailSoFar;
    return j;
}

} // namespace

class TestRunAlarms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<RunAlarms::Notice>(); }

    // Each event against its switch: raised when on, silent when off; the sound switch
    // only decides whether it sounds.
    void eventsAgainstTheirSwitches_data()
    {
        QTest::addColumn<int>("event"); // 0 end, 1 link lost, 2 peak above its maximum
        QTest::addColumn<bool>("switchedOn");
        QTest::addColumn<bool>("sound");
        for (int event = 0; event < 3; ++event) {
            for (bool on : {true, false}) {
                for (bool sound : {true, false})
                    QTest::addRow("event %d %s %s", event, on ? "on" : "off", sound ? "sound" : "silent")
                        << event << on << sound;
            }
        }
    }
    void eventsAgainstTheirSwitches()
    {
        QFETCH(int, event);
        QFETCH(bool, switchedOn);
        QFETCH(bool, sound);
        RunOptions options;
        options.sound = sound;
        (event == 0   ? options.alarmAtEnd
         : event == 1 ? options.alarmLinkLost
                      : options.alarmFigureOutside) = switchedOn;
        RunAlarms alarms;
        alarms.setOptions(options);
        QSignalSpy raised(&alarms, &RunAlarms::raised);
        if (event == 0)
            alarms.processEnded();
        else if (event == 1)
            alarms.linkLostDuringRun();
        else
            alarms.judge(live({ProcessFigure::Peak}));
        QCOMPARE(raised.size(), switchedOn ? 1 : 0);
        QCOMPARE(alarms.notices().size(), switchedOn ? 1 : 0);
        if (!switchedOn)
            return;
        const auto notice = raised[0][0].value<RunAlarms::Notice>();
        QCOMPARE(int(notice.kind), event);
        QCOMPARE(raised[0][1].toBool(), sound);
        if (event == 2)
            QCOMPARE(notice.figure, ProcessFigure::Peak);
    }

    void noticesStayUntilAcknowledged()
    {
        RunAlarms alarms;
        QSignalSpy changed(&alarms, &RunAlarms::noticesChanged);
        QSignalSpy raised(&alarms, &RunAlarms::raised);
        alarms.linkLostDuringRun();
        alarms.processEnded();
        alarms.linkLostDuringRun(); // raised again: sounds again, no second notice
        QCOMPARE(raised.size(), 3);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(alarms.notices().size(), 2);
        QCOMPARE(alarms.notices()[0].kind, Kind::LinkLost);
        QCOMPARE(alarms.notices()[1].kind, Kind::ProcessEnded);
        alarms.acknowledge();
        QVERIFY(!alarms.hasNotices());
        QCOMPARE(changed.size(), 3);
        alarms.acknowledge(); // nothing left: no change
        QCOMPARE(changed.size(), 3);
    }

    // A figure that stays outside its window raises once per run, however often the run is
    // judged; a second figure raises its own; a new run raises them again.
    void figuresRaiseOncePerRun()
    {
        RunAlarms alarms;
        QSignalSpy raised(&alarms, &RunAlarms::raised);
        alarms.judge(live({}));
        QCOMPARE(raised.size(), 0);
        alarms.judge(live({ProcessFigure::Peak}));
        alarms.judge(live({ProcessFigure::Peak}));
        alarms.acknowledge();
        alarms.judge(live({ProcessFigure::Peak, ProcessFigure::HeatingRate}));
        QCOMPARE(raised.size(), 2);
        QCOMPARE(raised[1][0].value<RunAlarms::Notice>().figure, ProcessFigure::HeatingRate);
        QCOMPARE(alarms.notices().size(), 1); // the peak's was acknowledged
        alarms.runStarted();
        alarms.judge(live({ProcessFigure::Peak}));
        QCOMPARE(raised.size(), 3);
        // A figure still in progress (a peak below its minimum so far) raises nothing.
        ProcessJudgement j = live({});
        j.checks[size_t(ProcessFigure::TimeAboveLiquidus)].mark = FigureMark::InProgress;
        alarms.runStarted();
        alarms.judge(j);
        QCOMPARE(raised.size(), 3);
    }

    void textsNameWhatHappened()
    {
        QVERIFY(RunAlarms::text({Kind::ProcessEnded}).contains(QStringLiteral("ended")));
        QVERIFY(RunAlarms::text({Kind::LinkLost}).contains(QStringLiteral("link")));
        QCOMPARE(RunAlarms::text({Kind::FigureOutside, ProcessFigure::Peak}, QStringLiteral("Peak")),
                 QStringLiteral("Peak has left its process window."));
    }
};

QTEST_GUILESS_MAIN(TestRunAlarms)
#include "test_run_alarms.moc"
