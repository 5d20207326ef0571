/*
 * Shows the active record window's run on a tab page, judged against the process window held in
 * the settings file. Samples, window activation and Record all go through scheduleRefresh, which
 * marks the page stale and, while it is visible, posts a single deferred refresh; a hidden page
 * waits for showEvent. refresh rereads the settings file when its time or size changed, then
 * showFigures computes figures and judgement and rewrites the verdict, the basis text and every
 * cell of a grid created once in the constructor.
 */
#include "ui/figures_panel.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "records/figure_texts.h"
#include "ui/figure_names.h"
#include "shell/ini_file.h"
#include "ui/record_windows.h"
#include "ui/tfrm_child.h"
#include "ui/tfrm_comm_actions.h"
#include "ui/tfrm_process_window.h"
#include "shell/station_session.h"

namespace {

// Pass is drawn green and any failure red; other verdicts and marks keep the palette's text
// colour.
const QColor kPassColour(0, 128, 0);
const QColor kFailColour(255, 0, 0);

// The rows of the table: the judged figures, with the time of the peak after the peak.
constexpr int kTimeOfPeakRow = 1;

} // namespace

FiguresPanel::FiguresPanel(RecordWindows& windows, QMdiArea* mdiArea, const QString& settingsFile,
                           const StationSession& session, QWidget* parent)
    : QWidget(parent)
    , m_windows(&windows)
    , m_settingsFile(settingsFile)
    , m_session(session)
{
    setObjectName(QStringLiteral("FiguresPanel"));
    m_verdict = new QLabel(this);
    m_verdict->setObjectName(QStringLiteral("labVerdict"));
    QFont bold = m_verdict->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    m_verdict->setFont(bold);
    m_basis = new QLabel(this);
    m_basis->setObjectName(QStringLiteral("labFigureBasis"));
    m_windowButton = new QPushButton(this);
    m_windowButton->setObjectName(QStringLiteral("btnProcessWindow"));
    connect(m_windowButton, &QPushButton::clicked, this, &FiguresPanel::editProcessWindow);

    m_table = new QTableWidget(RowCount, ColumnCount, this);
    m_table->setObjectName(QStringLiteral("tsGridFigures"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(FigureColumn, QHeaderView::Stretch);
    for (int c = TcColumn; c < ColumnCount; ++c)
        m_table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    // Every cell gets an item here, so showFigures can write through item(r, c) without null
    // checks; the figure names sit left, all values right.
    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColumnCount; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(c == FigureColumn ? Qt::AlignLeft | Qt::AlignVCenter
                                                     : Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(r, c, item);
        }

    auto* top = new QHBoxLayout;
    top->addWidget(m_verdict);
    top->addSpacing(16);
    top->addWidget(m_basis, 1);
    top->addWidget(m_windowButton);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(2, 2, 2, 2);
    col->addLayout(top);
    col->addWidget(m_table, 1);

    // The process-values table always shows the active record window's samples; whatever
    // changes it changes the figures too.
    ProcessValuesModel* model = &windows.processValuesModel();
    // rowsInserted catches a new sample, modelReset any wholesale change of the table's rows.
    connect(model, &QAbstractItemModel::modelReset, this, &FiguresPanel::scheduleRefresh);
    connect(model, &QAbstractItemModel::rowsInserted, this, &FiguresPanel::scheduleRefresh);
    if (mdiArea)
        connect(mdiArea, &QMdiArea::subWindowActivated, this, &FiguresPanel::scheduleRefresh);
    // Record on or off changes the samples of no window, but the judgement: in progress while
    // recording, the verdict once the recording ends.
    connect(windows.actions().actnRecord, &QAction::toggled, this, &FiguresPanel::scheduleRefresh);

    // The window must be read before the first showFigures, which judges against m_window; with no
    // record yet the page shows the verdict none and the not-enough-samples text.
    reloadProcessWindow();
    retranslateUi();
    showFigures(nullptr, false);
}

void FiguresPanel::addToTabs(QTabWidget* tabs)
{
    m_tabs = tabs;
    // The tab widget is kept so retranslateUi can find this page with indexOf each time instead of
    // keeping an index.
    tabs->addTab(this, tr("Process figures"));
}

// Row 0 is kProcessFigures[0], row 1 the time of peak, and any later row r is kProcessFigures[r -
// 1]; e.g. row 2 gives kProcessFigures[1], and the last row, ProcessFigureCount, the last figure.
std::optional<ProcessFigure> FiguresPanel::rowFigure(int row)
{
    if (row == kTimeOfPeakRow)
        return std::nullopt;
    return kProcessFigures[size_t(row < kTimeOfPeakRow ? row : row - 1)];
}

void FiguresPanel::reloadProcessWindow()
{
    // Time and size come from the same read so refresh can compare against them; a missing file
    // records a null time and size -1, so creating or removing it also counts as a change.
    const QFileInfo info(m_settingsFile);
    m_settingsStamp = info.exists() ? info.lastModified() : QDateTime();
    m_settingsSize = info.exists() ? info.size() : -1;
    m_window = ProcessWindow::read(IniFile(m_settingsFile));
    // A hand-edited window that cannot be used (a minimum above its maximum) would judge
    // every run wrongly; the lead-free defaults stand in until it is mended, and the page
    // says so.
    m_windowUnusable = !m_window.problem(Language::English).isEmpty();
    if (m_windowUnusable) {
        m_unusableWindow = m_window;
        m_window = ProcessWindow();
    }
}

void FiguresPanel::scheduleRefresh()
{
    // Set even when hidden, so showEvent can tell the page must catch up.
    m_stale = true;
    // Many samples arriving before the event loop runs again yield one refresh.
    if (m_refreshPending || !isVisible())
        return;
    // Once the sample, activation or reset that caused it has run to its end.
    m_refreshPending = true;
    // The zero-delay timer with this as context is dropped if the panel is destroyed first;
    // visibility is checked again because the page may have been hidden meanwhile, leaving m_stale
    // for showEvent.
    QTimer::singleShot(0, this, [this] {
        m_refreshPending = false;
        if (isVisible())
            refresh();
    });
}

void FiguresPanel::refresh()
{
    // The options dialog or a hand edit may have changed the window since.
    const QFileInfo info(m_settingsFile);
    if ((info.exists() ? info.lastModified() : QDateTime()) != m_settingsStamp
        || (info.exists() ? info.size() : -1) != m_settingsSize)
        reloadProcessWindow();
    // m_windows is a guarded pointer; once RecordWindows is gone the page shows no record.
    const TfrmChild* w = m_windows ? m_windows->activeRecordWindow() : nullptr;
    // Only the window being recorded into, and only while Record is checked, is judged as in
    // progress; any other window gets a final verdict even during a recording.
    const bool recording = w && w == m_windows->recordingTarget() && m_windows->actions().actnRecord->isChecked();
    showFigures(w ? &w->document().recording() : nullptr, recording);
    m_stale = false;
}

void FiguresPanel::showFigures(const Recording* record, bool recording)
{
    // The in-progress flag is passed only when figures exist, so a run still too short for figures
    // is judged as not recording.
    const ProcessFigures f = record ? ProcessFigures::of(record->samples, record->header, m_window) : ProcessFigures();
    const ProcessJudgement j = ProcessJudgement::of(f, m_window, recording && !f.isEmpty());
    const QString unit = m_windows ? m_windows->chartStyle().unitText(f.celsius) : QString();

    QString verdict;
    QColor colour = palette().color(QPalette::WindowText);
    switch (j.verdict) {
    case Verdict::Pass:
        verdict = tr("Verdict: %1").arg(tr("Pass"));
        colour = kPassColour;
        break;
    case Verdict::Fail:
        verdict = tr("Verdict: %1").arg(tr("Fail"));
        colour = kFailColour;
        break;
    case Verdict::InProgress:
        verdict = tr("Recording: in progress");
        break;
    case Verdict::FailSoFar:
        verdict = tr("Recording: Fail so far");
        colour = kFailColour;
        break;
    case Verdict::None:
        verdict = tr("Verdict: %1").arg(tr("none"));
        break;
    }
    if (j.index)
        verdict += QStringLiteral("   ") + tr("Process window index: %1").arg(FigureTexts::percent(j.index));
    m_verdict->setText(verdict);
    // The colour is set on the label's palette each time, so a verdict without its own colour
    // returns to the window text colour instead of keeping the last one.
    QPalette p = m_verdict->palette();
    p.setColor(QPalette::WindowText, colour);
    m_verdict->setPalette(p);

    if (!record || f.isEmpty()) {
        m_basis->setText(tr("Not enough samples for figures."));
    } else {
        QStringList lines;
        lines << tr("The marks judge Tc, the joint's temperature; Tb is shown for the board.");
        const QString liquidus = FigureTexts::withUnit(f.liquidus, ProcessFigure::Peak, unit);
        QString basis = f.liquidusSource == ProcessFigures::LiquidusSource::Record
                            ? tr("Liquidus %1 (TL of the record)").arg(liquidus)
                            : tr("Liquidus %1 (process window)").arg(liquidus);
        basis +=
            QStringLiteral("   ")
            + tr("Soak band %1 - %2")
                  .arg(FigureTexts::number(f.soakLow, 1), FigureTexts::withUnit(f.soakHigh, ProcessFigure::Peak, unit));
        basis += QStringLiteral("   ") + tr("Steepest slopes over %1 s").arg(FigureTexts::number(f.rateWindow, 1));
        lines << basis;
        if (f.staleSamples)
            lines << tr("%n sample(s) left out: no new reading had come from the station, so they only repeated "
                        "the one before.",
                        nullptr, f.staleSamples);
        if (recording)
            lines << tr("The verdict comes when the recording ends.");
        m_basis->setText(lines.join(QLatin1Char('\n')));
    }
    // Appended after either branch, so the notice shows also when there are no figures; its reason
    // is in the session language.
    if (m_windowUnusable)
        m_basis->setText(
            m_basis->text() + QLatin1Char('\n')
            + tr("The process window of the settings file cannot be used (%1); the lead-free defaults apply.")
                  .arg(m_unusableWindow.problem(m_session.language())));

    using Curve = ProcessFigures::Curve;
    for (int r = 0; r < RowCount; ++r) {
        const std::optional<ProcessFigure> fig = rowFigure(r);
        QString tc, tb, limits, mark, margin, index;
        QColor markColour = palette().color(QPalette::Text);
        // The time-of-peak row is not judged: its limit, mark, margin and index cells stay empty,
        // and a missing curve passes nullopt to seconds.
        if (!fig) {
            m_table->item(r, FigureColumn)->setText(tr("Time of peak"));
            tc = FigureTexts::seconds(f.tc ? std::optional<double>(f.tc->peakTime) : std::nullopt);
            tb = FigureTexts::seconds(f.tb ? std::optional<double>(f.tb->peakTime) : std::nullopt);
        } else {
            m_table->item(r, FigureColumn)->setText(figureName(*fig));
            tc = FigureTexts::withUnit(f.value(*fig, Curve::Tc), *fig, unit);
            // Difference is already Tc - Tb, so its Tb cell stays empty.
            if (*fig != ProcessFigure::Difference)
                tb = FigureTexts::withUnit(f.value(*fig, Curve::Tb), *fig, unit);
            const ProcessJudgement::Check& c = j.check(*fig);
            limits = FigureTexts::limits(c.limit, *fig, unit);
            switch (c.mark) {
            case FigureMark::Pass:
                mark = tr("Pass");
                markColour = kPassColour;
                break;
            case FigureMark::Fail:
                mark = tr("Fail");
                markColour = kFailColour;
                break;
            case FigureMark::InProgress:
                mark = tr("in progress");
                break;
            case FigureMark::FailSoFar:
                mark = tr("Fail so far");
                markColour = kFailColour;
                break;
            case FigureMark::NoLimit:
            case FigureMark::Missing:
            case FigureMark::NotApplicable:
                // A dash only under a set limit; a figure without limits leaves the Mark cell
                // blank.
                if (c.limit.isSet())
                    mark = QStringLiteral("-");
                break;
            }
            margin = FigureTexts::margin(c.margin, *fig, unit);
            index = FigureTexts::percent(c.indexPercent);
        }
        // Every cell is rewritten on each pass, empty strings included, so no text from a previous
        // record survives.
        m_table->item(r, TcColumn)->setText(tc);
        m_table->item(r, TbColumn)->setText(tb);
        m_table->item(r, LimitsColumn)->setText(limits);
        m_table->item(r, MarkColumn)->setText(mark);
        m_table->item(r, MarkColumn)->setForeground(markColour);
        m_table->item(r, MarginColumn)->setText(margin);
        m_table->item(r, IndexColumn)->setText(index);
    }
}

void FiguresPanel::editProcessWindow()
{
    const QString celsius = m_windows ? m_windows->chartStyle().celsiusText : QStringLiteral("\u00B0C");
    // On a true result the window is reread and shown at once rather than waiting for the
    // file-stamp check in refresh.
    if (TfrmProcessWindow::edit(window(), m_settingsFile, m_session.language(), celsius)) {
        reloadProcessWindow();
        refresh();
    }
}

void FiguresPanel::retranslateUi()
{
    if (m_tabs) {
        const int i = m_tabs->indexOf(this);
        if (i >= 0)
            m_tabs->setTabText(i, tr("Process figures"));
    }
    m_windowButton->setText(tr("Process window..."));
    // Tc and Tb are curve names and stay untranslated.
    m_table->setHorizontalHeaderLabels({tr("Figure"), QStringLiteral("Tc"), QStringLiteral("Tb"), tr("Limits"),
                                        tr("Mark"), tr("Margin"), tr("Index")});
}

void FiguresPanel::changeEvent(QEvent* e)
{
    // ActivationChange reaches the page when its top-level window gains or loses focus; only
    // gaining it, while visible, schedules a refresh.
    if (e->type() == QEvent::LanguageChange) {
        retranslateUi();
        // The verdict, the basis, the figure names, the units and the marks follow the
        // language at once, also while the page is hidden.
        refresh();
    } else if (e->type() == QEvent::ActivationChange && isVisible() && isActiveWindow()) {
        // Back from a dialog (the options dialog may have changed the process window).
        scheduleRefresh();
    }
    QWidget::changeEvent(e);
}

void FiguresPanel::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A refresh skipped while hidden is made up here; isVisible is now true, so scheduleRefresh
    // posts it.
    if (m_stale)
        scheduleRefresh();
}
