// The protection passwords and the board-change login against tamsel-station: a stored
// login password keeps Begin from the station until "IR protection" unlocks it (Exit always
// stops a running process), and a
// board change under "Employee No." is logged with the operator who logged in.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "profiles/profile_table.h"
#include "shell/ini_file.h"
#include "station_setup.h"
#include "ui/live_panel.h"
#include "ui/modal_watcher.h"
#include "ui/profile_page.h"
#include "ui/protection_password_dialog.h"
#include "link/station_link.h"
#include "ui/tfrm_comm.h"
#include "ui/tfrm_comm_actions.h"
#include "ui/tfrm_logon.h"
#include "users/operation_log.h"
#include "users/user_record.h"

// Clicks after the watcher's handler has returned: a message box the click opens is then
// answered by the watcher too (its timer does not fire inside its own handler).
inline void later(QAbstractButton* b)
{
    QTimer::singleShot(0, b, &QAbstractButton::click);
}

class TestProtectionStation : public QObject
{
    Q_OBJECT

private slots:
    void loginUnlocksBeginAndBoardChangeIsLogged()
    {
        StationSetup s;
        QVERIFY(s.startStation({QStringLiteral("--speed"), QStringLiteral("50")}));
        QVERIFY(s.makeProgramFolder());
        {
            IniFile ini(s.settingsFile());
            QVERIFY(ini.writeBool("Option", "ChangePCBMode", true));
            IniFile pw(s.passwordFile());
            QVERIFY(pw.writeString("IRPaswd", "Login", "Station1"));
        }
        QVERIFY(SaveUserList({UserRecord::made("E7", "pw", "Zhang", "QA", "")}, s.program));

        s.makeWindow();
        s.frm->show();
        QTRY_COMPARE_WITH_TIMEOUT(s.frm->statusPanelText(0), QStringLiteral("hello success!"), 10000);
        LivePanel* p = s.frm->livePanel();
        QTRY_COMPARE_WITH_TIMEOUT(p->btnStart->text(), QStringLiteral("Begin"), 10000);
        // The station's first status frame has arrived (Begin is refused before it).
        QTRY_COMPARE_WITH_TIMEOUT(s.frm->link().statusImage().byte(0), uint8_t(0xFF), 10000);

        // Locked: Begin is refused in Chinese and the station starts nothing.
        ModalWatcher watcher;
        QTest::mouseClick(p->btnStart, Qt::LeftButton);
        QCOMPARE(watcher.seen.value(0),
                 QStringLiteral("你没有登录，不能对MCU操作！提示: 选择菜单\"通讯\"-->\"登录\"进行登录."));
        QTRY_VERIFY_WITH_TIMEOUT(s.station->count(QStringLiteral("poll flow=0")) >= 3, 10000);
        QCOMPARE(s.station->count(QStringLiteral("start flow=0")), 0);

        // "IR protection" with the password, then Begin starts the process.
        watcher.onDialog = [](QDialog* w) {
            auto* d = qobject_cast<TfrmIRPassSet*>(w);
            if (!d)
                return false;
            d->Edit1->setText(QStringLiteral("Station1"));
            later(d->Button1);
            return true;
        };
        s.frm->actions().actnIRProtect->trigger();
        QCOMPARE(watcher.seen.last(), QStringLiteral("have logined Success."));
        QTest::mouseClick(p->btnStart, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(s.station->count(QStringLiteral("start flow=0")) == 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(p->btnStart->text(), QStringLiteral("Exit"), 10000);
        // Locked again while the process runs (as after a restart of the program): Exit is a
        // safety action and still stops the station, without the refusal.
        s.frm->session().setStationUnlocked(false);
        const int refusalsBefore = watcher.seen.size();
        QTest::mouseClick(p->btnStart, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(s.station->count(QStringLiteral("stop")) >= 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(p->btnStart->text(), QStringLiteral("Begin"), 10000);
        QCOMPARE(watcher.seen.size(), refusalsBefore);
        s.frm->session().setStationUnlocked(true);

        // A board change with "Employee No." on: the login, one log entry, the profile written
        // to the station, then the process.
        ProfileTable& table = s.frm->profilePage()->table();
        const int a = table.appendRow();
        table.SetCell(1, a, QStringLiteral("Board A"));
        const int b = table.appendRow();
        table.SetCell(1, b, QStringLiteral("Board B"));
        table.MakeCurrent(b);
        s.frm->programSettings().currentLc = a - 1;
        s.frm->actions().menuQuickUp->setChecked(true);
        watcher.onDialog = [](QDialog* w) {
            auto* d = qobject_cast<TfrmLogon*>(w);
            if (!d)
                return false;
            d->ComboBox1->setEditText(QStringLiteral("E7"));
            d->Edit1->setText(QStringLiteral("pw"));
            d->Edit4->setText(QStringLiteral("night shift"));
            later(d->Button1);
            return true;
        };
        const int writesBefore = s.station->count(QStringLiteral("write run=00"));
        QTest::mouseClick(p->btnStart, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(s.station->count(QStringLiteral("start flow=0")) == 2, 10000);
        QVERIFY(s.station->count(QStringLiteral("write run=00")) > writesBefore);

        QList<OperationRecord> log;
        QVERIFY(ReadOperationLog(operationLogFile(s.program), log));
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].text(OperationRecord::EmployeeNo), QStringLiteral("E7"));
        QCOMPARE(log[0].text(OperationRecord::Name), QStringLiteral("Zhang"));
        QCOMPARE(log[0].text(OperationRecord::Department), QStringLiteral("QA"));
        QCOMPARE(log[0].text(OperationRecord::Remark), QStringLiteral("night shift"));
        QCOMPARE(log[0].text(OperationRecord::OldProfile), QStringLiteral("Board A"));
        QCOMPARE(log[0].text(OperationRecord::NewProfile), QStringLiteral("Board B"));
        s.frm.reset();
    }
};

QTEST_MAIN(TestProtectionStation)
#include "test_protection_station.moc"
