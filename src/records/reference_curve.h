#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "records/record_sample.h"

class Recording;

// A reference run as a curve a run follows: its Tc and Tb over the time of the process. Both
// runs are aligned at their first sample, which is where a run's recording starts with the
// process. Between two samples the curve is the straight line through them.
class ReferenceCurve
{
public:
    ReferenceCurve() = default;
    // The samples of `reference` in the unit of the run that follows it (`celsius`); `name`
    // names it in the chart's legend (its file name).
    ReferenceCurve(const Recording& reference, bool celsius, const QString& name);

    bool isEmpty() const { return m_samples.size() < 2; }
    const QList<RecordSample>& samples() const { return m_samples; }
    const QString& name() const { return m_name; }
    double lastTime() const { return m_samples.isEmpty() ? 0.0 : double(m_samples.last().time); }
    // A number of its own for every curve made from a recording, shared by its copies, for
    // keeping what was drawn from it: two curves with the same key have the same samples.
    quint64 key() const { return m_key; }

    // The reference's Tc at `time` seconds of the process; none before its first or after its
    // last sample.
    std::optional<double> tcAt(double time) const;
    // The run's Tc minus the reference's at the sample's time.
    std::optional<double> deviation(const RecordSample& sample) const;

private:
    QList<RecordSample> m_samples;
    QString m_name;
    quint64 m_key = 0;
};

// Where a run left a band of `band` degrees either side of the reference's Tc: the first and
// last sample of each stretch outside it, in order. Samples beyond the reference's end are
// inside (nothing to compare them with).
struct BandExcursion
{
    int first = 0;
    int last = 0;
    bool operator==(const BandExcursion& o) const { return first == o.first && last == o.last; }
};
QList<BandExcursion> bandExcursions(const QList<RecordSample>& run, const ReferenceCurve& reference, double band,
                                    int end = -1);

// Follows a recording sample by sample and tells when it leaves the band: once for every
// stretch outside it, the first sample of the stretch.
class ReferenceBandWatch
{
public:
    void reset() { m_outside = false; }
    // True when `sample` is outside the band and the one before it was not.
    bool leftBand(const RecordSample& sample, const ReferenceCurve& reference, double band);
    bool isOutside() const { return m_outside; }

private:
    bool m_outside = false;
};
