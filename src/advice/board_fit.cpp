/*
 * Fits a BoardModel to recorded runs. fit checks each run in turn for units, profile values, a
 * heating start, stale readings, length and an early stop, and the first failure ends the fit with
 * a refusal code and numbers that refusalText puts into English or Chinese words. Each accepted
 * run keeps its heating start and starting temperatures. A Nelder-Mead search then lowers the mean
 * squared error, first over five Tc parameters and then, with those fixed, over four Tb
 * parameters. The search moves freely in a vector that tcModel and tbModel map into clamped model
 * values.
 */
#include "board_fit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <vector>

namespace {

using Vector = std::vector<double>;

// Nelder-Mead's simplex search for the least of f, from x0 with first steps `step`.
Vector minimise(const std::function<double(const Vector&)>& f, const Vector& x0, const Vector& step, int maxEvals)
{
    const size_t n = x0.size();
    // The simplex has n+1 points: p[0] is x0, and p[i+1] is x0 moved by step[i] along axis i
    // alone.
    std::vector<Vector> p(n + 1, x0);
    Vector y(n + 1);
    for (size_t i = 0; i < n; ++i)
        p[i + 1][i] += step[i];
    for (size_t i = 0; i <= n; ++i)
        y[i] = f(p[i]);
    // The first n+1 evaluations count toward maxEvals. A shrink costs n more, so the total can
    // pass maxEvals by up to n.
    int evals = int(n + 1);
    while (evals < maxEvals) {
        std::vector<size_t> order(n + 1);
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return y[a] < y[b]; });
        const size_t best = order.front();
        const size_t worst = order.back();
        const size_t second = order[n - 1];
        // Stops when the worst and best values agree to a relative 1e-9. The 1e-12 keeps a best
        // value of zero from demanding an exact tie.
        if (std::abs(y[worst] - y[best]) <= 1e-9 * (std::abs(y[best]) + 1e-12))
            break;
        // Centroid of every point but the worst.
        Vector centre(n, 0.0);
        for (size_t i = 0; i <= n; ++i)
            if (i != worst)
                for (size_t k = 0; k < n; ++k)
                    centre[k] += p[i][k] / double(n);
        // along(t) is centre + t·(worst − centre): −1 reflects the worst point through the centre,
        // −2 goes twice as far, and −0.5 and 0.5 contract outside and inside. With centre 0 and
        // worst 2 these give −2, −4, −1 and 1.
        const auto along = [&](double t) {
            Vector x(n);
            for (size_t k = 0; k < n; ++k)
                x[k] = centre[k] + t * (p[worst][k] - centre[k]);
            return x;
        };
        const Vector reflected = along(-1.0);
        const double yr = f(reflected);
        ++evals;
        if (yr < y[best]) {
            const Vector expanded = along(-2.0);
            const double ye = f(expanded);
            ++evals;
            if (ye < yr) {
                p[worst] = expanded;
                y[worst] = ye;
            } else {
                p[worst] = reflected;
                y[worst] = yr;
            }
        } else if (yr < y[second]) {
            p[worst] = reflected;
            y[worst] = yr;
        } else {
            // Contracts on the reflected side when the reflection beat the worst point, and on the
            // worst point's side otherwise.
            const Vector contracted = yr < y[worst] ? along(-0.5) : along(0.5);
            const double yc = f(contracted);
            ++evals;
            if (yc < std::min(yr, y[worst])) {
                p[worst] = contracted;
                y[worst] = yc;
            } else {
                // Nothing improved, so every point but the best moves halfway toward it and is
                // evaluated again.
                for (size_t i = 0; i <= n; ++i) {
                    if (i == best)
                        continue;
                    for (size_t k = 0; k < n; ++k)
                        p[i][k] = p[best][k] + 0.5 * (p[i][k] - p[best][k]);
                    y[i] = f(p[i]);
                    ++evals;
                }
            }
        }
    }
    // The best point is found anew, because the last step may have replaced a point after order
    // was sorted.
    return p[size_t(std::min_element(y.begin(), y.end()) - y.begin())];
}

// A few samples up to the start, averaged: the readings are whole degrees with noise.
double startValue(const QList<RecordSample>& s, int i0, bool board)
{
    // Averages s[i0−2..i0], or fewer near the start: i0 = 1 averages s[0] and s[1]. i0 must be a
    // valid index.
    double sum = 0;
    int n = 0;
    for (int i = std::max(0, i0 - 2); i <= i0; ++i) {
        sum += board ? s[i].tb : s[i].tc;
        ++n;
    }
    return sum / n;
}

// One accepted run. run points into the list passed to fit and is read only while fit runs.
struct Prepared
{
    const FitRun* run = nullptr;
    AdviceProfile profile;
    BoardModel::Start start;
    int first = 0; // heating start
    int count = 0; // samples compared
};

double clampTo(double v, double lo, double hi)
{
    return std::min(hi, std::max(lo, v));
}

// Maps the five search coordinates to Tc parameters. x[0] becomes the dead time through abs, and
// the others go through exp, so the search covers positive values on a log scale. The ceiling lies
// 20 to 5000 above room temperature: x[4] = log(2000) puts it 2000 above.
BoardModel tcModel(BoardModel m, const Vector& x)
{
    m.deadTime = clampTo(std::abs(x[0]), 0.0, 60.0);
    m.lag = clampTo(std::exp(x[1]), 0.05, 600.0);
    m.maxRate = clampTo(std::exp(x[2]), 0.01, 100.0);
    m.coolingLag = clampTo(std::exp(x[3]), 1.0, 10000.0);
    m.ceiling = m.roomTemperature() + clampTo(std::exp(x[4]), 20.0, 5000.0);
    return m;
}

// Maps the four search coordinates to Tb parameters: the board lag through exp, share and offset
// as they are, and the bottom rate through abs, each clamped.
BoardModel tbModel(BoardModel m, const Vector& x)
{
    m.boardLag = clampTo(std::exp(x[0]), 0.05, 3000.0);
    m.boardShare = clampTo(x[1], 0.0, 2.0);
    m.boardOffset = clampTo(x[2], -100.0, 100.0);
    m.bottomRate = clampTo(std::abs(x[3]), 0.0, 20.0);
    return m;
}

// Mean squared error of Tc (or Tb) over every prepared run.
double meanSquare(const BoardModel& m, const QList<Prepared>& runs, bool board)
{
    double sum = 0;
    int n = 0;
    for (const Prepared& r : runs) {
        // The prediction starts at the heating start. Sample k is compared with run sample first +
        // k, and k < p.size() guards against a shorter prediction.
        const QList<RecordSample> p =
            m.predict(r.profile, r.start, r.run->header.sampleInterval, r.run->header.T0, r.count);
        for (int k = 0; k < r.count && k < p.size(); ++k) {
            const RecordSample& s = r.run->samples[r.first + k];
            if (s.stale)
                continue;
            const double e = board ? double(p[k].tb) - s.tb : double(p[k].tc) - s.tc;
            sum += e * e;
            ++n;
        }
    }
    // Zero when no sample could be compared, so then every parameter set costs the same.
    return n == 0 ? 0.0 : sum / n;
}

} // namespace

int BoardFit::heatingStart(const QList<RecordSample>& samples)
{
    for (int i = 0; i < samples.size(); ++i)
        if (samples[i].topHeater || samples[i].bottomHeater)
            return i;
    // Without heater bits: the last sample near the first reading before Tc clearly rose.
    if (samples.isEmpty())
        return -1;
    // The fallback keeps the last index whose Tc is within 1 degree of the first reading and
    // returns it once a reading exceeds the first by more than 5. For Tc 25, 25, 26, 27, 31 it
    // returns 2.
    const double first = samples.first().tc;
    int lastLow = 0;
    for (int i = 0; i < samples.size(); ++i) {
        if (samples[i].tc <= first + 1)
            lastLow = i;
        if (samples[i].tc > first + 5)
            return lastLow;
    }
    // An empty list also gives −1, through the check above; so does one that never rises more than
    // 5 above its first reading.
    return -1;
}

BoardFit BoardFit::fit(const QList<FitRun>& runs)
{
    BoardFit result;
    // Records why, which run, and two numbers for refusalText, then returns a copy of the result.
    const auto refuse = [&result](FitRefusal why, int run, double seconds = 0, double expected = 0) {
        result.refusal = why;
        result.refusedRun = run;
        result.refusalSeconds = seconds;
        result.refusalExpected = expected;
        return result;
    };
    if (runs.isEmpty())
        return refuse(FitRefusal::NoRuns, -1);

    const bool celsius = runs.first().header.celsius == 1;
    result.model.celsius = celsius;
    const double ramp = result.model.stationRamp();
    // Scales the degree thresholds for Fahrenheit: 20 degrees of rise becomes 36 °F.
    const double degree = celsius ? 1.0 : 1.8;
    QList<Prepared> prepared;
    for (int r = 0; r < runs.size(); ++r) {
        const FitRun& run = runs[r];
        const RecordHeader& h = run.header;
        if ((h.celsius == 1) != celsius)
            return refuse(FitRefusal::MixedUnits, r);
        const AdviceProfile profile = AdviceProfile::of(h);
        // Every profile value must be finite, at least 0 and below 65536. The interval must lie in
        // (0, 60] and T3 must be positive.
        bool finite = std::isfinite(h.sampleInterval) && std::isfinite(h.T0);
        for (double v : profile.values)
            finite = finite && std::isfinite(v) && v >= 0 && v < 65536;
        if (!finite || !(h.sampleInterval > 0) || h.sampleInterval > 60 || !(profile[ProfileValue::T3] > 0))
            return refuse(FitRefusal::NoProfile, r);
        const QList<RecordSample>& s = run.samples;
        const int i0 = heatingStart(s);
        if (i0 < 0)
            return refuse(FitRefusal::NoHeating, r);
        Prepared p;
        p.run = &run;
        p.profile = profile;
        p.first = i0;
        // Compares every sample from the heating start to the last.
        p.count = int(s.size()) - i0;
        p.start = {startValue(s, i0, false), startValue(s, i0, true)};
        double highest = p.start.tc;
        for (int i = i0; i < s.size(); ++i)
            highest = std::max(highest, double(s[i].tc));
        // Tc must rise at least 20 degrees above its start, and T3 must lie at least 10 degrees
        // above it.
        if (highest - p.start.tc < 20 * degree || profile[ProfileValue::T3] < p.start.tc + 10 * degree)
            return refuse(FitRefusal::NoHeating, r);

        // Stale: a link that lost the station leaves readings that measured nothing.
        int stale = 0;
        double longest = 0;
        double stretchBegin = -1;
        // A stale stretch is timed from the sample before it to each stale sample: a good sample
        // at 10 s followed by stale ones up to 15 s gives 5 s.
        for (int i = i0; i < s.size(); ++i) {
            if (s[i].stale) {
                ++stale;
                if (stretchBegin < 0)
                    stretchBegin = i > 0 ? s[i - 1].time : s[i].time;
                longest = std::max(longest, double(s[i].time) - stretchBegin);
            } else {
                stretchBegin = -1;
            }
        }
        // Refused when more than a tenth of the compared samples are stale, for example 101 of
        // 1000, or when one stretch lasts 10 s. The seconds slot gets the longest stretch and the
        // expected slot gets the stale count.
        if (stale * 10 > p.count || longest >= 10)
            return refuse(FitRefusal::Stale, r, longest, stale);

        // The run must go on at least as long as the profile heats at the station's ramp, and hold
        // 20 samples from its start.
        const double heatTime = BoardModel::heatingTime(profile, p.start.tc, ramp);
        const double recorded = s.last().time - s[i0].time;
        if (p.count < 20 || recorded < heatTime)
            return refuse(FitRefusal::TooShort, r, recorded, heatTime);
        bool anyBits = false;
        double lastOn = 0;
        for (int i = i0; i < s.size(); ++i) {
            if (s[i].topHeater || s[i].bottomHeater) {
                anyBits = true;
                lastOn = s[i].time - s[i0].time;
            }
        }
        // Applies only when heater bits were recorded. With a heating time of 300 s, the last bit
        // must come after 235 s.
        if (anyBits && lastOn < 0.8 * heatTime - 5)
            return refuse(FitRefusal::Aborted, r, lastOn, heatTime);
        prepared.append(p);
        // Since any refusal ends the fit, starts and heatingStarts line up with the runs passed
        // in.
        result.starts.append(p.start);
        result.heatingStarts.append(i0);
    }

    // Tc: from a few starting points, as a lag and a rate limit can trade places on a run
    // that never reaches the limit.
    const BoardModel base = result.model;
    const auto tcCost = [&](const Vector& x) { return meanSquare(tcModel(base, x), prepared, false); };
    Vector bestX;
    double bestCost = INFINITY;
    // Each of the three starts gets 500 evaluations, and the lowest result is refined with smaller
    // steps.
    for (const Vector& x0 :
         {Vector{2.0, std::log(5.0), std::log(2.0 * degree), std::log(60.0), std::log(2000.0)},
          Vector{6.0, std::log(15.0), std::log(1.0 * degree), std::log(150.0), std::log(2000.0)},
          Vector{2.0, std::log(5.0), std::log(3.0 * degree), std::log(60.0), std::log(250.0 * degree)}}) {
        const Vector x = minimise(tcCost, x0, {2.0, 0.7, 0.5, 0.7, 0.5}, 500);
        const double c = tcCost(x);
        if (c < bestCost) {
            bestCost = c;
            bestX = x;
        }
    }
    bestX = minimise(tcCost, bestX, {0.5, 0.2, 0.2, 0.2, 0.3}, 400);
    result.model = tcModel(base, bestX);
    // The root mean square Tc error, in the record's unit.
    result.residual = std::sqrt(tcCost(bestX));

    const BoardModel withTc = result.model;
    // The Tc parameters stay as fitted while only the four Tb parameters are searched.
    const auto tbCost = [&](const Vector& x) { return meanSquare(tbModel(withTc, x), prepared, true); };
    Vector tbX =
        minimise(tbCost, {std::log(15.0), 0.8, 0.0, 0.2 * degree}, {0.7, 0.2, 5.0 * degree, 0.3 * degree}, 400);
    tbX = minimise(tbCost, tbX, {0.3, 0.1, 2.0 * degree, 0.1 * degree}, 300);
    result.model = tbModel(withTc, tbX);
    result.boardResidual = std::sqrt(tbCost(tbX));
    // Counts stale samples too, though meanSquare skips them.
    for (const Prepared& p : prepared)
        result.samplesUsed += p.count;
    return result;
}

QString BoardFit::refusalText(Language language) const
{
    const bool zh = language == Language::Chinese;
    // Both numbers are rounded to whole seconds or counts. The Stale text puts the count first and
    // the seconds second.
    const QString s = QString::number(refusalSeconds, 'f', 0);
    const QString e = QString::number(refusalExpected, 'f', 0);
    switch (refusal) {
    case FitRefusal::None:
        return QString();
    case FitRefusal::NoRuns:
        return zh ? QStringLiteral("没有可供学习的运行记录。") : QStringLiteral("No run to learn from.");
    case FitRefusal::NoProfile:
        return zh ? QStringLiteral("记录中没有曲线参数或采样间隔。")
                  : QStringLiteral("The record holds no profile values or no sampling interval.");
    case FitRefusal::NoHeating:
        return zh ? QStringLiteral("记录中没有加热阶段：元件温度从未上升。")
                  : QStringLiteral("The record shows no heating: the part's temperature never rose.");
    case FitRefusal::TooShort:
        return zh ? QStringLiteral("记录太短：加热开始后只记录了%1 s，曲线需要%2 s。").arg(s, e)
                  : QStringLiteral("The record is too short: it ends %1 s after the heating began, and the profile "
                                   "heats for %2 s.")
                        .arg(s, e);
    case FitRefusal::Aborted:
        return zh ? QStringLiteral("过程被中止：加热器在%1 s后关闭，曲线需要%2 s。").arg(s, e)
                  : QStringLiteral("The process was stopped: the heaters went off after %1 s of the %2 s the "
                                   "profile heats.")
                        .arg(s, e);
    case FitRefusal::Stale:
        return zh ? QStringLiteral("与焊台的连接中断过久：%1个采样点重复旧的读数（最长%2 s）。")
                        .arg(QString::number(refusalExpected, 'f', 0), s)
                  : QStringLiteral("The link lost the station for too long: %1 samples repeat an old reading "
                                   "(the longest gap %2 s).")
                        .arg(QString::number(refusalExpected, 'f', 0), s);
    case FitRefusal::MixedUnits:
        return zh ? QStringLiteral("这些记录使用不同的温度单位。")
                  : QStringLiteral("The runs are recorded in different temperature units.");
    }
    // Reached only for a value outside the listed refusals.
    return QString();
}
