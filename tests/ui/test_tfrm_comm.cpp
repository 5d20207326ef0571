// The main window through its real widgets, on a fake port and clock.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusTipEvent>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "link/link_texts.h"
#include "link/station_link.h"
#include "records/run_alarms.h"
#include "shell/ini_file.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"
#include "support/frames.h"
#include "ui/live_panel.h"
#include "ui/record_windows.h"
#include "ui/main_window_fixture.h"
#include "ui/merged_menus.h"
#include "ui/record_chart_view.h"
#include "ui/tfrm_child.h"
#include "ui/modal_watcher.h"
#include "ui/tfrm_comm.h"
#include "ui/figure_names.h"
#include "ui/tfrm_comm_actions.h"
#include "ui/tfrm_msg.h"
#include "ui/tfrm_set_com.h"
#include "ui/ui_language.h"

namespace {

// Returns the menu bar's top-level titles in the order the bar holds them, so comparisons also
// check placement.
QStringList menuTitles(QMenuBar* bar)
{
    QStringList t;
    for (QAction* a : bar->actions())
        t << a->text();
    return t;
}

// Entries of a menu, "-" for a separator, "[x]" for an invisible one.
QStringList entries(QMenu* menu)
{
    // Separators become "-" and hidden entries are bracketed, so a comparison checks both presence
    // and visibility.
    QStringList t;
    for (QAction* a : menu->actions())
        t << (a->isSeparator() ? QStringLiteral("-")
              : a->isVisible() ? a->text()
                               : QStringLiteral("[%1]").arg(a->text()));
    return t;
}

// Returns the first top-level menu whose title matches exactly, or null when none does.
QMenu* menuTitled(QMenuBar* bar, const QString& title)
{
    for (QAction* a : bar->actions())
        if (a->text() == title)
            return a->menu();
    return nullptr;
}

// Builds a status frame with the two temperature words, the unit, mode and running flags, the
// output and state bytes and the flow. receive() sends it over the fake port as the station would.
StationStatus frame(uint16_t tc, uint16_t tb, bool celsius, bool desoldering, bool running, uint8_t output,
                    uint8_t state, uint8_t flow)
{
    StationStatus s;
    s.setWord(StationStatus::Word::Tc, tc);
    s.setWord(StationStatus::Word::Tb, tb);
    s.setCelsius(celsius);
    s.setDesoldering(desoldering);
    s.setCommandBits(false, running, false);
    s.setByte(StationStatus::OutputFlagsOffset, output);
    s.setByte(StationStatus::StateFlagsOffset, state);
    s.setFlow(flow);
    return s;
}

// A record window with menus of its own.
class MenuWindow : public QWidget, public MergedMenus
{
public:
    // Titles differ from the main window's own menus, so the menu-bar check can tell which menus
    // were merged in.
    MenuWindow()
    {
        m_file.setTitle(QStringLiteral("Record File"));
        m_record.setTitle(QStringLiteral("Record"));
        m_analysis.setTitle(QStringLiteral("Analysis"));
    }
    // The interface getters are const but the menus are plain members, hence const_cast. The
    // pointers stay owned by this window.
    QMenu* fileMenu() const override { return const_cast<QMenu*>(&m_file); }
    QMenu* recordMenu() const override { return const_cast<QMenu*>(&m_record); }
    QMenu* analysisMenu() const override { return const_cast<QMenu*>(&m_analysis); }

private:
    QMenu m_file;
    QMenu m_record;
    QMenu m_analysis;
};

} // namespace

// Drives a real TfrmComm through MainWindowFixture's fake port, fake clock and temporary program
// folder.
class TestTfrmComm : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private:
    // Injects the byte the window writes as its hello, which the link takes as the station's
    // answer. Clearing writes lets later checks see only what is sent after it.
    void answerHello()
    {
        m_port.inject(QByteArray("\x55", 1));
        m_port.writes.clear();
    }
    void receive(const StationStatus& s) { m_port.inject(wireFrame(s)); }

private slots:
    // Every test gets a fresh fixture and window, so settings written by one test never reach the
    // next.
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void menusToolbarAndStatusBarAsDesigned()
    {
        // makeWindow plus show, as opposed to shownWindow, is used here; with it the menu bar
        // holds only the main window's own five menus.
        TfrmComm& frm = makeWindow();
        frm.show();
        QCOMPARE(frm.windowTitle(), QStringLiteral("Tamsel"));
        QMenuBar* bar = frm.menuBar();
        QCOMPARE(menuTitles(bar), (QStringList{"File", "Communication", "Others", "Window", "Help"}));
        // The last record files stand between Open (and Compare runs) and Exit, hidden while
        // there are none.
        QCOMPARE(entries(menuTitled(bar, "File")), (QStringList{"New", "&Open...", "Compare runs...", "-", "[&1 ]",
                                                                "[&2 ]", "[&3 ]", "[&4 ]", "[&5 ]", "-", "Exit"}));
        // "say hello" exists but is hidden.
        QCOMPARE(entries(menuTitled(bar, "Communication")),
                 (QStringList{"communication", "[say hello]", "-", "IR protection"}));
        // The designed entries first; windows of later features may follow them.
        QCOMPARE(entries(menuTitled(bar, "Others")).mid(0, 8),
                 (QStringList{"COM port setting", "Options...", "-", "Parameter protection...", "-", "Language", "-",
                              "Quick upload"}));
        QCOMPARE(entries(menuTitled(bar, "Window")), (QStringList{"&Title array", "&Window cascade", "&Icons array"}));
        QCOMPARE(entries(menuTitled(bar, "Help")), (QStringList{"Tamsel help", "About"}));

        TfrmCommActions& a = frm.actions();
        QCOMPARE(a.actnComunica->shortcut(), QKeySequence(Qt::Key_F8));
        QVERIFY(a.actnComunica->isCheckable());
        QCOMPARE(a.actnComunica->toolTip(), QStringLiteral("communication on/off"));
        QCOMPARE(a.actn_Open->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
        QCOMPARE(a.actnRecord->shortcut(), QKeySequence(Qt::Key_F9));
        QCOMPARE(a.actnDeleRec->shortcut(), QKeySequence(Qt::Key_F10));
        QVERIFY(a.menuQuickUp->isCheckable());
        QVERIFY(a.actnEnglish->isChecked());
        QVERIFY(!a.actnChinese->isChecked());
        QVERIFY(a.actnLineW1->isChecked());
        // Object names are looked up because other code finds these actions by name.
        for (const char* name : {"actnComunica", "actnSayHello", "N2", "menuQuickUp", "newfile", "actn_Open",
                                 "actnRecord", "actnDeleRec", "actnLineDot", "actnPreView", "actnPrint"})
            QVERIFY2(frm.findChild<QAction*>(QLatin1String(name)), name);
        QVERIFY(frm.findChild<QPushButton*>(QStringLiteral("btnStart")));
        QVERIFY(frm.page(TfrmComm::ProfilesPage)->findChild<QWidget*>(QStringLiteral("tsGrid2")));
        QVERIFY(frm.findChild<QLabel*>(QStringLiteral("labTc")));
        // The link, not the window, owns the timer named chekD.
        QVERIFY(frm.link().findChild<QTimer*>(QStringLiteral("chekD")));

        QTabWidget* tabs = frm.pageControl();
        QCOMPARE(tabs->count(), 4);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Profiles/Parameters"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Operator defined input"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("Process values"));
        QCOMPARE(tabs->tabText(3), QStringLiteral("Process figures"));
        QCOMPARE(tabs->currentIndex(), 0);

        // The four designed panels; others (shown only while they have something to say) may follow.
        const auto panels = frm.statusBar()->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^StatusPanel")));
        QCOMPARE(panels.size(), 4);
        QCOMPARE(panels[0]->minimumWidth(), 300);
        QCOMPARE(panels[3]->minimumWidth(), 120);
        // The fake port opened at start-up.
        QCOMPARE(frm.statusPanelText(2), QStringLiteral("com opened"));
        // The fake port records the device and baud rate of its last open.
        QCOMPARE(m_port.lastDevice, QStringLiteral("/dev/ttyS0"));
        QCOMPARE(m_port.lastBaud, 19200);

        // F8 reaches the communication switch through the window's shortcut.
        QVERIFY(!frm.link().communicationOn());
        // F8 is a window shortcut, so it fires only while this window is the active one.
        QApplication::setActiveWindow(&frm);
        QTest::keyClick(&frm, Qt::Key_F8);
        QVERIFY(frm.link().communicationOn());
        QVERIFY(a.actnComunica->isChecked());
    }

    void languageSwitchRetranslatesMenusAndPanel()
    {
        TfrmComm& frm = shownWindow();
        QSignalSpy switched(&frm, &TfrmComm::languageSwitched);
        // One trigger must emit languageSwitched exactly once.
        frm.actions().actnChinese->trigger();
        QCOMPARE(switched.size(), 1);
        // The first show's record window is active: its menus are merged, in Chinese too.
        QCOMPARE(menuTitles(frm.menuBar()), (QStringList{"文件", "通讯", "记录", "分析", "其它", "窗口", "帮助"}));
        TfrmCommActions& a = frm.actions();
        QCOMPARE(a.actnComunica->text(), QStringLiteral("通讯"));
        QCOMPARE(a.actnComunica->toolTip(), QStringLiteral("通讯开启/中断"));
        QCOMPARE(a.N2->text(), QStringLiteral("串口设置"));
        QCOMPARE(a.actnParamProtect->text(), QStringLiteral("参数保护"));
        QCOMPARE(a.actnErase->text(), QStringLiteral("删除上一分析点"));
        QCOMPARE(a.actnErase->toolTip(), QStringLiteral("删除上一个分析点"));
        QVERIFY(a.actnChinese->isChecked());
        QVERIFY(!a.actnEnglish->isChecked());
        LivePanel* p = frm.livePanel();
        QCOMPARE(p->CheckBox1->text(), QStringLiteral("冷却风扇"));
        QCOMPARE(p->CheckBox8->text(), QStringLiteral("顶部加热器在底部"));
        QCOMPARE(p->Label12->text(), QStringLiteral("焊接与拆焊"));
        QCOMPARE(p->btnStart->text(), QStringLiteral("开始"));
        QCOMPARE(frm.pageControl()->tabText(0), QStringLiteral("参数设定"));
        // A dialog made now takes the language of the main window.
        TfrmSetCOM dialog(settingsFile(), &frm);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("设置"));

        // Back to English: the table's English text, not the designed one.
        frm.actions().actnEnglish->trigger();
        QCOMPARE(a.actnParamProtect->text(), QStringLiteral("Parameter list protection..."));
        QCOMPARE(p->CheckBox1->text(), QStringLiteral("Fan"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("setup"));
        // Switching to the language shown still runs the switch.
        frm.switchLanguage(Language::English);
        QCOMPARE(switched.size(), 3);
    }

    // The tag is 1 while idle (Begin or 开始) and 0 while running (Exit or 退出). The unit sign
    // follows the Celsius flag and the language.
    void livePanelShowsDecodedFrames_data()
    {
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<bool>("celsius");
        QTest::addColumn<bool>("desoldering");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("tag");
        QTest::newRow("English, Celsius, soldering, idle") << false << true << false << false << "°C"
                                                           << "Soldering"
                                                           << "Begin" << 1;
        QTest::newRow("English, Fahrenheit, desoldering, running") << false << false << true << true << "°F"
                                                                   << "Desoldering"
                                                                   << "Exit" << 0;
        QTest::newRow("Chinese, Celsius, desoldering, running") << true << true << true << true << "℃"
                                                                << "拆焊"
                                                                << "退出" << 0;
        QTest::newRow("Chinese, Fahrenheit, soldering, idle") << true << false << false << false << "℉"
                                                              << "焊接"
                                                              << "开始" << 1;
    }
    void livePanelShowsDecodedFrames()
    {
        QFETCH(bool, chinese);
        QFETCH(bool, celsius);
        QFETCH(bool, desoldering);
        QFETCH(bool, running);
        QFETCH(QString, unit);
        QFETCH(QString, kind);
        QFETCH(QString, button);
        QFETCH(int, tag);
        // The language is written before the window exists, because it is read at start.
        writeSetting("Option", "language", chinese ? "1" : "0");
        TfrmComm& frm = shownWindow();
        answerHello();
        // Fan on, pump off; bottom heater on, top off; bits 3..0 active low: 0b0101 =
        // inside yes, outside no, up yes, down no.
        receive(frame(231, 65535, celsius, desoldering, running, 0x25, 0x80, 7));
        LivePanel* p = frm.livePanel();
        QCOMPARE(p->labTc->text(), QStringLiteral("231"));
        QCOMPARE(p->Label40->text(), QStringLiteral("65535"));
        QCOMPARE(p->Label38->text(), unit);
        QCOMPARE(p->Label41->text(), unit);
        QCOMPARE(p->Label13->text(), kind);
        QCOMPARE(p->btnStart->text(), button);
        QCOMPARE(p->startTag(), tag);
        QCOMPARE(p->Label8->text(), QStringLiteral("7"));
        // The boxes alternate checked and unchecked as the bytes above set them, and all of them
        // are disabled, for display only.
        const bool expected[8] = {true, false, true, false, true, false, true, false};
        QCheckBox* boxes[8] = {p->CheckBox1, p->CheckBox2, p->CheckBox3, p->CheckBox4,
                               p->CheckBox5, p->CheckBox6, p->CheckBox7, p->CheckBox8};
        for (int i = 0; i < 8; ++i) {
            QVERIFY2(boxes[i]->isChecked() == expected[i], qPrintable(boxes[i]->objectName()));
            QVERIFY(!boxes[i]->isEnabled());
        }
    }

    void firstShowSaysHelloAndTheAnswerCompletesIt()
    {
        TfrmComm& frm = shownWindow();
        QVERIFY(frm.actions().actnEnglish->isChecked());
        // Until the station answers, the message window stays up and the supervision timer keeps
        // running.
        QVERIFY(m_msg->isVisible());
        QCOMPARE(m_msg->text(), QStringLiteral("saying hello to MCU"));
        QVERIFY(!m_port.writes.isEmpty());
        QCOMPARE(m_port.writes.last(), QByteArray("\x55", 1));
        QVERIFY(frm.link().supervision().timerActive);
        // A new record window, as "New" makes it, receives the samples.
        QCOMPARE(frm.mdiArea()->subWindowList().size(), 1);
        QMdiSubWindow* sub = frm.mdiArea()->subWindowList().first();
        QCOMPARE(sub->windowTitle(), QStringLiteral("New file"));
        QVERIFY(sub->isMaximized());
        // The samples go to the record windows object, and the link holds that same object as its
        // recording target.
        QVERIFY(frm.recordWindows()->recordingTarget());
        QCOMPARE(frm.link().recordingTarget(), static_cast<RecordingTarget*>(frm.recordWindows()));
        // New stays disabled while the fresh record window exists. Once it is gone, New is
        // enabled, as the close-while-recording test shows.
        QVERIFY(!frm.actions().newfile->isEnabled());

        // The answer hides the message, reports success in panel 0 and checks the communication
        // switch.
        answerHello();
        QVERIFY(!m_msg->isVisible());
        QCOMPARE(frm.statusPanelText(0), QStringLiteral("hello success!"));
        QVERIFY(frm.actions().actnComunica->isChecked());
    }

    void silentStationGivesUpWithMessageAndComDialog()
    {
        TfrmComm& frm = shownWindow();
        ModalWatcher watcher;
        bool dialogSeen = false;
        // Returning true means the dialog was handled. dialogSeen keeps whether the last dialog
        // handed over was the COM setting dialog, which is rejected.
        watcher.onDialog = [&](QDialog* d) {
            dialogSeen = qobject_cast<TfrmSetCOM*>(d) != nullptr;
            d->reject();
            return true;
        };
        // Nobody answers: supervision says hello every 300 ms and gives up after ten.
        for (int i = 0; i < 40 && frm.link().supervision().timerActive; ++i) {
            m_clock.advance(310);
            frm.link().tick();
        }
        QVERIFY(!frm.link().supervision().timerActive);
        // The COM dialog opens from the event loop after the give-up, hence QTRY.
        QTRY_VERIFY(dialogSeen);
        QCOMPARE(watcher.seen.value(0),
                 QStringLiteral("MCU don't exist!Please check the line of the MCU and power of the MCU."));
        QVERIFY(!frm.actions().actnComunica->isChecked());
        QVERIFY(!frm.link().communicationOn());
        QVERIFY(!m_msg->isVisible());
    }

    void comPortSettingReopensOrTellsTheStationFirst_data()
    {
        QTest::addColumn<bool>("alive");
        QTest::newRow("link not alive: reopened at once") << false;
        QTest::newRow("link alive: new rate sent, reopened after the answer") << true;
    }
    // In the alive case, a hello answer and one status frame make the link alive before the port
    // is changed.
    void comPortSettingReopensOrTellsTheStationFirst()
    {
        QFETCH(bool, alive);
        TfrmComm& frm = shownWindow();
        if (alive) {
            answerHello();
            receive(frame(25, 25, true, false, false, 0x0F, 0, 0));
        }
        ModalWatcher watcher;
        // Only the COM dialog is answered, with port index 2 and rate index 0. Returning false
        // leaves any other dialog to the watcher.
        watcher.onDialog = [](QDialog* d) {
            auto* com = qobject_cast<TfrmSetCOM*>(d);
            if (!com)
                return false;
            com->ComboBox1->setCurrentIndex(2);
            com->ComboBox2->setCurrentIndex(0);
            com->accept();
            return true;
        };
        // The open count before the change shows whether and when the port is reopened.
        const int opens = m_port.openCount;
        m_port.writes.clear();
        frm.actions().N2->trigger();

        IniFile ini(settingsFile());
        // The file stores the indexes: CommPort 2 opens /dev/ttyS2, and BAUTRATE 0 opens it at
        // 9600.
        QCOMPARE(ini.readInteger("Comm", "CommPort", -9), 2);
        QCOMPARE(ini.readInteger("Comm", "BAUTRATE", -9), 0);
        // While alive, nothing is reopened at once. Exactly one frame goes out, and the reopen
        // waits for the station's next frame.
        if (alive) {
            QCOMPARE(m_port.openCount, opens);
            QCOMPARE(m_port.writes.size(), 1);
            const QByteArray sent = m_port.writes.first();
            // Bytes 7 and 8 of the one frame written are checked.
            QCOMPARE(uint8_t(sent[7]), uint8_t(0x80));
            QCOMPARE(uint8_t(sent[8]), uint8_t(0x25));
            receive(frame(25, 25, true, false, false, 0x0F, 0, 0));
            // The reopen follows the answering frame through the event loop, hence QTRY.
            QTRY_COMPARE(m_port.openCount, opens + 1);
        } else {
            QCOMPARE(m_port.openCount, opens + 1);
        }
        QCOMPARE(m_port.lastDevice, QStringLiteral("/dev/ttyS2"));
        QCOMPARE(m_port.lastBaud, 9600);
        QCOMPARE(frm.statusPanelText(2), QStringLiteral("com opened"));
    }

    void comPortMappedBySettingsFile()
    {
        // Ports maps COM1, the default port, to a device path, and that path is what gets opened.
        writeSetting("Ports", "COM1", "/tmp/some-pty-link");
        makeWindow();
        QCOMPARE(m_port.lastDevice, QStringLiteral("/tmp/some-pty-link"));
    }

    void portThatFailsToOpenIsReportedByTheLanguageKey_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        // CommPort 4 is shown as com5 or 串口5, one above the stored index. With no language key the
        // Chinese text is used, just as with no settings at all.
        QTest::newRow("language 0") << "0"
                                    << "Unable to open port com5";
        QTest::newRow("language 1") << "1"
                                    << "不能打开串口5";
        QTest::newRow("language missing") << QString() << "不能打开串口5";
    }
    void portThatFailsToOpenIsReportedByTheLanguageKey()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        // Removing the file first means only the keys written here exist.
        QFile::remove(settingsFile());
        writeSetting("Comm", "CommPort", "4");
        if (!language.isNull())
            writeSetting("Option", "language", language);
        // failOpen makes every open of the fake port fail, which the window must report.
        m_port.failOpen = true;
        ModalWatcher watcher;
        makeWindow();
        QTRY_COMPARE(watcher.seen.value(0), text);
        QCOMPARE(m_frm->statusPanelText(2), QStringLiteral("com closed"));
    }

    void btnStartSendsBeginOrIsRefusedWhenLocked_data()
    {
        QTest::addColumn<bool>("unlocked");
        QTest::newRow("unlocked") << true;
        QTest::newRow("locked") << false;
    }
    void btnStartSendsBeginOrIsRefusedWhenLocked()
    {
        QFETCH(bool, unlocked);
        TfrmComm& frm = shownWindow();
        answerHello();
        receive(frame(25, 25, true, false, false, 0x0F, 0, 3));
        // The lock state is set directly on the session, so the button's behaviour is tested on
        // its own.
        frm.session().setStationUnlocked(unlocked);
        m_port.writes.clear();
        ModalWatcher watcher;
        QTest::mouseClick(frm.livePanel()->btnStart, Qt::LeftButton);
        if (unlocked) {
            QCOMPARE(m_port.writes.size(), 1);
            // Only the low three bits of byte 1 of the single written frame are checked.
            QCOMPARE(uint8_t(m_port.writes.first()[1]) & 0x07, 0x06);
        } else {
            QVERIFY(m_port.writes.isEmpty());
            // The refusal comes as a message box, so nothing is written at all.
            QTRY_COMPARE(watcher.seen.size(), 1);
            // Chinese in the English interface too.
            QCOMPARE(watcher.seen.first(), LinkTexts::sendCommandRefused());
        }
        // Neither outcome may leave supervision paused.
        QVERIFY(!frm.link().supervision().paused);
    }

    void recordWindowMenusTakeTheirPlaceWhileActive()
    {
        TfrmComm& frm = shownWindow();
        // Closing every sub-window first leaves the MenuWindow as the only and active one.
        frm.mdiArea()->closeAllSubWindows();
        auto* w = new MenuWindow;
        QMdiSubWindow* sub = frm.addRecordWindow(w);
        frm.mdiArea()->setActiveSubWindow(sub);
        // The record window's file menu takes the place of File, and its Record and Analysis menus
        // go after Communication.
        QCOMPARE(menuTitles(frm.menuBar()),
                 (QStringList{"Record File", "Communication", "Record", "Analysis", "Others", "Window", "Help"}));
        QVERIFY(sub->isMaximized());
        sub->close();
        // Closing the sub-window takes effect through the event loop; after that the window's own
        // menus return.
        QTRY_COMPARE(menuTitles(frm.menuBar()), (QStringList{"File", "Communication", "Others", "Window", "Help"}));
    }

    void windowMenuListsAndTilesRecordWindows()
    {
        TfrmComm& frm = shownWindow();
        frm.mdiArea()->closeAllSubWindows();
        QList<QMdiSubWindow*> subs;
        for (const char* title : {"first", "second"}) {
            auto* w = new QWidget;
            w->setWindowTitle(QLatin1String(title));
            subs << frm.addRecordWindow(w);
        }
        QMenu* window = menuTitled(frm.menuBar(), "Window");
        // The list of windows is rebuilt only when the menu is about to show, so that signal is
        // emitted by hand.
        emit window->aboutToShow();
        const QStringList items = entries(window);
        // After the three designed entries come a separator and one numbered entry per record
        // window, so index 4 is "&1 first".
        QCOMPARE(items.mid(3), (QStringList{"-", "&1 first", "&2 second"}));
        window->actions().at(4)->trigger();
        QCOMPARE(frm.mdiArea()->activeSubWindow(), subs[0]);

        // Tiling stacks the windows at the full viewport width. QRect's bottom is inclusive, so
        // the second starts one pixel below the first.
        frm.actions().actnTile->trigger();
        const int width = frm.mdiArea()->viewport()->width();
        QCOMPARE(subs[0]->geometry().width(), width);
        QCOMPARE(subs[1]->geometry().width(), width);
        QCOMPARE(subs[0]->geometry().top(), 0);
        QCOMPARE(subs[1]->geometry().top(), subs[0]->geometry().bottom() + 1);
    }

    void shutdownWritesItsKeysAndTheCommandBlocks()
    {
        TfrmComm& frm = shownWindow();
        frm.actions().actnChinese->trigger();
        frm.actions().menuQuickUp->trigger();
        frm.actions().actnLineW2->trigger();
        // Destroying the window runs its shutdown, which writes the settings and data/stru.ssf
        // checked below.
        m_frm.reset();

        IniFile ini(settingsFile());
        QCOMPARE(ini.readInteger("Option", "language", -9), 1);
        QCOMPARE(ini.readInteger("Option", "LineWidth", -9), 2);
        QCOMPARE(ini.readInteger("Option", "QuickUpdate", -9), 1);
        // CurrentLc is written as -1, and User_Code must be present.
        QCOMPARE(ini.readInteger("Option", "CurrentLc", -9), -1);
        QVERIFY(ini.contains("Option", "User_Code"));
        // stru.ssf is written with a size of exactly 100 bytes, and its bytes 0, 1, 7, 8, 50 and
        // 51 are checked.
        QFile ssf(m_dir->filePath(QStringLiteral("data/stru.ssf")));
        QVERIFY(ssf.open(QIODevice::ReadOnly));
        const QByteArray bytes = ssf.readAll();
        QCOMPARE(bytes.size(), 100);
        QCOMPARE(uint8_t(bytes[0]), uint8_t(0xFF));
        QCOMPARE(uint8_t(bytes[1]) & 0x04, 0);
        QCOMPARE(uint8_t(bytes[7]), uint8_t(0x00));
        QCOMPARE(uint8_t(bytes[8]), uint8_t(0x4B));
        QCOMPARE(uint8_t(bytes[50]), uint8_t(0xFF));
        QCOMPARE(uint8_t(bytes[51]) & 0x04, 0x04);
    }

    void startUpTakesTheStoredSettings_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("lineWidth");
        QTest::addColumn<QString>("quickUpdate");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("checkedWidth");
        QTest::addColumn<int>("storedLanguage");
        QTest::addColumn<int>("storedWidth");
        // No settings means Chinese with width 1. Language 7 and width 5 are out of range and give
        // English with width 1, and these corrected values are what shutdown stores.
        QTest::newRow("no settings") << QString() << QString() << QString() << false << "actnLineW1" << 1 << 1;
        QTest::newRow("language 7, width 5") << "7"
                                             << "5"
                                             << "0" << true << "actnLineW1" << 0 << 1;
        QTest::newRow("English, Large, quick upload") << "0"
                                                      << "3"
                                                      << "1" << true << "actnLineW3" << 0 << 3;
    }
    void startUpTakesTheStoredSettings()
    {
        QFETCH(QString, language);
        QFETCH(QString, lineWidth);
        QFETCH(QString, quickUpdate);
        QFETCH(bool, english);
        QFETCH(QString, checkedWidth);
        QFETCH(int, storedLanguage);
        QFETCH(int, storedWidth);
        QFile::remove(settingsFile());
        if (!language.isNull())
            writeSetting("Option", "language", language);
        if (!lineWidth.isNull())
            writeSetting("Option", "LineWidth", lineWidth);
        if (!quickUpdate.isNull())
            writeSetting("Option", "QuickUpdate", quickUpdate);
        TfrmComm& frm = shownWindow();
        QCOMPARE(frm.actions().actnEnglish->isChecked(), english);
        QCOMPARE(frm.actions().actnChinese->isChecked(), !english);
        // The width action is found by the object name given in the data row.
        QVERIFY(frm.findChild<QAction*>(checkedWidth)->isChecked());
        QCOMPARE(frm.actions().menuQuickUp->isChecked(), quickUpdate == QLatin1String("1"));
        m_frm.reset();
        IniFile ini(settingsFile());
        QCOMPARE(ini.readInteger("Option", "language", -9), storedLanguage);
        QCOMPARE(ini.readInteger("Option", "LineWidth", -9), storedWidth);
    }

    void chartDoubleClickLeavesTheFrameToTheRecordWindows()
    {
        TfrmComm& frm = shownWindow();
        // The first show's record window is a TfrmChild, and its chart view takes the
        // double-clicks.
        auto* child = qobject_cast<TfrmChild*>(frm.mdiArea()->subWindowList().value(0)->widget());
        QVERIFY(child);
        QVERIFY(frm.panelsVisible());
        // The two splitter bars go and come with the panels.
        const auto handlesVisible = [&frm] {
            auto* h = frm.findChild<QSplitter*>("Splitter2");
            auto* v = frm.findChild<QSplitter*>("Splitter1");
            return h->handle(1)->isVisible() && v->handle(1)->isVisible();
        };
        QVERIFY(handlesVisible());
        QTest::mouseDClick(child->chartView(), Qt::LeftButton);
        QVERIFY(!frm.panelsVisible());
        QVERIFY(!frm.pageControl()->isVisible());
        QVERIFY(!frm.livePanel()->isVisible());
        // Handle visibility updates through the event loop, hence QTRY.
        QTRY_VERIFY(!handlesVisible());
        QTest::mouseDClick(child->chartView(), Qt::LeftButton);
        QVERIFY(frm.panelsVisible());
        QVERIFY(frm.pageControl()->isVisible());
        QVERIFY(frm.livePanel()->isVisible());
        QTRY_VERIFY(handlesVisible());
    }

    void closeWhileRecordingLeavesEveryWindowOpen()
    {
        TfrmComm& frm = shownWindow();
        // Another window first, the window that records behind it.
        frm.mdiArea()->closeAllSubWindows();
        auto* other = new QWidget;
        // A plain window goes in first, then New creates the recording window, which ends up last
        // among the sub-windows.
        frm.addRecordWindow(other);
        QPointer<QWidget> otherAlive(other);
        QVERIFY(frm.actions().newfile->isEnabled());
        frm.actions().newfile->trigger();
        QCOMPARE(frm.mdiArea()->subWindowList().size(), 2);
        QCOMPARE(frm.mdiArea()->subWindowList().last()->widget(),
                 static_cast<QWidget*>(frm.recordWindows()->recordingTarget()));
        frm.actions().actnRecord->trigger();
        QVERIFY(frm.actions().actnRecord->isChecked());
        ModalWatcher watcher;
        // A refused close keeps both sub-windows. The QPointer would be null if the other one had
        // been deleted, and the port stays open.
        QVERIFY(!frm.close());
        QTRY_COMPARE(watcher.seen.value(0), QStringLiteral("Can't close the child form,please stop recording first!"));
        QCOMPARE(frm.mdiArea()->subWindowList().size(), 2);
        QVERIFY(otherAlive);
        QVERIFY(m_port.isOpenNow);
    }

    void closeIsRefusedWhileARecordWindowRefuses()
    {
        TfrmComm& frm = shownWindow();
        // Ignoring its close event makes this record window refuse, which must stop the whole main
        // window from closing.
        struct Stubborn : QWidget
        {
            void closeEvent(QCloseEvent* e) override { e->ignore(); }
        };
        frm.addRecordWindow(new Stubborn);
        QVERIFY(!frm.close());
        QVERIFY(frm.isVisible());
        QVERIFY(m_port.isOpenNow);
    }

    void statusPanelsStayWhileHintsShow()
    {
        TfrmComm& frm = shownWindow();
        QCOMPARE(frm.statusPanelText(3), QStringLiteral("COM CRC Error Count:0"));
        // A status tip shows as the bar's current message, while the four panels must stay visible
        // beside it.
        QStatusTipEvent tip(QStringLiteral("communication on/off"));
        QApplication::sendEvent(&frm, &tip);
        QCOMPARE(frm.statusBar()->currentMessage(), QStringLiteral("communication on/off"));
        const auto panels = frm.statusBar()->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^StatusPanel")));
        QCOMPARE(panels.size(), 4);
        for (QLabel* l : panels)
            QVERIFY2(l->isVisible(), qPrintable(l->objectName()));
    }

    void beginBeforeTheFirstStatusFrameIsRefused()
    {
        TfrmComm& frm = shownWindow();
        // The hello is answered but no status frame has come, so Begin must be refused before
        // anything is sent.
        answerHello();
        ModalWatcher watcher;
        QTest::mouseClick(frm.livePanel()->btnStart, Qt::LeftButton);
        QTRY_COMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen.first(),
                 QStringLiteral("The MCU has not answered yet. Please wait until communication is established."));
        QVERIFY(m_port.writes.isEmpty());
        QVERIFY(!frm.actions().actnRecord->isChecked());
    }

    // The session owns the recording switch: actnRecord changes it and shows it, also when the
    // link switches it off because the station went silent.
    void recordingSwitchLivesInTheSession()
    {
        TfrmComm& frm = shownWindow();
        answerHello();
        QAction* record = frm.actions().actnRecord;
        record->trigger();
        QVERIFY(frm.session().recording());
        // While recording, the communication switch is disabled.
        QVERIFY(!frm.actions().actnComunica->isEnabled());
        ModalWatcher watcher;
        // Advancing 5000 ms makes the poll due, and the loop then lets supervision try and give
        // up, up to 80 steps of 310 ms.
        m_clock.advance(5000); // the next poll is due
        for (int i = 0; i < 80 && frm.link().supervision().timerActive; ++i) {
            m_clock.advance(310);
            frm.link().tick();
        }
        QVERIFY(!frm.link().supervision().timerActive);
        QTRY_VERIFY(!watcher.seen.isEmpty());
        // The link stops the recording when the station goes silent. The action shows it
        // unchecked, and the communication switch is enabled again.
        QVERIFY(!frm.session().recording());
        QVERIFY(!record->isChecked());
        QVERIFY(frm.actions().actnComunica->isEnabled());
    }

    void silentStationLeavesThePanelGreyUntilTheNextFrame()
    {
        TfrmComm& frm = shownWindow();
        answerHello();
        // Running set in the frame turns the start button into Exit.
        receive(frame(230, 120, true, false, true, 0x0F, 0xC0, 2));
        LivePanel* p = frm.livePanel();
        QCOMPARE(p->btnStart->text(), QStringLiteral("Exit"));
        QVERIFY(p->valuesCurrent());
        // The live text colour is kept so that greying and restoring can be compared.
        const QColor live = p->labTc->palette().color(QPalette::WindowText);
        ModalWatcher watcher;
        m_clock.advance(5000); // the next poll is due
        for (int i = 0; i < 60 && frm.link().supervision().timerActive; ++i) {
            m_clock.advance(310);
            frm.link().tick();
        }
        QVERIFY(!frm.link().supervision().timerActive);
        QTRY_VERIFY(!watcher.seen.isEmpty());
        // The last values stay, greyed; the first panel no longer claims a working link.
        QCOMPARE(frm.statusPanelText(0), QStringLiteral("MCU not answering"));
        QVERIFY(!p->valuesCurrent());
        QCOMPARE(p->labTc->text(), QStringLiteral("230"));
        QVERIFY(p->labTc->palette().color(QPalette::WindowText) != live);
        QVERIFY(p->CheckBox1->palette().color(QPalette::Text) != live);
        QVERIFY(!p->btnStart->isEnabled());

        // Communication on again: the hello and the next frame make the panel live.
        frm.actions().actnComunica->trigger();
        m_clock.advance(400);
        frm.link().tick();
        answerHello();
        QCOMPARE(frm.statusPanelText(0), QStringLiteral("hello success!"));
        // The next frame alone restores the colour and enables the button again.
        receive(frame(231, 121, true, false, false, 0x0F, 0, 2));
        QVERIFY(p->valuesCurrent());
        QCOMPARE(p->labTc->text(), QStringLiteral("231"));
        QCOMPARE(p->labTc->palette().color(QPalette::WindowText), live);
        QVERIFY(p->btnStart->isEnabled());
    }

    void silentStationAndFigureAlarmAreToldInChinese()
    {
        TfrmComm& frm = shownWindow();
        frm.actions().actnChinese->trigger();
        // The signal carries English text, but the panel shows the text of the current language.
        emit frm.link().stationNotAnswering(QStringLiteral("MCU not answering"));
        QCOMPARE(frm.statusPanelText(0), QStringLiteral("MCU无应答"));
        // A switch while the station is silent tells it again in the new language.
        frm.actions().actnEnglish->trigger();
        QCOMPARE(frm.statusPanelText(0), QStringLiteral("MCU not answering"));
        // Once the hello is answered, a language switch shows the success text and not the old
        // silence.
        answerHello();
        frm.actions().actnChinese->trigger();
        QCOMPARE(frm.statusPanelText(0), QStringLiteral("hello success!"));
        // The figure's name runs straight into the sentence, as Chinese is written.
        const RunAlarms::Notice notice{RunAlarms::Kind::FigureOutside, ProcessFigure::HeatingRate};
        // The figure's name and the sentence are joined with no space between them.
        QCOMPARE(RunAlarms::text(notice, figureName(notice.figure)), QStringLiteral("最陡升温斜率已超出其工艺窗口。"));
        frm.actions().actnEnglish->trigger();
    }

    void lostPortIsOneMessageNamingThePort()
    {
        TfrmComm& frm = shownWindow();
        answerHello();
        receive(frame(25, 25, true, false, false, 0x0F, 0, 3));
        ModalWatcher watcher;
        // Every dialog is rejected, so none can block the test.
        watcher.onDialog = [&](QDialog* d) {
            d->reject();
            return true;
        };
        // The fake device vanishes with this error text, which the single message must quote along
        // with the port name and device.
        m_port.lose(QStringLiteral("No such device"));
        QTRY_COMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen.first(),
                 QStringLiteral("The serial port COM1 (/dev/ttyS0) has gone away: No such device\n"
                                "The program reconnects as soon as the port is back."));
        QCOMPARE(frm.statusPanelText(2), QStringLiteral("com closed"));
        QCOMPARE(frm.statusPanelText(0), QStringLiteral("MCU not answering"));
        QVERIFY(!frm.livePanel()->valuesCurrent());
        QVERIFY(!frm.actions().actnComunica->isChecked());
        // Supervision does not pile the station-missing message and the COM dialog on it.
        // A try of the background reopen while the device is still away says nothing either.
        m_port.failOpen = true;
        m_clock.advance(10000);
        frm.link().tick();
        QVERIFY(frm.link().supervision().reopenTimerActive);
        // Back: reopened and greeted without a dialog.
        m_port.failOpen = false;
        // The next tick reopens the port, switches communication on and says hello, all without a
        // dialog.
        frm.link().tick();
        QCOMPARE(frm.statusPanelText(2), QStringLiteral("com opened"));
        QVERIFY(frm.actions().actnComunica->isChecked());
        QCOMPARE(m_port.writes.last(), QByteArray("\x55", 1));
        QVERIFY(m_msg->isVisible());
        answerHello();
        QCOMPARE(frm.statusPanelText(0), QStringLiteral("hello success!"));
        // Queued events are flushed so that a late second message would be counted.
        QCoreApplication::processEvents();
        QCOMPARE(watcher.seen.size(), 1);
    }

    // A message box of the shutdown (here: the settings file cannot be written) runs an event
    // loop; the link says nothing there, however long it stays open.
    void closedWindowSaysNothingOfTheLink()
    {
        TfrmComm& frm = shownWindow();
        answerHello();
        // Closing stops supervision and closes the port before shutdown runs.
        QVERIFY(frm.close());
        QVERIFY(!frm.link().supervision().timerActive);
        QVERIFY(!m_port.isOpenNow);
        QVERIFY(QFile::remove(settingsFile()));
        // A folder in place of the settings file makes writing it fail, which shutdown reports in
        // one accepted message.
        QVERIFY(QDir().mkpath(settingsFile()));
        ModalWatcher watcher;
        watcher.onDialog = [&](QDialog* d) {
            d->accept();
            return true;
        };
        frm.shutdown();
        // Neither a later tick nor a lost port may add a message or write a hello after shutdown.
        m_clock.advance(20000);
        frm.link().tick();
        m_port.lose(QStringLiteral("gone"));
        QCoreApplication::processEvents();
        QCOMPARE(watcher.seen.size(), 1);
        QVERIFY(watcher.seen.first().contains(QStringLiteral("CommConfig.ini")));
        QVERIFY(!m_port.isOpenNow);
        QCOMPARE(m_port.writes.count(QByteArray("\x55", 1)), 0);
    }

    void firstStartRestoresTheBackupWhole()
    {
        IniFile pw(m_systemDir->filePath(QStringLiteral("IRpaswd.ini")));
        // The first-start flag inistoin is set, which makes the start offer the backup.
        QVERIFY(pw.writeBool(QStringLiteral("IRPaswd"), QStringLiteral("inistoin"), true));
        // Two zero bytes differ from "old table", so the comparison shows the whole backup
        // replaced the file.
        const QByteArray backup = QByteArray("\x00\x00", 2);
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("ParamBAK")));
        {
            QFile f(m_dir->filePath(QStringLiteral("ParamBAK/model.irl")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(backup);
            QFile m(m_dir->filePath(QStringLiteral("data/model.irl")));
            QVERIFY(m.open(QIODevice::WriteOnly));
            m.write("old table");
        }
        ModalWatcher watcher;
        shownWindow();
        // The login password dialog first (cancelled here), then the offer.
        QCOMPARE(watcher.seen,
                 (QStringList{
                     QStringLiteral("frmIRPassSet"),
                     QStringLiteral("The old Parameters backup file has been founded,would you like to Load it?")}));
        QFile m(m_dir->filePath(QStringLiteral("data/model.irl")));
        QVERIFY(m.open(QIODevice::ReadOnly));
        QCOMPARE(m.readAll(), backup);
        // Nothing left beside it.
        QCOMPARE(QDir(m_dir->filePath(QStringLiteral("data"))).entryList({QStringLiteral("model.irl*")}, QDir::Files),
                 QStringList{QStringLiteral("model.irl")});
    }

    void startUpRemovesLeftoversOfInterruptedSaves()
    {
        // Leftovers follow the pattern of a leading dot plus "tamsel-save-" and a suffix, and only
        // those are removed.
        const QString leftover = m_dir->filePath(QStringLiteral("data/.model.irl.tamsel-save-ZJWdUn"));
        // Named as a temporary once was, but an operator's file: it stays.
        const QString foreign = m_dir->filePath(QStringLiteral("data/model.irl.ZJWdUn"));
        for (const QString& path : {leftover, foreign}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        makeWindow();
        QVERIFY(!QFile::exists(leftover));
        QVERIFY(QFile::exists(foreign));
    }
};

// QTEST_MAIN supplies main(). The moc include is needed for the Q_OBJECT class declared in this
// .cpp.
QTEST_MAIN(TestTfrmComm)
#include "test_tfrm_comm.moc"
