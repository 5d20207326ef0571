/*
 * Simulates what a run under a profile looks like. setValue gives the station's set value along
 * its schedule, and heatingTime gives how long that schedule heats. predict steps Tc and Tb
 * forward with fixed Euler sub-steps and emits one sample per record interval. The heater bits
 * follow heatingTime, while the part itself follows the set value deadTime later. After heating,
 * the part cools towards the room until it is below coolingEnd's temperature.
 */
#include "board_model.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double MaxStep = 0.1;       // s, the integration step
constexpr double MaxPredicted = 3600; // s

} // namespace

double BoardModel::coolingEnd(double T0) const
{
    const double room = roomTemperature();
    const double margin = celsius ? 5.0 : 9.0;
    // A T0 within 5 °C (9 °F) of the room counts as unset, e.g. a Celsius T0 of 28 ends cooling at
    // 50 instead.
    if (T0 > room + margin)
        return T0;
    return celsius ? 50.0 : 122.0;
}

double BoardModel::heatingTime(const AdviceProfile& p, double startTc, double ramp)
{
    // The ramp to T1 takes its distance over the ramp rate, e.g. from 25 to 150 °C at 1.732 °C/s
    // about 72 s; negative soak times count as none.
    const double rise = std::abs(p[ProfileValue::T1] - startTc) / ramp;
    return rise + std::max(0.0, p[ProfileValue::S1]) + std::max(0.0, p[ProfileValue::S2])
           + std::max(0.0, p[ProfileValue::S3]);
}

double BoardModel::setValue(const AdviceProfile& p, double startTc, double ramp, double t)
{
    const double T1 = p[ProfileValue::T1];
    const double T2 = p[ProfileValue::T2];
    const double T3 = p[ProfileValue::T3];
    if (t <= 0)
        return startTc;
    const double rise = std::abs(T1 - startTc) / ramp;
    if (t < rise)
        return startTc + (T1 > startTc ? ramp * t : -ramp * t);
    t -= rise;
    const double S1 = std::max(0.0, p[ProfileValue::S1]);
    // An S1 of zero (or less) skips this branch, so it never divides by zero; the same holds for
    // S2 below.
    if (t < S1)
        return T1 + (T2 - T1) * t / S1;
    t -= S1;
    const double S2 = std::max(0.0, p[ProfileValue::S2]);
    if (t < S2)
        return T2 + (T3 - T2) * t / S2;
    return T3;
}

QList<RecordSample> BoardModel::predict(const AdviceProfile& p, const Start& start, double interval, double T0,
                                        int atLeast) const
{
    QList<RecordSample> out;
    if (!(interval > 0))
        return out;
    const double ramp = stationRamp();
    const double heatEnd = heatingTime(p, start.tc, ramp);
    const double end = coolingEnd(T0);
    const double room = roomTemperature();
    const int sub = std::max(1, int(std::ceil(interval / MaxStep)));
    const double h = interval / sub;
    double tc = start.tc;
    double tb = start.tb;
    double t = 0;
    const int maxSamples = std::max(atLeast, int(std::min(65535.0, MaxPredicted / interval)));
    out.reserve(std::min(maxSamples, int((heatEnd + 600) / interval)));
    for (int n = 0; n < maxSamples; ++n) {
        const bool heating = t < heatEnd;
        RecordSample s;
        s.time = float(n * interval);
        s.tc = float(tc);
        s.tb = float(tb);
        s.dT = out.isEmpty() ? 0.0f : s.tc - out.last().tc;
        s.topHeater = heating ? 1 : 0;
        s.bottomHeater = heating && tb < p[ProfileValue::TB] ? 1 : 0;
        s.pump = heating ? 1 : 0;
        s.fan = heating ? 0 : 1;
        out.append(s);
        // The sample at time t is appended before the sub-steps advance, so the last sample is the
        // first one below the end temperature.
        if (!heating && tc < end && n >= atLeast)
            break;
        for (int k = 0; k < sub; ++k) {
            // The part answers the set value deadTime seconds late, so its heating goes on
            // deadTime past the point where the heater bits go off.
            const double response = t - deadTime;
            const bool heated = response < heatEnd;
            double rate = heated ? (setValue(p, start.tc, ramp, response) - tc) / lag : (room - tc) / coolingLag;
            if (heated)
                rate = std::min(rate, maxRate * (ceiling - tc) / std::max(1.0, ceiling - room));
            const double bottom = heated && tb < p[ProfileValue::TB] ? bottomRate : 0.0;
            const double boardTarget = room + boardShare * (tc - room) + boardOffset;
            tc += rate * h;
            tb += ((boardTarget - tb) / boardLag + bottom) * h;
            t += h;
        }
    }
    return out;
}
