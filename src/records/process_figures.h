#pragma once

#include <array>
#include <memory>
#include <optional>

#include <QList>

#include "records/record_header.h"
#include "records/record_sample.h"
#include "records/stale_samples.h"
#include "shell/process_window.h"

// What a run did to the board, read off one temperature curve of a recording. Temperatures
// are in the record's unit (a Fahrenheit record gives Fahrenheit), times in seconds of the
// record's own time axis. Between two samples the curve is the straight line through them;
// every time below is measured on that line.
struct CurveFigures
{
    double peak = 0;     // the highest temperature
    double peakTime = 0; // time of the first sample at the peak
    // From the last time the curve stood at or below 25 °C (77 °F) before the peak to the
    // peak; none when it never did (a run started warm).
    std::optional<double> timeToPeak;
    double timeAboveLiquidus = 0; // at or above the liquidus, over the whole record
    double timeNearPeak = 0;      // within 5 °C (9 °F) of the peak, over the whole record
    // J-STD-020's ramps: the average rate from the liquidus (its last upward crossing before
    // the peak) to the peak, and from the peak (its last sample at the peak) down to the
    // liquidus (its first downward crossing after it), as positive numbers. None when the
    // peak is not above the liquidus, and the ramp-down while the curve has not come back.
    std::optional<double> rampUp;
    std::optional<double> rampDown;
    // The steepest rise and fall: the largest least-squares slope of the samples in any
    // stretch of the rate window's length (ProcessWindow::rateWindow). A reading off by
    // e degrees moves a slope over W seconds of samples at interval h by at most about
    // 6e / (W (W/h + 2)) (±1 °C at 0.5 s over 10 s: less than 0.3 °C/s). None while the
    // record is shorter than the window. The cooling slope is a positive number.
    std::optional<double> heatingRate;
    std::optional<double> coolingRate;
    // From the last time at or below the soak band's low end to the first time at its high
    // end, on the way up to the peak; none when the curve did not pass the band that way.
    std::optional<double> soakTime;
};

// The figures of one recording, for Tc and, where a bottom temperature was measured, Tb.
struct ProcessFigures
{
    enum class Curve { Tc, Tb };
    enum class LiquidusSource { Record, Window };

    bool celsius = true;
    // The line and band the figures were taken against, in the record's unit.
    double liquidus = 0;
    LiquidusSource liquidusSource = LiquidusSource::Window;
    double soakLow = 0;
    double soakHigh = 0;
    double rateWindow = 0; // seconds
    // Samples left out because the link marked them stale (no new status frame since the
    // sample before). A record file with no such marks is taken as it stands: a level hold
    // is a hold.
    int staleSamples = 0;

    std::optional<CurveFigures> tc;   // none with fewer than two usable samples
    std::optional<CurveFigures> tb;   // also none when the record has no bottom temperature
    std::optional<double> difference; // largest |Tc - Tb|, where Tb applies

    bool isEmpty() const { return !tc; }
    // A judged figure of one curve; Difference is the same for both curves.
    std::optional<double> value(ProcessFigure figure, Curve curve = Curve::Tc) const;

    // `window` is in Celsius; for a Fahrenheit record its liquidus and soak band are
    // converted. The header's TL is the liquidus when it is above 0 (in the record's unit,
    // as the station gave it).
    static ProcessFigures of(const QList<RecordSample>& samples, const RecordHeader& header,
                             const ProcessWindow& window);
};

// The readings figures are taken from, gathered from a record's samples as they lie in its
// file, a piece at a time as the file is read (RecordFile::readSamples): the figures of many
// files at once, without a list of samples. The figures are those ProcessFigures::of gives
// for the same samples. One object gathers record after record, keeping its memory.
class FigureReadings
{
public:
    FigureReadings();
    ~FigureReadings();
    FigureReadings(const FigureReadings&) = delete;
    FigureReadings& operator=(const FigureReadings&) = delete;

    // Starts a record of `count` samples; `staleMarks` are the indices of its stale samples,
    // ascending (StaleSamples).
    void begin(int count, const QList<int>& staleMarks = {});
    // Its next `count` samples, RecordSample::FileSize bytes each.
    void addRecords(const uint8_t* records, int count);
    // The whole record file at `path`, with the stale marks kept beside it (`marks` says how
    // they were taken): its samples a piece at a time as the file is read, or, where marks lie
    // beside it, from the file read whole, as the marks are checked against every sample
    // before the first is taken. Its header in `header`. False, with nothing gathered, when
    // the file cannot be read or is damaged (LoadRecord refuses it).
    bool readFile(const QString& path, RecordHeader* header, StaleSamples::Loaded* marks = nullptr);
    ProcessFigures figures(const RecordHeader& header, const ProcessWindow& window) const;

private:
    struct Gathered;
    std::unique_ptr<Gathered> m;
};

// How one figure stands against its limits.
enum class FigureMark {
    NoLimit, // the window sets no limit for it
    Pass,
    Fail,
    Missing,       // limited, but the record does not give the figure (too short)
    NotApplicable, // the Tc - Tb difference of a record without a bottom temperature
    InProgress,    // while recording: the figure may still change either way
    FailSoFar,     // while recording: the figure has left its window for good
};

enum class Verdict {
    None, // no figures, or a limited figure is missing and nothing failed
    Pass,
    Fail,
    InProgress, // while recording, nothing has failed for good yet
    FailSoFar,  // while recording, a figure has failed for good
};

// The Tc figures (and the Tc - Tb difference) against the window, converted to the
// record's unit. Tb figures are shown beside them but not judged: the window's limits are
// those of the joint, and the bottom temperature is the board's.
//
// The process window index: for every judged figure with both limits, |value - midpoint|
// as a percentage of half the range; the index of the run is the largest. 0 % is the centre
// of the window, 100 % an edge, above 100 % outside. Figures with one limit are judged but
// stay out of the index. The margin of a figure is its distance to the nearer limit it
// has, in its own unit: positive inside the window, negative outside.
struct ProcessJudgement
{
    struct Check
    {
        ProcessFigure figure = ProcessFigure::Peak;
        std::optional<double> value;
        FigureLimit limit; // in the record's unit
        FigureMark mark = FigureMark::NoLimit;
        std::optional<double> margin;       // with a limit and a value
        std::optional<double> indexPercent; // with both limits (not equal) and a value
    };
    std::array<Check, ProcessFigureCount> checks{};
    Verdict verdict = Verdict::None;
    std::optional<double> index; // the largest indexPercent; none without any
    bool live = false;           // judged while recording

    const Check& check(ProcessFigure f) const { return checks[size_t(f)]; }

    // Limits are compared with the value as it is shown (see figureDecimals), so a figure
    // shown as "60.0" never fails a minimum of 60. Limits themselves are inclusive.
    // `recording`: the run is still being recorded; a figure that can still change is in
    // progress, and only one that has left its window for good (a peak, a steepest slope,
    // a time above the liquidus or a difference above its maximum) fails so far. A figure
    // in progress has no margin nor index share, and the run's index waits for its end.
    static ProcessJudgement of(const ProcessFigures& figures, const ProcessWindow& window, bool recording = false);
};

// Decimals a figure is shown with: two for rates, one for everything else.
int figureDecimals(ProcessFigure figure);
