// What the main window does around a run beyond recording it: the run alarms and their
// notices, the progress on the live panel, the last record files, record files dropped on
// the window (several at once are compared), "Export as CSV...", "Compare runs..." and the
// window's size, splitters and tab kept across starts.

#include "ui/tfrm_comm.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

#include "link/run_progress.h"
#include "link/station_link.h"
#include "records/process_figures.h"
#include "records/record_csv.h"
#include "records/run_alarms.h"
#include "shell/ini_file.h"
#include "shell/recent_files.h"
#include "shell/run_options.h"
#include "shell/save_file.h"
#include "ui/alarm_notices.h"
#include "ui/compare_window.h"
#include "ui/live_panel.h"
#include "ui/record_windows.h"
#include "ui/tfrm_comm_actions.h"
#include "ui/translated_message_box.h"

namespace {

// This section of the settings file holds the geometry, both splitter states and the current tab.
const QString kWindowSection = QStringLiteral("Window");

// Both conditions are needed: the ".sld" suffix is checked without regard to case, and the path
// must be an existing regular file, so a folder or a vanished file is rejected.
bool isRecordFile(const QString& path)
{
    return path.endsWith(QLatin1String(".sld"), Qt::CaseInsensitive) && QFileInfo(path).isFile();
}

// The record file a window's caption names ("Tamsel --<path>" after a save, the path after
// an open); empty for a new recording.
QString fileOfCaption(const QString& caption)
{
    // "Tamsel --" is nine characters, so "Tamsel --C:/r/a.sld" becomes "C:/r/a.sld"; a caption
    // whose file no longer exists yields an empty string.
    QString path = caption;
    if (path.startsWith(QLatin1String("Tamsel --")))
        path = path.mid(9);
    return isRecordFile(path) ? path : QString();
}

// Restarts `timer` whenever the watched window is resized or moved.
class ResizeWatch : public QObject
{
public:
    // Parented to the timer, the filter is deleted along with it.
    explicit ResizeWatch(QTimer* timer) : QObject(timer), m_timer(timer) {}
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Each resize or move restarts the single-shot timer, so a drag that keeps moving delays
        // the save until the window has been still for the timer's interval.
        if (e->type() == QEvent::Resize || e->type() == QEvent::Move)
            m_timer->start();
        // The base result is returned, so the event still reaches the window.
        return QObject::eventFilter(watched, e);
    }

private:
    QTimer* m_timer;
};

} // namespace

// This must run after the record windows, the link and the actions exist, since every connection
// below dereferences them.
void TfrmComm::installRunExtras()
{
    const QString settings = paths().settingsFile();

    // Alarms: the run window's notice bar, the sound in data/.
    m_runAlarms = new RunAlarms(this);
    m_runAlarms->setOptions(RunOptions::read(IniFile(settings)));
    // The notice goes to the window of the last run event if there was one, otherwise to the
    // recording window, and otherwise to the active record window.
    m_alarmNotices = new AlarmNotices(
        *m_runAlarms, paths().shippedDataFile(QStringLiteral("alarm.wav")),
        [this]() -> QWidget* {
            if (m_alarmWindow)
                return m_alarmWindow;
            if (TfrmChild* w = m_recordWindows->recordingTarget())
                return w;
            return m_recordWindows->activeRecordWindow();
        },
        this);
    connect(m_alarmNotices, &AlarmNotices::statusText, this, [this](const QString& t) { setStatusPanelText(0, t); });
    // The alarm options are read from the settings file again on every run event, so edits made
    // between runs take effect without a restart.
    auto options = [this, settings] { m_runAlarms->setOptions(RunOptions::read(IniFile(settings))); };
    // The process window judged against while a run is recorded, read when the run starts.
    auto window = std::make_shared<ProcessWindow>();
    // The process window is shared with the per-sample judge below; if reading it reports any
    // problem, it falls back to a default ProcessWindow rather than judging against a faulty one.
    connect(m_recordWindows, &RecordWindows::runStarted, this, [this, options, window, settings](TfrmChild* w) {
        options();
        *window = ProcessWindow::read(IniFile(settings));
        if (!window->problem(Language::English).isEmpty())
            *window = ProcessWindow();
        m_runAlarms->runStarted();
        m_alarmWindow = w;
    });
    connect(m_recordWindows, &RecordWindows::runEnded, this, [this, options](TfrmChild* w) {
        options();
        m_alarmWindow = w;
        m_runAlarms->processEnded();
    });
    // A lost link during a run is reported as its own alarm, aimed at that run's window.
    connect(m_recordWindows, &RecordWindows::runLinkLost, this, [this, options](TfrmChild* w) {
        options();
        m_alarmWindow = w;
        m_runAlarms->linkLostDuringRun();
    });
    // Every sample of the run: its figures judged as they stand.
    connect(&m_recordWindows->processValuesModel(), &QAbstractItemModel::rowsInserted, this, [this, window] {
        TfrmChild* w = m_recordWindows->runWindow();
        if (!w || w != m_recordWindows->recordingTarget() || !m_session.recording()
            || !m_runAlarms->options().alarmFigureOutside)
            return;
        const Recording& r = w->document().recording();
        const ProcessFigures f = ProcessFigures::of(r.samples, r.header, *window);
        // No figures yet, as early in a run, means there is nothing to judge.
        if (f.isEmpty())
            return;
        m_alarmWindow = w;
        m_runAlarms->judge(ProcessJudgement::of(f, *window, true));
    });
    connect(m_recordWindows, &RecordWindows::runSaved, this,
            [this](TfrmChild*, const QString& path) { addRecentFile(path); });

    // Progress: on every decoded frame, from a monotonic clock.
    auto progress = std::make_shared<RunProgress>();
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // The progress is computed from the status image and milliseconds on a clock started at
    // install, so it does not depend on the wall clock.
    connect(m_link.get(), &StationLink::panelStateDecoded, this, [this, progress, clock] {
        m_livePanel->setProgress(RunProgress::text(progress->update(m_link->statusImage(), clock->elapsed())));
    });
    // When the station is given up or the port is lost, the progress is reset so a later run does
    // not continue from stale state.
    auto linkGone = [this, progress] {
        progress->reset();
        m_livePanel->setProgress(QString());
    };
    connect(m_link.get(), &StationLink::gaveUp, this, linkGone);
    connect(m_link.get(), &StationLink::portLost, this, linkGone);
    connect(this, &TfrmComm::languageSwitched, this, [this, progress] {
        // The next frame writes the stage in the new language; until then it is cleared.
        m_livePanel->setProgress(QString());
    });

    // The last record files: the ones opened or saved, as their windows' captions show.
    connect(m_recordWindows, &RecordWindows::recordWindowAdded, this, [this](TfrmChild* w) {
        // A caption change after a save or an open adds that file; the caption at creation is
        // checked as well, for windows opened straight from a file.
        connect(w, &QWidget::windowTitleChanged, this, [this](const QString& caption) {
            const QString path = fileOfCaption(caption);
            if (!path.isEmpty())
                addRecentFile(path);
        });
        const QString path = fileOfCaption(w->windowTitle());
        if (!path.isEmpty())
            addRecentFile(path);
    });
    for (QAction* recent : m_actions->recentFiles) {
        connect(recent, &QAction::triggered, this, [this, recent] {
            const QString path = recent->data().toString();
            // The file is checked first so a vanished entry gives a clear message instead of a
            // failed open.
            if (!QFileInfo(path).isFile()) {
                TranslatedMessageBox::error(this, tr("The record file \"%1\" is no longer there.").arg(path));
                return;
            }
            openRecordFiles({path});
        });
    }
    updateRecentActions();

    connect(m_actions->actnExportCsv, &QAction::triggered, this, [this] { exportActiveRecordCsv(); });
    // Export is enabled only while a record window is active; it is re-evaluated when actnSave
    // changes and when another subwindow is activated.
    auto exportEnabled = [this] { m_actions->actnExportCsv->setEnabled(m_recordWindows->activeRecordWindow()); };
    connect(m_actions->actnSave, &QAction::changed, this, exportEnabled);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, exportEnabled);

    connect(m_actions->actnCompare, &QAction::triggered, this, [this] { compareRuns(); });
    setAcceptDrops(true);

    // The window's size and layout, kept whenever they change (the constructor restores them).
    auto* keep = new QTimer(this);
    keep->setSingleShot(true);
    keep->setInterval(500);
    connect(keep, &QTimer::timeout, this, &TfrmComm::saveWindowState);
    connect(m_splitterV, &QSplitter::splitterMoved, keep, qOverload<>(&QTimer::start));
    connect(m_splitterH, &QSplitter::splitterMoved, keep, qOverload<>(&QTimer::start));
    connect(m_pageControl, &QTabWidget::currentChanged, keep, qOverload<>(&QTimer::start));
    // Resizes and moves of the window itself, from the first show on.
    connect(this, &TfrmComm::firstShowDone, keep, [this, keep] { installEventFilter(new ResizeWatch(keep)); });
}

QStringList TfrmComm::recentFiles() const
{
    return RecentFiles::read(IniFile(paths().settingsFile()));
}

// The file is written only when the list really changes; a failed write shows on the status panel,
// and the actions are refreshed either way.
void TfrmComm::addRecentFile(const QString& path)
{
    IniFile ini(paths().settingsFile());
    const QStringList before = RecentFiles::read(ini);
    const QStringList after = RecentFiles::added(before, path);
    if (after != before && !RecentFiles::write(ini, after))
        setStatusPanelText(0, ini.errorString());
    updateRecentActions();
}

void TfrmComm::updateRecentActions()
{
    const QStringList list = recentFiles();
    // Each action slot i takes entry i of the list; slots beyond the list's end get an empty path
    // and are hidden, and the text carries an accelerator, e.g. "&1 a.sld".
    for (int i = 0; i < int(m_actions->recentFiles.size()); ++i) {
        QAction* a = m_actions->recentFiles[size_t(i)];
        const QString path = list.value(i);
        a->setVisible(!path.isEmpty());
        a->setData(path);
        a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        a->setToolTip(path);
        a->setStatusTip(path);
    }
}

// Paths that are not record files are skipped; the count tells the caller whether anything opened.
int TfrmComm::openRecordFiles(const QStringList& paths)
{
    int opened = 0;
    for (const QString& path : paths) {
        if (isRecordFile(path) && m_recordWindows->openRecord(path))
            ++opened;
    }
    return opened;
}

void TfrmComm::dragEnterEvent(QDragEnterEvent* e)
{
    // One local record file among the URLs is enough to accept the drag.
    for (const QUrl& url : e->mimeData()->urls()) {
        if (url.isLocalFile() && isRecordFile(url.toLocalFile())) {
            e->acceptProposedAction();
            return;
        }
    }
    QMainWindow::dragEnterEvent(e);
}

void TfrmComm::dropEvent(QDropEvent* e)
{
    QStringList paths;
    for (const QUrl& url : e->mimeData()->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    // One record file opens in a record window; several are what an operator compares.
    QStringList records;
    for (const QString& path : std::as_const(paths))
        if (isRecordFile(path))
            records << path;
    // Two or more record files go to a comparison; with zero or one, every local path is offered
    // to openRecordFiles, and the drop is accepted only if something opened.
    if (records.size() > 1) {
        if (compareRuns(records))
            e->acceptProposedAction();
        return;
    }
    if (openRecordFiles(paths) > 0)
        e->acceptProposedAction();
}

// With no paths given, the operator chooses the files; cancelling returns nullptr, and a window
// that cannot open the files is deleted and nullptr returned.
CompareWindow* TfrmComm::compareRuns(const QStringList& paths)
{
    CompareWindow::Context c;
    c.style = [this] { return m_recordWindows->chartStyle(); };
    c.settingsFile = m_session.paths().settingsFile();
    c.folder = m_session.paths().fileDir();
    c.report = m_reportOutput;
    QStringList files = paths;
    if (files.isEmpty())
        files = CompareWindow::chooseFiles(this, c.folder);
    if (files.isEmpty())
        return nullptr;
    auto* window = new CompareWindow(c, this);
    if (!window->open(files)) {
        delete window;
        return nullptr;
    }
    window->show();
    return window;
}

bool TfrmComm::exportActiveRecordCsv(const QString& chosen)
{
    TfrmChild* w = m_recordWindows->activeRecordWindow();
    if (!w)
        return false;
    QString target = chosen;
    if (target.isEmpty()) {
        // The dialog starts next to the record with the same base name, e.g. "C:/r/a.sld" gives
        // "C:/r/a.csv"; an unsaved recording starts in the file folder.
        QString start = fileOfCaption(w->windowTitle());
        start = start.isEmpty() ? paths().fileDir()
                                : QFileInfo(start).absolutePath() + QLatin1Char('/')
                                      + QFileInfo(start).completeBaseName() + QStringLiteral(".csv");
        target =
            QFileDialog::getSaveFileName(this, tr("Export as CSV"), start, tr("CSV file") + QStringLiteral(" (*.csv)"));
        if (target.isEmpty())
            return false;
    }
    QString error;
    // The CSV text is written as UTF-8 in one call; on failure the native path and the error are
    // shown.
    if (!SaveFile::writeWhole(target, RecordCsv::text(w->document().recording()).toUtf8(), &error)) {
        TranslatedMessageBox::error(this, tr("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(target), error));
        return false;
    }
    setStatusPanelText(0, tr("Exported to %1").arg(QDir::toNativeSeparators(target)));
    return true;
}

// Values are stored as hex; an empty or missing one leaves the current layout, and a tab outside
// the range of pages, including the default -1, is ignored.
void TfrmComm::restoreWindowState()
{
    const IniFile ini(paths().settingsFile());
    const QByteArray geometry = QByteArray::fromHex(ini.readBytes(kWindowSection, QStringLiteral("Geometry")));
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    const QByteArray v = QByteArray::fromHex(ini.readBytes(kWindowSection, QStringLiteral("SplitterV")));
    if (!v.isEmpty())
        m_splitterV->restoreState(v);
    const QByteArray h = QByteArray::fromHex(ini.readBytes(kWindowSection, QStringLiteral("SplitterH")));
    if (!h.isEmpty())
        m_splitterH->restoreState(h);
    const int tab = ini.readInteger(kWindowSection, QStringLiteral("Tab"), -1);
    if (tab >= 0 && tab < m_pageControl->count())
        m_pageControl->setCurrentIndex(tab);
}

void TfrmComm::saveWindowState()
{
    // No state is written while the window is being destroyed.
    if (m_destroying)
        return;
    IniFile ini(paths().settingsFile());
    // The writes are chained with &&, so the first failure stops the rest and its error is shown.
    const bool ok = ini.writeBytes(kWindowSection, QStringLiteral("Geometry"), saveGeometry().toHex())
                    && ini.writeBytes(kWindowSection, QStringLiteral("SplitterV"), m_splitterV->saveState().toHex())
                    && ini.writeBytes(kWindowSection, QStringLiteral("SplitterH"), m_splitterH->saveState().toHex())
                    && ini.writeInteger(kWindowSection, QStringLiteral("Tab"), m_pageControl->currentIndex());
    if (!ok)
        setStatusPanelText(0, ini.errorString());
}
