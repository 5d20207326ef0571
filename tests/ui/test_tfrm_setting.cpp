// The options dialog and its command through the real widgets, on a fake port and clock.

#include <cstring>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QLocale>
#include <QUrl>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "link/station_link.h"
#include "profiles/profile_file.h"
#include "shell/ini_file.h"
#include "shell/run_options.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"
#include "support/file_bytes.h"
#include "support/frames.h"
#include "ui/main_window_fixture.h"
#include "ui/modal_watcher.h"
#include "ui/tfrm_comm.h"
#include "ui/tfrm_comm_actions.h"
#include "ui/tfrm_set_com.h"
#include "ui/tfrm_setting.h"

namespace {

// Flow `flow`, the sensor bit, Celsius; bit 1 of ControlFlags while a process runs.
StationStatus stationFrame(uint8_t flow, bool ir, bool running = false)
{
    // The two temperature words are fixed, so frames differ only in flow, sensor bit and running
    // bit. Tests compare sent bytes against wireFrame of this same frame with a few bits changed.
    StationStatus s;
    s.setWord(StationStatus::Word::Tc, 120);
    s.setWord(StationStatus::Word::Tb, 80);
    s.setCelsius(true);
    s.setIrSensor(ir);
    s.setCommandBits(false, running, false);
    s.setFlow(flow);
    return s;
}

// What the dialog showed when it opened.
struct Shown
{
    QString title;
    QStringList labels;
    QStringList sensorItems;
    // -2 means the value was never read, which keeps it apart from -1, the index a box reports
    // when nothing is selected.
    int sensor = -2;
    int flow = -2;
    QString interval;
    QString savePath;
    bool login = false;
    bool sensorEnabled = false;
    bool flowEnabled = false;
    bool intervalEnabled = false;
};

// Only reads the dialog. The labels are collected in this order: the four labels, the check box,
// then Button4, Button5, Button1 and Button2. A field counts as enabled only when both the box and
// its label are enabled.
Shown look(TfrmSetting* d)
{
    Shown s;
    s.title = d->windowTitle();
    s.labels = {d->Label1->text(),  d->Label2->text(),  d->Label3->text(),  d->Label4->text(), d->CheckBox1->text(),
                d->Button4->text(), d->Button5->text(), d->Button1->text(), d->Button2->text()};
    s.sensorItems = {d->ComboBox1->itemText(0), d->ComboBox1->itemText(1)};
    s.sensor = d->ComboBox1->currentIndex();
    s.flow = d->ComboBox2->currentIndex();
    // Empty when no interval item is selected, which is what the 0.7 row expects.
    s.interval = d->ComboBox3->currentIndex() < 0 ? QString() : d->ComboBox3->currentText();
    s.savePath = d->Edit1->text();
    s.login = d->CheckBox1->isChecked();
    s.sensorEnabled = d->ComboBox1->isEnabled() && d->Label1->isEnabled();
    s.flowEnabled = d->ComboBox2->isEnabled() && d->Label2->isEnabled();
    s.intervalEnabled = d->ComboBox3->isEnabled() && d->Label3->isEnabled();
    return s;
}

// The file name typed, as an operator would: selectFile() goes through the dialog's file
// model, which fills in the background, and may leave the name field empty.
void chooseFile(QFileDialog* files, const QString& path)
{
    // The name field is found by its object name inside the file dialog. If it is missing, QVERIFY
    // returns from this helper only.
    auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setText(path);
    // Accepting takes the typed text as the chosen file.
    static_cast<QDialog*>(files)->accept();
}

// Takes the place of the system's application for opened files.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // The slot's name must match the method name given to setUrlHandler.
    void open(const QUrl& url) { urls << url; }
};

} // namespace

class TestTfrmSetting : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private:
    // Shown, hello answered, the station's frame received.
    TfrmComm& aliveWindow(const StationStatus& station, bool answerHello = true)
    {
        makeWindow();
        // Waits in the code under test advance the fake clock by the waited milliseconds instead
        // of sleeping.
        m_waits.advance = [this](int ms) { m_clock.advance(uint32_t(ms)); };
        TfrmComm& frm = shownWindow();
        if (answerHello) {
            // The one-byte answer to hello, then the station's frame. Without them the window has
            // no station image to show.
            m_port.inject(QByteArray("\x55", 1));
            m_port.inject(wireFrame(station));
        }
        // Cleared so that a test counts only what its own actions send.
        m_port.writes.clear();
        return frm;
    }
    // Runs "Options..."; `act` gets the dialog once, shown, and must close it.
    void runOptions(TfrmComm& frm, ModalWatcher& watcher, const std::function<void(TfrmSetting*)>& act)
    {
        // handled makes act run once even if the watcher sees the same dialog on later ticks. It
        // still returns true each time, to claim the dialog. Any other dialog goes to the previous
        // handler, which is how file dialogs and message boxes raised from inside Options get
        // answered.
        bool handled = false;
        auto previous = watcher.onDialog;
        watcher.onDialog = [&, previous](QDialog* d) {
            if (auto* s = qobject_cast<TfrmSetting*>(d)) {
                if (!handled) {
                    handled = true;
                    // Out of the watcher's tick, so the dialogs it opens are answered too.
                    QTimer::singleShot(0, s, [s, &act] { act(s); });
                }
                return true;
            }
            return previous ? previous(d) : false;
        };
        // Runs the modal dialog and returns only after act has closed it. The previous handler is
        // restored afterwards, and QVERIFY(handled) fails if the options dialog never opened.
        frm.actions().actnOptions->trigger();
        watcher.onDialog = previous;
        QVERIFY(handled);
    }

private slots:
    // Each test gets a fresh fixture: directory, port, clock and window.
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    // The sensor shown is IR (1) when the frame's sensor bit is set or when the link is off. A
    // running process disables sensor and flow. The interval is disabled while Record is checked.
    // A stored interval matching no item ("0.7") leaves the box empty, and "1.0" is shown as the
    // item "1".
    void dialogShowsTheStationAndTheSettings_data()
    {
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<bool>("ir");
        QTest::addColumn<bool>("linkOn");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("recording");
        QTest::addColumn<QString>("intrals");
        QTest::addColumn<int>("sensor");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<bool>("recordEveryRun");
        QTest::newRow("English, thermocouple, 1.0 shows \"1\"")
            << false << false << true << false << false << "1.0" << 0 << "1" << true;
        QTest::newRow("Chinese, IR, 2.5") << true << true << true << false << false << "2.5" << 1 << "2.5" << true;
        QTest::newRow("link off shows IR") << false << false << false << false << false << "0.5" << 1 << "0.5" << true;
        // A process running at the station is recorded: the interval is the recording's now.
        QTest::newRow("running: sensor, flow and interval disabled")
            << false << false << true << true << false << "5" << 0 << "5" << true;
        QTest::newRow("running, not recorded: sensor and flow disabled")
            << false << false << true << true << false << "5" << 0 << "5" << false;
        QTest::newRow("recording: interval disabled")
            << true << false << true << false << true << "3" << 0 << "3" << true;
        QTest::newRow("0.7 matches no item") << false << false << true << false << false << "0.7" << 0 << "" << true;
    }
    void dialogShowsTheStationAndTheSettings()
    {
        QFETCH(bool, chinese);
        QFETCH(bool, ir);
        QFETCH(bool, linkOn);
        QFETCH(bool, running);
        QFETCH(bool, recording);
        QFETCH(QString, intrals);
        QFETCH(int, sensor);
        QFETCH(QString, interval);
        QFETCH(bool, recordEveryRun);
        writeSetting("Option", "intrals", intrals);
        writeSetting(RunOptions::Section, "RecordEveryRun", recordEveryRun ? "1" : "0");
        // ChangePCBMode=1 is what the check box shows as checked (shown.login).
        writeSetting("Option", "ChangePCBMode", "1");
        writeSetting("Option", "savePath", "/srv/irl/");
        TfrmComm& frm = aliveWindow(stationFrame(6, ir, running));
        if (chinese)
            frm.actions().actnChinese->trigger();
        if (recording)
            frm.actions().actnRecord->trigger();
        if (!linkOn)
            frm.actions().actnComunica->trigger();
        QCOMPARE(frm.actions().actnComunica->isChecked(), linkOn);
        // Drops whatever the language, record and link actions sent, so the final check covers
        // only the dialog.
        m_port.writes.clear();

        ModalWatcher watcher;
        Shown shown;
        runOptions(frm, watcher, [&](TfrmSetting* d) {
            shown = look(d);
            d->reject();
        });

        if (chinese) {
            QCOMPARE(shown.title, QStringLiteral("选项"));
            QCOMPARE(shown.labels, (QStringList{"传感器选择", "流程选择", "取样间隔", "保存参数路径", "用户工号",
                                                "参数导入", "导出操作记录", "确定", "取消"}));
            QCOMPARE(shown.sensorItems, (QStringList{"K型热电偶", "IR-传感器"}));
        } else {
            QCOMPARE(shown.title, QStringLiteral("option"));
            QCOMPARE(shown.labels,
                     (QStringList{"Select Sensor", "Select Flow", "Sampling interval", "Save parameters Path",
                                  "Employee No.", "Import parameters", "Export operation record", "Ok", "Cancel"}));
            QCOMPARE(shown.sensorItems, (QStringList{"Thermocouple", "IR"}));
        }
        QCOMPARE(shown.sensor, sensor);
        // The flow comes from the station frame built with 6.
        QCOMPARE(shown.flow, 6);
        QCOMPARE(shown.interval, interval);
        QCOMPARE(shown.savePath, QStringLiteral("/srv/irl/"));
        QVERIFY(shown.login);
        QCOMPARE(shown.sensorEnabled, !running);
        QCOMPARE(shown.flowEnabled, !running);
        // Record is on when it was triggered, or when the station runs and RecordEveryRun makes
        // every run recorded.
        QCOMPARE(frm.actions().actnRecord->isChecked(), recording || (running && recordEveryRun));
        QCOMPARE(shown.intervalEnabled, !frm.actions().actnRecord->isChecked());
        QVERIFY(m_port.writes.isEmpty());
    }

    void okWritesTheSettingsThenTellsTheStation_data()
    {
        QTest::addColumn<int>("flow");
        QTest::newRow("same flow") << 3;
        QTest::newRow("other flow") << 8;
    }
    void okWritesTheSettingsThenTellsTheStation()
    {
        QFETCH(int, flow);
        // An existing folder typed into the file without its separator.
        const QString backup = QDir::toNativeSeparators(m_dir->filePath(QStringLiteral("backup")));
        QVERIFY(QDir().mkpath(backup));
        // The whole file is replaced, so the byte comparison after OK sees exactly what OK
        // changed.
        writeAll(settingsFile(), "[Option]\nlanguage=0\nintrals=1\nsavePath=" + backup.toLocal8Bit() + "\n");
        const StationStatus station = stationFrame(3, false);
        TfrmComm& frm = aliveWindow(station);
        // The clock moves 1000 ms, so lastCommandTick equal to now shows that the command went out
        // after the dialog closed.
        m_clock.advance(1000);

        ModalWatcher watcher;
        runOptions(frm, watcher, [&](TfrmSetting* d) {
            d->ComboBox1->setCurrentIndex(1);
            d->ComboBox2->setCurrentIndex(flow);
            // Interval item 3, which OK stores as intrals=2.
            d->ComboBox3->setCurrentIndex(3);
            d->CheckBox1->setChecked(true);
            d->Button1->click();
        });
        // No conversion error box was shown.
        QVERIFY(watcher.seen.filter(QStringLiteral("valid")).isEmpty());

        // The Option section as OK left it; the run-time save path is the text as shown.
        const QByteArray sep = QDir::separator().toLatin1() == '/' ? "/" : "\\";
        // The file gets the path with a separator appended, and ChangePCBMode=1 is added after it.
        // The run-time savePath keeps the text without the separator.
        QCOMPARE(readAll(settingsFile()),
                 "[Option]\nlanguage=0\nintrals=2\nsavePath=" + backup.toLocal8Bit() + sep + "\nChangePCBMode=1\n");
        QCOMPARE(frm.programSettings().savePath, backup);
        QCOMPARE(frm.programSettings().samplingInterval, 2.0f);
        QCOMPARE(frm.session().samplingInterval(), 2.0f);
        QVERIFY(frm.programSettings().changePcbMode);
        QVERIFY(frm.session().changePcbMode());
        QCOMPARE(frm.link().supervision().lastCommandTick, m_clock.now());

        QCOMPARE(m_port.writes.size(), 1);
        StationStatus sent = station;
        // With the same flow, the one frame sets the first command bit and the IR sensor, and no
        // wait is logged. With another flow, the frame carries only the new flow, leaving the
        // other bits as the station reported them, and the change is finished later through a
        // logged wait and FinishFlowChange.
        if (flow == 3) {
            sent.setCommandBits(true, false, false);
            sent.setIrSensor(true);
            QVERIFY(m_waits.log.isEmpty());
        } else {
            sent.setFlow(uint8_t(flow));
            QCOMPARE(m_waits.log.last(), QStringLiteral("B200"));
            QCOMPARE(frm.link().supervision().pendingAction, PendingAction::FinishFlowChange);
        }
        QCOMPARE(m_port.writes[0], wireFrame(sent));
        // In both cases the command block keeps the chosen flow.
        QCOMPARE(frm.link().commandBlocks().block.flow(), uint8_t(flow));
    }

    void cancelChangesNothing()
    {
        writeAll(settingsFile(), "[Option]\nlanguage=0\nintrals=1.5\n");
        TfrmComm& frm = aliveWindow(stationFrame(3, false));
        const QByteArray before = readAll(settingsFile());
        // A byte snapshot of the station image, to show that Cancel changes nothing in it.
        const StationStatus image = frm.link().statusImage();
        ModalWatcher watcher;
        runOptions(frm, watcher, [&](TfrmSetting* d) {
            d->ComboBox1->setCurrentIndex(1);
            d->ComboBox2->setCurrentIndex(7);
            d->ComboBox3->setCurrentIndex(0);
            d->CheckBox1->setChecked(true);
            d->Button2->click();
        });
        QCOMPARE(readAll(settingsFile()), before);
        QVERIFY(m_port.writes.isEmpty());
        QVERIFY(frm.link().statusImage().bytes() == image.bytes());
        QCOMPARE(frm.session().samplingInterval(), 1.5f);
        QVERIFY(!frm.programSettings().changePcbMode);
    }

    // 0.7 matches no interval item, so the box is empty and OK has to convert an empty string.
    void emptyIntervalIsReportedAndTheRunTimeValuesStay()
    {
        writeSetting("Option", "intrals", "0.7");
        TfrmComm& frm = aliveWindow(stationFrame(3, false));
        ModalWatcher watcher;
        runOptions(frm, watcher, [&](TfrmSetting* d) {
            QCOMPARE(d->ComboBox3->currentIndex(), -1);
            d->CheckBox1->setChecked(true);
            d->Edit1->setText(QStringLiteral("/nowhere/else"));
            d->Button1->click();
        });
        // The dialog's own name, then the one error box.
        QCOMPARE(watcher.seen, (QStringList{"frmSetting", "'' is not a valid floating point value"}));
        IniFile ini(settingsFile());
        // The file still gets an empty intrals and the new savePath, and the station step still
        // sends one frame. The run-time interval stays 0.7, and neither ChangePCBMode nor savePath
        // takes effect at run time.
        QCOMPARE(ini.readBytes("Option", "intrals"), QByteArray());
        QCOMPARE(ini.readBytes("Option", "savePath"), QByteArray("/nowhere/else"));
        QCOMPARE(m_port.writes.size(), 1); // the station step ran
        QCOMPARE(frm.session().samplingInterval(), 0.7f);
        QVERIFY(!frm.session().changePcbMode());
        QVERIFY(frm.programSettings().savePath.isEmpty());
    }

    void unwritableSettingsKeepTheDialogOpen()
    {
        TfrmComm& frm = aliveWindow(stationFrame(3, false));
        // Removing the data folder makes CommConfig.ini unwritable.
        QVERIFY(QDir(m_dir->filePath(QStringLiteral("data"))).removeRecursively());
        ModalWatcher watcher;
        runOptions(frm, watcher, [&](TfrmSetting* d) {
            d->Button1->click();
            QVERIFY(d->isVisible());
            d->reject();
        });
        // The options dialog and one error box naming the file; nothing was sent to the station.
        QCOMPARE(watcher.seen.size(), 2);
        QVERIFY(watcher.seen[1].contains(QStringLiteral("CommConfig.ini")));
        QVERIFY(m_port.writes.isEmpty());
    }

    void chooserPutsTheFolderWithItsSeparator()
    {
        TfrmSetting d(settingsFile());
        QString started;
        // The stub records the folder it was started from and answers /srv/new.
        d.setDirectoryChooser([&](QWidget*, const QString& start) {
            started = start;
            return QStringLiteral("/srv/new");
        });
        d.Edit1->setText(QStringLiteral("/srv/old/"));
        d.Button3->click();
        QCOMPARE(started, QStringLiteral("/srv/old/"));
        // The answer is shown with native separators and a separator appended.
        QCOMPARE(d.Edit1->text(), QDir::toNativeSeparators(QStringLiteral("/srv/new")) + QDir::separator());
        // An empty answer, as from a cancelled chooser, leaves the text as it was.
        d.setDirectoryChooser([](QWidget*, const QString&) { return QString(); });
        d.Button3->click();
        QCOMPARE(d.Edit1->text(), QDir::toNativeSeparators(QStringLiteral("/srv/new")) + QDir::separator());
    }

    // The run options page: what the file holds shows, OK writes the section, the next
    // dialog shows it again, and the other options stay as they were.
    void runOptionsPageRoundTripsThroughTheSettingsFile()
    {
        {
            IniFile ini(settingsFile());
            // Only AlarmSound is written here, as false; the other four boxes are expected
            // checked.
            QVERIFY(ini.writeBool(QStringLiteral("RunOptions"), QStringLiteral("AlarmSound"), false));
        }
        RunOptions chosen;
        {
            TfrmSetting d(settingsFile());
            QCOMPARE(d.pages->count(), 2);
            QVERIFY(d.recordEveryRun->isChecked() && d.saveEveryRun->isChecked() && d.alarmAtEnd->isChecked());
            QVERIFY(d.alarmLinkLost->isChecked() && d.alarmFigureOutside->isChecked());
            QVERIFY(!d.alarmSound->isChecked());
            d.saveEveryRun->setChecked(false);
            d.alarmFigureOutside->setChecked(false);
            d.alarmSound->setChecked(true);
            // Interval item 1, which keeps intrals at "1", as checked below.
            d.ComboBox3->setCurrentIndex(1);
            // Read before accept, then compared with what the file holds and with what a new
            // dialog shows.
            chosen = d.runOptionsChosen();
            d.accept();
            QCOMPARE(d.result(), int(QDialog::Accepted));
        }
        const QByteArray bytes = readAll(settingsFile());
        // AlarmSound comes first because it was already in the file; the other keys follow in this
        // order.
        QVERIFY2(bytes.contains("[RunOptions]\nAlarmSound=1\nRecordEveryRun=1\nSaveEveryRun=0\nAlarmAtEnd=1\n"
                                "AlarmLinkLost=1\nAlarmFigureOutside=0\n"),
                 bytes.constData());
        const IniFile ini(settingsFile());
        QCOMPARE(RunOptions::read(ini), chosen);
        QCOMPARE(ini.readString(QStringLiteral("Option"), QStringLiteral("intrals")), QStringLiteral("1"));
        TfrmSetting again(settingsFile());
        QCOMPARE(again.runOptionsChosen(), chosen);
    }

    void importThroughTheButtonEndsTheProgramWithoutSavingTheTable()
    {
        const QString source = m_dir->filePath(QStringLiteral("other.irl"));
        writeAll(source, QByteArray("imported table bytes"));
        TfrmComm& frm = aliveWindow(stationFrame(3, false));
        // Recording does not hold the program back.
        frm.actions().actnRecord->trigger();
        m_port.writes.clear();
        ModalWatcher watcher;
        watcher.onDialog = [&](QDialog* d) {
            auto* files = qobject_cast<QFileDialog*>(d);
            if (!files)
                return false;
            chooseFile(files, source);
            return true;
        };
        runOptions(frm, watcher, [](TfrmSetting* d) { d->Button4->click(); });
        // The options dialog, the file dialog, a message naming the source, and the success
        // message.
        QCOMPARE(watcher.seen.size(), 4);
        QCOMPARE(watcher.seen[1], QStringLiteral("OpenDialog1"));
        QVERIFY(watcher.seen[2].contains(QDir::toNativeSeparators(source)));
        QVERIFY(watcher.seen[3].startsWith(QStringLiteral("Successful  import")));
        QVERIFY(!frm.isVisible());
        QVERIFY(m_port.writes.isEmpty());
        // The window is destroyed before the table is read. Its contents prove that ending the
        // program does not write the window's own table over the imported one.
        m_frm.reset();
        QCOMPARE(readAll(m_dir->filePath(QStringLiteral("data/model.irl"))), QByteArray("imported table bytes"));
    }

    void exportToAnUnwritableTargetNamesItAndLeavesTheLog()
    {
        const QString log = m_dir->filePath(QStringLiteral("data/OpRec.dat"));
        // One entry of 392 bytes, the size of a single log record as built in the next test.
        const QByteArray entry(392, '\x01');
        writeAll(log, entry);
        // The target's folder does not exist, so the export must fail.
        const QString target = QDir::toNativeSeparators(m_dir->filePath(QStringLiteral("missing/ops.xls")));
        TfrmComm& frm = aliveWindow(stationFrame(3, false));
        ModalWatcher watcher;
        watcher.onDialog = [&](QDialog* d) {
            auto* files = qobject_cast<QFileDialog*>(d);
            if (!files)
                return false;
            chooseFile(files, target);
            return true;
        };
        runOptions(frm, watcher, [](TfrmSetting* d) {
            d->Button5->click();
            QVERIFY(d->isVisible());
            d->reject();
        });
        // value() gives an empty string instead of failing when fewer dialogs were seen.
        QCOMPARE(watcher.seen.value(1), QStringLiteral("SaveDialog1"));
        QVERIFY(watcher.seen.value(2).contains(target));
        // The log is unchanged, and both the options dialog and the window stay open.
        QCOMPARE(readAll(log), entry);
        QVERIFY(frm.isVisible());
    }

    // The whole log as tab-separated text, opened with the system's application for it.
    void exportWritesTheLogAndOpensIt_data()
    {
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<QByteArray>("heading");
        QTest::newRow("English") << false
                                 << QByteArray(
                                        "DateTime\tEmployee No.\tName\tDepartment\tRemark\tOld PCB\tNew PCB\r\n");
        QTest::newRow("Chinese") << true
                                 << QByteArray(
                                        "\xC8\xD5\xC6\xDA\t\xB9\xA4\xBA\xC5\t\xD0\xD5\xC3\xFB\t\xB2\xBF\xC3\xC5\t"
                                        "\xB1\xB8\xD7\xA2\t\xBE\xC9\xC1\xF7\xB3\xCC\t\xD0\xC2\xC1\xF7\xB3\xCC\r\n");
    }
    void exportWritesTheLogAndOpensIt()
    {
        QFETCH(bool, chinese);
        QFETCH(QByteArray, heading);
        // One entry: midnight of 1 January 2000 (36526 days), board "A" to board "B".
        QByteArray entry(392, '\0');
        const double day = 36526.0;
        memcpy(entry.data(), &day, 8);
        entry[264] = 1;
        entry[265] = 'A';
        entry[328] = 1;
        entry[329] = 'B';
        const QString log = m_dir->filePath(QStringLiteral("data/OpRec.dat"));
        writeAll(log, entry);
        const QString target = m_dir->filePath(QStringLiteral("ops.xls"));
        // An older export is there, so the exact comparison below shows that it is overwritten,
        // not appended to.
        writeAll(target, QByteArray("older export"));

        UrlCatcher opened;
        // File URLs go to opened.open instead of the system's application.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
        TfrmComm& frm = aliveWindow(stationFrame(3, false));
        if (chinese)
            frm.actions().actnChinese->trigger();
        ModalWatcher watcher;
        watcher.onDialog = [&](QDialog* d) {
            auto* files = qobject_cast<QFileDialog*>(d);
            if (!files)
                return false;
            chooseFile(files, target);
            return true;
        };
        runOptions(frm, watcher, [](TfrmSetting* d) {
            d->Button5->click();
            d->reject();
        });
        // Removed here so that later tests open files normally again.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

        QCOMPARE(watcher.seen, (QStringList{"frmSetting", "SaveDialog1"}));
        // The date in the system's short format, then four empty fields (employee, name,
        // department, remark), then the two boards.
        const QByteArray date = QLocale::system().toString(QDate(2000, 1, 1), QLocale::ShortFormat).toLocal8Bit();
        QCOMPARE(readAll(target), heading + date + "\t\t\t\t\tA\tB\r\n");
        QCOMPARE(readAll(log), entry);
        QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(target)});
    }

    // Port 20 and rate 3 show nothing selected; OK stores -1 for both. Without the station
    // the reopen tries "COM0"; with it, the empty rate cannot go to the station.
    void comPortTwentyWithoutARate_data()
    {
        QTest::addColumn<bool>("alive");
        QTest::addColumn<QString>("message");
        QTest::newRow("no station: COM0 cannot be opened") << false << "Unable to open port com0";
        QTest::newRow("station alive: no rate to send") << true << "'' is not a valid integer value";
    }
    void comPortTwentyWithoutARate()
    {
        QFETCH(bool, alive);
        QFETCH(QString, message);
        // Port 20 is beyond the 16 listed ports.
        writeSetting("Comm", "CommPort", "20");
        TfrmComm& frm = aliveWindow(stationFrame(3, false), alive);
        ModalWatcher watcher;
        // Accepts the COM dialog only while both boxes show no selection, so it is OK that stores
        // the -1s.
        watcher.onDialog = [](QDialog* d) {
            auto* com = qobject_cast<TfrmSetCOM*>(d);
            if (!com || com->ComboBox1->currentIndex() != -1 || com->ComboBox2->currentIndex() != -1)
                return false;
            com->accept();
            return true;
        };
        const int opens = m_port.openCount;
        // Any reopen of the port fails, which brings up the error box.
        m_port.failOpen = true;
        // This action opens the COM port dialog.
        frm.actions().N2->trigger();
        IniFile ini(settingsFile());
        QCOMPARE(ini.readInteger("Comm", "CommPort", -9), -1);
        QCOMPARE(ini.readInteger("Comm", "BAUTRATE", -9), -1);
        // QTRY because the message box appears later, from the event loop.
        QTRY_COMPARE(watcher.seen.value(1), message);
        if (alive) {
            QCOMPARE(m_port.openCount, opens);
            QVERIFY(m_port.writes.isEmpty());
        } else {
            QCOMPARE(m_port.openCount, opens + 1);
            // A stored port of -1 gives the device /dev/ttyS-1, while the message names com0; the
            // rate is 19200 although the stored rate is -1.
            QCOMPARE(m_port.lastDevice, QStringLiteral("/dev/ttyS-1"));
            QCOMPARE(m_port.lastBaud, 19200);
        }
    }
};

// Runs under a QApplication, because the dialogs are widgets.
QTEST_MAIN(TestTfrmSetting)
#include "test_tfrm_setting.moc"
