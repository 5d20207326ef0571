/*
 * Builds the individuals and moving-range statistics of one figure's values, taken in run order.
 * SpcStatistics::of always fills the count, the mean and the window breaches. It adds the sigmas,
 * the control limits and the indices only from two values on, and hands each sigma to capability.
 */
#include "history/spc.h"

#include <cmath>

namespace {

// A sigma that is zero, negative or NaN leaves both outputs empty. With no limit at all, both stay
// empty too.
void capability(double mean, double sigma, const FigureLimit& limit, std::optional<double>* cp,
                std::optional<double>* cpk)
{
    if (!(sigma > 0))
        return;
    if (limit.min && limit.max)
        *cp = (*limit.max - *limit.min) / (6 * sigma);
    std::optional<double> k;
    if (limit.max)
        k = (*limit.max - mean) / (3 * sigma);
    if (limit.min) {
        const double lower = (mean - *limit.min) / (3 * sigma);
        k = k ? std::min(*k, lower) : lower;
    }
    *cpk = k;
}

} // namespace

SpcStatistics SpcStatistics::of(const QList<double>& values, const FigureLimit& limit)
{
    SpcStatistics s;
    s.limit = limit;
    s.count = int(values.size());
    if (values.isEmpty())
        return s;
    double sum = 0;
    for (double v : values)
        sum += v;
    s.mean = sum / s.count;
    for (double v : values)
        if ((limit.min && v < *limit.min) || (limit.max && v > *limit.max))
            ++s.outsideWindow;
    // One value has neither a range nor a sample deviation, so every optional stays empty.
    if (s.count < 2)
        return s;
    double ranges = 0;
    double squares = 0;
    for (qsizetype i = 0; i < values.size(); ++i) {
        squares += (values[i] - s.mean) * (values[i] - s.mean);
        if (i > 0)
            ranges += std::fabs(values[i] - values[i - 1]);
    }
    s.movingRange = ranges / (s.count - 1);
    // Example: values 10, 12, 11 give mean 11, moving range (2 + 1) / 2 = 1.5 and sigma 1.5 /
    // 1.128 ≈ 1.33. Limits 8..14 then give Cp = Cpk ≈ 0.75.
    s.sigma = s.movingRange / d2;
    s.sigmaOverall = std::sqrt(squares / (s.count - 1));
    s.lowerControl = s.mean - 3 * *s.sigma;
    s.upperControl = s.mean + 3 * *s.sigma;
    s.rangeUpperControl = D4 * s.movingRange;
    for (double v : values)
        if (v < *s.lowerControl || v > *s.upperControl)
            ++s.outsideControl;
    capability(s.mean, *s.sigma, limit, &s.cp, &s.cpk);
    capability(s.mean, *s.sigmaOverall, limit, &s.pp, &s.ppk);
    return s;
}
