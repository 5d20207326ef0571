/*
 * Edits the process window stored in an INI settings file: the liquidus, the soak band, the slope
 * window, the reference band, and an optional minimum and maximum for each ProcessFigure. The
 * constructor builds the fields, fills them through showWindow from the stored window, and then
 * translates the labels. Presets and the defaults button only refill the fields. Nothing is
 * written until accept parses every field with windowFromFields, checks the result with
 * ProcessWindow::problem and writes it. Numbers are shown in their shortest round-trip form and
 * are read in the C locale or the system locale.
 */
#include "ui/tfrm_process_window.h"

#include <cmath>

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/ini_file.h"
#include "ui/figure_names.h"
#include "ui/translated_message_box.h"

namespace {

QString numberText(std::optional<double> v)
{
    // FloatingPointShortest gives the shortest text that reads back as the same double, so 217.5
    // shows as "217.5"; an empty optional shows as an empty field.
    return v ? QString::number(*v, 'g', QLocale::FloatingPointShortest) : QString();
}

// "217" and "217.5" everywhere, "217,5" where the system writes it so.
bool parseNumber(const QString& text, double* value)
{
    const QString t = text.trimmed();
    bool ok = false;
    QLocale c = QLocale::c();
    // The C locale is tried first so that "217.5" parses the same everywhere; with group
    // separators refused, "217,5" fails there and is tried again in the system locale, where a
    // comma-decimal locale reads it as 217.5.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    double v = c.toDouble(t, &ok);
    if (!ok) {
        QLocale system = QLocale::system();
        system.setNumberOptions(QLocale::RejectGroupSeparator);
        v = system.toDouble(t, &ok);
    }
    // Non-finite results are refused, and *value is written only when the parse succeeds.
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

QLineEdit* numberEdit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaximumWidth(80);
    e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace

TfrmProcessWindow::TfrmProcessWindow(const QString& settingsFile, Language lang, const QString& celsiusText,
                                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_settingsFile(settingsFile)
    , m_celsiusText(celsiusText)
    , m_language(lang)
{
    setObjectName(QStringLiteral("frmProcessWindow"));

    m_bandGroup = new QGroupBox(this);
    m_liquidusLabel = new QLabel(m_bandGroup);
    m_soakLabel = new QLabel(m_bandGroup);
    liquidusEdit = numberEdit(m_bandGroup, QStringLiteral("editLiquidus"));
    soakLowEdit = numberEdit(m_bandGroup, QStringLiteral("editSoakLow"));
    soakHighEdit = numberEdit(m_bandGroup, QStringLiteral("editSoakHigh"));
    m_liquidusUnit = new QLabel(m_bandGroup);
    m_soakUnit = new QLabel(m_bandGroup);
    m_rateWindowLabel = new QLabel(m_bandGroup);
    rateWindowEdit = numberEdit(m_bandGroup, QStringLiteral("editRateWindow"));
    auto* band = new QGridLayout(m_bandGroup);
    band->addWidget(m_liquidusLabel, 0, 0);
    band->addWidget(liquidusEdit, 0, 1);
    band->addWidget(m_liquidusUnit, 0, 3);
    band->addWidget(m_soakLabel, 1, 0);
    band->addWidget(soakLowEdit, 1, 1);
    band->addWidget(soakHighEdit, 1, 2);
    band->addWidget(m_soakUnit, 1, 3);
    band->addWidget(m_rateWindowLabel, 2, 0);
    band->addWidget(rateWindowEdit, 2, 1);
    band->addWidget(new QLabel(QStringLiteral("s"), m_bandGroup), 2, 3);
    m_referenceBandLabel = new QLabel(m_bandGroup);
    referenceBandEdit = numberEdit(m_bandGroup, QStringLiteral("editReferenceBand"));
    m_referenceBandUnit = new QLabel(m_bandGroup);
    band->addWidget(m_referenceBandLabel, 3, 0);
    band->addWidget(referenceBandEdit, 3, 1);
    band->addWidget(m_referenceBandUnit, 3, 3);
    band->setColumnStretch(0, 1);

    m_limitGroup = new QGroupBox(this);
    auto* grid = new QGridLayout(m_limitGroup);
    m_minHeading = new QLabel(m_limitGroup);
    m_maxHeading = new QLabel(m_limitGroup);
    grid->addWidget(m_minHeading, 0, 1);
    grid->addWidget(m_maxHeading, 0, 2);
    // Each figure gets one grid row below the heading row; its enum index is also its slot in the
    // four arrays, and its key stem names its two edits.
    for (ProcessFigure f : kProcessFigures) {
        const size_t i = size_t(f);
        const QString stem = ProcessWindow::keyStem(f);
        m_figureLabels[i] = new QLabel(m_limitGroup);
        minEdits[i] = numberEdit(m_limitGroup, QStringLiteral("edit%1Min").arg(stem));
        maxEdits[i] = numberEdit(m_limitGroup, QStringLiteral("edit%1Max").arg(stem));
        m_unitLabels[i] = new QLabel(m_limitGroup);
        const int row = int(i) + 1;
        grid->addWidget(m_figureLabels[i], row, 0);
        grid->addWidget(minEdits[i], row, 1);
        grid->addWidget(maxEdits[i], row, 2);
        grid->addWidget(m_unitLabels[i], row, 3);
    }
    grid->setColumnStretch(0, 1);
    m_hint = new QLabel(this);
    m_hint->setWordWrap(true);

    m_defaults = new QPushButton(this);
    m_defaults->setObjectName(QStringLiteral("btnDefaults"));
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    // The button shows a default-constructed ProcessWindow in the fields; the file is not written
    // until OK.
    connect(m_defaults, &QPushButton::clicked, this, [this] { showWindow(ProcessWindow()); });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_defaults);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    m_presetLabel = new QLabel(this);
    presetBox = new QComboBox(this);
    presetBox->setObjectName(QStringLiteral("cbPreset"));
    // There is one item more than there are presets: item 0 is the prompt and item k, for k of 1
    // or more, is kPresets[k - 1].
    for (int i = 0; i <= int(ProcessWindow::kPresets.size()); ++i)
        presetBox->addItem(QString());
    connect(presetBox, &QComboBox::activated, this, [this](int i) {
        // Activating the prompt item changes nothing.
        if (i <= 0)
            return;
        // A preset is about the solder; the band around a reference run stays as typed.
        ProcessWindow w = ProcessWindow::preset(ProcessWindow::kPresets[size_t(i - 1)]);
        // If the reference band field holds no number, parseNumber leaves the preset's own value
        // in w.referenceBand.
        parseNumber(referenceBandEdit->text(), &w.referenceBand);
        showWindow(w);
    });
    auto* presets = new QHBoxLayout;
    presets->addWidget(m_presetLabel);
    presets->addWidget(presetBox, 1);

    auto* col = new QVBoxLayout(this);
    col->addLayout(presets);
    col->addWidget(m_bandGroup);
    col->addWidget(m_limitGroup);
    col->addWidget(m_hint);
    col->addLayout(buttons);

    // The fields start from the section as stored when the dialog is created; the file is not read
    // again while the dialog is open.
    showWindow(ProcessWindow::read(IniFile(m_settingsFile)));
    retranslate();
}

bool TfrmProcessWindow::edit(QWidget* parent, const QString& settingsFile, Language lang, const QString& celsiusText)
{
    TfrmProcessWindow dialog(settingsFile, lang, celsiusText, parent);
    // The dialog lives on the stack, so it is destroyed when edit returns.
    return dialog.exec() == QDialog::Accepted;
}

void TfrmProcessWindow::showWindow(const ProcessWindow& w)
{
    liquidusEdit->setText(numberText(w.liquidus));
    soakLowEdit->setText(numberText(w.soakLow));
    soakHighEdit->setText(numberText(w.soakHigh));
    rateWindowEdit->setText(numberText(w.rateWindow));
    referenceBandEdit->setText(numberText(w.referenceBand));
    for (ProcessFigure f : kProcessFigures) {
        minEdits[size_t(f)]->setText(numberText(w.limit(f).min));
        maxEdits[size_t(f)]->setText(numberText(w.limit(f).max));
    }
}

bool TfrmProcessWindow::windowFromFields(ProcessWindow* window, QString* error) const
{
    ProcessWindow w;
    // required writes *v only when the parse succeeds; otherwise it sets *error from the field's
    // translated name and its raw text.
    const auto required = [&](QLineEdit* e, const QString& name, double* v) {
        if (parseNumber(e->text(), v))
            return true;
        *error = tr("\"%1\" is not a number: %2").arg(name, e->text());
        return false;
    };
    // optional treats a blank or whitespace-only field as no limit and otherwise needs a number;
    // for example "  " resets the limit, while "abc" fails under that figure's name.
    const auto optional = [&](QLineEdit* e, const QString& name, std::optional<double>* v) {
        if (e->text().trimmed().isEmpty()) {
            v->reset();
            return true;
        }
        double d = 0;
        if (!required(e, name, &d))
            return false;
        *v = d;
        return true;
    };
    // The first failing field stops the check, and both soak edits report under the same name.
    if (!required(liquidusEdit, tr("Liquidus"), &w.liquidus) || !required(soakLowEdit, tr("Soak band"), &w.soakLow)
        || !required(soakHighEdit, tr("Soak band"), &w.soakHigh)
        || !required(rateWindowEdit, tr("Steepest slopes over"), &w.rateWindow)
        || !required(referenceBandEdit, tr("Band around a reference run"), &w.referenceBand))
        return false;
    for (ProcessFigure f : kProcessFigures) {
        const QString name = figureName(f);
        if (!optional(minEdits[size_t(f)], name, &w.limit(f).min)
            || !optional(maxEdits[size_t(f)], name, &w.limit(f).max))
            return false;
    }
    *window = w;
    return true;
}

void TfrmProcessWindow::accept()
{
    ProcessWindow w;
    QString error;
    if (!windowFromFields(&w, &error)) {
        TranslatedMessageBox::warning(this, error);
        return;
    }
    // Parsing checks each field alone; problem(m_language) judges the whole window and returns an
    // empty text when the window can be used.
    if (const QString problem = w.problem(m_language); !problem.isEmpty()) {
        TranslatedMessageBox::warning(this, problem);
        return;
    }
    IniFile ini(m_settingsFile);
    // When the write fails, the dialog stays open with the file's error, so the entries are not
    // lost.
    if (!w.write(ini)) {
        TranslatedMessageBox::error(this, ini.errorString());
        return;
    }
    QDialog::accept();
}

QString TfrmProcessWindow::unitText(FigureKind kind) const
{
    if (kind == FigureKind::Time)
        return QStringLiteral("s");
    // Temperatures and their differences.
    return m_language == Language::Chinese ? QStringLiteral("\u2103") : m_celsiusText;
}

void TfrmProcessWindow::retranslate()
{
    setWindowTitle(tr("Process window"));
    m_bandGroup->setTitle(tr("Liquidus and soak band"));
    m_liquidusLabel->setText(tr("Liquidus (used when the record's TL is 0):"));
    m_soakLabel->setText(tr("Soak band from / to:"));
    m_rateWindowLabel->setText(tr("Steepest slopes over:"));
    m_referenceBandLabel->setText(tr("Band around a reference run: ±"));
    m_presetLabel->setText(tr("Preset:"));
    presetBox->setItemText(0, tr("(choose to fill every field)"));
    presetBox->setItemText(1, tr("Lead-free, package classified at 260 °C (thin or small)"));
    presetBox->setItemText(2, tr("Lead-free, package classified at 250 °C"));
    presetBox->setItemText(3, tr("Lead-free, package classified at 245 °C (thick and large)"));
    presetBox->setItemText(4, tr("Tin-lead (Sn63Pb37)"));
    const QString celsius = unitText(FigureKind::Temperature);
    m_liquidusUnit->setText(celsius);
    m_referenceBandUnit->setText(celsius);
    m_soakUnit->setText(celsius);
    m_limitGroup->setTitle(tr("Limits"));
    m_minHeading->setText(tr("minimum"));
    m_maxHeading->setText(tr("maximum"));
    for (ProcessFigure f : kProcessFigures) {
        m_figureLabels[size_t(f)]->setText(figureName(f));
        // Temperature differences other than the Difference figure are rates and get "/s" appended
        // to the Celsius unit; Difference keeps the plain temperature unit.
        const bool rate = figureKind(f) == FigureKind::TemperatureDifference && f != ProcessFigure::Difference;
        m_unitLabels[size_t(f)]->setText(rate ? celsius + QStringLiteral("/s") : unitText(figureKind(f)));
    }
    m_hint->setText(tr("An empty field sets no limit. Fahrenheit records are judged against these limits converted."));
    m_defaults->setText(tr("Lead-free defaults"));
    m_ok->setText(tr("Ok"));
    m_cancel->setText(tr("Cancel"));
}

void TfrmProcessWindow::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(e);
}
