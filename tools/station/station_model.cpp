/*
 * Simulates the station's controller in fixed StepMs steps. handleFrame turns polls and write
 * requests into flow selection, stored profiles, baud changes, start and stop. advance collects
 * milliseconds and runs step() once per whole step. Each step moves the setpoint for the current
 * phase, updates Tc and Tb by either a lag model or the BoardPhysics heat flows, and enters the
 * next phase when the current one is finished. status() builds the answer from the kept image, the
 * current flow, the noisy readings and the phase's output and state bits.
 */
#include "station_model.h"

#include <algorithm>
#include <cmath>

#include "shell/round_even.h"

namespace {

// 100 ms gives 0.1 s per step.
constexpr double StepSeconds = StationModel::StepMs / 1000.0;

// Moves value towards target by at most delta.
double approach(double value, double target, double delta)
{
    // Never passes the target: value 149.9, target 150, delta 0.173 gives exactly 150, which the
    // equality test for the end of RampT1 relies on.
    if (value < target)
        return std::min(value + delta, target);
    return std::max(value - delta, target);
}

bool isHeating(StationModel::Phase p)
{
    // Idle and Cooling are the only phases without heat, vacuum or top heater position.
    return p == StationModel::Phase::RampT1 || p == StationModel::Phase::Soak || p == StationModel::Phase::RampT3
           || p == StationModel::Phase::Hold;
}

} // namespace

StationModel::StationModel(uint32_t seed) : m_rng(seed)
{
    m_image.setByte(0, StationStatus::LeadByte);
}

uint16_t StationModel::reported(double celsiusValue, bool celsius)
{
    // Converts to Fahrenheit when the profile asks for it, e.g. 250 °C becomes 482. The result is
    // rounded with roundEven and clamped to the 16-bit word range.
    const double v = celsius ? celsiusValue : celsiusValue * 9.0 / 5.0 + 32.0;
    return static_cast<uint16_t>(std::clamp(roundEven(v, 65535), 0, 65535));
}

const char* StationModel::phaseName(Phase phase)
{
    switch (phase) {
    case Phase::Idle:
        return "idle";
    case Phase::RampT1:
        return "ramp-t1";
    case Phase::Soak:
        return "soak";
    case Phase::RampT3:
        return "ramp-t3";
    case Phase::Hold:
        return "hold";
    case Phase::Cooling:
        return "cooling";
    }
    // Reached only for a value outside the enum.
    return "idle";
}

uint8_t StationModel::processCode(Phase phase)
{
    switch (phase) {
    case Phase::Idle:
        return IdleCode;
    case Phase::RampT1:
        return RampT1Code;
    case Phase::Soak:
        return SoakCode;
    case Phase::RampT3:
        return RampT3Code;
    case Phase::Hold:
        return HoldCode;
    case Phase::Cooling:
        return CoolingCode;
    }
    return IdleCode;
}

void StationModel::emitEvent(const QString& line) const
{
    if (m_sink)
        m_sink(line);
}

StationModel::FrameResult StationModel::handleFrame(const StationStatus& frame)
{
    FrameResult result;
    // A frame without the write request is a poll.
    if (!frame.writeRequest()) {
        // A poll selects the flow it names.
        const int f = frame.flow();
        if (f != m_current) {
            // A flow number of FlowCount or more is logged and ignored, and the selection stays.
            if (f < FlowCount) {
                m_current = f;
                // Selection changes count as memory changes, so the saved state follows them.
                result.memoryChanged = true;
                emitEvent(QStringLiteral("flow %1").arg(f));
            } else {
                emitEvent(QStringLiteral("flow-ignored flow=%1").arg(f));
            }
        }
        return result;
    }

    const bool run1 = frame.runBit1();
    const bool run0 = frame.runBit0();
    // Run bits 1,0 start the process, 0,1 stop it, and 0,0 store the frame's profile into the
    // current flow.
    if (run1 && !run0) {
        startProcess();
    } else if (!run1 && run0) {
        stopProcess();
    } else if (!run1 && !run0) {
        const FlowProfile p = FlowProfile::fromFrame(frame);
        // Only a different profile marks the memory changed, but "stored" is logged for every
        // store.
        if (p != m_flows[m_current]) {
            m_flows[m_current] = p;
            result.memoryChanged = true;
        }
        emitEvent(QStringLiteral("stored flow=%1").arg(m_current));
        const uint16_t baud = frame.baudRate();
        // Only 9600 and 19200 are taken; any other value keeps the current rate. The caller
        // switches the port after answering.
        if ((baud == 9600 || baud == 19200) && baud != m_baud) {
            m_baud = baud;
            result.newBaudRate = baud;
            emitEvent(QStringLiteral("baud %1").arg(baud));
        }
    }
    // Run bits 1, 1 mean nothing to the station.
    return result;
}

bool StationModel::startProcess()
{
    // A start while a process runs is refused.
    if (isRunning()) {
        emitEvent(QStringLiteral("start-ignored"));
        return false;
    }
    // The process runs on a copy, so storing into the flow later does not change it.
    m_running = m_flows[m_current];
    m_runningFlow = m_current;
    // The ramp begins from the sensed temperature, offset included.
    m_setpoint = sensedTc();
    emitEvent(QStringLiteral("start flow=%1").arg(m_runningFlow));
    enterPhase(Phase::RampT1);
    // Phases that are finished on entry pass straight through; with S1 = 0 the soak ends at once.
    while (isRunning() && phaseFinished())
        enterPhase(static_cast<Phase>(static_cast<int>(m_phase) + 1));
    return true;
}

bool StationModel::stopProcess()
{
    if (!isRunning())
        return false;
    emitEvent(QStringLiteral("stop"));
    enterPhase(Phase::Idle);
    return true;
}

void StationModel::enterPhase(Phase phase)
{
    m_phase = phase;
    // Every phase times itself from zero.
    m_phaseTime = 0.0;
    switch (phase) {
    case Phase::Idle:
        // Idle returns early, so it logs "idle" rather than a "phase" line.
        m_setpoint = RoomTemperature;
        emitEvent(QStringLiteral("idle"));
        return;
    case Phase::RampT1:
        break; // the setpoint starts where the part is
    case Phase::Soak:
        // Soak begins at T1; step() then slides the setpoint towards T2.
        m_setpoint = runningTemperature(m_running.T1);
        break;
    case Phase::RampT3:
        m_setpoint = runningTemperature(m_running.T2);
        break;
    case Phase::Hold:
        m_setpoint = runningTemperature(m_running.T3);
        break;
    case Phase::Cooling:
        m_setpoint = RoomTemperature;
        break;
    }
    emitEvent(QStringLiteral("phase %1").arg(QLatin1String(phaseName(phase))));
}

double StationModel::coolingEnd() const
{
    const double t0 = runningTemperature(m_running.T0);
    // T0 of 100 °C ends cooling below 100 °C. A T0 of 28 °C is not above 30 °C, so 50 °C is used
    // instead.
    return t0 > RoomTemperature + 5.0 ? t0 : DefaultCoolingEnd;
}

bool StationModel::phaseFinished() const
{
    switch (m_phase) {
    case Phase::Idle:
        return false;
    case Phase::RampT1:
        // Exact equality works because approach() lands on the target.
        return m_setpoint == runningTemperature(m_running.T1);
    case Phase::Soak:
        return m_phaseTime >= m_running.S1;
    case Phase::RampT3:
        return m_phaseTime >= m_running.S2;
    case Phase::Hold:
        return m_phaseTime >= m_running.S3;
    case Phase::Cooling:
        // Uses the true Tc, not the sensed one.
        return m_tc < coolingEnd();
    }
    return false;
}

void StationModel::advance(uint32_t ms)
{
    // The remainder is carried forward: 250 ms gives two steps with 50 ms left over.
    m_pendingMs += ms;
    while (m_pendingMs >= StepMs) {
        m_pendingMs -= StepMs;
        step();
    }
}

double StationModel::nextNoise()
{
    // Sum of three uniforms: bell-shaped, bounded by the amplitude.
    double sum = 0.0;
    for (int i = 0; i < 3; ++i)
        sum += static_cast<double>(m_rng()) / 4294967295.0 - 0.5;
    return sum * 2.0 / 3.0 * m_noiseAmplitude;
}

void StationModel::step()
{
    const double dt = StepSeconds;
    // Time in Idle is not counted.
    if (m_phase != Phase::Idle)
        m_phaseTime += dt;

    switch (m_phase) {
    case Phase::Idle:
    case Phase::Cooling:
        break;
    case Phase::RampT1:
        m_setpoint = approach(m_setpoint, runningTemperature(m_running.T1), RampRate * dt);
        break;
    case Phase::Soak: {
        const double from = runningTemperature(m_running.T1);
        const double to = runningTemperature(m_running.T2);
        // The setpoint moves linearly from T1 to T2 over S1 seconds. With T1 150, T2 180 and S1
        // 60, it is 165 after 30 s. An S1 of zero jumps straight to T2.
        const double share = m_running.S1 > 0 ? std::min(1.0, m_phaseTime / m_running.S1) : 1.0;
        m_setpoint = from + (to - from) * share;
        break;
    }
    case Phase::RampT3: {
        const double from = runningTemperature(m_running.T2);
        const double to = runningTemperature(m_running.T3);
        const double share = m_running.S2 > 0 ? std::min(1.0, m_phaseTime / m_running.S2) : 1.0;
        m_setpoint = from + (to - from) * share;
        break;
    }
    case Phase::Hold:
        m_setpoint = runningTemperature(m_running.T3);
        break;
    }

    if (m_board) {
        stepBoard(dt);
    } else if (isHeating(m_phase)) {
        // A first-order lag: with dt 0.1 and TcLag 3, Tc closes 1/30 of the gap each step.
        m_tc += (m_setpoint - m_tc) * dt / TcLag;
        // With Tc at 225 °C the board aims for 25 + 0.8 × 200 = 185 °C.
        const double boardTarget = RoomTemperature + TbShare * (m_tc - RoomTemperature);
        m_tb += (boardTarget - m_tb) * dt / TbLag;
    } else {
        // Part and board lose heat together, faster with the fan blowing.
        const double lag = m_phase == Phase::Cooling ? FanCooling : IdleDrift;
        m_tc += (RoomTemperature - m_tc) * dt / lag;
        m_tb += (RoomTemperature - m_tb) * dt / lag;
    }
    // The board sits under the part and never gets hotter than it (in the simple model).
    if (!m_board)
        m_tb = std::min(m_tb, m_tc);

    // Cooling leads to Idle rather than past the last phase. Several phases may end in one step.
    while (isRunning() && phaseFinished()) {
        if (m_phase == Phase::Cooling)
            enterPhase(Phase::Idle);
        else
            enterPhase(static_cast<Phase>(static_cast<int>(m_phase) + 1));
    }

    // New noise is drawn every step, and the board's noise is half the amplitude.
    m_tcNoise = nextNoise();
    m_tbNoise = nextNoise() * 0.5;
}

bool StationModel::topHeaterOn() const
{
    // With a board, the heater counts as on from the newest command, not the delayed power.
    if (m_board)
        return isHeating(m_phase) && !m_heaterCommands.empty() && m_heaterCommands.back() > 0;
    // In the simple model the heater is on while the setpoint is no more than 0.5 °C below Tc.
    return isHeating(m_phase) && m_setpoint > m_tc - 0.5;
}

void StationModel::setBoard(const BoardPhysics& board)
{
    // Clears the controller state, so nothing from an earlier board or the simple model carries
    // over.
    m_board = board;
    m_noiseAmplitude = board.noise;
    m_heaterCommands.clear();
    m_heaterPower = 0;
    m_integral = 0;
}

// Heat flows of part and board. The station closes its loop on its sensor: proportional with
// an integral that only moves while the heater is not at its limit, tuned slower for a
// longer dead time as a station's controller would be.
void StationModel::stepBoard(double dt)
{
    const BoardPhysics& b = *m_board;
    const double limit = b.heaterPower * b.heaterLimit;
    double command = 0;
    if (isHeating(m_phase)) {
        // Gain falls for long dead times: a part mass of 20 with a dead time of 4 s gives 20 / 6 ≈
        // 3.3 per °C.
        const double kp = b.partMass / std::max(3.0, 1.5 * b.deadTime);
        const double error = m_setpoint - sensedTc();
        const double raw = kp * error + m_integral;
        command = std::clamp(raw, 0.0, limit);
        // Anti-windup: the integral moves only when the raw command was within 0 to limit, and it
        // is itself kept in that range.
        if (raw == command)
            m_integral = std::clamp(m_integral + kp / 20.0 * error * dt, 0.0, limit);
    } else {
        m_integral = 0;
    }
    m_heaterCommands.push_back(command);
    // A dead time of 2 s at dt 0.1 gives a queue of 21, so a command reaches the part 20 steps
    // later. Until the queue is full the part gets nothing.
    const size_t delay = static_cast<size_t>(std::lround(b.deadTime / dt)) + 1;
    while (m_heaterCommands.size() > delay)
        m_heaterCommands.pop_front();
    m_heaterPower = m_heaterCommands.size() == delay ? m_heaterCommands.front() : 0.0;

    // While cooling, the fan multiplies both heat losses.
    const double fan = m_phase == Phase::Cooling ? b.fanFactor : 1.0;
    const double bottom = bottomHeaterOn() ? b.bottomPower : 0.0;
    // Heat flows from part to board while the part is hotter, and back otherwise.
    const double toBoard = b.coupling * (m_tc - m_tb);
    const double partFlow = m_heaterPower - toBoard - b.partLoss * fan * (m_tc - RoomTemperature);
    const double boardFlow = bottom + toBoard - b.boardLoss * fan * (m_tb - RoomTemperature);
    m_tc += partFlow * dt / b.partMass;
    m_tb += boardFlow * dt / b.boardMass;
}

bool StationModel::bottomHeaterOn() const
{
    // The bottom heater is on only while heating and while the board is below TB.
    return isHeating(m_phase) && m_tb < runningTemperature(m_running.TB);
}

StationStatus StationModel::status() const
{
    // Starts from the kept image, so unused bytes and bits pass through unchanged.
    StationStatus s = m_image;
    s.setByte(0, StationStatus::LeadByte);
    const FlowProfile& p = m_flows[m_current];
    p.writeTo(s);
    s.setCommandBits(false, isRunning(), false);
    s.setBaudRate(m_baud);
    s.setFlow(static_cast<uint8_t>(m_current));
    // Tc is reported as sensed, offset and noise included.
    s.setWord(StationStatus::Word::Tc, reported(sensedTc() + m_tcNoise, p.celsius));
    const double tb = m_tb + m_tbNoise;
    // In the simple model the reported board temperature is capped at the reported part
    // temperature.
    s.setWord(StationStatus::Word::Tb, reported(m_board ? tb : std::min(tb, m_tc + m_tcNoise), p.celsius));

    // OutputFlags: heaters active high, positions active low.
    const int out = StationStatus::OutputFlagsOffset;
    const bool heating = isHeating(m_phase);
    const bool cooling = m_phase == Phase::Cooling;
    s.setBit(out, 5, bottomHeaterOn());
    s.setBit(out, 4, topHeaterOn());
    s.setBit(out, 3, cooling);  // fan not inside
    s.setBit(out, 2, !cooling); // fan not outside
    s.setBit(out, 1, heating);  // top heater not up
    s.setBit(out, 0, !heating); // top heater not down

    const int st = StationStatus::StateFlagsOffset;
    // The process code fills the whole byte first; bits 7 and 6 are then set over it, so this
    // order matters.
    s.setByte(st, static_cast<uint8_t>(processCode(m_phase)));
    s.setBit(st, 7, cooling); // fan
    s.setBit(st, 6, heating); // vacuum pump holds the part
    // Sealed last, after every byte is final.
    s.sealChecksum();
    return s;
}
