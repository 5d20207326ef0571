/*
 * Predicts runs for candidate profiles and searches for the profile whose prediction scores
 * lowest. Prediction::of runs the model with the run's interval and T0, writes the candidate into
 * a copy of the header, and judges the predicted samples against the window. score turns that
 * judgement, plus the distance from the recorded values, into one number. search walks
 * whole-number moves within station ranges and operator limits, keeping each move that lowers the
 * score. text words the difference between the current and suggested predictions with the
 * suggested figures.
 */
#include "profile_advice.h"

#include <cmath>

#include "shell/unit_texts.h"

namespace {

constexpr double Unreachable = 1000; // score of a run with no index at all

double toUnit(double celsius, bool isCelsius)
{
    return isCelsius ? celsius : celsiusToFahrenheit(celsius);
}

bool ordered(const AdviceProfile& p)
{
    return p[ProfileValue::T1] <= p[ProfileValue::T2] && p[ProfileValue::T2] <= p[ProfileValue::T3];
}

QString whole(double v)
{
    return QString::number(std::round(v), 'f', 0);
}

} // namespace

Prediction Prediction::of(const BoardModel& model, const RecordHeader& run, const BoardModel::Start& start,
                          const AdviceProfile& profile, const ProcessWindow& window)
{
    Prediction p;
    p.profile = profile;
    p.header = run;
    // The figures are computed from this header, so they must see the candidate's values rather
    // than the recorded ones.
    profile.writeTo(p.header);
    p.samples = model.predict(profile, start, run.sampleInterval, run.T0);
    p.figures = ProcessFigures::of(p.samples, p.header, window);
    p.judgement = ProcessJudgement::of(p.figures, window);
    return p;
}

double StationRanges::low(ProfileValue v, bool celsius)
{
    // Times and TB may go down to zero; every other temperature has a floor of 50 °C, or 122 °F.
    if (AdviceProfile::isTime(v) || v == ProfileValue::TB)
        return 0;
    return toUnit(50, celsius);
}

double StationRanges::high(ProfileValue v, bool celsius)
{
    switch (v) {
    case ProfileValue::S1:
    case ProfileValue::S2:
    case ProfileValue::S3:
        return 300;
    case ProfileValue::T3:
        return toUnit(400, celsius);
    default:
        return toUnit(300, celsius);
    }
}

double ProfileAdvice::score(const Prediction& p, const AdviceProfile& from)
{
    // A prediction with no index starts from Unreachable, so any profile that yields an index
    // beats it unless penalties say otherwise.
    double s = p.judgement.index ? *p.judgement.index : Unreachable;
    // The index is the largest share alone; a tenth of the mean share lets the search see
    // the figures that are not the largest yet, so it does not stop where two tie.
    double shares = 0;
    int counted = 0;
    for (const ProcessJudgement::Check& c : p.judgement.checks) {
        if (c.indexPercent) {
            shares += *c.indexPercent;
            ++counted;
        }
    }
    if (counted > 0)
        s += 0.1 * shares / counted;
    // A failing one-limit figure adds 100 and a missing figure adds 200, both far above the small
    // terms, so avoiding them outranks index gains.
    for (const ProcessJudgement::Check& c : p.judgement.checks) {
        if (c.mark == FigureMark::Fail && !c.indexPercent)
            s += 100;
        else if (c.mark == FigureMark::Missing)
            s += 200;
    }
    double change = 0;
    // The change is measured against the recorded, unrounded values at 0.001 a unit, e.g. raising
    // T3 by 8 adds 0.008; it only breaks near-ties.
    for (ProfileValue v : kProfileValues)
        change += std::abs(p.profile[v] - from[v]);
    return s + 0.001 * change;
}

QString ProfileAdvice::windowProblem(const ProcessWindow& window, Language language)
{
    if (QString problem = window.problem(language); !problem.isEmpty())
        return problem;
    for (ProcessFigure f : kProcessFigures) {
        const FigureLimit& l = window.limit(f);
        // Equal limits give no span to centre on, so only a figure with min strictly below max
        // makes the window searchable.
        if (l.min && l.max && *l.min < *l.max)
            return QString();
    }
    return language == Language::Chinese
               ? QStringLiteral("工艺窗口中没有同时设定上下限的参数，无法计算指数。")
               : QStringLiteral("The process window gives no figure both limits, so there is no index to lower.");
}

ProfileAdvice ProfileAdvice::search(const BoardModel& model, const RecordHeader& run, const BoardModel::Start& start,
                                    const ProcessWindow& window, const AdviceLimits& limits)
{
    ProfileAdvice advice;
    const bool celsius = run.celsius == 1;
    AdviceProfile from = AdviceProfile::of(run);
    // The current prediction uses the recorded values before they are rounded below.
    advice.current = Prediction::of(model, run, start, from, window);

    // Whole numbers inside the station's range and the operator's limits.
    std::array<double, ProfileValueCount> lo{};
    std::array<double, ProfileValueCount> hi{};
    for (ProfileValue v : kProfileValues) {
        const size_t i = size_t(v);
        // Starting from whole numbers keeps every candidate whole, since all steps are whole.
        from[v] = std::round(from[v]);
        lo[i] = StationRanges::low(v, celsius);
        hi[i] = StationRanges::high(v, celsius);
        if (limits.maxChange[i]) {
            // A fractional maximum change is floored, e.g. 7.9 allows at most 7 either way from
            // the rounded value.
            lo[i] = std::max(lo[i], from[v] - std::floor(*limits.maxChange[i]));
            hi[i] = std::min(hi[i], from[v] + std::floor(*limits.maxChange[i]));
        }
        // A kept value, or limits that leave no room, pins lo and hi to the value; the
        // single-value moves skip pinned values.
        if (limits.kept[i] || lo[i] > hi[i])
            lo[i] = hi[i] = from[v];
    }
    const bool keepOrder = ordered(from);
    // The recorded values, unrounded, serve both as the reference for the change penalty and for
    // the changed flag.
    const AdviceProfile original = AdviceProfile::of(run);

    AdviceProfile best = from;
    Prediction bestPrediction = Prediction::of(model, run, start, best, window);
    double bestScore = score(bestPrediction, original);
    const auto tryMove = [&](const AdviceProfile& candidate) {
        // Clamped moves at a bound return best itself; rejecting those here saves a model run.
        if (candidate == best || (keepOrder && !ordered(candidate)))
            return false;
        Prediction p = Prediction::of(model, run, start, candidate, window);
        const double s = score(p, original);
        // Only a strict improvement is kept, so the search cannot cycle between equal scores.
        if (s >= bestScore - 1e-9)
            return false;
        best = candidate;
        bestPrediction = std::move(p);
        bestScore = s;
        return true;
    };
    const auto moved = [&](const AdviceProfile& base, ProfileValue v, double by) {
        AdviceProfile c = base;
        const size_t i = size_t(v);
        c[v] = std::min(hi[i], std::max(lo[i], base[v] + by));
        return c;
    };
    // Coarse steps first, then halved down to 1. At each size, every round takes the first
    // improving move and starts again from it, up to 40 rounds.
    for (double step : {32.0, 16.0, 8.0, 4.0, 2.0, 1.0}) {
        for (int round = 0; round < 40; ++round) {
            bool improved = false;
            // One value at a time, then two together (T2 with T3, a time with a
            // temperature), which is how the figures trade against each other.
            for (ProfileValue v : kProfileValues)
                for (double sign : {1.0, -1.0})
                    if (!improved && lo[size_t(v)] != hi[size_t(v)])
                        improved = tryMove(moved(best, v, sign * step));
            // Pairs are tried only when no single move improved. Every unordered pair is tried
            // with all four sign combinations.
            for (size_t a = 0; a < kProfileValues.size() && !improved; ++a)
                for (size_t b = a + 1; b < kProfileValues.size() && !improved; ++b)
                    for (double sa : {1.0, -1.0})
                        for (double sb : {1.0, -1.0})
                            if (!improved)
                                improved = tryMove(
                                    moved(moved(best, kProfileValues[a], sa * step), kProfileValues[b], sb * step));
            // No move of this size helps any more, so the next smaller size takes over.
            if (!improved)
                break;
        }
    }
    // Only a change the model expects to do better is advised.
    if (bestScore < score(advice.current, original) - 0.5) {
        advice.suggested = std::move(bestPrediction);
        advice.changed = best != original;
    } else {
        advice.suggested = advice.current;
    }
    return advice;
}

QString ProfileAdvice::text(Language language) const
{
    const bool zh = language == Language::Chinese;
    const QString unit = UnitTexts().text(current.header.celsius == 1, language);
    QStringList changes;
    // Temperatures first, then times, each in the profile's order.
    for (ProfileValue v : {ProfileValue::T1, ProfileValue::T2, ProfileValue::T3, ProfileValue::TB, ProfileValue::S1,
                           ProfileValue::S2, ProfileValue::S3}) {
        const double d = suggested.profile[v] - current.profile[v];
        // Differences under half a unit round to no change in the text, so they are left out.
        if (std::abs(d) < 0.5)
            continue;
        const QString name = AdviceProfile::name(v);
        const QString amount = AdviceProfile::isTime(v) ? whole(std::abs(d)) + QStringLiteral(" s")
                                                        : whole(std::abs(d)) + QLatin1Char(' ') + unit;
        if (zh) {
            const QString verb = AdviceProfile::isTime(v) ? (d > 0 ? QStringLiteral("延长") : QStringLiteral("缩短"))
                                                          : (d > 0 ? QStringLiteral("提高") : QStringLiteral("降低"));
            changes << QStringLiteral("将%1%2%3").arg(name, verb, amount);
        } else {
            const QString verb = AdviceProfile::isTime(v)
                                     ? (d > 0 ? QStringLiteral("lengthen") : QStringLiteral("shorten"))
                                     : (d > 0 ? QStringLiteral("raise") : QStringLiteral("lower"));
            changes << QStringLiteral("%1 %2 by %3").arg(verb, name, amount);
        }
    }
    QString what;
    if (changes.isEmpty()) {
        what = zh ? QStringLiteral("保持当前曲线") : QStringLiteral("keep the profile as it is");
    } else if (zh) {
        what = changes.join(QStringLiteral("，"));
    } else {
        // English lists the changes as "raise T3 by 8 °C, lower T1 by 4 °C and shorten S2 by 10
        // s"; a single change stands alone.
        const QString last = changes.takeLast();
        what = changes.isEmpty() ? last : changes.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    }
    const ProcessFigures& f = suggested.figures;
    // The Chinese text writes the unit directly after the number, without a space.
    const QString peak = f.tc ? whole(f.tc->peak) + (zh ? QString() : QStringLiteral(" ")) + unit : QStringLiteral("-");
    const QString tal = f.tc ? whole(f.tc->timeAboveLiquidus) + QStringLiteral(" s") : QStringLiteral("-");
    const QString index = suggested.index() ? whole(*suggested.index()) + QStringLiteral(" %") : QStringLiteral("-");
    if (zh)
        return QStringLiteral("%1：预计峰值%2，液相线以上时间%3，指数%4。").arg(what, peak, tal, index);
    // The English sentence starts with the first verb or "keep", so its first letter is raised to
    // upper case.
    what[0] = what[0].toUpper();
    return QStringLiteral("%1: predicted peak %2, time above liquidus %3, index %4.").arg(what, peak, tal, index);
}
