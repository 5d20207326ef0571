/*
 * Turns the events of a run into alarm notices that stay until acknowledged. Each handler checks
 * its switch in the run options and hands a Notice to raise(), which lists it only when an equal
 * notice is not already listed but signals raised() every time. judge() also remembers which
 * figures have alarmed in this run, and runStarted() forgets them.
 */
#include "records/run_alarms.h"

#include <QCoreApplication>

#include "records/process_figures.h"

RunAlarms::RunAlarms(QObject* parent) : QObject(parent) {}

void RunAlarms::runStarted()
{
    m_figuresRaised.clear();
}

void RunAlarms::processEnded()
{
    if (m_options.alarmAtEnd)
        raise({Kind::ProcessEnded});
}

void RunAlarms::linkLostDuringRun()
{
    if (m_options.alarmLinkLost)
        raise({Kind::LinkLost});
}

void RunAlarms::judge(const ProcessJudgement& judgement)
{
    if (!m_options.alarmFigureOutside)
        return;
    for (const ProcessJudgement::Check& check : judgement.checks) {
        const bool outside = check.mark == FigureMark::FailSoFar || (!judgement.live && check.mark == FigureMark::Fail);
        // A figure listed in m_figuresRaised stays silent even after acknowledge(), until
        // runStarted() clears the list.
        if (!outside || m_figuresRaised.contains(check.figure))
            continue;
        m_figuresRaised << check.figure;
        raise({Kind::FigureOutside, check.figure});
    }
}

void RunAlarms::leftReference()
{
    if (m_options.alarmFigureOutside)
        raise({Kind::ReferenceLeft});
}

void RunAlarms::acknowledge()
{
    if (m_notices.isEmpty())
        return;
    m_notices.clear();
    emit noticesChanged();
}

void RunAlarms::raise(const Notice& notice)
{
    // Notices compare by kind alone, except for FigureOutside, where the figure counts too, so a
    // second LinkLost is not listed twice.
    const bool added = !m_notices.contains(notice);
    if (added)
        m_notices << notice;
    emit raised(notice, m_options.sound);
    if (added)
        emit noticesChanged();
}

QString RunAlarms::text(const Notice& notice, const QString& figureName)
{
    switch (notice.kind) {
    case Kind::ProcessEnded:
        return QCoreApplication::translate("RunAlarms", "The process has ended.");
    case Kind::LinkLost:
        return QCoreApplication::translate("RunAlarms", "The link to the station was lost during the run.");
    case Kind::FigureOutside:
        return QCoreApplication::translate("RunAlarms", "%1 has left its process window.").arg(figureName);
    case Kind::ReferenceLeft:
        return QCoreApplication::translate("RunAlarms", "The run has left the band around its reference run.");
    }
    // Reached only for a value outside the enum's four kinds.
    return QString();
}
