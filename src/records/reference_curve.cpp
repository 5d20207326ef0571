/*
 * Keeps a reference recording's samples in the caller's temperature unit and interpolates its tc
 * linearly between samples. bandExcursions walks a whole run once to collect stretches of
 * consecutive samples outside a band. ReferenceBandWatch remembers the last sample's state so it
 * reports only the step outside.
 */
#include "records/reference_curve.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "records/recording.h"

namespace {

float toFahrenheit(float c)
{
    return c * 9.0f / 5.0f + 32.0f;
}

float toCelsius(float f)
{
    return (f - 32.0f) * 5.0f / 9.0f;
}

// Each curve gets a distinct, growing key starting at 1, even across threads.
quint64 newKey()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

bool outside(double deviation, double band)
{
    return std::abs(deviation) > band;
}

} // namespace

ReferenceCurve::ReferenceCurve(const Recording& reference, bool celsius, const QString& name)
    : m_samples(reference.samples)
    , m_name(name)
    , m_key(newKey())
{
    if (reference.isCelsius() != celsius) {
        for (RecordSample& s : m_samples) {
            s.tc = celsius ? toCelsius(s.tc) : toFahrenheit(s.tc);
            s.tb = celsius ? toCelsius(s.tb) : toFahrenheit(s.tb);
        }
    }
}

std::optional<double> ReferenceCurve::tcAt(double time) const
{
    // NaN, infinity or a time outside the reference's first and last sample give no value; nothing
    // is extrapolated.
    if (isEmpty() || !std::isfinite(time) || time < m_samples.first().time || time > m_samples.last().time)
        return std::nullopt;
    // The first sample later than `time`; the one before it is at or before.
    const auto after = std::upper_bound(m_samples.cbegin(), m_samples.cend(), time,
                                        [](double t, const RecordSample& s) { return t < double(s.time); });
    if (after == m_samples.cend())
        return double(m_samples.last().tc);
    const RecordSample& b = *after;
    const RecordSample& a = *(after - 1);
    const double span = double(b.time) - double(a.time);
    // Two samples at the same time give the earlier tc rather than dividing by zero.
    if (span <= 0)
        return double(a.tc);
    // Example: a at 10 s with 100, b at 12 s with 110, time 11: 100 + 10 × 0.5 = 105.
    return double(a.tc) + (double(b.tc) - double(a.tc)) * ((time - double(a.time)) / span);
}

std::optional<double> ReferenceCurve::deviation(const RecordSample& sample) const
{
    const std::optional<double> ref = tcAt(sample.time);
    if (!ref)
        return std::nullopt;
    return double(sample.tc) - *ref;
}

QList<BandExcursion> bandExcursions(const QList<RecordSample>& run, const ReferenceCurve& reference, double band,
                                    int end)
{
    QList<BandExcursion> out;
    if (reference.isEmpty())
        return out;
    // A negative end means the whole run; a larger end is cut to the run's size.
    const int n = end < 0 ? int(run.size()) : std::min(end, int(run.size()));
    const QList<RecordSample>& ref = reference.samples();
    // Both time axes grow, so one pass over each.
    int j = 0;
    bool in = false;
    for (int i = 0; i < n; ++i) {
        const double t = run[i].time;
        bool isOutside = false;
        if (t >= ref.first().time && t <= ref.last().time) {
            // j only moves forward, so the run's times must grow; it stops with j + 1 at the last
            // reference sample.
            while (j + 2 < ref.size() && double(ref[j + 1].time) <= t)
                ++j;
            const RecordSample& a = ref[j];
            const RecordSample& b = ref[j + 1];
            const double span = double(b.time) - double(a.time);
            const double r =
                span > 0 ? double(a.tc) + (double(b.tc) - double(a.tc)) * ((t - double(a.time)) / span) : double(a.tc);
            isOutside = outside(double(run[i].tc) - r, band);
        }
        // An outside sample after an inside one opens a new excursion; each further outside sample
        // moves its last index.
        if (isOutside && !in)
            out.append({i, i});
        else if (isOutside)
            out.last().last = i;
        in = isOutside;
    }
    return out;
}

bool ReferenceBandWatch::leftBand(const RecordSample& sample, const ReferenceCurve& reference, double band)
{
    const std::optional<double> d = reference.deviation(sample);
    const bool now = d && outside(*d, band);
    // True only on the step from inside to outside, not while it stays outside.
    const bool left = now && !m_outside;
    m_outside = now;
    return left;
}
