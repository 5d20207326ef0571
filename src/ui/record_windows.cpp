#include "ui/record_windows.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "history/run_history.h"
#include "link/station_link.h"
#include "records/header_display.h"
#include "records/record_file.h"
#include "shell/ini_file.h"
#include "ui/chart_analysis_commands.h"
#include "ui/operator_input_panel.h"
#include "ui/record_chart_view.h"
#include "ui/tfrm_child.h"
#include "ui/tfrm_comm_actions.h"
#include "ui/translated_message_box.h"
#include "shell/station_session.h"

namespace {

enum class UnsavedAnswer { Save, Discard, Cancel };

// Save (all) / Discard / Cancel in the interface language; Escape and closing the box cancel.
UnsavedAnswer askAboutUnsaved(QWidget* parent, const QString& question, const QString& saveText)
{
    QMessageBox box(QMessageBox::Question, QCoreApplication::translate("TranslatedMessageBox", "Confirm"), question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.button(QMessageBox::Save)->setText(saveText);
    box.button(QMessageBox::Discard)->setText(RecordWindows::tr("&Discard"));
    box.button(QMessageBox::Cancel)->setText(RecordWindows::tr("Cancel"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    if (box.clickedButton() == box.button(QMessageBox::Save))
        return UnsavedAnswer::Save;
    if (box.clickedButton() == box.button(QMessageBox::Discard))
        return UnsavedAnswer::Discard;
    return UnsavedAnswer::Cancel;
}

} // namespace

RecordWindows::RecordWindows(const RecordWindowsContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_documents(context.journalFolder)
{
    m_panel = new OperatorInputPanel;
    m_panel->setObjectName(QStringLiteral("OperatorInputPanel"));
    connect(m_panel, &OperatorInputPanel::fieldEdited, this, [this](OperatorField f) {
        // Each input writes its own field into the active record window's header.
        if (TfrmChild* w = activeRecordWindow())
            w->document().applyOperatorField(f, m_panel->inputs());
    });

    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("tsGrid1"));
    m_table->setModel(&m_model);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    for (int c = 0; c < ProcessValuesModel::ColumnCount; ++c)
        if (const int w = ProcessValuesModel::columnWidth(c))
            m_table->setColumnWidth(c, w);
    m_table->setColumnHidden(ProcessValuesModel::DTdt, true);
    m_model.setLanguageSource([this] { return language(); });

    TfrmCommActions& a = *m_context.actions;
    connect(a.newfile, &QAction::triggered, this, [this] { newRecord(); });
    connect(a.actn_Open, &QAction::triggered, this, [this] {
        const QString path = chooseFile(FileDialog::Open);
        if (!path.isEmpty())
            openRecord(path);
    });
    connect(a.actnRecord, &QAction::triggered, this, [this](bool on) { switchRecord(on); });
    connect(m_context.session, &StationSession::recordingChanged, this, [this](bool on) {
        // Whoever switches Record off (the link giving up, a full record, a run's end), the
        // status bar no longer says "recording...".
        if (!on)
            emit statusTextChanged(QString());
        updateActionStates();
    });
    connect(a.actnDeleRec, &QAction::triggered, this, [this] { deleteRecording(); });
    connect(a.actnSave, &QAction::triggered, this, [this] { save(); });
    connect(a.actnSaveas, &QAction::triggered, this, [this] { saveAs(); });
    // The line width applies at once to the active chart.
    for (QAction* w : {a.actnLineW1, a.actnLineW2, a.actnLineW3})
        connect(w, &QAction::triggered, this, [this] {
            if (TfrmChild* c = activeRecordWindow())
                drawChart(c);
        });
    m_analysis = new ChartAnalysisCommands(
        a, [this] { return activeRecordWindow(); }, [this] { return !m_windows.isEmpty(); }, this);
    connect(m_analysis, &ChartAnalysisCommands::chartChanged, this, &RecordWindows::drawChart);
    if (m_context.mdiArea)
        connect(m_context.mdiArea, &QMdiArea::subWindowActivated, this, &RecordWindows::onActivated);
    // The link samples into the recording target through this object; it may outlive us.
    m_context.link->setRecordingTargetProvider(
        [self = QPointer<RecordWindows>(this)]() -> RecordingTarget* { return self ? self->linkTarget() : nullptr; });
    // Begin records every run; frames and a lost link tell where a run stands.
    m_context.link->setBeginRecording(
        [self = QPointer<RecordWindows>(this)](bool recordingOn) { return self && self->beginRun(recordingOn); });
    connect(m_context.link, &StationLink::panelStateDecoded, this,
            [this] { stationStatus(m_context.link->statusImage()); });
    connect(m_context.link, &StationLink::recordingUncheckedByGiveUp, this, &RecordWindows::linkLostWhileRecording);
    connect(m_context.link, &StationLink::stationNotAnswering, this, [this] {
        m_watch.forget();
        m_linkLost = true;
    });
    // A logout may end the program without asking anybody: keep every journal.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, [this] { setSessionEnding(); });
    updateActionStates();
}

Language RecordWindows::language() const
{
    return m_context.session ? m_context.session->language() : Language::English;
}

RecordWindows::~RecordWindows()
{
    for (TfrmChild* w : m_windows) {
        w->disconnect(this);
        w->removeEventFilter(this);
    }
    // Pages the main window never took are ours to delete.
    if (m_panel && !m_panel->parent())
        delete m_panel;
    if (m_table && !m_table->parent())
        delete m_table;
    else if (m_table)
        m_table->setModel(nullptr);
}

TfrmChild* RecordWindows::activeRecordWindow() const
{
    // The current sub-window, also while the program itself is not the active application.
    QMdiSubWindow* sub = m_context.mdiArea ? m_context.mdiArea->currentSubWindow() : nullptr;
    return sub ? qobject_cast<TfrmChild*>(sub->widget()) : nullptr;
}

QList<TfrmChild*> RecordWindows::windows() const
{
    return m_windows;
}

QMdiSubWindow* RecordWindows::addToFrame(QMdiArea* area, QWidget* window)
{
    QMdiSubWindow* sub = area->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->showMaximized();
    return sub;
}

TfrmChild* RecordWindows::makeRecordWindow()
{
    std::shared_ptr<RecordDocument> document = m_documents.create(now());
    RecordDocument* d = document.get();
    auto* w = new TfrmChild(*m_context.actions, std::move(document));
    m_windows.append(w);
    m_windowOf.insert(d, w);
    // What the window shows follows its document.
    connect(d, &RecordDocument::sampleAdded, this, [this, w] { sampleAdded(w); });
    connect(d, &RecordDocument::dotsChanged, this, [this, w] { drawChart(w); });
    connect(d, &RecordDocument::journalFailed, this, &RecordWindows::journalFailed);
    // The window asks us before it closes and tells us when it is gone.
    w->installEventFilter(this);
    connect(w, &QObject::destroyed, this, &RecordWindows::recordWindowDestroyed);
    // With the cursor on, every mouse movement redraws the chart.
    connect(w->chartView(), &RecordChartView::cursorMoved, this, [this, w] { drawChart(w); });
    drawChart(w);
    addToFrame(m_context.mdiArea, w);
    emit recordWindowAdded(w);
    return w;
}

TfrmChild* RecordWindows::newRecord()
{
    if (recordingTarget())
        return nullptr;
    TfrmChild* w = makeRecordWindow();
    w->document().setNewRecord(true);
    setTarget(w);
    w->setNewFileCaption();
    drawChart(w);
    m_context.link->refreshRecordingHeader();
    updateActionStates();
    return w;
}

TfrmChild* RecordWindows::openRecord(const QString& path)
{
    TfrmChild* w = makeRecordWindow();
    RecordDocument& d = w->document();
    if (!d.load(path)) {
        TranslatedMessageBox::error(m_context.dialogParent, recordFileErrorText());
        if (!offerSalvage(w, path)) {
            w->requestClose();
            return nullptr;
        }
        return w;
    }
    if (activeRecordWindow() == w)
        m_model.fill(d.recording().samples);
    drawChart(w);
    emit operatorInputPageWanted();
    m_panel->drawMiniProfile(d.recording().header, chartStyle().unitText(d.recording().isCelsius()));
    showHeaderOf(w);
    w->setWindowTitle(path);
    updateActionStates();
    return w;
}

void RecordWindows::switchRecord(bool on)
{
    TfrmCommActions& a = *m_context.actions;
    TfrmChild* target = recordingTarget();
    if (!target) {
        a.actnRecord->setChecked(false);
        return;
    }
    if (!on) {
        emit statusTextChanged(QString());
        updateActionStates();
        return;
    }
    // A run the link cut off goes on where it stopped; samples already taken are never
    // emptied: they stay in their window and the recording goes into a new one.
    if (m_interrupted && m_interrupted == target)
        resumeRun();
    else
        startRun();
}

void RecordWindows::recordOff()
{
    TfrmCommActions& a = *m_context.actions;
    if (m_context.session->recording())
        a.actnRecord->setChecked(false);
    emit statusTextChanged(QString());
}

void RecordWindows::deleteRecording()
{
    RecordDocument* target = m_documents.target();
    if (!target)
        return;
    if (target->hasUnsavedSamples()
        && !TranslatedMessageBox::confirm(m_context.dialogParent,
                                          tr("The samples in this window are not saved. Delete them?")))
        return;
    // The box let events through: the target may have gone meanwhile.
    if (m_documents.target() != target)
        return;
    // What was recorded is discarded; a recording that goes on starts a journal afresh.
    target->deleteRecording();
    if (m_context.session->recording())
        target->startJournal();
    TfrmChild* w = windowOf(target);
    if (activeRecordWindow() == w)
        m_model.clear();
    drawChart(w);
}

bool RecordWindows::save()
{
    TfrmChild* w = recordingTarget();
    if (!w)
        return false;
    m_saving = true;
    QString name = w->document().fileName();
    if (name.isEmpty() || !QFileInfo::exists(name)) {
        name = chooseFile(FileDialog::Save);
        if (name.isEmpty()) {
            m_saving = false;
            return false;
        }
    }
    const bool ok = saveWindow(w, name);
    if (ok) {
        w->document().setSavedOrLoaded(true);
        w->document().discardJournal();
        recordOff();
        setTarget(nullptr);
    }
    m_saving = false;
    updateActionStates();
    return ok;
}

bool RecordWindows::saveAs()
{
    m_saving = true;
    const QString path = chooseFile(FileDialog::Save);
    bool ok = false;
    if (!path.isEmpty())
        if (TfrmChild* w = activeRecordWindow())
            ok = saveWindow(w, path);
    m_saving = false;
    return ok;
}

bool RecordWindows::saveWindow(TfrmChild* w, const QString& path)
{
    QString error;
    const bool ok = writeWindow(w, path, &error);
    if (!ok)
        TranslatedMessageBox::error(m_context.dialogParent, error);
    else if (!error.isEmpty())
        TranslatedMessageBox::warning(m_context.dialogParent, error);
    return ok;
}

OperatorInputs RecordWindows::inputsOf(TfrmChild* w) const
{
    // The page edits the active window's header as it goes; another window has its own.
    return w == activeRecordWindow() && m_panel ? m_panel->inputs() : w->document().recording().header.operatorInputs();
}

bool RecordWindows::writeWindow(TfrmChild* w, const QString& path, QString* error, double recordDate)
{
    if (!w->document().save(path, inputsOf(w), recordDate > 0 ? recordDate : now(), error))
        return false;
    addToHistory(w, path, error);
    w->setWindowTitle(QStringLiteral("Tamsel --") + path);
    // Saved: the journal is no longer needed, unless the recording goes on.
    if (w != recordingTarget() || !m_context.session->recording())
        w->document().discardJournal();
    return true;
}

void RecordWindows::addToHistory(TfrmChild* w, const QString& path, QString* error)
{
    if (!m_context.history)
        return;
    // The run judged against the process window as the figures page judges it: one that
    // cannot be used gives way to the defaults.
    ProcessWindow window = ProcessWindow::read(IniFile(m_context.settingsFile));
    if (!window.problem(Language::English).isEmpty())
        window = ProcessWindow();
    // The bench's serial, reference and outcome are the page's, whichever window is saved:
    // they describe the board on the bench, not a record.
    RunTrace trace;
    if (m_panel)
        trace = {m_panel->serial(), m_panel->reference(), m_panel->outcomeKey()};
    QString reason;
    if (m_context.history->saveRecord(w->document().recording(), QFileInfo(path).absoluteFilePath(), window, trace,
                                      &reason))
        return;
    // The file is saved; only the history misses it (tamsel-export catalog adds it later).
    const QString warning = tr("The run was saved but could not be added to the run history: %1").arg(reason);
    *error = error->isEmpty() ? warning : *error + QLatin1Char('\n') + warning;
    emit statusTextChanged(tr("Run not in the run history"));
}

QString RecordWindows::fileFolder() const
{
    // The program folder's file/, handed over by the main window; never the current folder,
    // which is wherever the program happened to be started.
    return m_context.fileFolder;
}

QString RecordWindows::chooseFile(FileDialog kind)
{
    if (m_chooseFile)
        return m_chooseFile(kind, fileFolder());
    QFileDialog dialog(m_context.dialogParent);
    dialog.setNameFilter(tr("IR File (*.sld)"));
    dialog.setDefaultSuffix(QStringLiteral("sld"));
    dialog.setDirectory(fileFolder());
    if (kind == FileDialog::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

void RecordWindows::applyLanguage()
{
    for (int i = m_windows.size() - 1; i >= 0; --i)
        drawChart(m_windows[i]);
    if (TfrmChild* w = activeRecordWindow()) {
        showHeaderOf(w);
        const Recording& r = w->document().recording();
        m_panel->drawMiniProfile(r.header, chartStyle().unitText(r.isCelsius()));
    }
    if (TfrmChild* target = recordingTarget())
        target->setNewFileCaption();
    m_model.languageChanged();
}

void RecordWindows::updateActionStates()
{
    TfrmCommActions& a = *m_context.actions;
    const bool target = m_documents.target() != nullptr;
    a.newfile->setEnabled(!target);
    a.actn_Open->setEnabled(!m_context.session->recording());
    a.actnRecord->setEnabled(target);
    a.actnDeleRec->setEnabled(target);
    a.actnSave->setEnabled(activeRecordWindow() != nullptr);
    a.actnSaveas->setEnabled(true);
    m_analysis->updateActionStates();
    for (QAction* print : {a.actnPreView, a.actnPrint, a.actnPrintShow})
        print->setEnabled(!m_windows.isEmpty());
}

ChartStyle RecordWindows::chartStyle() const
{
    ChartStyle style;
    style.language = language();
    style.celsiusText = m_context.session->unitTexts().celsius;
    style.fahrenheitText = m_context.session->unitTexts().fahrenheit;
    const TfrmCommActions& a = *m_context.actions;
    style.lineWidth = a.actnLineW3->isChecked() ? 3 : a.actnLineW2->isChecked() ? 2 : 1;
    return style;
}

double RecordWindows::now() const
{
    return OleDate::fromDateTime(QDateTime::currentDateTime());
}

void RecordWindows::drawChart(TfrmChild* w)
{
    w->DrawChart(m_context.session->samplingInterval(), chartStyle());
}

bool RecordWindows::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close) {
        auto* w = qobject_cast<TfrmChild*>(watched);
        if (w && m_windows.contains(w)) {
            if (w == recordingTarget() && m_context.session->recording() && !m_closingAfterImport && !m_sessionEnding) {
                event->ignore();
                TranslatedMessageBox::warning(w,
                                              TfrmChild::tr("Can't close the child form,please stop recording first!"));
                return true;
            }
            if (!mayClose(w)) {
                event->ignore();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

bool RecordWindows::mayClose(TfrmChild* w)
{
    // The program ends without the operator: the journals stay for the next start.
    if (m_closingAfterImport || m_sessionEnding)
        return true;
    if (w->document().hasUnsavedSamples()) {
        switch (askAboutUnsaved(w, tr("The recording in this window is not saved. Save it before the window closes?"),
                                tr("&Save"))) {
        case UnsavedAnswer::Save:
            if (!saveUnsaved(w))
                return false;
            break;
        case UnsavedAnswer::Discard:
            break;
        case UnsavedAnswer::Cancel:
            return false;
        }
    }
    // Saved, empty, or discarded by the operator's answer: no journal is needed any more.
    w->document().discardJournal();
    if (w == recordingTarget()) {
        setTarget(nullptr);
        updateActionStates();
    }
    return true;
}

bool RecordWindows::saveUnsaved(TfrmChild* w)
{
    if (w == recordingTarget())
        return save();
    // A recovered or salvaged recording has no file of its own yet.
    m_saving = true;
    const QString path = chooseFile(FileDialog::Save);
    const bool ok = !path.isEmpty() && saveWindow(w, path);
    if (ok)
        w->document().setSavedOrLoaded(true);
    m_saving = false;
    return ok;
}

bool RecordWindows::mayExit()
{
    if (m_closingAfterImport || m_sessionEnding)
        return true;
    // The recording window refuses when it is asked to close; nothing is asked before that.
    if (m_documents.target() && m_context.session->recording())
        return true;
    QList<TfrmChild*> unsaved;
    QStringList titles;
    for (TfrmChild* w : std::as_const(m_windows)) {
        if (w->document().hasUnsavedSamples()) {
            unsaved << w;
            titles << w->windowTitle();
        }
    }
    if (unsaved.isEmpty())
        return true;
    const QString question =
        tr("These recordings are not saved:\n%1\nSave them before Tamsel ends?").arg(titles.join(QLatin1Char('\n')));
    switch (askAboutUnsaved(m_context.dialogParent, question, tr("Save &all"))) {
    case UnsavedAnswer::Save:
        for (TfrmChild* w : std::as_const(unsaved)) {
            if (!m_windows.contains(w))
                continue;
            if (QMdiSubWindow* sub = w->subWindow())
                m_context.mdiArea->setActiveSubWindow(sub);
            if (!saveUnsaved(w))
                return false;
        }
        return true;
    case UnsavedAnswer::Discard:
        // The windows close next; the journals go with them.
        for (TfrmChild* w : std::as_const(unsaved))
            w->document().setUnsaved(false);
        return true;
    case UnsavedAnswer::Cancel:
        break;
    }
    return false;
}

void RecordWindows::recordWindowDestroyed(QObject* window)
{
    // Only the address is left of the window here (no cast to TfrmChild is valid any more).
    m_windows.removeIf([window](TfrmChild* w) { return static_cast<QObject*>(w) == window; });
    // Its document closes with it: an unsaved one keeps its journal for the next start.
    for (auto it = m_windowOf.begin(); it != m_windowOf.end(); ++it) {
        if (static_cast<QObject*>(it.value()) == window) {
            const RecordDocument* document = it.key();
            m_windowOf.erase(it);
            m_documents.close(const_cast<RecordDocument*>(document));
            break;
        }
    }
    m_model.clear();
    // The dying window may still be the frame's current one; look again once it is gone.
    QTimer::singleShot(0, this, &RecordWindows::updateActionStates);
}

void RecordWindows::showHeaderOf(TfrmChild* w)
{
    if (m_panel)
        m_panel->showHeader(HeaderDisplay::of(w->document().recording(), language()));
}

void RecordWindows::setCelsius(bool celsius)
{
    if (RecordDocument* target = m_documents.target())
        target->setCelsius(celsius);
}

bool RecordWindows::isActiveWindow() const
{
    TfrmChild* target = recordingTarget();
    return target && activeRecordWindow() == target;
}

void RecordWindows::RefreshHeaderFromStation(const StationStatus& status)
{
    if (RecordDocument* target = m_documents.target())
        target->refreshHeaderFromStation(status);
}

void RecordWindows::ShowHeader()
{
    if (TfrmChild* target = recordingTarget())
        showHeaderOf(target);
}

void RecordWindows::TakeSample(const StationStatus& status)
{
    TakeLinkSample(status, true);
}

void RecordWindows::TakeLinkSample(const StationStatus& status, bool newFrame)
{
    // The document keeps the sample, its stale mark and its journal, then says so
    // (sampleAdded below).
    if (RecordDocument* target = m_documents.target())
        target->takeSample(status, m_context.session->samplingInterval(), newFrame);
}

void RecordWindows::sampleAdded(TfrmChild* w)
{
    // A gap left by a lost link is measured from here.
    if (w == recordingTarget())
        m_sinceSample.restart();
    const Recording& r = w->document().recording();
    // Only the rows not shown yet; then the newest rows into view.
    if (activeRecordWindow() == w && m_model.extend(r.samples) && m_table)
        m_table->scrollToBottom();
    emit sampleTaken(w);
    drawChart(w);
    if (r.isFull())
        recordingFull();
}

void RecordWindows::setTarget(TfrmChild* w)
{
    m_documents.setTarget(w ? &w->document() : nullptr);
}

void RecordWindows::recordingFull()
{
    if (!m_context.session->recording())
        return;
    recordOff();
    // Told after the supervision tick that took the last sample has finished.
    QTimer::singleShot(0, this, [this] {
        TranslatedMessageBox::information(
            m_context.dialogParent, tr("The recording has reached 65535 samples, the most a record file can hold. "
                                       "Recording has stopped; every sample is kept."));
    });
}

void RecordWindows::showActiveRecord(TfrmChild* w)
{
    if (activeRecordWindow() != w)
        return;
    const Recording& r = w->document().recording();
    m_model.fill(r.samples);
    showHeaderOf(w);
    m_panel->drawMiniProfile(r.header, chartStyle().unitText(r.isCelsius()));
}

void RecordWindows::onActivated(QMdiSubWindow* sub)
{
    auto* w = sub ? qobject_cast<TfrmChild*>(sub->widget()) : nullptr;
    if (w && m_windows.contains(w)) {
        const Recording& r = w->document().recording();
        m_panel->drawMiniProfile(r.header, chartStyle().unitText(r.isCelsius()));
        if (!m_saving)
            showHeaderOf(w);
        m_model.fill(r.samples);
    }
    updateActionStates();
}
