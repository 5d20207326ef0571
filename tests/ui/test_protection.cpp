// The protection passwords, the first start and Begin's login on the main window.

#include <memory>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "link/station_link.h"
#include "profiles/profile_table.h"
#include "shell/ini_file.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"
#include "support/file_bytes.h"
#include "support/frames.h"
#include "ui/live_panel.h"
#include "ui/modal_watcher.h"
#include "ui/profile_page.h"
#include "ui/protection_password_dialog.h"
#include "ui/tfrm_comm.h"
#include "ui/tfrm_comm_actions.h"
#include "ui/tfrm_logon.h"
#include "ui/ui_language.h"
#include "users/operation_log.h"
#include "users/user_record.h"

// Clicks after the watcher's handler has returned: a message box the click opens is then
// answered by the watcher too (its timer does not fire inside its own handler).
inline void later(QAbstractButton* b)
{
    // b is the timer's context object, so the click is dropped if the button is destroyed before
    // the zero-length timer fires.
    QTimer::singleShot(0, b, &QAbstractButton::click);
}

namespace {
// Expected text of the box that refuses Begin without a login; it is compared exactly.
const QString kRefusal = QStringLiteral("你没有登录，不能对MCU操作！提示: 选择菜单\"通讯\"-->\"登录\"进行登录.");

// Fills the first field of a protection window (and the confirmation when shown) and clicks
// its action button.
std::function<bool(QDialog*)> typePassword(const QString& text)
{
    // Returns false for any window that is not a ProtectionPasswordDialog, leaving that window to
    // the watcher. Edit2 is filled even when the confirmation is hidden, so one handler serves
    // every mode.
    return [text](QDialog* w) {
        auto* d = qobject_cast<ProtectionPasswordDialog*>(w);
        if (!d)
            return false;
        d->Edit1->setText(text);
        d->Edit2->setText(text);
        later(d->Button1);
        return true;
    };
}
} // namespace

// Each test gets a fresh program folder with a data folder, a separate system folder for the
// password file, and a reset fake port. The port and clock are members, so they outlive every
// window that start() creates.
class TestProtection : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_systemDir;
    FakePort m_port;
    FakeClock m_clock;

    // The password file lives in the system folder, not in the program folder.
    QString passwordFile() const { return m_systemDir->filePath("IRpaswd.ini"); }
    void writePasswords(const QString& key, const QString& value)
    {
        IniFile pw(passwordFile());
        QVERIFY(pw.writeString("IRPaswd", key, value));
    }

    // The main window shown (first show done), with its first-show dialogs left to `watcher`.
    std::unique_ptr<TfrmComm> start()
    {
        // The window works on the temporary program folder and talks through the fake port and
        // clock.
        auto frm = std::make_unique<TfrmComm>(ProgramPaths(m_dir->path()), &m_port, &m_clock);
        QSignalSpy shown(frm.get(), &TfrmComm::firstShowDone);
        frm->show();
        // Waits up to 10 s for firstShowDone, so the first-show dialogs are already handled by the
        // watcher when the test goes on; returns null if the signal never comes.
        if (!shown.wait(10000))
            return nullptr;
        return frm;
    }
    // Hello answered and an idle station: the button shows Begin.
    void stationIdle()
    {
        m_port.inject(QByteArray("\x55", 1));
        StationStatus idle;
        idle.setCelsius(true);
        m_port.inject(wireFrame(idle));
        // Writes made up to this point are dropped, so beginSent and the empty-writes checks see
        // only what later clicks send.
        m_port.writes.clear();
    }
    bool beginSent() const
    {
        for (const QByteArray& w : m_port.writes) {
            // Looks at the second byte of each write; a value of 6 in its low three bits is what
            // these tests count as Begin.
            if ((uint8_t(w[1]) & 0x07) == 0x06)
                return true;
        }
        return false;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QDir(m_dir->path()).mkpath("data");
        m_systemDir = std::make_unique<QTemporaryDir>();
        // TAMSEL_SYSTEM_DIR points the program at the temporary system folder, so passwordFile()
        // is the file the window reads and writes.
        qputenv("TAMSEL_SYSTEM_DIR", m_systemDir->path().toLocal8Bit());
        IniFile settings(m_dir->filePath("data/CommConfig.ini"));
        QVERIFY(settings.writeInteger("Option", "language", 0));
        // A fresh port drops the writes and injected bytes left by the previous test.
        m_port = FakePort();
    }

    void storedLoginPasswordRefusesBeginUntilLogin()
    {
        writePasswords("inistoin", "0");
        writePasswords("Login", "Pw");
        auto frm = start();
        QVERIFY(frm);
        // A stored Login password leaves the station locked at start.
        QVERIFY(!frm->session().stationUnlocked());
        stationIdle();
        ModalWatcher watcher;

        // The refusal is Chinese in the English interface too.
        QTest::mouseClick(frm->livePanel()->btnStart, Qt::LeftButton);
        QCOMPARE(watcher.seen, QStringList{kRefusal});
        QVERIFY(!beginSent());

        // A wrong letter case is refused; the right password unlocks for the run.
        int tries = 0;
        watcher.onDialog = [&](QDialog* w) {
            auto* d = qobject_cast<TfrmIRPassSet*>(w);
            if (!d || d->mode() != ProtectionPasswordDialog::LoginMode)
                return false;
            // The first try is "pw" and the second "Pw": only the exact letter case is accepted.
            d->Edit1->setText(tries++ == 0 ? "pw" : "Pw");
            later(d->Button1);
            return true;
        };
        watcher.seen.clear();
        frm->actions().actnIRProtect->trigger();
        QCOMPARE(watcher.seen,
                 (QStringList{"frmIRPassSet", "passwords aren't increct!", "frmIRPassSet", "have logined Success."}));
        QVERIFY(frm->session().stationUnlocked());
        // Logging in does not rewrite the stored password.
        QCOMPARE(IniFile(passwordFile()).readString("IRPaswd", "Login"), QStringLiteral("Pw"));

        QTest::mouseClick(frm->livePanel()->btnStart, Qt::LeftButton);
        QVERIFY(beginSent());
    }

    void settingLoginPasswordActsAtTheNextStart_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        // In both rows the first run ends unlocked; they differ only at the next start.
        QTest::newRow("set") << "Secret"
                             << "You have setted login password successfully, and you can change mcu's parameters "
                                "after login next time.";
        QTest::newRow("removed") << ""
                                 << "You have canceled the login password.";
    }
    void settingLoginPasswordActsAtTheNextStart()
    {
        QFETCH(QString, password);
        QFETCH(QString, message);
        // inistoin 1 asks for the first-start window, and the empty Login locks nothing yet.
        writePasswords("inistoin", "1");
        writePasswords("Login", "");
        {
            // The first start offers the window in set mode with empty fields.
            ModalWatcher watcher;
            watcher.onDialog = [&](QDialog* w) {
                auto* d = qobject_cast<TfrmIRPassSet*>(w);
                // Handles only the set-mode window with an empty first field, so any other window
                // is left unanswered here.
                if (!d || d->mode() != ProtectionPasswordDialog::SetMode || !d->Edit1->text().isEmpty())
                    return false;
                return typePassword(password)(w);
            };
            auto frm = start();
            QVERIFY(frm);
            QCOMPARE(watcher.seen, (QStringList{"frmIRPassSet", message}));
            QVERIFY(frm->session().stationUnlocked());
            IniFile pw(passwordFile());
            QCOMPARE(pw.readString("IRPaswd", "Login"), password);
            // The first start clears inistoin, read back with a default of true so that a missing
            // key would fail the check.
            QCOMPARE(pw.readBool("IRPaswd", "inistoin", true), false);
        }
        // Next start: locked when a password was set, and no first-start window.
        ModalWatcher watcher;
        auto frm = start();
        QVERIFY(frm);
        QVERIFY(watcher.seen.isEmpty());
        // Locked again exactly when a non-empty password was stored.
        QCOMPARE(frm->session().stationUnlocked(), password.isEmpty());
    }

    void cancelledFirstStartAsksNeverAgain()
    {
        // No password file at all, and a profile backup to offer.
        QDir(m_dir->path()).mkpath("ParamBAK");
        // A two-byte backup file is enough to make the window offer to load it.
        writeAll(m_dir->filePath("ParamBAK/model.irl"), QByteArray(2, '\0'));
        {
            ModalWatcher watcher;
            // No answers the backup question; the password window gets no handler.
            watcher.boxAnswer = QMessageBox::No;
            auto frm = start();
            QVERIFY(frm);
            QCOMPARE(watcher.seen,
                     (QStringList{"frmIRPassSet",
                                  "The old Parameters backup file has been founded,would you like to Load it?"}));
        }
        const IniFile pw(passwordFile());
        // Cancelling stores no Login key but still sets inistoin to false, so the next start asks
        // nothing and stays unlocked.
        QVERIFY(!pw.contains("IRPaswd", "Login"));
        QCOMPARE(pw.readBool("IRPaswd", "inistoin", true), false);
        ModalWatcher watcher;
        auto frm = start();
        QVERIFY(frm);
        QVERIFY(watcher.seen.isEmpty());
        QVERIFY(frm->session().stationUnlocked());
    }

    void parameterPasswordProtectsTheTableUntilUnlocked()
    {
        writePasswords("inistoin", "0");
        writePasswords("prameter protection list", "Abc");
        auto frm = start();
        QVERIFY(frm);
        // A stored parameter password locks the list and makes the profile table read-only at
        // start.
        QVERIFY(frm->parameterListLocked());
        QVERIFY(frm->profilePage()->table().isReadOnly());

        ModalWatcher watcher;
        watcher.onDialog = typePassword("Abc");
        frm->actions().actnParamProtect->trigger();
        // The window reported here is named frmParameterpass.
        QCOMPARE(watcher.seen, (QStringList{"frmParameterpass", "a correct password."}));
        QVERIFY(!frm->parameterListLocked());
        QVERIFY(!frm->profilePage()->table().isReadOnly());

        // Set mode now: removing the password changes the file only.
        watcher.seen.clear();
        watcher.onDialog = typePassword("");
        frm->actions().actnParamProtect->trigger();
        QCOMPARE(watcher.seen, (QStringList{"frmParameterpass", "You have canceled the parameters password."}));
        IniFile pw(passwordFile());
        QCOMPARE(pw.readString("IRPaswd", "prameter protection list"), QString());
        // inistoin2=0 is checked in the raw file text rather than through IniFile.
        QVERIFY(readAll(passwordFile()).contains("inistoin2=0"));
    }

    void settingParameterPasswordLeavesTheTableEditable()
    {
        writePasswords("inistoin", "0");
        auto frm = start();
        QVERIFY(frm);
        ModalWatcher watcher;
        watcher.onDialog = [](QDialog* w) {
            // Cancelled: nothing stored, inistoin2 still written.
            w->reject();
            return true;
        };
        frm->actions().actnParamProtect->trigger();
        QVERIFY(readAll(passwordFile()).contains("inistoin2=0"));
        // The rejected window stored no parameter password key.
        QVERIFY(!IniFile(passwordFile()).contains("IRPaswd", "prameter protection list"));

        watcher.onDialog = typePassword("New");
        frm->actions().actnParamProtect->trigger();
        QCOMPARE(watcher.seen.last(), QStringLiteral("You have setted parameters password success，and can changed "
                                                     "parameters after inputting password next."));
        QVERIFY(!frm->parameterListLocked());
        QVERIFY(!frm->profilePage()->table().isReadOnly());
        // Only a new start applies the stored password, which makes the table read-only.
        frm.reset();
        frm = start();
        QVERIFY(frm->profilePage()->table().isReadOnly());
    }

    void boardChangeWithLoginIsLogged()
    {
        writePasswords("inistoin", "0");
        {
            IniFile settings(m_dir->filePath("data/CommConfig.ini"));
            // With ChangePCBMode set, Begin on a different board goes through the logon window.
            QVERIFY(settings.writeBool("Option", "ChangePCBMode", true));
        }
        // A single user with employee number E7, password pw and name Zhang.
        QVERIFY(SaveUserList({UserRecord::made("E7", "pw", "Zhang", "QA", "")}, m_dir->path()));
        auto frm = start();
        QVERIFY(frm);
        stationIdle();
        ProfileTable& table = frm->profilePage()->table();
        const int a = table.appendRow();
        table.SetCell(1, a, "A");
        const int b = table.appendRow();
        table.SetCell(1, b, "B");
        table.MakeCurrent(b);
        // currentLc is 0-based: a - 1 names row a, "A", as the board in use, while row b is
        // current.
        frm->programSettings().currentLc = a - 1;
        frm->actions().menuQuickUp->setChecked(true);

        ModalWatcher watcher;
        bool cancel = true;
        // Answers only the logon window that asks about leaving "A", and only once cancel is
        // false; otherwise the window is left unhandled.
        watcher.onDialog = [&](QDialog* w) {
            auto* d = qobject_cast<TfrmLogon*>(w);
            if (!d)
                return false;
            if (d->Label7->text() != "Are you sure to exit the board\"A\"?" || cancel)
                return false;
            // The employee number is typed in lower case; the logon still succeeds against E7, and
            // the log keeps "e7" as typed.
            d->ComboBox1->setEditText("e7");
            d->Edit1->setText("pw");
            d->Edit4->setText("shift 2");
            later(d->Button1);
            return true;
        };
        // Cancelled: no entry, nothing sent.
        QTest::mouseClick(frm->livePanel()->btnStart, Qt::LeftButton);
        // With the logon unanswered, no log file exists and nothing reached the port.
        QVERIFY(!QFileInfo::exists(operationLogFile(m_dir->path())));
        QVERIFY(m_port.writes.isEmpty());

        cancel = false;
        QTest::mouseClick(frm->livePanel()->btnStart, Qt::LeftButton);
        QVERIFY(beginSent());
        QList<OperationRecord> log;
        QVERIFY(ReadOperationLog(operationLogFile(m_dir->path()), log));
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].text(OperationRecord::EmployeeNo), QStringLiteral("e7"));
        QCOMPARE(log[0].text(OperationRecord::Name), QStringLiteral("Zhang"));
        QCOMPARE(log[0].text(OperationRecord::Remark), QStringLiteral("shift 2"));
        // The entry records the old and new boards along with the remark.
        QCOMPARE(log[0].text(OperationRecord::OldProfile), QStringLiteral("A"));
        QCOMPARE(log[0].text(OperationRecord::NewProfile), QStringLiteral("B"));
        // The typed employee number becomes the user code.
        QCOMPARE(frm->programSettings().userCode, QStringLiteral("e7"));

        // The row already current: Begin again asks nothing and logs nothing.
        watcher.seen.clear();
        m_port.writes.clear();
        QTest::mouseClick(frm->livePanel()->btnStart, Qt::LeftButton);
        QVERIFY(watcher.seen.isEmpty());
        QVERIFY(ReadOperationLog(operationLogFile(m_dir->path()), log));
        QCOMPARE(log.size(), 1);
    }

    void unwritableLogAbandonsTheBoardChange()
    {
        writePasswords("inistoin", "0");
        // A folder named OpRec.dat takes the place of the log file, so the log write fails.
        QVERIFY(QDir(m_dir->path()).mkpath("data/OpRec.dat"));
        auto frm = start();
        QVERIFY(frm);
        stationIdle();
        ProfileTable& table = frm->profilePage()->table();
        table.SetCell(1, table.appendRow(), "A");
        const int b = table.appendRow();
        table.SetCell(1, b, "B");
        table.MakeCurrent(b);
        // -1 means no board is in use, hence the empty quotes in the question.
        frm->programSettings().currentLc = -1;
        frm->actions().menuQuickUp->setChecked(true);
        ModalWatcher watcher;
        QTest::mouseClick(frm->livePanel()->btnStart, Qt::LeftButton);
        // The yes/no question (no board was current: empty quotes), then the file's message.
        QCOMPARE(watcher.seen.value(0), QStringLiteral("Are you sure to exit the board\"\"?"));
        QVERIFY(watcher.seen.value(1).contains("OpRec.dat"));
        QVERIFY(m_port.writes.isEmpty());
        // currentLc keeps its -1 and nothing was sent.
        QCOMPARE(frm->programSettings().currentLc, -1);
    }
};

QTEST_MAIN(TestProtection)
#include "test_protection.moc"
