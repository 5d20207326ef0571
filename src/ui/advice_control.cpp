/*
 * Wires profile advice into the profile page and the record windows, and keeps the learnt models,
 * one per board and component. Both commands end in runAdvice, which opens AdviceDialog, keeps its
 * model when the fit succeeded and previews again. modelForRow reads the map, learning a model
 * lazily from a row's reference run, and predictionForRow turns that model into preview curves and
 * a line of figures.
 */
#include "ui/advice_control.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

#include "advice/profile_advice.h"
#include "profiles/profile_table.h"
#include "records/figure_texts.h"
#include "records/record_file.h"
#include "records/stale_samples.h"
#include "shell/ini_file.h"
#include "shell/process_window.h"
#include "shell/unit_texts.h"
#include "ui/advice_dialog.h"
#include "ui/profile_page.h"
#include "ui/language_watch.h"
#include "ui/record_windows.h"
#include "ui/tfrm_child.h"
#include "ui/translated_message_box.h"
#include "shell/station_session.h"

namespace {

// Names are trimmed, so "PCB1 " and "PCB1" share one model; keepModel and modelForRow both go
// through here.
QPair<QString, QString> modelKey(const QString& board, const QString& component)
{
    return {board.trimmed(), component.trimmed()};
}

ProcessWindow processWindowOf(const QString& settingsFile)
{
    ProcessWindow window = ProcessWindow::read(IniFile(settingsFile));
    // English is only used to test for a problem. A window with a problem is replaced by a default
    // ProcessWindow.
    if (!window.problem(Language::English).isEmpty())
        window = ProcessWindow();
    return window;
}

// The row's profile values in the order the advice lists them.
AdviceProfile rowProfile(const ProfileTable& table, int dataRow)
{
    AdviceProfile p;
    p[ProfileValue::T1] = cellFloat(table.Cell(ProfileColumn::T1, dataRow));
    p[ProfileValue::S1] = cellFloat(table.Cell(ProfileColumn::S1, dataRow));
    p[ProfileValue::T2] = cellFloat(table.Cell(ProfileColumn::T2, dataRow));
    p[ProfileValue::S2] = cellFloat(table.Cell(ProfileColumn::S2, dataRow));
    p[ProfileValue::T3] = cellFloat(table.Cell(ProfileColumn::T3, dataRow));
    p[ProfileValue::S3] = cellFloat(table.Cell(ProfileColumn::S3, dataRow));
    p[ProfileValue::TB] = cellFloat(table.Cell(ProfileColumn::TB, dataRow));
    return p;
}

bool rowIsCelsius(const ProfileTable& table, int dataRow)
{
    // The unit is decided by the text in the row's Unit column, compared with the table's own unit
    // texts.
    return isCelsiusText(cellText(table.Cell(ProfileColumn::Unit, dataRow)), table.unitTexts());
}

// Reads record files with their stale marks; false, after saying which, for one that
// cannot be read.
bool readRuns(const QStringList& files, QList<FitRun>* runs, QStringList* names, QWidget* parent)
{
    for (const QString& file : files) {
        Recording record;
        // The first unreadable file stops the loop with its message, and adviseRow then drops
        // everything read so far.
        if (!LoadRecord(record, file)) {
            TranslatedMessageBox::error(parent, AdviceControl::tr("\"%1\" cannot be read as a record: %2")
                                                    .arg(QDir::toNativeSeparators(file), recordFileErrorText()));
            return false;
        }
        StaleSamples::apply(file, record.samples);
        runs->append({record.header, record.samples});
        names->append(QFileInfo(file).fileName());
    }
    return true;
}

} // namespace

AdviceControl::AdviceControl(const Context& context, QObject* parent) : QObject(parent), m_context(context)
{
    setObjectName(QStringLiteral("adviceControl"));
    ProfilePage* page = m_context.page;
    actnAdviseRow = new QAction(page);
    actnAdviseRow->setObjectName(QStringLiteral("actnAdviseRow"));
    connect(actnAdviseRow, &QAction::triggered, this, [this] { adviseRow(); });
    page->contextMenu()->addSeparator();
    page->contextMenu()->addAction(actnAdviseRow);
    connect(page->contextMenu(), &QMenu::aboutToShow, this,
            [this] { actnAdviseRow->setEnabled(m_context.page->table().CurrentRow() > 0); });
    page->setPredictionSource([this](int dataRow) { return predictionForRow(dataRow); });

    actnAdviseRecord = new QAction(this);
    actnAdviseRecord->setObjectName(QStringLiteral("actnAdviseRecord"));
    // Without RecordWindows the record action exists but is connected to nothing and never lands
    // in a menu.
    if (m_context.windows) {
        connect(actnAdviseRecord, &QAction::triggered, this,
                [this] { adviseWindow(m_context.windows->activeRecordWindow()); });
        // Each record window that appears gets the same shared action in its Analysis menu;
        // triggering it advises the active record window.
        connect(m_context.windows, &RecordWindows::recordWindowAdded, this, [this](TfrmChild* window) {
            window->analysisMenu()->addSeparator();
            window->analysisMenu()->addAction(actnAdviseRecord);
        });
    }
    // LanguageWatch runs retranslate again on the page's language events; the direct call sets the
    // first texts.
    page->installEventFilter(new LanguageWatch(this, [this] { retranslate(); }));
    retranslate();
}

void AdviceControl::retranslate()
{
    actnAdviseRow->setText(tr("Advise..."));
    actnAdviseRow->setStatusTip(tr("Predicts this profile from recorded runs and suggests one that fits the window"));
    actnAdviseRecord->setText(tr("Advise..."));
    actnAdviseRecord->setStatusTip(tr("Learns the board from this run and suggests the next run's profile"));
}

void AdviceControl::keepModel(const QString& board, const QString& component, const Model& model)
{
    m_models.insert(modelKey(board, component), model);
}

const AdviceControl::Model* AdviceControl::modelForRow(int dataRow)
{
    const ProfileTable& table = m_context.page->table();
    // Only rows 1 to RowCount can have a model.
    if (dataRow <= 0 || dataRow > table.RowCount())
        return nullptr;
    const QString board = cellText(table.Cell(ProfileColumn::Board, dataRow));
    const QString component = cellText(table.Cell(ProfileColumn::Component, dataRow));
    const auto key = modelKey(board, component);
    const QString reference = table.referenceFile(dataRow);
    auto it = m_models.find(key);
    // A model the operator made stays; one from a reference is learnt again when the
    // reference changed.
    const bool stale = it != m_models.end() && !it->reference.isEmpty() && it->reference != reference;
    // A model is learnt when there is none or its reference changed, and only when the row names a
    // reference. Even a failed load is stored, refused as NoRuns, so the file is not read again on
    // every preview; the check below then yields nullptr for it.
    if ((it == m_models.end() || stale) && !reference.isEmpty()) {
        Model model;
        model.reference = reference;
        Recording record;
        if (LoadRecord(record, reference)) {
            StaleSamples::apply(reference, record.samples);
            model.fit = BoardFit::fit({{record.header, record.samples}});
            model.run = record.header;
        } else {
            model.fit.refusal = FitRefusal::NoRuns;
        }
        it = m_models.insert(key, model);
    } else if (stale) {
        m_models.erase(it);
        return nullptr;
    }
    // A refused fit, or one without start states, stays in the map but serves no row.
    if (it == m_models.end() || !it->fit.ok() || it->fit.starts.isEmpty())
        return nullptr;
    return &*it;
}

PreviewPrediction AdviceControl::predictionForRow(int dataRow)
{
    const Model* model = modelForRow(dataRow);
    if (!model)
        return {};
    const ProfileTable& table = m_context.page->table();
    // The header's celsius is 1 for Celsius. A row in the other unit gets no curve, rather than
    // one drawn in the wrong unit.
    const bool celsius = model->run.celsius == 1;
    if (rowIsCelsius(table, dataRow) != celsius)
        return {};
    RecordHeader header = model->run;
    // A positive T0 in the row replaces the run's start temperature; otherwise the recorded one
    // stays.
    if (const float T0 = cellFloat(table.Cell(ProfileColumn::T0, dataRow)); T0 > 0)
        header.T0 = T0;
    const ProcessWindow window = processWindowOf(m_context.settingsFile);
    // Starts from the fit's last start state, with the row's seven values and the process window
    // read again from the settings file on each call.
    const Prediction p =
        Prediction::of(model->fit.model, header, model->fit.starts.last(), rowProfile(table, dataRow), window);
    PreviewPrediction out;
    for (const RecordSample& s : p.samples) {
        out.tc << QPointF(s.time, s.tc);
        out.tb << QPointF(s.time, s.tb);
    }
    if (!p.figures.tc)
        return {};
    const QString unit =
        UnitTexts().text(celsius, (m_context.session ? m_context.session->language() : Language::English));
    // The peak and the time above liquidus are shown with no decimals, and "-" stands in when
    // there is no index.
    out.figures = tr("Predicted: peak %1 %2, above liquidus %3 s, index %4")
                      .arg(FigureTexts::number(p.figures.tc->peak, 0), unit,
                           FigureTexts::number(p.figures.tc->timeAboveLiquidus, 0),
                           p.index() ? FigureTexts::percent(p.index()) : QStringLiteral("-"));
    return out;
}

void AdviceControl::adviseRow(const QStringList& files)
{
    const ProfileTable& table = m_context.page->table();
    const int row = table.CurrentRow();
    if (row <= 0) {
        TranslatedMessageBox::warning(m_context.dialogParent, tr("Choose the profile row to advise first."));
        return;
    }
    QStringList chosen = files;
    // The runs come from the files passed in, else the row's reference run, else the file dialog;
    // cancelling the dialog ends the command quietly.
    if (chosen.isEmpty() && !table.referenceFile(row).isEmpty())
        chosen << table.referenceFile(row);
    if (chosen.isEmpty()) {
        chosen = QFileDialog::getOpenFileNames(m_context.dialogParent, tr("Runs of this profile"), m_context.fileFolder,
                                               tr("Record files") + QStringLiteral(" (*.sld)"));
        if (chosen.isEmpty())
            return;
    }
    QList<FitRun> runs;
    QStringList names;
    if (!readRuns(chosen, &runs, &names, m_context.dialogParent))
        return;
    runAdvice(runs, names, true);
}

void AdviceControl::adviseWindow(TfrmChild* window)
{
    if (!window)
        return;
    const Recording& record = window->document().recording();
    // The window's own record is advised as a single run, named by the window title, without the
    // row's values as its starting point.
    runAdvice({{record.header, record.samples}}, {window->windowTitle()}, false);
}

bool AdviceControl::runAdvice(const QList<FitRun>& runs, const QStringList& names, bool fromRow)
{
    ProfileTable& table = m_context.page->table();
    AdviceDialog::Input input;
    input.runs = runs;
    input.names = names;
    input.window = processWindowOf(m_context.settingsFile);
    input.table = &table;
    input.selectedRow = table.CurrentRow();
    input.language = (m_context.session ? m_context.session->language() : Language::English);
    // The row's values are the starting point only when the row's unit matches the last run's.
    // With °C runs, a °F row starts the dialog from the run's own profile.
    const bool sameUnit = input.selectedRow > 0 && !runs.isEmpty()
                          && rowIsCelsius(table, input.selectedRow) == (runs.last().header.celsius == 1);
    // From the profile table the advice starts from the row's values, in the runs' unit.
    if (fromRow && sameUnit)
        input.current = rowProfile(table, input.selectedRow);
    AdviceDialog dialog(input, m_context.dialogParent);
    // The dialog fits in its constructor, so the model is kept even when the operator closes
    // without applying.
    if (dialog.fit().ok()) {
        const RecordHeader& h = runs.last().header;
        Model model;
        model.fit = dialog.fit();
        model.run = h;
        // Kept under the last run's board and component with an empty reference, so modelForRow
        // never learns it again from a reference.
        keepModel(RecordHeader::text(h.boardName), RecordHeader::text(h.componentName), model);
    }
    // The applied row counts only when the dialog was accepted; Close gives 0.
    const int applied = dialog.exec() == QDialog::Accepted ? dialog.appliedRow() : 0;
    if (applied > 0) {
        table.MakeCurrent(applied);
        m_context.page->previewCurrentRow();
    } else if (dialog.fit().ok()) {
        // The model now stands behind the preview of its rows.
        m_context.page->previewCurrentRow();
    }
    return applied > 0;
}
