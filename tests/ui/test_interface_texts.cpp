// Every window of the program read in English and in Chinese against the texts it must show.
//
// How the check is built:
// - `windowProbes()` names each window and knows how to open it from the main window and
//   hand its root widget to a check while it is open (a modal dialog is checked from inside
//   its own event loop, then closed).
// - `textRows()` lists, per window, an object path inside that window, the property read,
//   and the English and the Chinese text.
// - Each language pass (fresh English, Chinese, Chinese twice, English after Chinese, ...)
//   builds a main window, runs the switches, opens every window and compares every row,
//   reporting all mismatches at once. A sweep then looks for English captions left in the
//   Chinese interface.
// A new window is one entry in `windowProbes()` plus its rows in `textRows()`:
// - a dialog its command opens modally: {"options", modalCommand("actnOptions")};
// - a dialog made directly, with the main window as parent:
//   {"changemm", [](TfrmComm& frm, Tfrmmsg&, const Check& check) {
//        TfrmChangeMm d(TfrmChangeMm::ChangeMode, frm.session().language(), &frm); check(&d); }};
// - a dialog in another mode is another window: {"irpass login", ...};
// - new commands of a window already listed need rows only, e.g.
//   {"record", "File1/actnPrintShow", Prop::Text, 0, "Print...", "打印..."}.
// Object paths are objectNames; a row whose object is missing fails with "no such object".

#include <functional>
#include <memory>
#include <vector>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "link/station_link.h"
#include "profiles/profile_table.h"
#include "shell/ini_file.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"
#include "support/fake_waits.h"
#include "ui/figures_panel.h"
#include "ui/main_window_fixture.h"
#include "ui/profile_page.h"
#include "ui/protection_password_dialog.h"
#include "ui/tabout.h"
#include "ui/tfrm_change_mm.h"
#include "ui/tfrm_child.h"
#include "ui/tfrm_comm.h"
#include "ui/tfrm_comm_actions.h"
#include "ui/tfrm_logon.h"
#include "ui/tfrm_msg.h"
#include "ui/translated_message_box.h"
#include "shell/station_session.h"
#include "ui/ui_language.h"

namespace {

// How a row's text is read from its object; TextRow::index means something only for Tab, Header,
// Cell, Item and BoxButton. Shown is not read from one property but matched against every label,
// button and group box text below the object.
enum class Prop {
    Text,      // caption: action text, menu title, button, label, group box title
    Hint,      // tooltip of an action or widget
    Title,     // window caption
    Tab,       // tab text; index = tab
    Header,    // horizontal heading of a table view; index = column, counted from 1
    Cell,      // first-column cell of a table widget; index = row, counted from 1
    Item,      // combo box item; index = item
    Shown,     // a label, button or group box with this text somewhere under the object
    Checked,   // check mark: "1" or "0"
    BoxButton, // message box button; index = QMessageBox::StandardButton
};

// One expected text. Rows are grouped by window, a name that must equal a WindowProbe's window for
// the row ever to be checked.
struct TextRow
{
    const char* window;
    // Walked by findPath one name per step.
    const char* path; // objectNames joined by '/'; empty for the window itself
    Prop prop;
    // Tab, Item and BoxButton use it as given; Header and Cell count from 1 and are lowered by one
    // when read.
    int index;
    // UTF-8 literals, turned into QString with fromUtf8; en and zh hold the same text when the
    // window shows it only in English.
    const char* en;
    const char* zh;
    // English once Chinese has been shown in this run, when that differs.
    const char* enAfterChinese = nullptr;
};

// The texts each window shows. A text that exists only in English has it in both columns.
const std::vector<TextRow>& textRows()
{
    // Built once on first use and kept for the whole run. A path may appear in several rows with
    // different kinds, as File1/actnExit with Text and Hint; the order of the rows only sets the
    // order of reported mismatches within a window.
    static const std::vector<TextRow> rows = {
        // Main window: menus.
        {"main", "File1", Prop::Text, 0, "File", "文件"},
        {"main", "File1/newfile", Prop::Text, 0, "New", "新建"},
        {"main", "File1/actn_Open", Prop::Text, 0, "&Open...", "打开..."},
        {"main", "File1/actnExit", Prop::Text, 0, "Exit", "退出"},
        {"main", "File1/actnExit", Prop::Hint, 0, "the apllication terminal", "退出程序"},
        {"main", "Communication1", Prop::Text, 0, "Communication", "通讯"},
        {"main", "Communication1/actnComunica", Prop::Text, 0, "communication", "通讯"},
        {"main", "Communication1/actnSayHello", Prop::Text, 0, "say hello", "握手"},
        {"main", "Communication1/actnSayHello", Prop::Hint, 0, "say hello to MFC", "握手"},
        {"main", "Communication1/actnIRProtect", Prop::Text, 0, "IR protection", "IR 保护"},
        {"main", "Others1", Prop::Text, 0, "Others", "其它"},
        {"main", "Others1/N2", Prop::Text, 0, "COM port setting", "串口设置"},
        {"main", "Others1/actnOptions", Prop::Text, 0, "Options...", "选项..."},
        {"main", "Others1/actnParamProtect", Prop::Text, 0, "Parameter protection...", "参数保护",
         "Parameter list protection..."},
        {"main", "Others1/Language1", Prop::Text, 0, "Language", "语言"},
        {"main", "Others1/Language1/actnEnglish", Prop::Text, 0, "English", "英文"},
        {"main", "Others1/Language1/actnChinese", Prop::Text, 0, "Chinese", "中文"},
        {"main", "Others1/Language1/actnEnglish", Prop::Checked, 0, "1", "0"},
        {"main", "Others1/Language1/actnChinese", Prop::Checked, 0, "0", "1"},
        {"main", "Others1/menuQuickUp", Prop::Text, 0, "Quick upload", "快速上载"},
        {"main", "Window1", Prop::Text, 0, "Window", "窗口"},
        {"main", "Window1/actnTile", Prop::Text, 0, "&Title array", "标题排列"},
        {"main", "Window1/actnCascade", Prop::Text, 0, "&Window cascade", "叠排窗口"},
        {"main", "Window1/actnArrangeIcons", Prop::Text, 0, "&Icons array", "图标排列"},
        {"main", "Help1", Prop::Text, 0, "Help", "帮助"},
        {"main", "Help1/actnHelp", Prop::Text, 0, "Tamsel help", "Tamsel帮助"},
        {"main", "Help1/actnAbout", Prop::Text, 0, "About", "关于"},
        // Main window: toolbar hints.
        {"main", "ToolBar1/actn_Open", Prop::Hint, 0, "Open", "打开"},
        {"main", "ToolBar1/actnSave", Prop::Hint, 0, "Save", "保存"},
        {"main", "ToolBar1/actnRecord", Prop::Hint, 0, "Record", "记录"},
        {"main", "ToolBar1/actnDeleRec", Prop::Hint, 0, "Delete recording", "删除记录"},
        {"main", "ToolBar1/actnComunica", Prop::Hint, 0, "communication on/off", "通讯开启/中断"},
        {"main", "ToolBar1/actnLineDot", Prop::Hint, 0, "Analysis cusor show/hide", "分析on/off"},
        {"main", "ToolBar1/actnAddAnaly", Prop::Hint, 0, "Add analysys dot", "增加分析点"},
        {"main", "ToolBar1/actnErase", Prop::Hint, 0, "Erase last analysis dot", "删除上一个分析点"},
        {"main", "ToolBar1/actnAEraseall", Prop::Hint, 0, "Erase all analysis dots", "Erase all analysis dots"},
        {"main", "ToolBar1/actnOrignalSize", Prop::Hint, 0, "Orginal size", "原始尺寸"},
        {"main", "ToolBar1/actnManlZoom", Prop::Hint, 0, "Manual zoom", "放大"},
        {"main", "ToolBar1/actnShitWindow", Prop::Hint, 0, "Zoom to selected window", "放大"},
        {"main", "ToolBar1/actnFitTo", Prop::Hint, 0, "Fit to window", "适应尺寸"},
        {"main", "ToolBar1/actnPreView", Prop::Hint, 0, "show a complete page", "显示完整"},
        {"main", "ToolBar1/actnPrint", Prop::Hint, 0, "prints the document", "打印文档"},
        {"main", "ToolBar1/actnPreView", Prop::Text, 0, "Preview", "预览..."},
        {"main", "ToolBar1/actnPrint", Prop::Text, 0, "Print", "打印"},
        // Status bar texts exist only in English.
        {"main", "StatusBar1/StatusPanel2", Prop::Text, 0, "com opened", "com opened"},
        // Main window: tabs.
        {"main", "PageControl1", Prop::Tab, 0, "Profiles/Parameters", "参数设定"},
        {"main", "PageControl1", Prop::Tab, 1, "Operator defined input", "操作员定义输入"},
        {"main", "PageControl1", Prop::Tab, 2, "Process values", "过程值"},
        {"main", "PageControl1", Prop::Tab, 3, "Process figures", "工艺数据"},
        // Live panel; the labels without Chinese stay.
        {"main", "Panel1/CheckBox1", Prop::Text, 0, "Fan", "冷却风扇"},
        {"main", "Panel1/CheckBox2", Prop::Text, 0, "Vacuum-pump", "真空泵"},
        {"main", "Panel1/CheckBox4", Prop::Text, 0, "Top-heater", "顶部加热器"},
        {"main", "Panel1/CheckBox3", Prop::Text, 0, "Bottom-heater", "底部加热器"},
        {"main", "Panel1/CheckBox5", Prop::Text, 0, "Fan-inside", "冷却风扇缩进"},
        {"main", "Panel1/CheckBox6", Prop::Text, 0, "Fan-outside", "冷却风扇伸出"},
        {"main", "Panel1/CheckBox7", Prop::Text, 0, "Top Heater up", "顶部加热器在顶部"},
        {"main", "Panel1/CheckBox8", Prop::Text, 0, "Top Heater down", "顶部加热器在底部"},
        {"main", "Panel1/Label7", Prop::Text, 0, "Flow", "流程"},
        {"main", "Panel1/Label12", Prop::Text, 0, "Soldering or Desoldering", "焊接与拆焊"},
        {"main", "Panel1/btnStart", Prop::Text, 0, "Begin", "开始"},
        {"main", "Panel1/Label2", Prop::Text, 0, "TC", "TC"},
        {"main", "Panel1/Label39", Prop::Text, 0, "Tb", "Tb"},
        // "Operator defined input" page.
        {"main", "OperatorInputPanel", Prop::Shown, 0, "Date of record:", "记录日期"},
        {"main", "OperatorInputPanel", Prop::Shown, 0, "Headline", "标题"},
        {"main", "OperatorInputPanel", Prop::Shown, 0, "operator", "操作者"},
        {"main", "OperatorInputPanel", Prop::Shown, 0, "board", "PCB板"},
        {"main", "OperatorInputPanel", Prop::Shown, 0, "component", "元件"},
        {"main", "OperatorInputPanel", Prop::Shown, 0, "Profile type", "操作类型"},
        {"main", "OperatorInputPanel", Prop::Shown, 0, "Orientation", "位置"},
        {"main", "OperatorInputPanel", Prop::Shown, 0, "ShutterX", "光圈X"},
        {"main", "OperatorInputPanel", Prop::Shown, 0, "ShutterY", "光圈Y"},
        {"main", "OperatorInputPanel", Prop::Shown, 0, "Actual IR Parameter", "参数"},
        {"main", "OperatorInputPanel/ComboBox1", Prop::Item, 0, "Soldering", "焊接"},
        {"main", "OperatorInputPanel/ComboBox1", Prop::Item, 1, "Desoldering", "拆焊"},
        {"main", "OperatorInputPanel/ComboBox2", Prop::Item, 0, "left down", "左下"},
        {"main", "OperatorInputPanel/ComboBox2", Prop::Item, 1, "left up", "左上"},
        {"main", "OperatorInputPanel/ComboBox2", Prop::Item, 2, "right down", "右下"},
        {"main", "OperatorInputPanel/ComboBox2", Prop::Item, 3, "right up", "右上"},
        {"main", "OperatorInputPanel/ComboBox3", Prop::Item, 0, "2.0 * 10mm", "2.0 * 10mm"},
        {"main", "OperatorInputPanel/ComboBox4", Prop::Item, 8, "6.0 * 10mm", "6.0 * 10mm"},
        // Profile table headings and its context menu.
        {"main", "tsGrid2", Prop::Header, 1, "board", "PCB板"},
        {"main", "tsGrid2", Prop::Header, 2, "component", "元件"},
        {"main", "tsGrid2", Prop::Header, 3, "type", "操作类型"},
        {"main", "tsGrid2", Prop::Header, 4, "T0", "T0"},
        {"main", "tsGrid2", Prop::Header, 12, "S3", "S3"},
        {"main", "tsGrid2", Prop::Header, 21, "K4", "K4"},
        {"main", "tsGrid2", Prop::Header, 13, "sensor", "传感器"},
        {"main", "tsGrid2", Prop::Header, 14, "unit", "单位"},
        {"main", "tsGrid2", Prop::Header, 15, "orientation", "起始引脚1"},
        {"main", "tsGrid2", Prop::Header, 16, "Shutter X", "光圈X"},
        {"main", "tsGrid2", Prop::Header, 17, "Shutter Y", "光圈Y"},
        {"main", "PopupMenu2/actn_download", Prop::Text, 0, "profile download", "下载数据"},
        {"main", "PopupMenu2/actn_Upload", Prop::Text, 0, "upload profile", "上载数据"},
        {"main", "PopupMenu2/actn_DandAdd", Prop::Text, 0, "Add a row", "增加行"},
        {"main", "PopupMenu2/actn_Delarow", Prop::Text, 0, "Del the row", "删除行"},
        {"main", "PopupMenu2/EditCopy1", Prop::Text, 0, "&Copy", "复制"},
        {"main", "PopupMenu2/EditPaste1", Prop::Text, 0, "&Paste", "粘贴"},
        {"main", "PopupMenu2/EditCopy1", Prop::Hint, 0, "Copy", "Copy"},
        {"main", "PopupMenu2/EditPaste1", Prop::Hint, 0, "Paste", "Paste"},
        // Process-values table headings.
        {"main", "tsGrid1", Prop::Header, 1, "No.", "序号"},
        {"main", "tsGrid1", Prop::Header, 2, "time(s)", "时间(s)"},
        {"main", "tsGrid1", Prop::Header, 3, "Tc", "Tc"},
        {"main", "tsGrid1", Prop::Header, 4, "dT / dt", "dT / dt"},
        {"main", "tsGrid1", Prop::Header, 5, "Tb", "Tb"},
        {"main", "tsGrid1", Prop::Header, 6, "fan", "风扇"},
        {"main", "tsGrid1", Prop::Header, 7, "pump", "真空泵"},
        {"main", "tsGrid1", Prop::Header, 8, "Top Heater", "顶部加热器"},
        {"main", "tsGrid1", Prop::Header, 9, "Bottom Heater", "底部加热器"},

        // The record window of the first show: the recording target, its menus and the
        // chart's context menu.
        {"record", "", Prop::Title, 0, "New file", "新文件"},
        {"record", "File1", Prop::Text, 0, "File", "文件"},
        {"record", "File1/newfile", Prop::Text, 0, "New", "新建"},
        {"record", "File1/actn_Open", Prop::Text, 0, "&Open...", "打开..."},
        {"record", "File1/actnSave", Prop::Text, 0, "Save", "保存"},
        {"record", "File1/actnSaveas", Prop::Text, 0, "Save as...", "另存为..."},
        {"record", "File1/actnSaveas", Prop::Hint, 0, "Save as...", "另存为..."},
        {"record", "File1/Close1", Prop::Text, 0, "Close", "关闭"},
        {"record", "File1/Close1", Prop::Hint, 0, "Close the current file", "关闭当前窗口"},
        {"record", "File1/actnPreView", Prop::Text, 0, "Preview", "预览..."},
        {"record", "File1/actnPreView", Prop::Hint, 0, "show a complete page", "显示完整"},
        {"record", "File1/actnPrintShow", Prop::Text, 0, "Print...", "打印..."},
        {"record", "File1/actnExit", Prop::Text, 0, "Exit", "退出"},
        {"record", "Record1", Prop::Text, 0, "Record", "记录"},
        {"record", "Record1/actnRecord", Prop::Text, 0, "Record", "记录"},
        {"record", "Record1/actnDeleRec", Prop::Text, 0, "Delete", "删除"},
        {"record", "Analysis1", Prop::Text, 0, "Analysis", "分析"},
        {"record", "Analysis1/actnLineDot", Prop::Text, 0, "Analysis cursor", "分析光标"},
        {"record", "Analysis1/actnAddAnaly", Prop::Text, 0, "Add analysis dot", "增加分析点"},
        {"record", "Analysis1/actnErase", Prop::Text, 0, "Erase last analysis dot", "删除上一分析点"},
        {"record", "Analysis1/actnAEraseall", Prop::Text, 0, "Erase all analysis dots", "删除所有分析点"},
        {"record", "Analysis1/Line1", Prop::Text, 0, "Line", "线"},
        {"record", "Analysis1/Line1/actnLineW1", Prop::Text, 0, "Small", "小"},
        {"record", "Analysis1/Line1/actnLineW2", Prop::Text, 0, "Medium", "中"},
        {"record", "Analysis1/Line1/actnLineW3", Prop::Text, 0, "Large", "大"},
        {"record", "PopupMenu1/actnLineDot", Prop::Text, 0, "Analysis cursor", "分析光标"},
        {"record", "PopupMenu1/actnAddAnaly", Prop::Text, 0, "Add analysis dot", "增加分析点"},
        {"record", "PopupMenu1/actnErase", Prop::Text, 0, "Erase last analysis dot", "删除上一分析点"},
        {"record", "PopupMenu1/actnAEraseall", Prop::Text, 0, "Erase all analysis dots", "删除所有分析点"},
        {"record", "PopupMenu1/PopupLine1", Prop::Text, 0, "Line", "线"},
        {"record", "PopupMenu1/PopupLine1/actnLineW2", Prop::Text, 0, "Medium", "中"},

        // COM port dialog, opened by its command.
        {"setcom", "", Prop::Title, 0, "setup", "设置"},
        {"setcom", "GroupBox1", Prop::Text, 0, "COM port settings", "串口设置"},
        {"setcom", "Label1", Prop::Text, 0, "port:", "COM口："},
        {"setcom", "Label2", Prop::Text, 0, "baud rate:", "波特率："},
        {"setcom", "ComboBox1", Prop::Item, 0, "COM1", "COM1"},
        {"setcom", "ComboBox1", Prop::Item, 15, "COM16", "COM16"},
        {"setcom", "ComboBox2", Prop::Item, 0, "9600", "9600"},
        {"setcom", "ComboBox2", Prop::Item, 1, "19200", "19200"},
        {"setcom", "Button1", Prop::Text, 0, "Ok", "确定"},
        {"setcom", "Button2", Prop::Text, 0, "Cancel", "取消"},

        // Options dialog, opened by its command.
        {"options", "", Prop::Title, 0, "option", "选项"},
        {"options", "Label1", Prop::Text, 0, "Select Sensor", "传感器选择"},
        {"options", "ComboBox1", Prop::Item, 0, "Thermocouple", "K型热电偶"},
        {"options", "ComboBox1", Prop::Item, 1, "IR", "IR-传感器"},
        {"options", "Label2", Prop::Text, 0, "Select Flow", "流程选择"},
        {"options", "ComboBox2", Prop::Item, 0, "0", "0"},
        {"options", "ComboBox2", Prop::Item, 9, "9", "9"},
        {"options", "Label3", Prop::Text, 0, "Sampling interval", "取样间隔"},
        {"options", "ComboBox3", Prop::Item, 0, "0.5", "0.5"},
        {"options", "ComboBox3", Prop::Item, 9, "5", "5"},
        {"options", "Label4", Prop::Text, 0, "Save parameters Path", "保存参数路径"},
        {"options", "Button3", Prop::Text, 0, "...", "..."},
        {"options", "CheckBox1", Prop::Text, 0, "Employee No.", "用户工号"},
        {"options", "Button4", Prop::Text, 0, "Import parameters", "参数导入"},
        {"options", "Button5", Prop::Text, 0, "Export operation record", "导出操作记录"},
        {"options", "Button6", Prop::Text, 0, "Process window...", "工艺窗口..."},
        {"options", "Button1", Prop::Text, 0, "Ok", "确定"},
        {"options", "Button2", Prop::Text, 0, "Cancel", "取消"},

        // Login dialog and the password dialog in its two modes.
        {"logon", "", Prop::Title, 0, "Login", "登录"},
        {"logon", "Label1", Prop::Text, 0, "Employee No.", "用户工号"},
        {"logon", "Label6", Prop::Text, 0, "*", "*"},
        {"logon", "Label2", Prop::Text, 0, "Password", "密码"},
        {"logon", "Edit1", Prop::Hint, 0, "Double click to change password", "双击修改密码"},
        {"logon", "Label3", Prop::Text, 0, "Name", "姓名"},
        {"logon", "Label4", Prop::Text, 0, "Department", "部门"},
        {"logon", "Label5", Prop::Text, 0, "Remark", "备注"},
        {"logon", "Button1", Prop::Text, 0, "Ok", "确定"},
        {"logon", "Button2", Prop::Text, 0, "Cancel", "取消"},
        {"changemm", "", Prop::Title, 0, "Password", "修改密码"},
        {"changemm", "Label1", Prop::Text, 0, "Password", "新密码"},
        {"changemm", "Label2", Prop::Text, 0, "Password confirmation:", "确认密码"},
        {"changemm", "Button1", Prop::Text, 0, "Ok", "确定"},
        {"changemm", "Button2", Prop::Text, 0, "Cancel", "取消"},
        {"changemm first use", "", Prop::Title, 0, "Password", "修改密码"},
        {"changemm first use", "Label1", Prop::Text, 0, "You use the soft for first-time,Please input password again",
         "首次使用，请输入确认密码"},
        {"changemm first use", "Button1", Prop::Text, 0, "Ok", "确定"},

        // The protection password dialogs: set mode by their commands, login (unlock) mode made
        // directly.
        {"irpass set", "", Prop::Title, 0, "Tamsel Login password protection", "Tamsel 登录密码"},
        {"irpass set", "Label1", Prop::Text, 0, "Password input:", "输入密码："},
        {"irpass set", "Label2", Prop::Text, 0, "Password confirmation:", "请再次确认密码："},
        {"irpass set", "Label3", Prop::Text, 0,
         "Note:\nThe password can also set who will operate the IR rework system. If you want to cancel this password, "
         "you can set it empty.",
         "注:此密码用于设定操作员的权限，只有登录后才能操作设备；如果您不想使用此密码保护，可以设置密码为空。"},
        {"irpass set", "Button1", Prop::Text, 0, "Changed login password", "修改密码"},
        {"irpass set", "Button2", Prop::Text, 0, "cancel", "取消"},
        {"irpass login", "", Prop::Title, 0, "Tamsel Login password protection", "Tamsel 登录密码"},
        {"irpass login", "Label1", Prop::Text, 0, "Password input:", "输入密码："},
        {"irpass login", "Button1", Prop::Text, 0, "login", "登录"},
        {"irpass login", "Button2", Prop::Text, 0, "cancel", "取消"},
        {"parampass set", "", Prop::Title, 0, "Parameter protection", "参数密码保护"},
        {"parampass set", "Label1", Prop::Text, 0, "Password input:", "密码输入："},
        {"parampass set", "Label2", Prop::Text, 0, "Password confirmation:", "请再次确认密码："},
        {"parampass set", "Label3", Prop::Text, 0,
         "Note:\nAs password alphanumeric characters of any length are allowed.If you want to cancel the password, you "
         "can let it empty.",
         "注:\n可以输入任何长度任何字符;如果您不想对参数进行保护，可以设置密码为空。"},
        {"parampass set", "Button1", Prop::Text, 0, "Changed login password", "修改密码"},
        {"parampass set", "Button2", Prop::Text, 0, "cancel", "取消"},
        {"parampass unlock", "", Prop::Title, 0, "Parameter protection", "参数密码保护"},
        {"parampass unlock", "Label1", Prop::Text, 0, "Password input:", "密码输入："},
        {"parampass unlock", "Button1", Prop::Text, 0, "login", "确定"},
        {"parampass unlock", "Button2", Prop::Text, 0, "cancel", "取消"},

        // The "Process figures" page of the main window, for the recording target (no
        // samples yet), and the process window dialog its button opens.
        {"figures", "labVerdict", Prop::Text, 0, "Verdict: none", "结论: 无"},
        {"figures", "labFigureBasis", Prop::Text, 0, "Not enough samples for figures.",
         "采样数据不足，无法计算工艺数据。"},
        {"figures", "btnProcessWindow", Prop::Text, 0, "Process window...", "工艺窗口..."},
        {"figures", "tsGridFigures", Prop::Header, 1, "Figure", "项目"},
        {"figures", "tsGridFigures", Prop::Header, 2, "Tc", "Tc"},
        {"figures", "tsGridFigures", Prop::Header, 3, "Tb", "Tb"},
        {"figures", "tsGridFigures", Prop::Header, 4, "Limits", "极限"},
        {"figures", "tsGridFigures", Prop::Header, 5, "Mark", "判定"},
        {"figures", "tsGridFigures", Prop::Cell, 1, "Peak", "峰值温度"},
        {"figures", "tsGridFigures", Prop::Cell, 2, "Time of peak", "峰值时刻"},
        {"figures", "tsGridFigures", Prop::Header, 6, "Margin", "余量"},
        {"figures", "tsGridFigures", Prop::Header, 7, "Index", "指数"},
        {"figures", "tsGridFigures", Prop::Cell, 3, "Time 25 °C to peak", "25 °C至峰值时间"},
        {"figures", "tsGridFigures", Prop::Cell, 4, "Time above liquidus", "液相线以上时间"},
        {"figures", "tsGridFigures", Prop::Cell, 5, "Time within 5 °C of peak", "峰值5 °C以内时间"},
        {"figures", "tsGridFigures", Prop::Cell, 6, "Ramp-up, liquidus to peak (average)",
         "升温速率, 液相线至峰值(平均)"},
        {"figures", "tsGridFigures", Prop::Cell, 7, "Ramp-down, peak to liquidus (average)",
         "降温速率, 峰值至液相线(平均)"},
        {"figures", "tsGridFigures", Prop::Cell, 8, "Steepest heating slope", "最陡升温斜率"},
        {"figures", "tsGridFigures", Prop::Cell, 9, "Steepest cooling slope", "最陡降温斜率"},
        {"figures", "tsGridFigures", Prop::Cell, 10, "Soak time (band low to high)", "保温时间(保温区下限至上限)"},
        {"figures", "tsGridFigures", Prop::Cell, 11, "Largest Tc-Tb difference", "最大Tc-Tb温差"},
        {"processwindow", "", Prop::Title, 0, "Process window", "工艺窗口"},
        {"processwindow", "", Prop::Shown, 0, "Liquidus and soak band", "液相线与保温区"},
        {"processwindow", "", Prop::Shown, 0,
         "Liquidus (used when the record's TL is 0):", "液相线(记录的TL为0时使用):"},
        {"processwindow", "", Prop::Shown, 0, "Soak band from / to:", "保温区 从 / 到:"},
        {"processwindow", "", Prop::Shown, 0, "Steepest slopes over:", "最陡斜率拟合时间:"},
        {"processwindow", "", Prop::Shown, 0, "Preset:", "预设:"},
        {"processwindow", "", Prop::Shown, 0, "Limits", "极限"},
        {"processwindow", "", Prop::Shown, 0, "minimum", "最小值"},
        {"processwindow", "", Prop::Shown, 0, "maximum", "最大值"},
        {"processwindow", "", Prop::Shown, 0, "Peak", "峰值温度"},
        {"processwindow", "", Prop::Shown, 0, "Largest Tc-Tb difference", "最大Tc-Tb温差"},
        {"processwindow", "", Prop::Shown, 0, "\u00B0C/s", "\u2103/s"},
        {"processwindow", "", Prop::Shown, 0,
         "An empty field sets no limit. Fahrenheit records are judged against these limits converted.",
         "空白表示不设极限。华氏记录按换算后的极限判定。"},
        {"processwindow", "btnDefaults", Prop::Text, 0, "Lead-free defaults", "无铅默认值"},
        {"processwindow", "btnOk", Prop::Text, 0, "Ok", "确定"},
        {"processwindow", "btnCancel", Prop::Text, 0, "Cancel", "取消"},

        // About box, opened by its command.
        {"about", "", Prop::Title, 0, "About", "关于"},
        {"about", "Label1", Prop::Text, 0, "Tamsel", "Tamsel"},
        {"about", "", Prop::Shown, 0, "Ver 2.14", "Ver 2.14"},
        {"about", "Button1", Prop::Text, 0, "Close", "关闭"},

        // The status window has one text, in English only; the first show's hello set it.
        {"status", "Label1", Prop::Text, 0, "saying hello to MCU", "saying hello to MCU"},

        // Message boxes: titles and buttons.
        {"information", "", Prop::Title, 0, "Information", "信息"},
        {"information", "", Prop::BoxButton, QMessageBox::Ok, "OK", "确定"},
        {"warning", "", Prop::Title, 0, "Warning", "警告"},
        {"warning", "", Prop::BoxButton, QMessageBox::Ok, "OK", "确定"},
        {"error", "", Prop::Title, 0, "Error", "错误"},
        {"error", "", Prop::BoxButton, QMessageBox::Ok, "OK", "确定"},
        {"confirm", "", Prop::Title, 0, "Confirm", "确认"},
        {"confirm", "", Prop::BoxButton, QMessageBox::Yes, "&Yes", "是"},
        {"confirm", "", Prop::BoxButton, QMessageBox::No, "&No", "否"},
    };
    return rows;
}

using Check = std::function<void(QWidget* root)>;
using Probe = std::function<void(TfrmComm& frm, Tfrmmsg& msg, const Check& check)>;

// Pairs a window name with the code that opens it; the name selects the rows compareWindow checks.
struct WindowProbe
{
    const char* window;
    // Given the main window, the status window and the check; it calls check with the window's
    // root while the window is open, or with null when it could not be opened.
    Probe open;
};

// Runs `trigger`, which shows a modal window; `check` reads it from inside its event loop
// and `close` ends it.
void whileModal(const std::function<void()>& trigger, const Check& check, const std::function<void(QWidget*)>& close)
{
    // The timer may fire again before close has finished; seen makes check and close run only
    // once.
    bool seen = false;
    QTimer poll;
    // Polling every 10 ms finds the modal window after trigger has entered its event loop, which
    // keeps serving this timer.
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Waits until a modal widget exists and is visible, so nothing is read from a dialog that
        // is not yet up.
        QWidget* w = QApplication::activeModalWidget();
        if (seen || !w || !w->isVisible())
            return;
        seen = true;
        check(w);
        close(w);
    });
    poll.start();
    // Blocks while the modal window is open and returns after close has ended it.
    trigger();
    // When trigger returned without any modal window, check gets null and compareWindow reports
    // the window as not found.
    if (!seen)
        check(nullptr); // reported as a window not found
}

// Closes what whileModal found: reject for a dialog, so nothing is accepted or saved; close for
// any other widget.
void rejectDialog(QWidget* w)
{
    if (auto* d = qobject_cast<QDialog*>(w))
        d->reject();
    else
        w->close();
}

// A window that the command named by `actionName` opens modally: read while open, then
// rejected (closed).
Probe modalCommand(const char* actionName)
{
    // actionName points at a string literal from windowProbes, so capturing the pointer keeps it
    // valid. The action is found by objectName anywhere under the main window and triggered as its
    // menu would.
    return [actionName](TfrmComm& frm, Tfrmmsg&, const Check& check) {
        whileModal([&] { frm.findChild<QAction*>(QLatin1String(actionName))->trigger(); }, check, rejectDialog);
    };
}

// show is one of the TranslatedMessageBox functions taking a parent and a text; the box is shown
// with the text "text", read, and rejected.
Probe messageBox(void (*show)(QWidget*, const QString&))
{
    return [show](TfrmComm& frm, Tfrmmsg&, const Check& check) {
        whileModal([&] { show(&frm, QStringLiteral("text")); }, check, rejectDialog);
    };
}

const std::vector<WindowProbe>& windowProbes()
{
    // Built once; everyWindowReadsInTheLanguage opens the probes in this order against the same
    // main window, so each probe has to leave that window as it found it.
    static const std::vector<WindowProbe> probes = {
        {"main",
         [](TfrmComm& frm, Tfrmmsg&, const Check& check) {
             // The Window menu is filled as it opens.
             emit frm.findChild<QMenu*>(QStringLiteral("Window1"))->aboutToShow();
             // The main window is its own root; its rows reach menus, toolbars, tabs and panels by
             // path.
             check(&frm);
         }},
        {"record", [](TfrmComm& frm, Tfrmmsg&, const Check& check) { check(frm.findChild<TfrmChild*>()); }},
        {"setcom", modalCommand("N2")},
        {"options", modalCommand("actnOptions")},
        {"logon",
         [](TfrmComm& frm, Tfrmmsg&, const Check& check) {
             // Made directly and never executed: its widgets already hold their texts, and the
             // dialog is destroyed when the lambda ends.
             TfrmLogon d(frm.paths().programDir(), frm.paths().settingsFile(), frm.session().language(), &frm);
             check(&d);
         }},
        {"changemm",
         [](TfrmComm& frm, Tfrmmsg&, const Check& check) {
             // ChangeMode and FirstUseMode build the same dialog class with different texts, so
             // they are checked as two windows.
             TfrmChangeMm d(TfrmChangeMm::ChangeMode, frm.session().language(), &frm);
             check(&d);
         }},
        {"changemm first use",
         [](TfrmComm& frm, Tfrmmsg&, const Check& check) {
             TfrmChangeMm d(TfrmChangeMm::FirstUseMode, frm.session().language(), &frm);
             check(&d);
         }},
        // No password is stored: both commands open their dialog in set mode.
        {"irpass set", modalCommand("actnIRProtect")},
        {"irpass login",
         [](TfrmComm& frm, Tfrmmsg&, const Check& check) {
             // LoginMode with the stored password "pw" gives the unlock texts, which the command
             // cannot show here since no password is stored.
             TfrmIRPassSet d(TfrmIRPassSet::LoginMode, QStringLiteral("pw"), frm.session().language(), &frm);
             check(&d);
         }},
        {"parampass set", modalCommand("actnParamProtect")},
        {"parampass unlock",
         [](TfrmComm& frm, Tfrmmsg&, const Check& check) {
             // The same for the parameter protection dialog's unlock mode.
             TfrmParameterpass d(TfrmParameterpass::LoginMode, QStringLiteral("pw"), frm.session().language(), &frm);
             check(&d);
         }},
        {"figures",
         [](TfrmComm& frm, Tfrmmsg&, const Check& check) {
             // The page fills in as it is shown, from the active record window.
             auto* tabs = frm.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
             // Found by type; when the page is missing the tab stays, check gets null and the
             // window is reported as not found.
             auto* page = frm.findChild<FiguresPanel*>();
             // The tab shown before is restored afterwards, so later probes and the leftover sweep
             // find the main window as it was.
             QWidget* before = tabs->currentWidget();
             if (page)
                 tabs->setCurrentWidget(page);
             // Lets the change of tab deliver its events, so the page is filled before it is read.
             QCoreApplication::processEvents();
             check(page);
             tabs->setCurrentWidget(before);
         }},
        {"processwindow",
         [](TfrmComm& frm, Tfrmmsg&, const Check& check) {
             // The dialog is opened by the figures page's own button; without the button nothing
             // opens and whileModal reports the window as not found.
             auto* button = frm.findChild<QPushButton*>(QStringLiteral("btnProcessWindow"));
             whileModal(
                 [&] {
                     if (button)
                         button->click();
                 },
                 check, rejectDialog);
         }},
        {"about",
         [](TfrmComm& frm, Tfrmmsg&, const Check& check) {
             // The About box is ended through its own Button1 rather than rejected.
             whileModal([&] { frm.actions().actnAbout->trigger(); }, check,
                        [](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("Button1"))->click(); });
         }},
        {"status", [](TfrmComm&, Tfrmmsg& msg, const Check& check) { check(&msg); }},
        {"information", messageBox(&TranslatedMessageBox::information)},
        {"warning", messageBox(&TranslatedMessageBox::warning)},
        {"error", messageBox(&TranslatedMessageBox::error)},
        {"confirm",
         [](TfrmComm& frm, Tfrmmsg&, const Check& check) {
             // confirm is called directly rather than through messageBox; its box is read for Yes
             // and No and then rejected like the others.
             whileModal([&] { TranslatedMessageBox::confirm(&frm, QStringLiteral("text")); }, check, rejectDialog);
         }},
    };
    return probes;
}

// Finds an object by its path of objectNames. A menu or toolbar step looks at the actions
// it shows first, so a row also proves that the command is where it should be.
QObject* findPath(QWidget* root, const QString& path)
{
    // Each step is looked up below the object reached so far. For example
    // "Others1/Language1/actnEnglish" walks three steps and ends at the action.
    QObject* at = root;
    // SkipEmptyParts drops empty names, so an empty path returns root itself and a doubled slash
    // is ignored.
    for (const QString& name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        QObject* next = nullptr;
        // A widget's own actions come first; the loop keeps the last action with the name. An
        // action is not a widget, so below an action only its child objects are searched.
        if (auto* w = qobject_cast<QWidget*>(at)) {
            for (QAction* a : w->actions())
                if (a->objectName() == name)
                    next = a;
        }
        // Direct children before any deeper descendant, so a nearer object wins when two share a
        // name.
        if (!next)
            next = at->findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
        if (!next)
            next = at->findChild<QObject*>(name);
        // One missing step ends the walk with null, which compareWindow reports as no such object.
        if (!next)
            return nullptr;
        at = next;
    }
    return at;
}

// Collects the texts of labels, buttons and group boxes at any depth below root, not root's own; a
// Shown row passes when its text is among them.
QStringList shownTexts(QObject* root)
{
    QStringList texts;
    for (QLabel* l : root->findChildren<QLabel*>())
        texts << l->text();
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        texts << b->text();
    for (QGroupBox* g : root->findChildren<QGroupBox*>())
        texts << g->title();
    return texts;
}

// The text a row reads; a null string when the property does not apply.
QString readText(QObject* o, const TextRow& row)
{
    switch (row.prop) {
    case Prop::Text:
        // Casts are tried in this order: an action gives its text, a menu or group box its title,
        // a button or label its text.
        if (auto* a = qobject_cast<QAction*>(o))
            return a->text();
        if (auto* m = qobject_cast<QMenu*>(o))
            return m->title();
        if (auto* g = qobject_cast<QGroupBox*>(o))
            return g->title();
        if (auto* b = qobject_cast<QAbstractButton*>(o))
            return b->text();
        if (auto* l = qobject_cast<QLabel*>(o))
            return l->text();
        break;
    case Prop::Hint:
        // A QAction is not a QWidget, so its tooltip needs a branch of its own.
        if (auto* a = qobject_cast<QAction*>(o))
            return a->toolTip();
        if (auto* w = qobject_cast<QWidget*>(o))
            return w->toolTip();
        break;
    case Prop::Title:
        if (auto* w = qobject_cast<QWidget*>(o))
            return w->windowTitle();
        break;
    case Prop::Tab:
        if (auto* t = qobject_cast<QTabWidget*>(o))
            return t->tabText(row.index);
        break;
    case Prop::Header:
        // Index counts from 1: the row {"tsGrid2", Header, 13} reads model column 12.
        if (auto* v = qobject_cast<QAbstractItemView*>(o))
            return v->model()->headerData(row.index - 1, Qt::Horizontal).toString();
        break;
    case Prop::Item:
        if (auto* c = qobject_cast<QComboBox*>(o))
            return c->itemText(row.index);
        break;
    case Prop::Cell:
        // The first column at row index - 1; a missing item gives "(no cell)" so the mismatch
        // names it.
        if (auto* t = qobject_cast<QTableWidget*>(o))
            return t->item(row.index - 1, 0) ? t->item(row.index - 1, 0)->text() : QStringLiteral("(no cell)");
        break;
    // Shown rows are matched by compareWindow against shownTexts and never read here.
    case Prop::Shown: // compared as a set of texts
        break;
    case Prop::Checked:
        if (auto* a = qobject_cast<QAction*>(o))
            return a->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        break;
    case Prop::BoxButton:
        if (auto* box = qobject_cast<QMessageBox*>(o)) {
            // index holds the QMessageBox::StandardButton value; a box without that button gives
            // "(no button)".
            QAbstractButton* b = box->button(QMessageBox::StandardButton(row.index));
            return b ? b->text() : QStringLiteral("(no button)");
        }
        break;
    }
    // A null string when the object is of another kind; it differs from every non-empty expected
    // text, so the row is reported.
    return QString();
}

// Chinese always takes zh. English takes enAfterChinese only when Chinese was chosen earlier in
// the run and the row has one: for the switches {zh, en} the parameter protection command expects
// "Parameter list protection...", for {} or {en, en} "Parameter protection...".
QString expectedText(const TextRow& row, Language lang, bool chineseShown)
{
    if (lang == Language::Chinese)
        return QString::fromUtf8(row.zh);
    if (chineseShown && row.enAfterChinese)
        return QString::fromUtf8(row.enAfterChinese);
    return QString::fromUtf8(row.en);
}

// Mismatches of one window's rows, described for the failure message.
QStringList compareWindow(const char* window, QWidget* root, Language lang, bool chineseShown)
{
    QStringList wrong;
    // A window its probe could not open gives one message instead of one per row.
    if (!root)
        return {QStringLiteral("%1: window not found").arg(QLatin1String(window))};
    // Every row of the table is scanned for each window; the rows of one window need not be next
    // to each other.
    for (const TextRow& row : textRows()) {
        // Rows of other windows are skipped by name, compared with qstrcmp since both are C
        // strings.
        if (qstrcmp(row.window, window) != 0)
            continue;
        // Names the row in the report: window, path, kind as its enum number and index, e.g. "main
        // File1 [0:0]" for the File menu caption.
        const QString where = QStringLiteral("%1 %2 [%3:%4]")
                                  .arg(QLatin1String(window), QLatin1String(row.path))
                                  .arg(int(row.prop))
                                  .arg(row.index);
        // The path is resolved from the root the probe handed over, not from the main window.
        QObject* o = findPath(root, QLatin1String(row.path));
        if (!o) {
            wrong << where + QStringLiteral(": no such object");
            continue;
        }
        const QString expected = expectedText(row, lang, chineseShown);
        // A Shown row only needs its text somewhere under the object, not on a given widget.
        if (row.prop == Prop::Shown) {
            if (!shownTexts(o).contains(expected))
                wrong << where + QStringLiteral(": \"%1\" not shown").arg(expected);
            continue;
        }
        const QString actual = readText(o, row);
        // The report gives both the text found and the one expected.
        if (actual != expected)
            wrong << where + QStringLiteral(": \"%1\", expected \"%2\"").arg(actual, expected);
    }
    return wrong;
}

// Captions in the Chinese interface that are English texts of the tables: a window, a
// widget or a command the switch left out. Hints are left to the rows, since a few hints
// exist only in English.
QStringList englishLeftovers(QWidget* root)
{
    // The English side of every row whose two texts differ; rows alike in both languages, tooltips
    // and the "1"/"0" check marks are left out, so "TC" is never flagged while "Fan" is.
    QSet<QString> english;
    for (const TextRow& row : textRows())
        if (row.prop != Prop::Hint && row.prop != Prop::Checked && qstrcmp(row.en, row.zh) != 0)
            english.insert(QString::fromUtf8(row.en));

    // Captions from root down: shown texts, window titles, action texts, menu titles, tab texts,
    // horizontal headings and combo items. Table cells and tooltips are not collected.
    QStringList captions = shownTexts(root);
    captions << root->windowTitle();
    // Every widget below root at any depth is visited; root itself contributes only its title and
    // the shown texts.
    for (QWidget* w : root->findChildren<QWidget*>()) {
        captions << w->windowTitle();
        for (QAction* a : w->actions())
            captions << a->text();
        if (auto* m = qobject_cast<QMenu*>(w))
            captions << m->title();
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                captions << t->tabText(i);
        // A view without a model has no headings to read.
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model())
            for (int c = 0; c < v->model()->columnCount(); ++c)
                captions << v->model()->headerData(c, Qt::Horizontal).toString();
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                captions << c->itemText(i);
    }
    QStringList left;
    // Each leftover is listed once, however many widgets show it.
    for (const QString& c : captions)
        if (english.contains(c) && !left.contains(c))
            left << c;
    return left;
}

} // namespace

// Each test builds its main window through the fixture's setUp and removes it in tearDown; m_msg
// is the fixture's Tfrmmsg, handed to the probes.
class TestInterfaceTexts : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    static void switchTo(TfrmComm& frm, const QList<Language>& switches)
    {
        // Triggers the English or Chinese action for each entry in order, as the menu would; an
        // empty list leaves the language as started.
        for (Language l : switches)
            (l == Language::English ? frm.actions().actnEnglish : frm.actions().actnChinese)->trigger();
    }

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void everyWindowReadsInTheLanguage_data()
    {
        // Each row is a sequence of language switches made before any window is opened.
        QTest::addColumn<QList<Language>>("switches");
        const Language en = Language::English;
        const Language zh = Language::Chinese;
        // Repeats and round trips are rows of their own: each ends in a language reached another
        // way, and the texts must be the same.
        QTest::newRow("English as started") << QList<Language>{};
        QTest::newRow("English chosen again") << QList<Language>{en, en};
        QTest::newRow("Chinese") << QList<Language>{zh};
        QTest::newRow("Chinese chosen again") << QList<Language>{zh, zh};
        QTest::newRow("English after Chinese") << QList<Language>{zh, en};
        QTest::newRow("Chinese after a round trip") << QList<Language>{zh, en, zh};
    }
    void everyWindowReadsInTheLanguage()
    {
        QFETCH(QList<Language>, switches);
        TfrmComm& frm = shownWindow();
        switchTo(frm, switches);
        // The language in force is the last switch, English when there was none.
        const Language lang = switches.isEmpty() ? Language::English : switches.last();
        // Chinese anywhere in the sequence counts, even when English came last: {zh, en} expects
        // the enAfterChinese texts.
        const bool chineseShown = switches.contains(Language::Chinese);
        // The session must agree on the language before any window is read.
        QCOMPARE(frm.session().language(), lang);

        QStringList wrong;
        for (const WindowProbe& probe : windowProbes()) {
            // Each probe opens its window and calls the check; mismatches from every window are
            // gathered instead of stopping at the first.
            probe.open(frm, *m_msg, [&](QWidget* root) {
                wrong << compareWindow(probe.window, root, lang, chineseShown);
                // The leftover sweep runs only in Chinese and only for a window that was found.
                if (lang == Language::Chinese && root) {
                    for (const QString& t : englishLeftovers(root))
                        wrong << QStringLiteral("%1: English caption \"%2\" in the Chinese interface")
                                     .arg(QLatin1String(probe.window), t);
                }
            });
        }
        // One failure lists every mismatch, each on its own line.
        QVERIFY2(wrong.isEmpty(), qPrintable(QLatin1Char('\n') + wrong.join(QLatin1Char('\n'))));
    }

    // Messages made below the windows (here the settings file's, shown when a password or a
    // setting cannot be saved) read in the language too.
    void libraryMessagesFollowTheLanguage()
    {
        // The settings file sits in a folder that does not exist under the temp folder, so each
        // write fails and sets errorString.
        const QString path = QDir::temp().filePath(QStringLiteral("no-such-folder-here/IRpaswd.ini"));
        // A session and UiLanguage of their own, without a main window: the message comes from
        // IniFile, below the windows.
        StationSession session{ProgramPaths(QDir::tempPath())};
        UiLanguage ui(session);
        for (const auto& [lang, text] : {std::pair{Language::English, QStringLiteral("Cannot save ")},
                                         std::pair{Language::Chinese, QStringLiteral("无法保存 ")}}) {
            // The language is applied before the IniFile is made; its error text must begin with
            // that language's prefix followed by the native path.
            ui.apply(lang);
            IniFile file(path);
            QVERIFY(!file.writeString(QStringLiteral("password"), QStringLiteral("pass"), QString()));
            QVERIFY2(file.errorString().startsWith(text + QDir::toNativeSeparators(path)),
                     qPrintable(file.errorString()));
        }
    }

    // The profile table's headings change last: by then the menus, the check marks and
    // the recording target's caption already read in the new language.
    void switchSetsTheProfileHeadingsAfterTheWindows()
    {
        TfrmComm& frm = shownWindow();
        // The table of the profile page, whose headings change with the language.
        ProfileTable& t = frm.findChild<ProfilePage*>()->table();
        auto* target = frm.findChild<TfrmChild*>();
        QStringList seen;
        // Records the other texts at each heading change: the About text, which language action is
        // checked, the record window's caption and the first heading.
        connect(&t, &QAbstractItemModel::headerDataChanged, this, [&] {
            seen << frm.actions().actnAbout->text() << (frm.actions().actnChinese->isChecked() ? "zh" : "en")
                 << target->windowTitle() << t.headerData(0, Qt::Horizontal).toString();
        });
        frm.actions().actnChinese->trigger();
        // Exactly four entries: the headings change once, and by then the other three texts
        // already read Chinese.
        QCOMPARE(seen, (QStringList{"关于", "zh", "新文件", "PCB板"}));
    }

    // The switch translates the word cells of the profile table whose whole text is a
    // listed value, in both directions and also when the language stays; other text stays.
    void profileWordCellsFollowEverySwitch()
    {
        TfrmComm& frm = shownWindow();
        ProfileTable& t = frm.findChild<ProfilePage*>()->table();
        // Rows 1 and 2 are used below and must exist.
        if (t.RowCount() < 2)
            t.SetRowCount(2);
        struct Cell
        {
            int column;
            int row;
            const char* en;
            const char* zh;
        };
        // Each listed value in both languages, from the Type, Sensor and Orientation columns.
        const Cell cells[] = {
            {ProfileColumn::Type, 1, "Soldering", "焊接"},
            {ProfileColumn::Type, 2, "Desoldering", "拆焊"},
            {ProfileColumn::Sensor, 1, "Thermocouple", "K型热电偶"},
            {ProfileColumn::Sensor, 2, "IR", "IR-传感器"},
            {ProfileColumn::Orientation, 1, "left up", "左上"},
            {ProfileColumn::Orientation, 2, "right down", "右下"},
        };
        // Compares every cell with its Chinese or its English text.
        const auto expectCells = [&](bool chinese) {
            for (const Cell& c : cells)
                QCOMPARE(t.Cell(c.column, c.row).toString(), QString::fromUtf8(chinese ? c.zh : c.en));
        };
        // Written in English while the Chinese interface shows: the same-language switch
        // still translates them.
        frm.actions().actnChinese->trigger();
        // The cells are written in English while Chinese is already on.
        for (const Cell& c : cells)
            t.SetCell(c.column, c.row, QString::fromUtf8(c.en));
        // Choosing Chinese again translates them although the language does not change.
        frm.actions().actnChinese->trigger();
        expectCells(true);
        // Back to English translates the Chinese cells in the other direction.
        frm.actions().actnEnglish->trigger();
        expectCells(false);
        // Letter case differs: stays in both languages.
        t.SetCell(ProfileColumn::Type, 1, QStringLiteral("soldering"));
        // "soldering" is not a listed value as a whole text, so neither switch changes it.
        frm.actions().actnChinese->trigger();
        QCOMPARE(t.Cell(ProfileColumn::Type, 1).toString(), QStringLiteral("soldering"));
        frm.actions().actnEnglish->trigger();
        QCOMPARE(t.Cell(ProfileColumn::Type, 1).toString(), QStringLiteral("soldering"));
    }
};

QTEST_MAIN(TestInterfaceTexts)
#include "test_interface_texts.moc"
