#pragma once

#include <QList>
#include <QString>

#include "advice/board_model.h"
#include "records/record_header.h"
#include "records/record_sample.h"
#include "shell/language.h"

// One recorded run to learn from: its header (profile values, unit, sampling interval) and
// its samples, with the link's stale marks where the record has them.
struct FitRun
{
    RecordHeader header;
    QList<RecordSample> samples;
};

// Why a run cannot support a model.
enum class FitRefusal {
    None,
    NoRuns,
    NoProfile,  // no profile values or no sampling interval in the header
    NoHeating,  // the part never rose: no process ran while recording
    TooShort,   // the record ends before the profile's hold, or holds too few samples
    Aborted,    // the heaters went off long before the profile ended: the process was stopped
    Stale,      // too many samples repeat an old reading (the link lost the station)
    MixedUnits, // runs in Celsius and Fahrenheit together
};

// A model of station and board fitted by least squares to one or several runs of the same
// board and component. Every run contributes from the sample where its heating began (the
// first with a heater on; without heater bits, where Tc starts to rise) to its end; samples
// the link marked stale are left out. The Tc numbers are fitted first, then the Tb numbers
// with the Tc numbers fixed. Nelder-Mead on the logarithms of the positive numbers: a few
// hundred model runs, well under a second for a 2,000-sample record.
struct BoardFit
{
    BoardModel model;
    double residual = 0;      // root mean square of measured - predicted Tc, record's unit
    double boardResidual = 0; // the same for Tb
    int samplesUsed = 0;
    QList<BoardModel::Start> starts; // each run's temperatures when its heating began
    QList<int> heatingStarts;        // each run's sample index where its heating began

    FitRefusal refusal = FitRefusal::None;
    int refusedRun = -1;       // 0-based
    double refusalSeconds = 0; // what the reason measured (see refusalText)
    double refusalExpected = 0;

    bool ok() const { return refusal == FitRefusal::None; }
    // The reason a fit was refused, one sentence, in the record's unit.
    QString refusalText(Language language) const;

    static BoardFit fit(const QList<FitRun>& runs);
    // The sample where a run's heating began, -1 when it never did.
    static int heatingStart(const QList<RecordSample>& samples);
};
