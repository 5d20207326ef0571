#pragma once

#include <optional>

#include <QList>

#include "shell/process_window.h"

// An individuals and moving-range (I-MR) chart of one figure over runs, and its capability
// against the process window's limits.
//
// - mean: the average of the values; movingRange: the average |x(i) - x(i-1)|.
// - sigma: the short-term deviation of an individuals chart, movingRange / d2 with
//   d2 = 1.128 for ranges of two; sigmaOverall: the sample standard deviation (n - 1).
// - control limits: mean ± 3 sigma for the values, 3.267 × movingRange (D4) for the
//   ranges.
// - Cp = (USL - LSL) / 6 sigma, Cpk = min(USL - mean, mean - LSL) / 3 sigma, with one limit
//   only the side it has (Cpk) and no Cp; Pp and Ppk the same with sigmaOverall.
// - outsideControl: values beyond the control limits; outsideWindow: beyond the process
//   window's limits.
struct SpcStatistics
{
    static constexpr double d2 = 1.128;
    static constexpr double D4 = 3.267;

    int count = 0;
    double mean = 0;
    double movingRange = 0;
    std::optional<double> sigma;        // with at least two values
    std::optional<double> sigmaOverall; // with at least two values
    std::optional<double> lowerControl;
    std::optional<double> upperControl;
    std::optional<double> rangeUpperControl;
    std::optional<double> cp;
    std::optional<double> cpk;
    std::optional<double> pp;
    std::optional<double> ppk;
    int outsideControl = 0;
    int outsideWindow = 0;
    FigureLimit limit; // the window's limits the capability was taken against

    static SpcStatistics of(const QList<double>& values, const FigureLimit& limit);
};
