/*
 * Offers the station options (sensor, flow, sampling interval, save path, check box) on one tab
 * and the run and alarm options on another. The constructor reads the check box, the save path and
 * the run options from the settings file. The caller then sets sensor, flow and interval from the
 * live station through fill and reads the choices back through the getters. accept writes the
 * file-backed options, and the run options only when they differ from what was read. The import,
 * export and process window buttons only emit signals.
 */
#include "ui/tfrm_setting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "shell/option_settings.h"
#include "shell/run_options.h"
#include "shell/settings.h"
#include "ui/dialog_buttons.h"
#include "ui/translated_message_box.h"

TfrmSetting::TfrmSetting(const QString& settingsFile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_settingsFile(settingsFile)
{
    setObjectName(QStringLiteral("frmSetting"));
    // Gives each widget a findable object name.
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };

    Label1 = new QLabel(this);
    named(Label1, "Label1");
    ComboBox1 = new QComboBox(this);
    named(ComboBox1, "ComboBox1");
    // Two placeholder items, index 0 thermocouple and index 1 IR; retranslate gives them their
    // texts.
    ComboBox1->addItems({QString(), QString()}); // texts follow the language
    Label2 = new QLabel(this);
    named(Label2, "Label2");
    ComboBox2 = new QComboBox(this);
    named(ComboBox2, "ComboBox2");
    // Items "0" to "9", so the selected index equals the flow value.
    for (int i = 0; i <= 9; ++i)
        ComboBox2->addItem(QString::number(i));
    Label3 = new QLabel(this);
    named(Label3, "Label3");
    ComboBox3 = new QComboBox(this);
    named(ComboBox3, "ComboBox3");
    // The interval texts come from OptionSettings, which also maps a value back to its index in
    // fill.
    ComboBox3->addItems(OptionSettings::samplingIntervalItems());
    Label4 = new QLabel(this);
    named(Label4, "Label4");
    Edit1 = new QLineEdit(this);
    named(Edit1, "Edit1");
    // Read-only, so the path changes only through the chooser.
    Edit1->setReadOnly(true);
    Edit1->setMinimumWidth(260);
    Button3 = new QPushButton(QStringLiteral("..."), this);
    named(Button3, "Button3");
    Button3->setFixedWidth(32);
    CheckBox1 = new QCheckBox(this);
    named(CheckBox1, "CheckBox1");
    Button4 = new QPushButton(this);
    named(Button4, "Button4");
    Button5 = new QPushButton(this);
    named(Button5, "Button5");
    Button6 = new QPushButton(this);
    named(Button6, "Button6");
    const DialogButtons buttons(this);
    Button1 = buttons.ok;
    Button2 = buttons.cancel;

    recordEveryRun = new QCheckBox(this);
    named(recordEveryRun, "recordEveryRun");
    saveEveryRun = new QCheckBox(this);
    named(saveEveryRun, "saveEveryRun");
    alarmAtEnd = new QCheckBox(this);
    named(alarmAtEnd, "alarmAtEnd");
    alarmLinkLost = new QCheckBox(this);
    named(alarmLinkLost, "alarmLinkLost");
    alarmFigureOutside = new QCheckBox(this);
    named(alarmFigureOutside, "alarmFigureOutside");
    alarmSound = new QCheckBox(this);
    named(alarmSound, "alarmSound");

    // The three tool buttons carry no logic here; they only re-emit their clicks as the dialog's
    // signals.
    connect(Button3, &QPushButton::clicked, this, &TfrmSetting::chooseSavePath);
    connect(Button4, &QPushButton::clicked, this, &TfrmSetting::importRequested);
    connect(Button5, &QPushButton::clicked, this, &TfrmSetting::exportRequested);
    connect(Button6, &QPushButton::clicked, this, &TfrmSetting::processWindowRequested);

    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(ComboBox1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(ComboBox2, 1, 1);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(ComboBox3, 2, 1);
    grid->addWidget(Label4, 3, 0, 1, 2);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(Edit1, 1);
    pathRow->addWidget(Button3);
    grid->addLayout(pathRow, 4, 0, 1, 2);
    grid->addWidget(CheckBox1, 5, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    auto* tools = new QHBoxLayout;
    tools->addWidget(Button4);
    tools->addWidget(Button5);
    tools->addWidget(Button6);
    tools->addStretch(1);
    // The page widgets are created without a parent; addTab gives them one.
    auto* station = new QWidget;
    auto* stationCol = new QVBoxLayout(station);
    stationCol->addLayout(grid);
    stationCol->addSpacing(8);
    stationCol->addLayout(tools);
    stationCol->addStretch(1);

    auto* runs = new QWidget;
    auto* runsCol = new QVBoxLayout(runs);
    for (QCheckBox* box : {recordEveryRun, saveEveryRun}) {
        // Moves each run check box onto the second page before it joins its layout.
        box->setParent(runs);
        runsCol->addWidget(box);
    }
    runsCol->addSpacing(8);
    for (QCheckBox* box : {alarmAtEnd, alarmLinkLost, alarmFigureOutside, alarmSound}) {
        box->setParent(runs);
        runsCol->addWidget(box);
    }
    runsCol->addStretch(1);

    pages = new QTabWidget(this);
    named(pages, "pages");
    // Tab titles are left empty here and set by retranslate.
    pages->addTab(station, QString());
    pages->addTab(runs, QString());

    auto* col = new QVBoxLayout(this);
    col->addWidget(pages);
    col->addSpacing(8);
    col->addLayout(buttons.row);

    const Settings settings(m_settingsFile);
    CheckBox1->setChecked(settings.changePcbMode());
    Edit1->setText(settings.savePath());
    const RunOptions run = RunOptions::read(settings.file());
    // Kept so accept can tell whether the run options were touched.
    m_runOptionsRead = run;
    recordEveryRun->setChecked(run.recordEveryRun);
    saveEveryRun->setChecked(run.saveEveryRun);
    alarmAtEnd->setChecked(run.alarmAtEnd);
    alarmLinkLost->setChecked(run.alarmLinkLost);
    alarmFigureOutside->setChecked(run.alarmFigureOutside);
    alarmSound->setChecked(run.sound);

    // The default chooser; setDirectoryChooser can replace it.
    m_chooser = [](QWidget* p, const QString& start) {
        // Not read-only: the chooser may create a new folder.
        return QFileDialog::getExistingDirectory(p, QString(), start, QFileDialog::ShowDirsOnly);
    };

    retranslate();
    // Wide enough for the Chinese and the English texts alike.
    setFixedSize(sizeHint().expandedTo(QSize(400, 0)));
}

void TfrmSetting::fill(const StationView& view)
{
    // Without the link the station's sensor is unknown; IR is shown.
    ComboBox1->setCurrentIndex(view.irSensor || !view.communicationOn ? 1 : 0);
    // A flow outside 0 to 9 selects nothing, so flowChosen then gives -1.
    ComboBox2->setCurrentIndex(view.flow >= 0 && view.flow < ComboBox2->count() ? view.flow : -1);
    ComboBox3->setCurrentIndex(OptionSettings::samplingIntervalIndex(view.samplingInterval));
    // Sensor and flow cannot be changed while a run is going, and the interval cannot be changed
    // while recording.
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(ComboBox2)})
        w->setEnabled(!view.running);
    Label3->setEnabled(!view.recording);
    ComboBox3->setEnabled(!view.recording);
}

bool TfrmSetting::irChosen() const
{
    // Only index 1 counts as IR; no selection (-1) reads as thermocouple.
    return ComboBox1->currentIndex() == 1;
}

int TfrmSetting::flowChosen() const
{
    return ComboBox2->currentIndex();
}

QString TfrmSetting::intervalText() const
{
    // An empty text tells the caller that no interval was selected.
    return ComboBox3->currentIndex() < 0 ? QString() : ComboBox3->currentText();
}

QString TfrmSetting::savePathText() const
{
    return Edit1->text();
}

bool TfrmSetting::changePcbModeChosen() const
{
    return CheckBox1->isChecked();
}

RunOptions TfrmSetting::runOptionsChosen() const
{
    RunOptions run;
    run.recordEveryRun = recordEveryRun->isChecked();
    run.saveEveryRun = saveEveryRun->isChecked();
    run.alarmAtEnd = alarmAtEnd->isChecked();
    run.alarmLinkLost = alarmLinkLost->isChecked();
    run.alarmFigureOutside = alarmFigureOutside->isChecked();
    run.sound = alarmSound->isChecked();
    return run;
}

void TfrmSetting::chooseSavePath()
{
    // A missing chooser or a cancelled one yields an empty string, and the current path is kept.
    const QString dir = m_chooser ? m_chooser(this, Edit1->text()) : QString();
    if (!dir.isEmpty())
        Edit1->setText(OptionSettings::withSeparator(dir));
}

void TfrmSetting::accept()
{
    Settings settings(m_settingsFile);
    // The options are written first; the run options are compared with those read at creation and
    // written only when different. A failure at either step shows the settings' error text and
    // leaves the dialog open.
    if (!OptionSettings::write(settings, changePcbModeChosen(), intervalText(), savePathText())
        || (runOptionsChosen() != m_runOptionsRead && !runOptionsChosen().write(settings.file()))) {
        TranslatedMessageBox::error(this, settings.errorString());
        return;
    }
    QDialog::accept();
}

void TfrmSetting::retranslate()
{
    setWindowTitle(tr("option"));
    Label1->setText(tr("Select Sensor"));
    // The combo items keep their indexes across languages; only their texts change.
    ComboBox1->setItemText(0, tr("Thermocouple"));
    ComboBox1->setItemText(1, tr("IR"));
    Label2->setText(tr("Select Flow"));
    Label3->setText(tr("Sampling interval"));
    Label4->setText(tr("Save parameters Path"));
    CheckBox1->setText(tr("Employee No."));
    Button4->setText(tr("Import parameters"));
    Button5->setText(tr("Export operation record"));
    Button6->setText(tr("Process window..."));
    pages->setTabText(0, tr("Station"));
    pages->setTabText(1, tr("Runs and alarms"));
    recordEveryRun->setText(tr("Record every run (Begin with no recording window makes one)"));
    saveEveryRun->setText(tr("Save every run when it ends, under an automatic name"));
    alarmAtEnd->setText(tr("Alarm at the end of a process"));
    alarmLinkLost->setText(tr("Alarm when the link is lost during a run"));
    alarmFigureOutside->setText(tr("Alarm when a judged figure leaves its window during a run"));
    alarmSound->setText(tr("Alarms sound as well"));
    Button1->setText(tr("Ok"));
    Button2->setText(tr("Cancel"));
}

void TfrmSetting::changeEvent(QEvent* e)
{
    // Every text, including the tab titles and the combo items, is set again on a language switch.
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(e);
}
