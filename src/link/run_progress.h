#pragma once

#include <cstdint>
#include <optional>

#include <QString>

#include "link/station_status.h"

// How far a process has come, from the station's status frames: the stage it reports (the
// process code of StateFlags), the time since the process began and the time left according
// to the profile in force (the S1 soak, S2 ramp and S3 hold times the station's frames
// carry). The ramp up to T1 and the cooling last as long as the temperatures take, so their
// time is not counted; during them the time left is that of the timed stages still to come.
class RunProgress
{
public:
    // The stages the station reports; any other code is shown by its number.
    static constexpr uint8_t RampT1Code = 0x21;
    static constexpr uint8_t RampT3Code = 0x22;
    static constexpr uint8_t HoldCode = 0x23;
    static constexpr uint8_t CoolingCode = 0x24;

    struct State
    {
        bool running = false;
        uint8_t stage = 0;
        qint64 elapsedMs = 0;
        std::optional<qint64> leftMs; // none while not running
    };

    // A status frame decoded at `nowMs` (a monotonic clock).
    State update(const StationStatus& status, qint64 nowMs);
    // The link was lost: the next frame starts afresh.
    void reset() { m_running = false; }

    // The stage in the interface language.
    static QString stageName(uint8_t code);
    // The line the live panel shows: "Soak  01:23 elapsed, 02:10 left"; empty when not running.
    static QString text(const State& state);
    // Seconds of the timed stages from `code` on, the part of the current one spent already
    // taken off (never below 0).
    static qint64 leftMs(const StationStatus& status, uint8_t code, qint64 inStageMs);

private:
    bool m_running = false;
    uint8_t m_stage = 0;
    qint64 m_startMs = 0;
    qint64 m_stageStartMs = 0;
};
