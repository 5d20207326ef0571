/*
 * Keeps a reference record per profile, keyed by board and component, and saves these pairings in
 * a file next to the model file. The profile page's context menu gets commands to set or clear the
 * current row's reference, and the table marks rows that have one. On each sample, the record
 * window is matched to its profile's reference curve. follow() runs again for a new window or a
 * new recording. The live panel then shows how far the latest sample is from the reference, and
 * leaving the band emits leftBand and raises the run alarm.
 */
#include "ui/reference_run_control.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

#include "profiles/profile_table.h"
#include "records/record_chart.h"
#include "records/record_file.h"
#include "records/run_alarms.h"
#include "shell/ini_file.h"
#include "shell/process_window.h"
#include "ui/live_panel.h"
#include "ui/profile_page.h"
#include "ui/record_chart_view.h"
#include "ui/language_watch.h"
#include "ui/record_windows.h"
#include "ui/tfrm_child.h"
#include "ui/translated_message_box.h"

ReferenceRunControl::ReferenceRunControl(const Context& context, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_file(ReferenceRuns::filePathFor(context.modelFile))
{
    setObjectName(QStringLiteral("referenceRuns"));
    QString reason;
    // A file that cannot be read is reported, but the constructor does not stop: the menu, table
    // marks and connections are still set up.
    if (!m_references.load(m_file, &reason)) {
        TranslatedMessageBox::error(m_context.dialogParent, tr("The reference runs in \"%1\" cannot be read: %2. "
                                                               "They are left as they are until one is changed.")
                                                                .arg(QDir::toNativeSeparators(m_file), reason));
    }
    ProfilePage* page = m_context.page;
    actnSetReference = new QAction(page);
    actnSetReference->setObjectName(QStringLiteral("actnSetReference"));
    actnClearReference = new QAction(page);
    actnClearReference->setObjectName(QStringLiteral("actnClearReference"));
    connect(actnSetReference, &QAction::triggered, this, &ReferenceRunControl::chooseReference);
    connect(actnClearReference, &QAction::triggered, this,
            [this] { setReference(m_context.page->table().CurrentRow(), QString()); });
    page->contextMenu()->addSeparator();
    page->contextMenu()->addAction(actnSetReference);
    page->contextMenu()->addAction(actnClearReference);
    // Enabled states are worked out just before the menu opens, from the row current at that
    // moment; row 0 or below never offers either command.
    connect(page->contextMenu(), &QMenu::aboutToShow, this, [this] {
        ProfileTable& table = m_context.page->table();
        const int row = table.CurrentRow();
        actnSetReference->setEnabled(row > 0);
        actnClearReference->setEnabled(row > 0 && !table.referenceFile(row).isEmpty());
    });
    page->table().setReferenceFiles(m_references.entries());
    // The texts are set again whenever the page reports a language change.
    page->installEventFilter(new LanguageWatch(this, [this] { retranslate(); }));
    retranslate();

    connect(m_context.windows, &RecordWindows::sampleTaken, this, &ReferenceRunControl::sampleTaken);
    if (m_context.record) {
        // Only switching recording off clears the deviation text; switching it on leaves the next
        // sample to fill it in.
        connect(m_context.record, &QAction::toggled, this, [this](bool on) {
            if (!on)
                showDeviation(QString());
        });
    }
}

void ReferenceRunControl::retranslate()
{
    actnSetReference->setText(tr("Make a record this profile's reference..."));
    actnClearReference->setText(tr("Remove this profile's reference"));
}

void ReferenceRunControl::chooseReference()
{
    const int row = m_context.page->table().CurrentRow();
    // Rows at or below 0 take no reference, the same as in setReference.
    if (row <= 0)
        return;
    const QString file = QFileDialog::getOpenFileName(m_context.dialogParent, tr("Reference run"), m_context.fileFolder,
                                                      tr("Record files") + QStringLiteral(" (*.sld)"));
    if (!file.isEmpty())
        setReference(row, file);
}

bool ReferenceRunControl::setReference(int dataRow, const QString& recordFile)
{
    ProfileTable& table = m_context.page->table();
    if (dataRow <= 0 || dataRow > table.RowCount())
        return false;
    const QString board = table.Cell(ProfileColumn::Board, dataRow).toString();
    const QString component = table.Cell(ProfileColumn::Component, dataRow).toString();
    QString path;
    if (!recordFile.isEmpty()) {
        path = QFileInfo(recordFile).absoluteFilePath();
        Recording check;
        // A record with fewer than two samples is refused here, just as follow() refuses it later,
        // so a saved reference can always be drawn as a curve.
        if (!LoadRecord(check, path) || check.samples.size() < 2) {
            TranslatedMessageBox::error(m_context.dialogParent,
                                        tr("\"%1\" is no record with a curve; the reference stays as it was.")
                                            .arg(QDir::toNativeSeparators(path)));
            return false;
        }
    }
    // The change is saved from a copy, so a failed write leaves both m_references and the table
    // marks as they were.
    ReferenceRuns changed = m_references;
    changed.setReference(board, component, path);
    QString reason;
    if (!changed.save(m_file, &reason)) {
        TranslatedMessageBox::error(m_context.dialogParent,
                                    tr("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(m_file), reason));
        return false;
    }
    m_references = changed;
    table.setReferenceFiles(m_references.entries());
    return true;
}

void ReferenceRunControl::follow(TfrmChild* window)
{
    m_window = window;
    // The previous window's curve and band state are dropped first; otherwise a run with no
    // reference would keep the last one.
    m_curve.reset();
    m_watch.reset();
    const Recording& run = window->document().recording();
    // The reference comes from the board and component named in the record's header, not from the
    // row selected on the page.
    const QString file = m_references.referenceOf(RecordHeader::text(run.header.boardName),
                                                  RecordHeader::text(run.header.componentName));
    if (!file.isEmpty()) {
        Recording reference;
        if (LoadRecord(reference, file) && reference.samples.size() >= 2) {
            m_curve = std::make_shared<ReferenceCurve>(reference, run.isCelsius(), QFileInfo(file).fileName());
        } else {
            TranslatedMessageBox::warning(
                m_context.dialogParent, tr("The reference run \"%1\" cannot be read; this run is recorded without it.")
                                            .arg(QDir::toNativeSeparators(file)));
        }
    }
    ProcessWindow processWindow = ProcessWindow::read(IniFile(m_context.settingsFile));
    // If the process window settings in the settings file have a problem, the defaults of
    // ProcessWindow are used instead.
    if (!processWindow.problem(Language::English).isEmpty())
        processWindow = ProcessWindow();
    // The band is a temperature width, so only the scale changes for °F, with no offset: a band of
    // 10 °C becomes 18 °F.
    m_band = run.isCelsius() ? processWindow.referenceBand : processWindow.referenceBand * 9.0 / 5.0;
    window->chartView()->setReference(m_curve, m_band);
}

void ReferenceRunControl::sampleTaken(TfrmChild* window)
{
    // A new recording (its first sample) or another window: which reference it follows is
    // decided again from the profile the record names.
    const Recording& run = window->document().recording();
    // A recording's first sample, or a sample from a different window, chooses the reference
    // again, so it is loaded once per run and not once per sample.
    if (window != m_window || run.samples.size() == 1)
        follow(window);
    if (!m_curve) {
        showDeviation(QString());
        return;
    }
    const RecordSample& sample = run.samples.last();
    const std::optional<double> deviation = m_curve->deviation(sample);
    const QString unit = run.isCelsius() ? QStringLiteral("°C") : QStringLiteral("°F");
    // "%+.1f" always shows the sign: 1.5 gives "+1.5" and -2.34 gives "-2.3". An empty optional
    // means the sample lies past the end of the reference curve.
    showDeviation(deviation ? tr("Tc - reference: %1 %2").arg(QString::asprintf("%+.1f", *deviation), unit)
                            : tr("Tc - reference: beyond its end"));
    if (m_watch.leftBand(sample, *m_curve, m_band)) {
        emit leftBand(window);
        if (m_context.alarms)
            m_context.alarms->leftReference();
    }
}

void ReferenceRunControl::showDeviation(const QString& text)
{
    // The panel is optional; without one, the deviation is just not shown.
    if (m_context.panel)
        m_context.panel->setDeviation(text);
}
