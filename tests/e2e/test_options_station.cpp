// The options dialog against tamsel-station on a pseudo-terminal: the flow and the sensor
// chosen reach the station, and the polls follow the chosen sampling interval.

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "link/station_link.h"
#include "station_setup.h"
#include "ui/live_panel.h"
#include "ui/modal_watcher.h"
#include "ui/tfrm_comm.h"
#include "ui/tfrm_comm_actions.h"
#include "ui/tfrm_setting.h"

class TestOptionsStation : public QObject
{
    Q_OBJECT

    // "Options..." with these choices, then OK.
    static void chooseOptions(TfrmComm& frm, ModalWatcher& watcher, int sensor, int flow, int interval)
    {
        bool shown = false;
        watcher.onDialog = [&](QDialog* d) {
            auto* s = qobject_cast<TfrmSetting*>(d);
            if (!s || shown)
                return s != nullptr;
            shown = true;
            QTimer::singleShot(0, s, [=] {
                s->ComboBox1->setCurrentIndex(sensor);
                s->ComboBox2->setCurrentIndex(flow);
                s->ComboBox3->setCurrentIndex(interval);
                s->Button1->click();
            });
            return true;
        };
        frm.actions().actnOptions->trigger();
        watcher.onDialog = nullptr;
        QVERIFY(shown);
    }

private slots:
    void flowSensorAndIntervalReachTheStation()
    {
        StationSetup s;
        QVERIFY(s.start());
        ModalWatcher watcher;
        QTRY_COMPARE_WITH_TIMEOUT(s.frm->livePanel()->Label8->text(), QStringLiteral("0"), 10000);

        // Flow 3 with the thermocouple: the flow first, the sensor on the next frame.
        chooseOptions(*s.frm, watcher, 0, 3, 3);
        QTRY_VERIFY_WITH_TIMEOUT(s.station->count(QStringLiteral("flow 3")) >= 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(s.station->count(QStringLiteral("write run=00 flow=3 desoldering=1 ir=0 ")) >= 1,
                                 10000);
        QTRY_COMPARE_WITH_TIMEOUT(s.frm->livePanel()->Label8->text(), QStringLiteral("3"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.frm->link().statusImage().isIrSensor(), 10000);

        // The same flow with IR: one command.
        chooseOptions(*s.frm, watcher, 1, 3, 3);
        QTRY_VERIFY_WITH_TIMEOUT(s.station->count(QStringLiteral("write run=00 flow=3 desoldering=1 ir=1 ")) >= 1,
                                 10000);
        QTRY_VERIFY_WITH_TIMEOUT(s.frm->link().statusImage().isIrSensor(), 10000);
        QCOMPARE(s.frm->livePanel()->Label8->text(), QStringLiteral("3"));

        // Interval 2: a poll every 2 s, on the 60 ms tick after it (2.04 s).
        auto polls = [&] { return s.station->count(QStringLiteral("poll flow=3")); };
        const int before = polls();
        QVERIFY(QTest::qWaitFor([&] { return polls() > before; }, 10000));
        QElapsedTimer t;
        t.start();
        QVERIFY(QTest::qWaitFor([&] { return polls() >= before + 3; }, 15000));
        const qint64 twoIntervals = t.elapsed();
        qInfo("two poll intervals: %lld ms", static_cast<long long>(twoIntervals));
        QVERIFY2(twoIntervals >= 3800 && twoIntervals <= 6500, qPrintable(QString::number(twoIntervals)));
        QVERIFY2(watcher.seen.size() == 2, qPrintable(watcher.seen.join(QLatin1Char('|'))));
    }
};

QTEST_MAIN(TestOptionsStation)
#include "test_options_station.moc"
