#include "records/process_figures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <QFileInfo>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#include "records/record_file.h"

namespace {

// The readings of a record, one array per quantity. Separate arrays let the passes below run
// over the values they need and nothing else: the figures run after every sample while
// recording, over up to 65535 samples. They are kept as the floats the samples hold, half
// the memory of doubles for every pass to go through, and every figure is computed in
// doubles from them (a float widens to a double exactly, so the figures are the same).
struct Readings
{
    std::unique_ptr<float[]> storage;
    size_t capacity = 0;
    float* t = nullptr;
    float* tc = nullptr;
    float* tb = nullptr;
    size_t n = 0;
    int stale = 0;
    bool tbMeasured = false;
    double difference = 0; // the largest |Tc - Tb|, taken while the readings are gathered
    float last = -std::numeric_limits<float>::infinity(); // the time of the last one kept
    size_t size() const { return n; }

    // Room for `count` samples, and nothing gathered yet. The memory of a record before is
    // kept when it is large enough.
    void begin(size_t count)
    {
        if (count > capacity || !storage) {
            // One block for the three arrays, written once (no zeroing first).
            storage.reset(new float[3 * std::max<size_t>(count, 1)]);
            capacity = std::max<size_t>(count, 1);
        }
        t = storage.get();
        tc = t + capacity;
        tb = tc + capacity;
        n = 0;
        stale = 0;
        tbMeasured = false;
        difference = 0;
        last = -std::numeric_limits<float>::infinity();
    }
};

// One curve of the readings, its times and values read as doubles.
struct Curve
{
    const float* times;
    const float* values;
    size_t n;

    double t(size_t i) const { return times[i]; }
    double v(size_t i) const { return values[i]; }
    // The highest of the four points from i on: long stretches below a level are passed
    // four points at a time.
    double highestOfFour(size_t i) const
    {
        return std::max(std::max(values[i], values[i + 1]), std::max(values[i + 2], values[i + 3]));
    }
};

// What the figures read of one sample.
struct Reading
{
    float time;
    float tc;
    float tb;
    bool stale;
};

// Sample times are floats (index times the interval); a window end that lies this close
// before the exact window length still closes the window.
constexpr double kTimeSlack = 1e-4;
// The slope sums are taken again from scratch after this many windows, so rounding in the
// running sums never builds up over a long record.
constexpr size_t kSlopeRestart = 256;

// Which samples are readings. A sample repeats the one before it either because no new
// status frame arrived in time (a lost or late frame) or because the board really held
// still; only the link knows which, and it marks the first kind as stale while recording
// (a saved record keeps the marks beside its file, a journal as entries of their own). Stale
// samples are left out: the curve runs straight from the last fresh sample before them to
// the first fresh one after, so the rates see the true average slope across the gap, and
// times above a line are measured on that straight line. A stretch at the end has no fresh
// sample after it; the figures end at the last fresh one, as if the recording had stopped
// when the frames did. Samples without a mark are real, however alike they are: a level
// hold stays a hold.
//
// Samples of a damaged file whose time or temperatures are no finite number, or whose time
// does not come after the previous one, are skipped as well.
//
// Adds `count` samples to the readings; `next()` gives them one after the other.
template <class Samples> void gather(Readings& r, size_t count, Samples next)
{
    // Running values in locals, not in `r`: the loop carries them in registers.
    float* const t = r.t;
    float* const tc = r.tc;
    float* const tb = r.tb;
    size_t n = r.n;
    unsigned tbMeasured = r.tbMeasured ? 1 : 0;
    int stale = r.stale;
    double difference = r.difference;
    float last = r.last;
    // Every sample's readings are written at the next free place and that place taken only
    // when the sample is kept, so the loop has no branch that depends on the data. The
    // three arrays each have room for every sample.
    for (size_t i = 0; i < count; ++i) {
        const Reading s = next();
        // x - x is 0 for a finite x and NaN for an infinite one or NaN: one test for all three.
        const float finite = (s.time - s.time) + (s.tc - s.tc) + (s.tb - s.tb);
        const bool usable = finite == 0 && s.time > last;
        const bool keep = usable && !s.stale;
        stale += int(usable && s.stale);
        t[n] = s.time;
        tc[n] = s.tc;
        tb[n] = s.tb;
        last = keep ? s.time : last;
        tbMeasured |= unsigned(keep && s.tb != 0);
        const double e = std::abs(double(s.tc) - double(s.tb));
        difference = keep && e > difference ? e : difference;
        n += size_t(keep);
    }
    r.n = n;
    r.tbMeasured = tbMeasured != 0;
    r.stale = stale;
    r.difference = difference;
    r.last = last;
}

// The highest value of a curve; four running maxima keep the comparisons from waiting on
// each other (one SSE register of them where there is SSE).
double highest(const Curve& c)
{
    float m[4] = {c.values[0], c.values[0], c.values[0], c.values[0]};
    size_t i = 0;
#if defined(__SSE2__)
    // maxps takes its second operand unless the first is greater: the same choice as below.
    __m128 running = _mm_loadu_ps(m);
    for (; i + 4 <= c.n; i += 4)
        running = _mm_max_ps(_mm_loadu_ps(c.values + i), running);
    _mm_storeu_ps(m, running);
#else
    for (; i + 4 <= c.n; i += 4)
        for (size_t k = 0; k < 4; ++k)
            m[k] = c.values[i + k] > m[k] ? c.values[i + k] : m[k];
#endif
    for (; i < c.n; ++i)
        m[0] = c.values[i] > m[0] ? c.values[i] : m[0];
    return std::max(std::max(m[0], m[1]), std::max(m[2], m[3]));
}

// Seconds during which the straight line through the points lies at or above `level`, for
// two levels in one pass; `level2` is not below `level1`.
void timesAbove(const Curve& c, double level1, double level2, double& above1, double& above2)
{
    // Only the stretch from the first to the last point at or above the lower level counts,
    // and a run spends most of its record below it (heating up, cooling down, idle).
    size_t first = 0;
    while (first + 4 <= c.n && c.highestOfFour(first) < level1)
        first += 4;
    while (first < c.n && c.v(first) < level1)
        ++first;
    size_t last = c.n;
    while (last >= first + 4 && c.highestOfFour(last - 4) < level1)
        last -= 4;
    while (last > first && c.v(last - 1) < level1)
        --last;
    const size_t from = first > 0 ? first - 1 : 0;
    const size_t to = std::min(last + 1, c.n);
    // Whole segments above a level come in runs of points; a run adds its length when it
    // ends, so the loop itself only compares, and the work is done where the line crosses.
    struct Level
    {
        double level;
        bool in = false;
        double runStart = 0;
        double total = 0;
    };
    Level levels[2] = {{level1}, {level2}};
    const auto cross = [&c](Level& l, size_t i, bool in) {
        if (in == l.in)
            return;
        const double v0 = c.v(i - 1);
        const double v1 = c.v(i);
        const double dt = c.t(i) - c.t(i - 1);
        // The part of the segment, as a fraction 0..1, where the value is below the level
        // when rising, above it when falling.
        const double a = (l.level - v0) / (v1 - v0);
        if (in) {
            l.total += (1 - a) * dt;
            l.runStart = c.t(i);
        } else {
            l.total += (c.t(i - 1) - l.runStart) + a * dt;
        }
        l.in = in;
    };
    if (from < to) {
        for (Level& l : levels) {
            l.in = c.v(from) >= l.level;
            l.runStart = c.t(from);
        }
    }
    for (size_t i = from + 1; i < to; ++i) {
        const bool in1 = c.v(i) >= levels[0].level;
        const bool in2 = c.v(i) >= levels[1].level;
        if (in1 != levels[0].in || in2 != levels[1].in) {
            cross(levels[0], i, in1);
            cross(levels[1], i, in2);
        }
    }
    for (Level& l : levels)
        if (l.in && from < to)
            l.total += c.t(to - 1) - l.runStart;
    above1 = levels[0].total;
    above2 = levels[1].total;
}

// The time the line last rose through `level` before point `before`: the last point at or
// below it and the one after. None when no point before was at or below it.
std::optional<double> lastRiseThrough(const Curve& c, size_t before, double level)
{
    for (size_t i = before; i-- > 0;) {
        if (c.v(i) <= level) {
            const double v0 = c.v(i);
            const double v1 = c.v(i + 1);
            const double dt = c.t(i + 1) - c.t(i);
            return c.t(i) + (v1 > v0 ? (level - v0) / (v1 - v0) * dt : 0.0);
        }
    }
    return std::nullopt;
}

// The slopes of the stretches a block of steps of steepestSlopes closed, kept as numerators
// and denominators so the divisions, which would stall every step, run side by side over
// the whole block.
template <size_t Curves> struct SlopeBlock
{
    std::array<double, kSlopeRestart> denominator;
    std::array<std::array<double, kSlopeRestart>, Curves> numerator;
    size_t size = 0;
    // Per curve the steepest rise and fall so far; the fall as the lowest slope.
    std::array<double, Curves> highest;
    std::array<double, Curves> lowest;

    SlopeBlock()
    {
        highest.fill(-std::numeric_limits<double>::infinity());
        lowest.fill(std::numeric_limits<double>::infinity());
    }

    void flush()
    {
        size_t k = 0;
#if defined(__SSE2__)
        // Two slopes at a time; the same divisions and products as one at a time.
        __m128d hi[Curves];
        __m128d lo[Curves];
        for (size_t c = 0; c < Curves; ++c) {
            hi[c] = _mm_set1_pd(highest[c]);
            lo[c] = _mm_set1_pd(lowest[c]);
        }
        const __m128d one = _mm_set1_pd(1.0);
        for (; k + 2 <= size; k += 2) {
            const __m128d scale = _mm_div_pd(one, _mm_loadu_pd(&denominator[k]));
            for (size_t c = 0; c < Curves; ++c) {
                const __m128d slope = _mm_mul_pd(_mm_loadu_pd(&numerator[c][k]), scale);
                hi[c] = _mm_max_pd(slope, hi[c]);
                lo[c] = _mm_min_pd(slope, lo[c]);
            }
        }
        for (size_t c = 0; c < Curves; ++c) {
            double h[2], l[2];
            _mm_storeu_pd(h, hi[c]);
            _mm_storeu_pd(l, lo[c]);
            highest[c] = std::max(h[0], h[1]);
            lowest[c] = std::min(l[0], l[1]);
        }
#endif
        for (; k < size; ++k) {
            const double scale = 1 / denominator[k];
            for (size_t c = 0; c < Curves; ++c) {
                const double slope = numerator[c][k] * scale;
                highest[c] = std::max(highest[c], slope);
                lowest[c] = std::min(lowest[c], slope);
            }
        }
        size = 0;
    }
};

// Two doubles side by side, worked on with one instruction where the processor has them
// (SSE2, on every x86-64). Each half sees exactly the operations a lone double would.
struct Pair
{
#if defined(__SSE2__)
    __m128d v;
    Pair() : v(_mm_setzero_pd()) {}
    explicit Pair(__m128d x) : v(x) {}
    Pair(double lo, double hi) : v(_mm_set_pd(hi, lo)) {}
    static Pair both(double x)
    {
        return Pair(_mm_set1_pd(x));
    }
    double lo() const
    {
        return _mm_cvtsd_f64(v);
    }
    double hi() const
    {
        return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v));
    }
    Pair lows() const
    {
        return Pair(_mm_unpacklo_pd(v, v));
    }
    Pair highs() const
    {
        return Pair(_mm_unpackhi_pd(v, v));
    }
    // The low halves of a and b, and their high halves.
    static Pair los(Pair a, Pair b)
    {
        return Pair(_mm_unpacklo_pd(a.v, b.v));
    }
    static Pair his(Pair a, Pair b)
    {
        return Pair(_mm_unpackhi_pd(a.v, b.v));
    }
    Pair operator+(Pair o) const
    {
        return Pair(_mm_add_pd(v, o.v));
    }
    Pair operator-(Pair o) const
    {
        return Pair(_mm_sub_pd(v, o.v));
    }
    Pair operator*(Pair o) const
    {
        return Pair(_mm_mul_pd(v, o.v));
    }
#else
    double l = 0, h = 0;
    Pair() = default;
    Pair(double lo, double hi) : l(lo), h(hi) {}
    static Pair both(double x)
    {
        return {x, x};
    }
    double lo() const
    {
        return l;
    }
    double hi() const
    {
        return h;
    }
    Pair lows() const
    {
        return {l, l};
    }
    Pair highs() const
    {
        return {h, h};
    }
    static Pair los(Pair a, Pair b)
    {
        return {a.l, b.l};
    }
    static Pair his(Pair a, Pair b)
    {
        return {a.h, b.h};
    }
    Pair operator+(Pair o) const
    {
        return {l + o.l, h + o.h};
    }
    Pair operator-(Pair o) const
    {
        return {l - o.l, h - o.h};
    }
    Pair operator*(Pair o) const
    {
        return {l * o.l, h * o.h};
    }
#endif
};

// The steepest rise and fall as least-squares slopes over every stretch of `window`
// seconds: from each point to the last point no more than a window after it, where that
// stretch spans (nearly) the whole window. Running sums keep it linear in the samples; the
// sums of the times are shared by the curves (Tc, and Tb where it was measured). The sums
// go in pairs, each pair moved by one instruction per step: the times' sum with their
// squares', and each curve's with the other's (one curve fills both halves).
template <size_t Curves>
void steepestSlopes(const float* time, const std::array<const float*, Curves>& values, size_t size, double window,
                    const std::array<CurveFigures*, Curves>& out)
{
    static_assert(Curves == 1 || Curves == 2, "Tc, and Tb beside it");
    const float* first = values[0];
    const float* second = values[Curves - 1];
    const auto y = [&](size_t k) { return Pair(first[k], second[k]); };
    SlopeBlock<Curves> block;
    size_t j = 0; // one past the stretch's last point
    double origin = 0, n = 0;
    Pair st;  // the sum of the times (from the origin), and of their squares
    Pair sv;  // per curve the sum of the values
    Pair stv; // per curve the sum of time times value
    const auto add = [&](size_t k, double sign) {
        const double t = time[k] - origin;
        const double signedT = sign * t;
        n += sign;
        st = st + Pair(signedT, signedT * t);
        const Pair v = y(k);
        sv = sv + Pair::both(sign) * v;
        stv = stv + Pair::both(signedT) * v;
    };
    for (size_t i = 0; i + 1 < size; ++i) {
        const double end = time[i] + window;
        const double reach = end + kTimeSlack;
        if (i % kSlopeRestart == 0) {
            // A block of steps ends where the sums start again.
            block.flush();
            origin = time[i];
            n = 0;
            st = sv = stv = Pair();
            j = i;
            while (j < size && time[j] <= reach)
                add(j++, +1);
        } else if (j < size && time[j] <= reach && (j + 1 == size || time[j + 1] > reach)) {
            // The usual step: one point leaves and one enters. Their differences go into the
            // sums at once, so each sum waits on one addition per step, not two.
            const Pair t = Pair(time[i - 1], time[j]) - Pair::both(origin); // leaving, entering
            const Pair squares = t * t;
            st = st + (Pair::his(t, squares) - Pair::los(t, squares));
            const Pair y0 = y(i - 1);
            const Pair y1 = y(j);
            sv = sv + (y1 - y0);
            stv = stv + (t.highs() * y1 - t.lows() * y0);
            ++j;
        } else {
            add(i - 1, -1);
            while (j < size && time[j] <= reach)
                add(j++, +1);
        }
        if (time[j - 1] < end - kTimeSlack) {
            if (j == size)
                break; // the rest of the record is shorter than the window
            continue;  // a gap: the next point lies beyond the window
        }
        const double sumT = st.lo();
        const double denominator = n * st.hi() - sumT * sumT;
        if (n < 2 || !(denominator > 0))
            continue;
        const Pair numerator = Pair::both(n) * stv - Pair::both(sumT) * sv;
        const size_t k = block.size++;
        block.denominator[k] = denominator;
        block.numerator[0][k] = numerator.lo();
        if (Curves == 2)
            block.numerator[Curves - 1][k] = numerator.hi();
    }
    block.flush();
    for (size_t c = 0; c < Curves; ++c) {
        if (std::isfinite(block.highest[c])) {
            out[c]->heatingRate = std::max(0.0, block.highest[c]);
            out[c]->coolingRate = std::max(0.0, -block.lowest[c]);
        }
    }
}

// Every figure of one curve but the steepest slopes.
CurveFigures curveFigures(const Curve& p, const ProcessFigures& f)
{
    const double ambient = f.celsius ? 25.0 : 77.0;
    const double nearPeak = f.celsius ? 5.0 : 9.0;

    CurveFigures c;
    // The highest point, and the first and last point at that height.
    const double top = highest(p);
    size_t peak = 0;
    while (peak + 4 <= p.n && p.highestOfFour(peak) < top)
        peak += 4;
    while (p.v(peak) != top)
        ++peak;
    size_t lastPeak = p.n;
    while (lastPeak >= peak + 4 && p.highestOfFour(lastPeak - 4) < top)
        lastPeak -= 4;
    while (p.v(--lastPeak) != top) {}
    c.peak = top;
    c.peakTime = p.t(peak);

    if (const std::optional<double> start = lastRiseThrough(p, peak, ambient))
        c.timeToPeak = c.peakTime - *start;
    if (f.liquidus <= c.peak - nearPeak)
        timesAbove(p, f.liquidus, c.peak - nearPeak, c.timeAboveLiquidus, c.timeNearPeak);
    else
        timesAbove(p, c.peak - nearPeak, f.liquidus, c.timeNearPeak, c.timeAboveLiquidus);

    if (c.peak > f.liquidus) {
        if (const std::optional<double> up = lastRiseThrough(p, peak, f.liquidus); up && c.peakTime > *up)
            c.rampUp = (c.peak - f.liquidus) / (c.peakTime - *up);
        for (size_t i = lastPeak + 1; i < p.n; ++i) {
            if (p.v(i) <= f.liquidus) {
                const double v0 = p.v(i - 1);
                const double v1 = p.v(i);
                const double down = p.t(i - 1) + (v0 - f.liquidus) / (v0 - v1) * (p.t(i) - p.t(i - 1));
                const double from = p.t(lastPeak);
                if (down > from)
                    c.rampDown = (c.peak - f.liquidus) / (down - from);
                break;
            }
        }
    }

    // The soak: up to the first time the line reaches the band's high end before the peak.
    for (size_t i = 1; i <= peak; ++i) {
        if (p.v(i) >= f.soakHigh) {
            const double v0 = p.v(i - 1);
            const double v1 = p.v(i);
            if (v0 >= f.soakHigh)
                break; // the curve started above the band
            const double high = p.t(i - 1) + (f.soakHigh - v0) / (v1 - v0) * (p.t(i) - p.t(i - 1));
            if (const std::optional<double> low = lastRiseThrough(p, i, f.soakLow))
                c.soakTime = high - *low;
            break;
        }
    }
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

namespace {

ProcessFigures figuresOf(const Readings& r, const RecordHeader& header, const ProcessWindow& window)
{
    ProcessFigures f;
    f.celsius = header.celsius == 1;
    const ProcessWindow w = f.celsius ? window : window.toFahrenheit();
    if (std::isfinite(header.TL) && header.TL > 0) {
        f.liquidus = header.TL;
        f.liquidusSource = ProcessFigures::LiquidusSource::Record;
    } else {
        f.liquidus = w.liquidus;
        f.liquidusSource = ProcessFigures::LiquidusSource::Window;
    }
    f.soakLow = w.soakLow;
    f.soakHigh = w.soakHigh;
    f.rateWindow = std::isfinite(w.rateWindow) && w.rateWindow > 0 ? w.rateWindow : ProcessWindow::DefaultRateWindow;

    f.staleSamples = r.stale;
    if (r.size() < 2)
        return f;

    f.tc = curveFigures({r.t, r.tc, r.size()}, f);
    if (!r.tbMeasured) {
        steepestSlopes<1>(r.t, {r.tc}, r.size(), f.rateWindow, {&*f.tc});
        return f;
    }
    f.tb = curveFigures({r.t, r.tb, r.size()}, f);
    steepestSlopes<2>(r.t, {r.tc, r.tb}, r.size(), f.rateWindow, {&*f.tc, &*f.tb});
    f.difference = r.difference;
    return f;
}

} // namespace

ProcessFigures ProcessFigures::of(const QList<RecordSample>& samples, const RecordHeader& header,
                                  const ProcessWindow& window)
{
    Readings r;
    r.begin(size_t(samples.size()));
    const RecordSample* s = samples.constData();
    gather(r, size_t(samples.size()), [&s] {
        const RecordSample& at = *s++;
        return Reading{at.time, at.tc, at.tb, at.stale};
    });
    return figuresOf(r, header, window);
}

// The readings, and where the gathering stands in the record's samples and stale marks.
struct FigureReadings::Gathered
{
    Readings readings;
    // The stale marks, ending with one no sample has, so the next mark is always there to
    // compare with.
    std::vector<int> marks{-1};
    size_t nextMark = 0;
    int index = 0; // of the next sample
    int count = 0;
};

FigureReadings::FigureReadings() : m(std::make_unique<Gathered>()) {}
FigureReadings::~FigureReadings() = default;

void FigureReadings::begin(int count, const QList<int>& staleMarks)
{
    m->count = std::max(count, 0);
    m->readings.begin(size_t(m->count));
    m->marks.assign(staleMarks.begin(), staleMarks.end());
    m->marks.push_back(-1);
    m->nextMark = 0;
    m->index = 0;
}

namespace {

#if defined(__SSE2__)
// Four samples of a file at once, when all four are kept: finite, each later than the one
// before, none stale (the caller knows the marks). The readings, the last time, Tb measured
// and the largest difference come out as gather() gives them; false (nothing added) for any
// other four, which then go through gather().
bool addFour(Readings& r, const uint8_t* at)
{
    // Each record starts with its time, Tc, Tb and dT as little-endian floats, as x86 holds
    // them.
    __m128 times = _mm_loadu_ps(reinterpret_cast<const float*>(at));
    __m128 tc = _mm_loadu_ps(reinterpret_cast<const float*>(at + RecordSample::FileSize));
    __m128 tb = _mm_loadu_ps(reinterpret_cast<const float*>(at + 2 * RecordSample::FileSize));
    __m128 dT = _mm_loadu_ps(reinterpret_cast<const float*>(at + 3 * RecordSample::FileSize));
    _MM_TRANSPOSE4_PS(times, tc, tb, dT);
    const __m128 zero = _mm_setzero_ps();
    const __m128 finite = _mm_add_ps(_mm_add_ps(_mm_sub_ps(times, times), _mm_sub_ps(tc, tc)), _mm_sub_ps(tb, tb));
    // The time before each: the last one kept, then the first three of these.
    const __m128 before = _mm_or_ps(_mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(times), 4)), _mm_set_ss(r.last));
    if (_mm_movemask_ps(_mm_and_ps(_mm_cmpeq_ps(finite, zero), _mm_cmpgt_ps(times, before))) != 0xF)
        return false;
    _mm_storeu_ps(r.t + r.n, times);
    _mm_storeu_ps(r.tc + r.n, tc);
    _mm_storeu_ps(r.tb + r.n, tb);
    r.n += 4;
    r.last = _mm_cvtss_f32(_mm_shuffle_ps(times, times, _MM_SHUFFLE(3, 3, 3, 3)));
    r.tbMeasured = r.tbMeasured || _mm_movemask_ps(_mm_cmpneq_ps(tb, zero)) != 0;
    // |Tc - Tb| in doubles, as one at a time; every value is finite, so the largest is the
    // same in any order.
    const __m128d sign = _mm_set1_pd(-0.0);
    const __m128d low = _mm_andnot_pd(sign, _mm_sub_pd(_mm_cvtps_pd(tc), _mm_cvtps_pd(tb)));
    const __m128d high =
        _mm_andnot_pd(sign, _mm_sub_pd(_mm_cvtps_pd(_mm_movehl_ps(tc, tc)), _mm_cvtps_pd(_mm_movehl_ps(tb, tb))));
    const __m128d most = _mm_max_pd(low, high);
    const double e = _mm_cvtsd_f64(_mm_max_sd(most, _mm_unpackhi_pd(most, most)));
    r.difference = e > r.difference ? e : r.difference;
    return true;
}
#endif

} // namespace

void FigureReadings::addRecords(const uint8_t* records, int count)
{
    // Never more samples than begin() made room for.
    count = std::clamp(count, 0, m->count - m->index);
    const int* mark = m->marks.data() + m->nextMark;
    int index = m->index;
    const auto next = [&] {
        const bool stale = *mark == index++;
        mark += int(stale);
        const Reading r{LeBytes::readF32(records), LeBytes::readF32(records + 4), LeBytes::readF32(records + 8), stale};
        records += RecordSample::FileSize;
        return r;
    };
    Readings& r = m->readings;
    int left = count;
#if defined(__SSE2__)
    // The next mark (or the end of the marks, -1) is not among these four.
    for (; left >= 4; left -= 4) {
        if (unsigned(*mark - index) >= 4 && addFour(r, records)) {
            records += 4 * RecordSample::FileSize;
            index += 4;
        } else {
            gather(r, 4, next);
        }
    }
#endif
    gather(r, size_t(left), next);
    m->nextMark = size_t(mark - m->marks.data());
    m->index = index;
}

bool FigureReadings::readFile(const QString& path, RecordHeader* header, StaleSamples::Loaded* marks)
{
    StaleSamples::Loaded loaded = StaleSamples::Loaded::None;
    bool read = false;
    if (!QFileInfo::exists(StaleSamples::sidecarPath(path))) {
        read = RecordFile::readSamples(
            path, header, [this](int count) { begin(count); },
            [this](const uint8_t* records, int count) { addRecords(records, count); });
    } else {
        QByteArray bytes;
        RecordFile::Layout layout;
        read = RecordFile::readBytes(path, &bytes) && RecordFile::layoutOf(bytes, layout);
        if (read) {
            QList<int> stale;
            loaded = StaleSamples::marksOf(path, layout.samples, layout.sampleCount, &stale);
            begin(layout.sampleCount, stale);
            addRecords(layout.samples, layout.sampleCount);
            *header = layout.header;
        }
    }
    if (!read)
        begin(0);
    if (marks)
        *marks = loaded;
    return read;
}

ProcessFigures FigureReadings::figures(const RecordHeader& header, const ProcessWindow& window) const
{
    return figuresOf(m->readings, header, window);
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
            // A figure still on its way is no distance from its window yet, nor a share of
            // the index (a peak of 145 °C a minute into the run is not 90 °C short of it, nor
            // a run 1300 % off its window).
            if (!gone) {
                c.margin.reset();
                c.indexPercent.reset();
            }
        } else {
            c.mark = ok ? FigureMark::Pass : FigureMark::Fail;
            failed = failed || !ok;
        }
    }
    // The index of the run comes with its verdict, when the recording ends.
    if (!recording)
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
