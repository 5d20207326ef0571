/*
 * Stands in for the station side of profile transfer. Every query returns a public field that the
 * test sets beforehand, and every action appends a short tag to log, so a test can assert both the
 * results and the exact order of calls such as pause, fields, send and resume. Commands that pass
 * the unlock check are kept in sent as finished frames.
 */
#pragma once

#include <QStringList>

#include "profiles/profile_station_access.h"
#include "support/fake_recording_target.h"

// Records what profile transfer asks of the station side, in order.
class FakeStationAccess : public ProfileStationAccess
{
public:
    QStringList log;
    bool communication = false;
    bool locked = false;  // ParameterListLocked
    bool unlocked = true; // StationUnlocked
    StationStatus image;
    QList<StationStatus> sent;
    FakeRecordingTarget* target = nullptr;
    RecordRowFields fields;
    int headerRefreshCount = 0;
    ActiveRecordKind activeKind = ActiveRecordKind::None;
    ProfileParameters activeParameters;

    bool communicationOn() const override { return communication; }
    StationStatus& statusImage() override { return image; }
    // Logs the attempt even while the station is locked. Only an unlocked station gets its frame
    // marked as a write, checksum-sealed and appended to sent, so tests can tell refused sends
    // from delivered ones.
    void SendCommand(StationStatus& frame) override
    {
        log << QStringLiteral("send");
        if (!unlocked)
            return;
        frame.setWriteRequest(true);
        frame.sealChecksum();
        sent << frame;
    }
    void PauseSupervision() override { log << QStringLiteral("pause"); }
    void ResumeSupervision() override { log << QStringLiteral("resume"); }
    RecordingTarget* recordingTarget() override { return target; }
    void setRecordingTargetRowFields(const RecordRowFields& f) override
    {
        fields = f;
        log << QStringLiteral("fields");
    }
    void refreshRecordingHeader() override
    {
        headerRefreshCount = 1;
        log << QStringLiteral("headerRefresh");
    }
    bool parameterListLocked() const override { return locked; }
    bool running = false;
    bool processRunning() const override { return running; }
    // The default of 3 lets tests that don't care about flow run as if a status frame had already
    // arrived.
    std::optional<int> flow = 3; // none: no status frame has arrived yet
    std::optional<int> stationFlow() const override { return flow; }
    ActiveRecordKind activeRecordKind() const override { return activeKind; }
    ProfileParameters activeRecordParameters() const override { return activeParameters; }
};
