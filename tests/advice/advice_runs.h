#pragma once

#include <random>

#include "advice/board_model.h"
#include "records/record_header.h"
#include "records/record_sample.h"
#include "records/recording.h"

// Runs made by a known model: a few idle samples, then the model's run, read as the station
// reads it (whole degrees, with a little noise).
namespace AdviceRuns {

inline RecordHeader header(const AdviceProfile& p, double interval = 0.5, double T0 = 100)
{
    RecordHeader h;
    h.celsius = 1;
    h.sampleInterval = float(interval);
    h.T0 = float(T0);
    h.TL = 0;
    p.writeTo(h);
    return h;
}

inline AdviceProfile profile(double T1, double S1, double T2, double S2, double T3, double S3, double TB = 150)
{
    AdviceProfile p;
    p[ProfileValue::T1] = T1;
    p[ProfileValue::S1] = S1;
    p[ProfileValue::T2] = T2;
    p[ProfileValue::S2] = S2;
    p[ProfileValue::T3] = T3;
    p[ProfileValue::S3] = S3;
    p[ProfileValue::TB] = TB;
    return p;
}

inline QList<RecordSample> samples(const BoardModel& m, const AdviceProfile& p, double interval, unsigned seed,
                                   double noise = 0.6, double startTc = 25)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> e(-noise, noise);
    QList<RecordSample> out;
    for (int i = 0; i < 6; ++i) {
        RecordSample s;
        s.tc = float(startTc);
        s.tb = float(startTc);
        out.append(s);
    }
    for (RecordSample s : m.predict(p, {startTc, startTc}, interval, 100))
        out.append(s);
    for (int i = 0; i < out.size(); ++i) {
        out[i].time = float(i * interval);
        out[i].tc = float(std::round(out[i].tc + e(rng)));
        out[i].tb = float(std::round(out[i].tb + e(rng)));
    }
    return out;
}

// The station and board the tests' recorded runs come from.
inline BoardModel knownModel()
{
    BoardModel m;
    m.deadTime = 3;
    m.lag = 6;
    m.maxRate = 1.4;
    m.coolingLag = 80;
    return m;
}

// A run of `p` by knownModel(), sampled every 0.5 s, with a liquidus of 217 degrees and its
// noise from `seed`.
inline Recording recording(const AdviceProfile& p, unsigned seed)
{
    Recording r;
    r.header = header(p);
    r.header.TL = 217;
    r.samples = samples(knownModel(), p, 0.5, seed);
    return r;
}

} // namespace AdviceRuns
