#pragma once

#include <array>
#include <limits>
#include <optional>

#include <QList>
#include <QString>

#include "advice/board_fit.h"
#include "records/process_figures.h"
#include "shell/language.h"
#include "shell/process_window.h"

// What a fitted model expects of a run with given profile values: its Tc and Tb curves, their
// process figures and the process window index. The run's header gives what stays the same
// from run to run: the unit, the sampling interval, T0 (where cooling ends) and TL.
struct Prediction
{
    AdviceProfile profile;
    QList<RecordSample> samples;
    RecordHeader header; // the run's header with the predicted profile's values
    ProcessFigures figures;
    ProcessJudgement judgement;

    std::optional<double> index() const { return judgement.index; }
    static Prediction of(const BoardModel& model, const RecordHeader& run, const BoardModel::Start& start,
                         const AdviceProfile& profile, const ProcessWindow& window);
};

// The values the station takes, in the record's unit, for the search.
struct StationRanges
{
    static double low(ProfileValue v, bool celsius);
    static double high(ProfileValue v, bool celsius);
};

// What the operator lets the advice change: values kept as they are, and the most any other
// value may move (in its own unit; none means as far as the station's range).
struct AdviceLimits
{
    std::array<bool, ProfileValueCount> kept{};
    std::array<std::optional<double>, ProfileValueCount> maxChange{};
};

// The profile the model expects to land nearest the centre of the process window.
//
// The search starts from the current values and moves one value at a time by whole numbers
// (steps of 32 down to 1), keeping a move only when it lowers the score: the predicted index,
// plus a large penalty for a judged figure with one limit that fails and for a judged figure
// the curve does not give at all (a soak band never passed), plus a small one for every degree
// and second of change, so that of two equal profiles the one nearer the current wins.
// T1 <= T2 <= T3 holds throughout when it held for the current values.
struct ProfileAdvice
{
    Prediction current;
    Prediction suggested;
    bool changed = false;

    // "Raise T3 by 8 °C and shorten S2 by 10 s: predicted peak 243 °C, time above liquidus
    // 75 s, index 35 %."
    QString text(Language language) const;

    // Empty when the window can be searched against, else the reason (a window without any
    // figure with two limits has no index to lower).
    static QString windowProblem(const ProcessWindow& window, Language language);

    static ProfileAdvice search(const BoardModel& model, const RecordHeader& run, const BoardModel::Start& start,
                                const ProcessWindow& window, const AdviceLimits& limits);
    static double score(const Prediction& p, const AdviceProfile& from);
};
