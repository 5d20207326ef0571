/*
 * Builds a comparison by working out each run's figures and judgement against one window and, when
 * lined up at the liquidus, using its crossing time as the run's offset. ranking orders the runs
 * by index, differenceToFirst subtracts the first run's figures, and csv writes both in ranking
 * order.
 */
#include "records/compare_runs.h"

#include <algorithm>
#include <cmath>

#include "records/figure_texts.h"
#include "shell/csv_text.h"

namespace {

QString csvNumber(std::optional<double> value, int decimals)
{
    // Absent and non-finite values both become empty fields.
    return value && std::isfinite(*value) ? QString::number(*value, 'f', decimals) : QString();
}

} // namespace

RunComparison RunComparison::of(const QList<QPair<QString, Recording>>& records, const ProcessWindow& window,
                                Alignment alignment)
{
    RunComparison c;
    c.m_alignment = alignment;
    for (const auto& [name, record] : records) {
        Run run;
        run.fileName = name;
        run.record = record;
        run.figures = ProcessFigures::of(record.samples, record.header, window);
        run.judgement = ProcessJudgement::of(run.figures, window);
        if (alignment == Alignment::Liquidus) {
            const std::optional<double> crossing = liquidusCrossing(record.samples, run.figures.liquidus);
            // A run that never crosses keeps offset 0 and is flagged, so it stays at its own
            // start.
            run.offset = crossing.value_or(0);
            run.notCrossed = !crossing;
        }
        c.m_runs << run;
    }
    return c;
}

QList<int> RunComparison::ranking() const
{
    QList<int> order;
    for (int i = 0; i < m_runs.size(); ++i)
        order << i;
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        const std::optional<double>& x = m_runs[a].judgement.index;
        const std::optional<double>& y = m_runs[b].judgement.index;
        if (x && y)
            return *x < *y;
        // When only one run has an index, that run comes first; two runs without one compare
        // equal, and stable_sort keeps their given order.
        return x.has_value() && !y.has_value();
    });
    return order;
}

std::optional<double> RunComparison::differenceToFirst(int i, ProcessFigure figure) const
{
    // Any index outside the runs gives nothing.
    if (i < 0 || i >= m_runs.size() || m_runs.isEmpty())
        return std::nullopt;
    const std::optional<double> a = m_runs[i].figures.value(figure);
    const std::optional<double> first = m_runs.first().figures.value(figure);
    if (!a || !first)
        return std::nullopt;
    return *a - *first;
}

std::optional<double> RunComparison::liquidusCrossing(const QList<RecordSample>& samples, double liquidus)
{
    for (int i = 1; i < samples.size(); ++i) {
        const double a = samples[i - 1].tc;
        const double b = samples[i].tc;
        // Only an upward step counts, so a run that starts at or above the liquidus has no
        // crossing unless it drops below and rises again.
        if (a < liquidus && b >= liquidus) {
            const double t0 = samples[i - 1].time;
            const double t1 = samples[i].time;
            // Linear interpolation: 180 at 10 s and 220 at 12 s with a liquidus of 217 give 10 + 2
            // × 37/40 = 11.85 s. Here b > a, so the divisor is never zero.
            return t0 + (t1 - t0) * ((liquidus - a) / (b - a));
        }
    }
    return std::nullopt;
}

QString RunComparison::csv() const
{
    QStringList head = {QStringLiteral("rank"), QStringLiteral("file"), QStringLiteral("unit"),
                        QStringLiteral("indexPercent")};
    for (ProcessFigure f : kProcessFigures)
        head << FigureTexts::key(f) << FigureTexts::key(f) + QStringLiteral("Diff");
    QString out = head.join(QLatin1Char(',')) + QLatin1Char('\n');
    const QList<int> order = ranking();
    // rank counts from 0 through the ranking, while i is the run's given position, which
    // differenceToFirst needs.
    for (int rank = 0; rank < order.size(); ++rank) {
        const int i = order[rank];
        const Run& run = m_runs[i];
        QStringList line = {QString::number(rank + 1), csvField(run.fileName),
                            run.record.isCelsius() ? QStringLiteral("C") : QStringLiteral("F"),
                            csvNumber(run.judgement.index, 1)};
        for (ProcessFigure f : kProcessFigures) {
            const int decimals = figureDecimals(f);
            line << csvNumber(run.figures.value(f), decimals) << csvNumber(differenceToFirst(i, f), decimals);
        }
        out += line.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return out;
}
