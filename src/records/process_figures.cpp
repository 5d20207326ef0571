#include "records/process_figures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// One sample that carries a reading: its time and the two temperatures, as the record
// holds them (floats, which keeps a full record's copy small).
struct Point
{
    float t;
    float tc;
    float tb;
};

using Value = float Point::*;

// Sample times are floats (index times the interval); a window end that lies this close
// before the exact window length still closes the window.
constexpr double kTimeSlack = 1e-4;
// The slope sums are taken again from scratch after this many windows, so rounding in the
// running sums never builds up over a long record.
constexpr size_t kSlopeRestart = 256;

struct Readings
{
    std::vector<Point> points;
    int stale = 0;
    bool tbMeasured = false;
};

// Which samples are readings. A sample repeats the one before it either because no new
// status frame arrived in time (a lost or late frame) or because the board really held
// still; only the link knows which, and it marks the first kind as stale while recording
// (a saved record keeps the marks beside its file). Stale samples are left out: the curve
// runs straight from the last fresh sample before them to the first fresh one after, so the
// rates see the true average slope across the gap, and times above a line are measured on
// that straight line. A stretch at the end has no fresh sample after it; the figures end at
// the last fresh one, as if the recording had stopped when the frames did. Samples without
// a mark are real, however alike they are: a level hold stays a hold.
//
// Samples of a damaged file whose time or temperatures are no finite number, or whose time
// does not come after the previous one, are skipped as well.
Readings readingsOf(const QList<RecordSample>& samples)
{
    Readings r;
    r.points.reserve(size_t(samples.size()));
    for (const RecordSample& s : samples) {
        if (!std::isfinite(s.time) || !std::isfinite(s.tc) || !std::isfinite(s.tb))
            continue;
        if (!r.points.empty() && !(s.time > r.points.back().t))
            continue;
        if (s.stale) {
            ++r.stale;
            continue;
        }
        if (s.tb != 0)
            r.tbMeasured = true;
        r.points.push_back({s.time, s.tc, s.tb});
    }
    return r;
}

// Seconds during which the straight line through the points lies within [low, high],
// from point `from` to point `to`.
double timeWithin(const std::vector<Point>& p, Value v, size_t from, size_t to, double low, double high)
{
    double total = 0;
    for (size_t i = from; i < to; ++i) {
        const double v0 = p[i].*v;
        const double v1 = p[i + 1].*v;
        const double dt = double(p[i + 1].t) - p[i].t;
        const bool in0 = v0 >= low && v0 <= high;
        const bool in1 = v1 >= low && v1 <= high;
        if (in0 && in1) { // a straight line between two points inside stays inside
            total += dt;
            continue;
        }
        if ((v0 < low && v1 < low) || (v0 > high && v1 > high) || v0 == v1)
            continue;
        // The part of the segment, as a fraction 0..1, where the value is inside the band.
        double a = (low - v0) / (v1 - v0);
        double b = (high - v0) / (v1 - v0);
        if (a > b)
            std::swap(a, b);
        a = std::max(a, 0.0);
        b = std::min(b, 1.0);
        if (b > a)
            total += (b - a) * dt;
    }
    return total;
}

// The time the line last rose through `level` before point `before`: the last point at or
// below it and the one after. None when no point before was at or below it.
std::optional<double> lastRiseThrough(const std::vector<Point>& p, Value v, size_t before, double level)
{
    for (size_t i = before; i-- > 0;) {
        if (p[i].*v <= level) {
            const double v0 = p[i].*v;
            const double v1 = p[i + 1].*v;
            const double dt = double(p[i + 1].t) - p[i].t;
            return double(p[i].t) + (v1 > v0 ? (level - v0) / (v1 - v0) * dt : 0.0);
        }
    }
    return std::nullopt;
}

// The steepest rise and fall as least-squares slopes over every stretch of `window`
// seconds: from each point to the last point no more than a window after it, where that
// stretch spans (nearly) the whole window. Running sums keep it linear in the samples.
void steepestSlopes(const std::vector<Point>& p, Value v, double window, CurveFigures& c)
{
    double up = -std::numeric_limits<double>::infinity();
    double down = up;
    size_t j = 0; // one past the stretch's last point
    double origin = 0, n = 0, st = 0, sv = 0, stt = 0, stv = 0;
    const auto add = [&](size_t k, double sign) {
        const double t = double(p[k].t) - origin;
        const double y = p[k].*v;
        n += sign;
        st += sign * t;
        sv += sign * y;
        stt += sign * t * t;
        stv += sign * t * y;
    };
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        if (i % kSlopeRestart == 0) {
            origin = p[i].t;
            n = st = sv = stt = stv = 0;
            j = i;
        } else {
            add(i - 1, -1);
        }
        while (j < p.size() && double(p[j].t) - p[i].t <= window + kTimeSlack)
            add(j++, +1);
        if (double(p[j - 1].t) - p[i].t < window - kTimeSlack) {
            if (j == p.size())
                break; // the rest of the record is shorter than the window
            continue;  // a gap: the next point lies beyond the window
        }
        const double denominator = n * stt - st * st;
        if (n < 2 || !(denominator > 0))
            continue;
        const double slope = (n * stv - st * sv) / denominator;
        up = std::max(up, slope);
        down = std::max(down, -slope);
    }
    if (std::isfinite(up)) {
        c.heatingRate = std::max(0.0, up);
        c.coolingRate = std::max(0.0, down);
    }
}

CurveFigures curveFigures(const std::vector<Point>& p, Value v, const ProcessFigures& f)
{
    const double ambient = f.celsius ? 25.0 : 77.0;
    const double nearPeak = f.celsius ? 5.0 : 9.0;

    CurveFigures c;
    size_t peak = 0;
    size_t lastPeak = 0;
    for (size_t i = 1; i < p.size(); ++i) {
        if (p[i].*v > p[peak].*v)
            peak = lastPeak = i;
        else if (p[i].*v == p[peak].*v)
            lastPeak = i;
    }
    c.peak = p[peak].*v;
    c.peakTime = p[peak].t;

    if (const std::optional<double> start = lastRiseThrough(p, v, peak, ambient))
        c.timeToPeak = c.peakTime - *start;
    c.timeAboveLiquidus = timeWithin(p, v, 0, p.size() - 1, f.liquidus, std::numeric_limits<double>::infinity());
    c.timeNearPeak = timeWithin(p, v, 0, p.size() - 1, c.peak - nearPeak, std::numeric_limits<double>::infinity());

    if (c.peak > f.liquidus) {
        if (const std::optional<double> up = lastRiseThrough(p, v, peak, f.liquidus); up && c.peakTime > *up)
            c.rampUp = (c.peak - f.liquidus) / (c.peakTime - *up);
        for (size_t i = lastPeak + 1; i < p.size(); ++i) {
            if (p[i].*v <= f.liquidus) {
                const double v0 = p[i - 1].*v;
                const double v1 = p[i].*v;
                const double down = double(p[i - 1].t) + (v0 - f.liquidus) / (v0 - v1) * (double(p[i].t) - p[i - 1].t);
                const double from = p[lastPeak].t;
                if (down > from)
                    c.rampDown = (c.peak - f.liquidus) / (down - from);
                break;
            }
        }
    }

    // The soak: up to the first time the line reaches the band's high end before the peak.
    for (size_t i = 1; i <= peak; ++i) {
        if (p[i].*v >= f.soakHigh) {
            const double v0 = p[i - 1].*v;
            const double v1 = p[i].*v;
            if (v0 >= f.soakHigh)
                break; // the curve started above the band
            const double high = double(p[i - 1].t) + (f.soakHigh - v0) / (v1 - v0) * (double(p[i].t) - p[i - 1].t);
            if (const std::optional<double> low = lastRiseThrough(p, v, i, f.soakLow))
                c.soakTime = high - *low;
            break;
        }
    }

    steepestSlopes(p, v, f.rateWindow, c);
    return c;
}

double shown(double v, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(v * scale) / scale;
}

// Figures that only grow while samples are added, so that one above its maximum during a
// recording stays above it: the peak, the steepest slopes, the time above the liquidus and
// the Tc - Tb difference. (Stale samples are left out, never taken back.)
bool onlyGrows(ProcessFigure figure)
{
    switch (figure) {
    case ProcessFigure::Peak:
    case ProcessFigure::TimeAboveLiquidus:
    case ProcessFigure::HeatingRate:
    case ProcessFigure::CoolingRate:
    case ProcessFigure::Difference:
        return true;
    default:
        return false;
    }
}

} // namespace

int figureDecimals(ProcessFigure figure)
{
    switch (figure) {
    case ProcessFigure::RampUp:
    case ProcessFigure::RampDown:
    case ProcessFigure::HeatingRate:
    case ProcessFigure::CoolingRate:
        return 2;
    default:
        return 1;
    }
}

std::optional<double> ProcessFigures::value(ProcessFigure figure, Curve curve) const
{
    if (figure == ProcessFigure::Difference)
        return difference;
    const std::optional<CurveFigures>& c = curve == Curve::Tc ? tc : tb;
    if (!c)
        return std::nullopt;
    switch (figure) {
    case ProcessFigure::Peak:
        return c->peak;
    case ProcessFigure::TimeToPeak:
        return c->timeToPeak;
    case ProcessFigure::TimeAboveLiquidus:
        return c->timeAboveLiquidus;
    case ProcessFigure::TimeNearPeak:
        return c->timeNearPeak;
    case ProcessFigure::RampUp:
        return c->rampUp;
    case ProcessFigure::RampDown:
        return c->rampDown;
    case ProcessFigure::HeatingRate:
        return c->heatingRate;
    case ProcessFigure::CoolingRate:
        return c->coolingRate;
    case ProcessFigure::SoakTime:
        return c->soakTime;
    case ProcessFigure::Difference:
        break;
    }
    return std::nullopt;
}

ProcessFigures ProcessFigures::of(const QList<RecordSample>& samples, const RecordHeader& header,
                                  const ProcessWindow& window)
{
    ProcessFigures f;
    f.celsius = header.celsius == 1;
    const ProcessWindow w = f.celsius ? window : window.toFahrenheit();
    if (std::isfinite(header.TL) && header.TL > 0) {
        f.liquidus = header.TL;
        f.liquidusSource = LiquidusSource::Record;
    } else {
        f.liquidus = w.liquidus;
        f.liquidusSource = LiquidusSource::Window;
    }
    f.soakLow = w.soakLow;
    f.soakHigh = w.soakHigh;
    f.rateWindow = std::isfinite(w.rateWindow) && w.rateWindow > 0 ? w.rateWindow : ProcessWindow::DefaultRateWindow;

    const Readings r = readingsOf(samples);
    f.staleSamples = r.stale;
    if (r.points.size() < 2)
        return f;

    f.tc = curveFigures(r.points, &Point::tc, f);
    if (r.tbMeasured) {
        f.tb = curveFigures(r.points, &Point::tb, f);
        double d = 0;
        for (const Point& p : r.points)
            d = std::max(d, std::abs(double(p.tc) - p.tb));
        f.difference = d;
    }
    return f;
}

ProcessJudgement ProcessJudgement::of(const ProcessFigures& figures, const ProcessWindow& window, bool recording)
{
    ProcessJudgement j;
    j.live = recording;
    const ProcessWindow w = figures.celsius ? window : window.toFahrenheit();
    bool failed = false;
    bool missing = false;
    for (ProcessFigure fig : kProcessFigures) {
        Check& c = j.checks[size_t(fig)];
        c.figure = fig;
        c.value = figures.value(fig);
        c.limit = w.limit(fig);
        if (!c.limit.isSet()) {
            c.mark = FigureMark::NoLimit;
            continue;
        }
        if (fig == ProcessFigure::Difference && figures.tc && !figures.tb) {
            c.mark = FigureMark::NotApplicable;
            continue;
        }
        if (!c.value) {
            c.mark = recording ? FigureMark::InProgress : FigureMark::Missing;
            missing = true;
            continue;
        }
        const int d = figureDecimals(fig);
        const double v = shown(*c.value, d);
        const std::optional<double> lo = c.limit.min ? std::optional<double>(shown(*c.limit.min, d)) : std::nullopt;
        const std::optional<double> hi = c.limit.max ? std::optional<double>(shown(*c.limit.max, d)) : std::nullopt;
        const bool ok = (!lo || v >= *lo) && (!hi || v <= *hi);
        double margin = std::numeric_limits<double>::infinity();
        if (lo)
            margin = std::min(margin, v - *lo);
        if (hi)
            margin = std::min(margin, *hi - v);
        c.margin = margin;
        if (lo && hi && *hi > *lo)
            c.indexPercent = std::abs(v - (*lo + *hi) / 2) / ((*hi - *lo) / 2) * 100.0;
        if (recording) {
            const bool gone = hi && v > *hi && onlyGrows(fig);
            c.mark = gone ? FigureMark::FailSoFar : FigureMark::InProgress;
            failed = failed || gone;
        } else {
            c.mark = ok ? FigureMark::Pass : FigureMark::Fail;
            failed = failed || !ok;
        }
    }
    for (const Check& c : j.checks)
        if (c.indexPercent)
            j.index = std::max(j.index.value_or(0.0), *c.indexPercent);

    if (recording)
        j.verdict = failed ? Verdict::FailSoFar : Verdict::InProgress;
    // A failure decides; otherwise a missing figure (or none at all) leaves no verdict.
    else if (!figures.isEmpty() && failed)
        j.verdict = Verdict::Fail;
    else if (figures.isEmpty() || missing)
        j.verdict = Verdict::None;
    else
        j.verdict = Verdict::Pass;
    return j;
}
