#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "records/process_figures.h"
#include "records/recording.h"

// Two to eight records side by side: their figures and process window index, the runs
// ranked by the index, the differences of every figure to the first run, and the offsets
// that line their curves up. No widgets: the comparison window and its exports show this.
class RunComparison
{
public:
    static constexpr int MinRuns = 2;
    static constexpr int MaxRuns = 8;

    // Where the curves are lined up: each run's time 0 (the start of its process), or the
    // moment its Tc first crossed the liquidus on the way up.
    enum class Alignment { Start, Liquidus };

    struct Run
    {
        QString fileName;
        Recording record;
        ProcessFigures figures;
        ProcessJudgement judgement;
        // Seconds taken off the run's own times to line it up (0 at the start).
        double offset = 0;
        // Aligned at the liquidus although its Tc never crossed it: left at its start.
        bool notCrossed = false;
    };

    // The runs in the order given; the first is the one the others are compared with.
    // `window` is in Celsius, as everywhere.
    static RunComparison of(const QList<QPair<QString, Recording>>& records, const ProcessWindow& window,
                            Alignment alignment);

    const QList<Run>& runs() const { return m_runs; }
    Alignment alignment() const { return m_alignment; }
    // Indexes into runs(), best first: the lowest process window index first, runs without
    // an index last, runs with equal indexes in the order given.
    QList<int> ranking() const;
    // A figure of run `i` minus the same figure of the first run; none when either lacks it.
    std::optional<double> differenceToFirst(int i, ProcessFigure figure) const;

    // The first time `samples`' Tc crosses `liquidus` upwards, on the straight line between
    // the two samples around it; none when it never does (or starts above it).
    static std::optional<double> liquidusCrossing(const QList<RecordSample>& samples, double liquidus);

    // One line per run in the order of the ranking:
    //   rank,file,unit,indexPercent,<figure>,<figure>Diff,... (every figure, as the exports
    //   name it, with its difference to the first run)
    // Numbers with a point and the figure's decimals, empty where there is none; texts
    // quoted when they hold a comma, quote or line end. "\n" line ends.
    QString csv() const;

private:
    QList<Run> m_runs;
    Alignment m_alignment = Alignment::Start;
};
