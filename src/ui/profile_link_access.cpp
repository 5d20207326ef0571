/*
 * Gives the profile code a narrow view of the station link, the live panel and the record windows.
 * Most methods forward to StationLink unchanged. The others derive their answers from the panel's
 * start tag or from the active or recording record window. An optional callback answers whether
 * the parameter list is locked.
 */
#include "ui/profile_link_access.h"

#include <QLabel>

#include "link/station_link.h"
#include "records/record_profile.h"
#include "ui/live_panel.h"
#include "ui/record_windows.h"

ProfileLinkAccess::ProfileLinkAccess(StationLink& link, const LivePanel& panel, const RecordWindows& records,
                                     std::function<bool()> parameterListLocked)
    : m_link(link)
    , m_panel(panel)
    , m_records(records)
    , m_listLocked(std::move(parameterListLocked))
{}

bool ProfileLinkAccess::communicationOn() const
{
    return m_link.communicationOn();
}

StationStatus& ProfileLinkAccess::statusImage()
{
    return m_link.statusImage();
}

void ProfileLinkAccess::SendCommand(StationStatus& image)
{
    m_link.SendCommand(image);
}

void ProfileLinkAccess::PauseSupervision()
{
    m_link.PauseSupervision();
}

void ProfileLinkAccess::ResumeSupervision()
{
    m_link.ResumeSupervision();
}

RecordingTarget* ProfileLinkAccess::recordingTarget()
{
    return m_link.recordingTarget();
}

void ProfileLinkAccess::setRecordingTargetRowFields(const RecordRowFields& fields)
{
    // Adding a profile row and uploading one write into the record window that records.
    if (TfrmChild* target = m_records.recordingTarget())
        target->document().applyRowFields(fields);
}

void ProfileLinkAccess::refreshRecordingHeader()
{
    m_link.refreshRecordingHeader();
}

bool ProfileLinkAccess::parameterListLocked() const
{
    // A callback that was never set counts as unlocked.
    return m_listLocked && m_listLocked();
}

bool ProfileLinkAccess::processRunning() const
{
    // Tag 0 is the state in which the button offers "Exit", which is read as a process running.
    return m_panel.startTag() == 0;
}

std::optional<int> ProfileLinkAccess::stationFlow() const
{
    const int flow = m_link.panelState().flow;
    // A negative flow means no value: -1 gives nullopt, while 0 is returned as 0.
    return flow < 0 ? std::nullopt : std::optional<int>(flow);
}

ActiveRecordKind ProfileLinkAccess::activeRecordKind() const
{
    const TfrmChild* w = m_records.activeRecordWindow();
    // With no active record window the kind is None.
    if (!w)
        return ActiveRecordKind::None;
    return w->document().isSavedOrLoaded() ? ActiveRecordKind::Stored : ActiveRecordKind::Unsaved;
}

ProfileParameters ProfileLinkAccess::activeRecordParameters() const
{
    const TfrmChild* w = m_records.activeRecordWindow();
    // Without an active window the result is default-constructed parameters.
    return w ? RecordProfile::parametersOf(w->document().recording().header) : ProfileParameters{};
}
