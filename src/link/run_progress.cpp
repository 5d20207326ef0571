/*
 * Tracks a running process across status frames. update keeps the start of the process and the
 * start of the current stage in the object. leftMs turns the frame's S1, S2 and S3 times into the
 * time still to go, and text formats a State into the panel line.
 */
#include "link/run_progress.h"

#include <algorithm>

#include <QCoreApplication>

RunProgress::State RunProgress::update(const StationStatus& status, qint64 nowMs)
{
    State s;
    // A frame without a running process clears the state, so the next running frame counts from
    // zero again.
    if (!status.isRunning()) {
        m_running = false;
        return s;
    }
    const uint8_t code = status.processCode();
    if (!m_running) {
        m_running = true;
        m_startMs = nowMs;
        m_stage = code;
        m_stageStartMs = nowMs;
    } else if (code != m_stage) {
        m_stage = code;
        m_stageStartMs = nowMs;
    }
    s.running = true;
    s.stage = code;
    s.elapsedMs = nowMs - m_startMs;
    s.leftMs = leftMs(status, code, nowMs - m_stageStartMs);
    return s;
}

qint64 RunProgress::leftMs(const StationStatus& status, uint8_t code, qint64 inStageMs)
{
    // The words are seconds. Example: S1 60, S2 30, S3 90 and 20 s into the soak give 40 + 30 + 90
    // = 160 s, which is 160000 ms.
    const qint64 soak = qint64(status.word(StationStatus::Word::S1)) * 1000;
    const qint64 ramp = qint64(status.word(StationStatus::Word::S2)) * 1000;
    const qint64 hold = qint64(status.word(StationStatus::Word::S3)) * 1000;
    switch (code) {
    case RampT1Code:
        return soak + ramp + hold;
    case StationStatus::SoakProcessCode:
        return std::max<qint64>(0, soak - inStageMs) + ramp + hold;
    case RampT3Code:
        return std::max<qint64>(0, ramp - inStageMs) + hold;
    case HoldCode:
        return std::max<qint64>(0, hold - inStageMs);
    // Cooling and unknown codes have no timed stage ahead, so they give 0.
    default:
        return 0;
    }
}

QString RunProgress::stageName(uint8_t code)
{
    switch (code) {
    case RampT1Code:
        return QCoreApplication::translate("RunProgress", "Heating to T1");
    case StationStatus::SoakProcessCode:
        return QCoreApplication::translate("RunProgress", "Soak");
    case RampT3Code:
        return QCoreApplication::translate("RunProgress", "Heating to T3");
    case HoldCode:
        return QCoreApplication::translate("RunProgress", "Hold at T3");
    case CoolingCode:
        return QCoreApplication::translate("RunProgress", "Cooling");
    default:
        return QCoreApplication::translate("RunProgress", "Stage %1")
            .arg(QStringLiteral("0x%1").arg(code, 2, 16, QLatin1Char('0')));
    }
}

static QString minutesAndSeconds(qint64 ms)
{
    // Minutes are not carried into hours: 3725000 ms shows as 62:05.
    const qint64 s = std::max<qint64>(0, ms) / 1000;
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString RunProgress::text(const State& state)
{
    if (!state.running)
        return QString();
    return QCoreApplication::translate("RunProgress", "%1\n%2 elapsed, %3 left")
        .arg(stageName(state.stage), minutesAndSeconds(state.elapsedMs), minutesAndSeconds(state.leftMs.value_or(0)));
}
