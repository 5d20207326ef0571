// The run history on the main window: the catalogue every saved run goes into, the status
// bar's "history: N runs waiting" and the heat cycles Begin shows and confirms.

#include "ui/tfrm_comm.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

#include "history/run_history.h"
#include "ui/operator_input_panel.h"
#include "ui/record_windows.h"
#include "ui/run_history_window.h"
#include "ui/tfrm_comm_begin_hooks.h"
#include "ui/translated_message_box.h"
#include "ui/users_messages.h"
#include "users/operation_log.h"

namespace {

// What Begin tells of a board's heat cycles, in the language shown.
QString heatCyclesText(const QString& serial, const QString& reference, int count, bool stationOnly)
{
    const QString board = reference.isEmpty() ? serial : TfrmComm::tr("%1, %2").arg(serial, reference);
    QString seen = count == 1 ? TfrmComm::tr("%1: 1 heat cycle so far").arg(board)
                              : TfrmComm::tr("%1: %2 heat cycles so far").arg(board).arg(count);
    if (stationOnly)
        seen += TfrmComm::tr(" (this station's runs only: the history server cannot be reached)");
    return seen;
}

// Shown on the first panel, and kept so that a language switch tells it again.
void showHeatCycles(TfrmComm& frm, const QString& serial, const QString& reference, int count, bool stationOnly)
{
    const QString text = heatCyclesText(serial, reference, count, stationOnly);
    frm.setStatusPanelText(0, text);
    frm.setProperty("heatCyclesShown", QVariantMap{{QStringLiteral("serial"), serial},
                                                   {QStringLiteral("reference"), reference},
                                                   {QStringLiteral("count"), count},
                                                   {QStringLiteral("stationOnly"), stationOnly},
                                                   {QStringLiteral("text"), text}});
}

} // namespace

void TfrmComm::installHistory()
{
    m_history = new RunHistory(RunHistory::localFileOf(paths()), RunHistory::settingsOf(paths()), this);
    m_history->setObjectName(QStringLiteral("RunHistory"));
    // Only while runs wait for the server: a station without one never shows it.
    m_historyWaiting = new QLabel(this);
    m_historyWaiting->setObjectName(QStringLiteral("historyWaiting"));
    m_historyWaiting->hide();
    statusBar()->addPermanentWidget(m_historyWaiting);
    connect(m_history, &RunHistory::waitingChanged, this, [this](int waiting) {
        m_historyWaiting->setProperty("waiting", waiting);
        m_historyWaiting->setText(RunHistory::waitingText(waiting));
        m_historyWaiting->setVisible(waiting > 0);
    });
    connect(m_history, &RunHistory::serverProblem, m_historyWaiting, &QLabel::setToolTip);
    // The history's words on the status bar follow a language switch: the runs waiting, and
    // the heat cycles Begin showed while nothing else has taken their place.
    connect(this, &TfrmComm::languageSwitched, m_historyWaiting, [this] {
        m_historyWaiting->setText(RunHistory::waitingText(m_historyWaiting->property("waiting").toInt()));
        const QVariantMap cycles = property("heatCyclesShown").toMap();
        if (cycles.isEmpty() || statusPanelText(0) != cycles.value(QStringLiteral("text")).toString())
            return;
        showHeatCycles(*this, cycles.value(QStringLiteral("serial")).toString(),
                       cycles.value(QStringLiteral("reference")).toString(),
                       cycles.value(QStringLiteral("count")).toInt(),
                       cycles.value(QStringLiteral("stationOnly")).toBool());
    });
    m_beginHooks->setBeginCheck([this] { return heatCycleStep(); });

    // The run history window, from the Others menu and the toolbar; one at a time.
    auto* show = new QAction(this);
    show->setObjectName(QStringLiteral("actnRunHistory"));
    show->setText(tr("Run history..."));
    m_othersMenu->addAction(show);
    m_toolBar->addAction(show);
    connect(this, &TfrmComm::languageSwitched, show, [show] { show->setText(tr("Run history...")); });
    connect(show, &QAction::triggered, this, [this] {
        auto* window = findChild<RunHistoryWindow*>(QString(), Qt::FindDirectChildrenOnly);
        if (!window) {
            window = new RunHistoryWindow(*m_history, paths().settingsFile(), this);
            connect(window, &RunHistoryWindow::openRecordRequested, this,
                    [this](const QString& path) { m_recordWindows->openRecord(path); });
            connect(window, &RunHistoryWindow::compareRunsRequested, this,
                    [this](const QStringList& paths) { compareRuns(paths); });
            window->refresh();
        }
        window->show();
        window->raise();
        window->activateWindow();
    });
}

bool TfrmComm::heatCycleStep()
{
    OperatorInputPanel* panel = m_recordWindows ? m_recordWindows->operatorInputPanel() : nullptr;
    if (!panel || panel->serial().trimmed().isEmpty())
        return true;
    const QString serial = panel->serial().trimmed();
    const QString reference = panel->reference().trimmed();
    const RunHistory::Cycles cycles = m_history->heatCycles(serial, reference);
    // A history that cannot be asked does not keep the station from working.
    if (cycles.count <= 0)
        return true;
    showHeatCycles(*this, serial, reference, cycles.count, cycles.stationOnly);
    const QString board = reference.isEmpty() ? serial : tr("%1, %2").arg(serial, reference);
    const int limit = m_history->settings().cycleLimit;
    if (limit <= 0 || cycles.count < limit)
        return true;
    const QString question =
        tr("%1 has had %2 heat cycles; the limit is %3.\nHeat it once more?").arg(board).arg(cycles.count).arg(limit);
    if (!TranslatedMessageBox::confirm(this, question))
        return false;
    // The confirmation is kept in the operation log; without that entry the board is not heated.
    const OperatorInputs inputs = panel->inputs();
    OperationTexts texts;
    texts.employeeNo = m_programSettings.userCode;
    texts.name = inputs.operatorName;
    texts.remark = tr("Heat cycle %1 of limit %2: %3").arg(cycles.count + 1).arg(limit).arg(board);
    texts.oldProfile = inputs.boardName;
    texts.newProfile = inputs.boardName;
    UsersFileError error;
    if (!AppendOperationRecord(operationLogFile(paths().programDir()), texts, &error)) {
        TranslatedMessageBox::error(this, UsersMessages::fileError(error));
        return false;
    }
    return true;
}
