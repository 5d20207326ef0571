#include "records/process_figures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace {

// The readings of a record, one array per quantity. Separate arrays let the passes below run
// over the values they need and nothing else: the figures run after every sample while
// recording, over up to 65535 samples. They are kept as the floats the samples hold, half
// the memory of doubles for every pass to go through, and every figure is computed in
// doubles from them (a float widens to a double exactly, so the figures are the same).
struct Readings
{
    std::unique_ptr<float[]> storage;
    const float* t = nullptr;
    const float* tc = nullptr;
    const float* tb = nullptr;
    size_t n = 0;
    int stale = 0;
    bool tbMeasured = false;
    double difference = 0; // the largest |Tc - Tb|, taken while the readings are gathered
    size_t size() const { return n; }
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
Readings readingsOf(const QList<RecordSample>& samples)
{
    Readings r;
    const size_t count = size_t(samples.size());
    // One block for the three arrays, written once (no zeroing first).
    r.storage.reset(new float[3 * count]);
    float* t = r.storage.get();
    float* tc = t + count;
    float* tb = tc + count;
    size_t n = 0;
    // Running values in locals, not in `r`: the loop carries them in registers.
    unsigned tbMeasured = 0;
    int stale = 0;
    double difference = 0;
    float last = -std::numeric_limits<float>::infinity();
    // Every sample's readings are written at the next free place and that place taken only
    // when the sample is kept, so the loop has no branch that depends on the data. The
    // three arrays each have room for every sample.
    for (const RecordSample& s : samples) {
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
    r.stale = stale;
    r.difference = difference;
    r.t = t;
    r.tc = tc;
    r.tb = tb;
    r.n = n;
    r.tbMeasured = tbMeasured != 0;
    return r;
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
    // Two doubles from memory, and back.
    static Pair at(const double* p)
    {
        return Pair(_mm_loadu_pd(p));
    }
    void store(double* p) const
    {
        _mm_storeu_pd(p, v);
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
    static Pair at(const double* p)
    {
        return {p[0], p[1]};
    }
    void store(double* p) const
    {
        p[0] = l;
        p[1] = h;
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
// go in pairs, each pair moved by one instruction: the times' sum with their squares', and
// each curve's with the other's (one curve fills both halves).
//
// The steps go in blocks of kSlopeRestart, each in passes: where every stretch ends (times
// only), each point's terms (its time from the block's origin, the square, the values and
// their products with the time), the running sums with each step's numerators and
// denominators, and last the slopes. Only the running sums depend on the step before, one
// addition per pair and step; the other passes are plain loops over arrays.
template <size_t Curves> class SteepestSlopes
{
public:
    SteepestSlopes(const float* time, const std::array<const float*, Curves>& values, size_t size, double window)
        : m_time(time)
        , m_first(values[0])
        , m_second(values[Curves - 1])
        , m_size(size)
        , m_window(window)
    {
        m_highest.fill(-std::numeric_limits<double>::infinity());
        m_lowest.fill(std::numeric_limits<double>::infinity());
    }

    void run(const std::array<CurveFigures*, Curves>& out)
    {
        bool more = true;
        for (size_t begin = 0; more && begin + 1 < m_size; begin += kSlopeRestart)
            more = block(begin, std::min(begin + kSlopeRestart, m_size - 1));
        for (size_t c = 0; c < Curves; ++c) {
            if (std::isfinite(m_highest[c])) {
                out[c]->heatingRate = std::max(0.0, m_highest[c]);
                out[c]->coolingRate = std::max(0.0, -m_lowest[c]);
            }
        }
    }

private:
    // The steps from `begin` (where the sums start again) to `end`. False when the rest of
    // the record is shorter than the window, so no later step closes a stretch.
    bool block(size_t begin, size_t end)
    {
        // Where each step's stretch ends (one past its last point), and whether it spans the
        // window. Where the samples come evenly, every step after the first ends one point
        // further: that is checked for the whole block in one pass, and only a block where
        // it fails is walked step by step.
        bool more = true;
        size_t j = begin;
        while (j < m_size && m_time[j] <= (m_time[begin] + m_window) + kTimeSlack)
            ++j;
        m_last[0] = j;
        const bool evenSteps = end - begin > 1 && j + (end - begin - 1) < m_size && evenEnds(begin, end, j);
        if (!evenSteps) {
            for (size_t i = begin; i < end; ++i) {
                while (j < m_size && m_time[j] <= (m_time[i] + m_window) + kTimeSlack)
                    ++j;
                const bool full = !(m_time[j - 1] < (m_time[i] + m_window) - kTimeSlack);
                if (!full && j == m_size) {
                    end = i;
                    more = false;
                    break;
                }
                m_last[i - begin] = j;
                m_spans[i - begin] = full ? 1 : 0;
            }
        }
        const size_t steps = end - begin;
        if (steps == 0)
            return more;
        if (evenSteps)
            m_last[steps - 1] = m_last[0] + steps - 1;

        // Each point's terms, two by two: time and square, the values, time times values.
        const size_t points = m_last[steps - 1] - begin;
        m_terms.resize(6 * points);
        double* ts = m_terms.data();
        double* vs = ts + 2 * points;
        double* tvs = vs + 2 * points;
        {
            const double origin = m_time[begin];
            const float* time = m_time + begin;
            const float* first = m_first + begin;
            const float* second = m_second + begin;
            for (size_t k = 0; k < points; ++k) {
                const double t = time[k] - origin;
                const double v0 = first[k];
                const double v1 = second[k];
                ts[2 * k] = t;
                ts[2 * k + 1] = t * t;
                vs[2 * k] = v0;
                vs[2 * k + 1] = v1;
                tvs[2 * k] = t * v0;
                tvs[2 * k + 1] = t * v1;
            }
        }

        // The first step adds its points one by one.
        double n = 0;
        Pair st, sv, stv;
        for (size_t k = 0; k < m_last[0] - begin; ++k) {
            n += 1;
            st = st + Pair::at(ts + 2 * k);
            sv = sv + Pair::at(vs + 2 * k);
            stv = stv + Pair::at(tvs + 2 * k);
        }
        fraction(0, n, st, sv, stv);
        if (evenSteps) {
            // Every later step lets one point go and takes in the one `ahead` places after
            // it: their differences go into the sums at once, one addition per pair.
            const size_t ahead = m_last[0] - begin;
            for (size_t k = 1; k < steps; ++k) {
                const size_t out = 2 * (k - 1);
                const size_t in = 2 * (k - 1 + ahead);
                st = st + (Pair::at(ts + in) - Pair::at(ts + out));
                sv = sv + (Pair::at(vs + in) - Pair::at(vs + out));
                stv = stv + (Pair::at(tvs + in) - Pair::at(tvs + out));
                fraction(k, n, st, sv, stv);
            }
        } else {
            // Around a gap, or where the spacing changes: a step that takes in exactly one
            // point adds the difference of the two; any other takes the leaving point out
            // and each entering one in, one at a time.
            for (size_t k = 1; k < steps; ++k) {
                const size_t out = 2 * (k - 1);
                const size_t from = m_last[k - 1] - begin;
                const size_t to = m_last[k] - begin;
                if (to == from + 1) {
                    st = st + (Pair::at(ts + 2 * from) - Pair::at(ts + out));
                    sv = sv + (Pair::at(vs + 2 * from) - Pair::at(vs + out));
                    stv = stv + (Pair::at(tvs + 2 * from) - Pair::at(tvs + out));
                } else {
                    n -= 1;
                    st = st - Pair::at(ts + out);
                    sv = sv - Pair::at(vs + out);
                    stv = stv - Pair::at(tvs + out);
                    for (size_t p = from; p < to; ++p) {
                        n += 1;
                        st = st + Pair::at(ts + 2 * p);
                        sv = sv + Pair::at(vs + 2 * p);
                        stv = stv + Pair::at(tvs + 2 * p);
                    }
                }
                fraction(k, n, st, sv, stv);
            }
        }
        slopes(steps);
        return more;
    }

    // Whether the stretch of each step from `begin` to `end` ends one point after the one
    // before, the first ending at `first` (the points up to first + end - begin exist; the
    // first step passes the test by its making); if so, also whether each spans the window.
    bool evenEnds(size_t begin, size_t end, size_t first)
    {
        const float* from = m_time + begin;
        const float* ends = m_time + first - 1; // the last point of each step's stretch
        const size_t steps = end - begin;
        size_t k = 0;
        bool even = true;
#if defined(__SSE2__)
        const __m128d window = _mm_set1_pd(m_window);
        const __m128d slack = _mm_set1_pd(kTimeSlack);
        const __m128d one = _mm_set1_pd(1.0);
        __m128d uneven = _mm_setzero_pd();
        const auto two = [](const float* p) {
            return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
        };
        for (; k + 2 <= steps; k += 2) {
            const __m128d close = _mm_add_pd(two(from + k), window);
            const __m128d reach = _mm_add_pd(close, slack);
            const __m128d last = two(ends + k);
            uneven = _mm_or_pd(uneven, _mm_or_pd(_mm_cmpgt_pd(last, reach), _mm_cmple_pd(two(ends + k + 1), reach)));
            _mm_storeu_pd(&m_spans[k], _mm_andnot_pd(_mm_cmplt_pd(last, _mm_sub_pd(close, slack)), one));
        }
        even = _mm_movemask_pd(uneven) == 0;
#endif
        for (; k < steps; ++k) {
            const double close = from[k] + m_window;
            const double reach = close + kTimeSlack;
            even = even && ends[k] <= reach && ends[k + 1] > reach;
            m_spans[k] = ends[k] < close - kTimeSlack ? 0 : 1;
        }
        return even;
    }

    // Step k's slope as numerator and denominator, from its sums.
    void fraction(size_t k, double n, Pair st, Pair sv, Pair stv)
    {
        const double sumT = st.lo();
        m_n[k] = n;
        m_denominator[k] = n * st.hi() - sumT * sumT;
        (Pair::both(n) * stv - Pair::both(sumT) * sv).store(&m_numerator[2 * k]);
    }

    // The slope of each step, the numerator times the inverse of the denominator, into the
    // steepest rise and fall. A step whose stretch falls short of the window, or whose
    // times have no spread, has none.
    void slopes(size_t steps)
    {
        size_t k = 0;
#if defined(__SSE2__)
        // Two steps at a time; where a step has no slope its half keeps the value it had.
        __m128d hi[Curves];
        __m128d lo[Curves];
        for (size_t c = 0; c < Curves; ++c) {
            hi[c] = _mm_set1_pd(m_highest[c]);
            lo[c] = _mm_set1_pd(m_lowest[c]);
        }
        const __m128d zero = _mm_setzero_pd();
        const __m128d one = _mm_set1_pd(1.0);
        const __m128d two = _mm_set1_pd(2.0);
        for (; k + 2 <= steps; k += 2) {
            const __m128d n = _mm_loadu_pd(&m_n[k]);
            const __m128d denominator = _mm_loadu_pd(&m_denominator[k]);
            const __m128d has =
                _mm_and_pd(_mm_and_pd(_mm_cmpgt_pd(_mm_loadu_pd(&m_spans[k]), zero), _mm_cmpge_pd(n, two)),
                           _mm_cmpgt_pd(denominator, zero));
            const __m128d scale = _mm_div_pd(one, denominator);
            const __m128d a = _mm_loadu_pd(&m_numerator[2 * k]);
            const __m128d b = _mm_loadu_pd(&m_numerator[2 * k + 2]);
            const __m128d numerators[2] = {_mm_unpacklo_pd(a, b), _mm_unpackhi_pd(a, b)};
            for (size_t c = 0; c < Curves; ++c) {
                const __m128d slope = _mm_mul_pd(numerators[c], scale);
                // maxpd and minpd take their second operand unless the first is beyond it (or
                // either is NaN): the same choice as std::max and std::min below.
                hi[c] = _mm_or_pd(_mm_and_pd(has, _mm_max_pd(slope, hi[c])), _mm_andnot_pd(has, hi[c]));
                lo[c] = _mm_or_pd(_mm_and_pd(has, _mm_min_pd(slope, lo[c])), _mm_andnot_pd(has, lo[c]));
            }
        }
        for (size_t c = 0; c < Curves; ++c) {
            double h[2], l[2];
            _mm_storeu_pd(h, hi[c]);
            _mm_storeu_pd(l, lo[c]);
            m_highest[c] = std::max(h[0], h[1]);
            m_lowest[c] = std::min(l[0], l[1]);
        }
#endif
        for (; k < steps; ++k) {
            const double denominator = m_denominator[k];
            if (!(m_spans[k] > 0) || m_n[k] < 2 || !(denominator > 0))
                continue;
            const double scale = 1 / denominator;
            for (size_t c = 0; c < Curves; ++c) {
                const double slope = m_numerator[2 * k + c] * scale;
                m_highest[c] = std::max(m_highest[c], slope);
                m_lowest[c] = std::min(m_lowest[c], slope);
            }
        }
    }

    const float* m_time;
    const float* m_first;
    const float* m_second;
    size_t m_size;
    double m_window;
    // One block's point terms, and per step: one past its last point, whether it spans the
    // window (1 or 0), its count of points, its slope's denominator and numerators.
    std::vector<double> m_terms;
    std::array<size_t, kSlopeRestart> m_last;
    std::array<double, kSlopeRestart> m_spans, m_n, m_denominator;
    std::array<double, 2 * kSlopeRestart> m_numerator;
    // Per curve the steepest rise and fall so far; the fall as the lowest slope.
    std::array<double, Curves> m_highest, m_lowest;
};

template <size_t Curves>
void steepestSlopes(const float* time, const std::array<const float*, Curves>& values, size_t size, double window,
                    const std::array<CurveFigures*, Curves>& out)
{
    static_assert(Curves == 1 || Curves == 2, "Tc, and Tb beside it");
    SteepestSlopes<Curves>(time, values, size, window).run(out);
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
