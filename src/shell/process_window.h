#pragma once

#include <array>
#include <optional>

#include <QString>

#include "shell/language.h"

class IniFile;

// The figures of a run that a process window can set limits for (their exact definitions
// are with ProcessFigures, records/process_figures.h).
enum class ProcessFigure {
    Peak,              // highest temperature
    TimeToPeak,        // seconds from 25 °C (77 °F) to the peak
    TimeAboveLiquidus, // seconds at or above the liquidus
    TimeNearPeak,      // seconds within 5 °C (9 °F) of the peak
    RampUp,            // average rate from the liquidus up to the peak, degrees per second
    RampDown,          // average rate from the peak down to the liquidus (a positive number)
    HeatingRate,       // steepest heating slope over the rate window, degrees per second
    CoolingRate,       // steepest cooling slope over the rate window (a positive number)
    SoakTime,          // seconds from the soak band's low to its high end on the way up
    Difference,        // largest difference between Tc and Tb
};
constexpr int ProcessFigureCount = 10;
// In the order the figures page, the dialog and the exports list them.
constexpr std::array<ProcessFigure, ProcessFigureCount> kProcessFigures = {
    ProcessFigure::Peak,     ProcessFigure::TimeToPeak, ProcessFigure::TimeAboveLiquidus, ProcessFigure::TimeNearPeak,
    ProcessFigure::RampUp,   ProcessFigure::RampDown,   ProcessFigure::HeatingRate,       ProcessFigure::CoolingRate,
    ProcessFigure::SoakTime, ProcessFigure::Difference,
};

// What a figure measures, which decides how a limit in Celsius becomes one in Fahrenheit.
enum class FigureKind { Temperature, TemperatureDifference, Time };
FigureKind figureKind(ProcessFigure figure);

// A lower and an upper limit; either may be absent.
struct FigureLimit
{
    std::optional<double> min;
    std::optional<double> max;

    bool isSet() const { return min || max; }
    bool operator==(const FigureLimit& o) const { return min == o.min && max == o.max; }
    bool operator!=(const FigureLimit& o) const { return !(*this == o); }
};

// The limits a run has to keep, in degrees Celsius, degrees Celsius per second and seconds.
// A Fahrenheit record is judged against them converted (see toFahrenheit).
//
// Kept in data/CommConfig.ini, section [ProcessWindow], one key per value:
//   Liquidus, SoakLow, SoakHigh, RateWindow, and <Figure>Min / <Figure>Max for PeakMin,
//   PeakMax, TimeToPeak.., TimeAboveLiquidus.., TimeNearPeak.., RampUp.., RampDown..,
//   HeatingRate.., CoolingRate.., SoakTime.., Difference..
//   ReferenceBand: degrees either side of a reference run's Tc that a run following it keeps
// An absent key (or a value that is no number) reads as the default below; a key present
// with an empty value means "no limit". Defaults are those of lead-free assembly; the
// figures added later (TimeNearPeak, RampUp, RampDown) have no limit by default, so a
// settings file written before them judges as it did.
struct ProcessWindow
{
    static constexpr const char* Section = "ProcessWindow";
    static constexpr double DefaultRateWindow = 10; // seconds

    // Windows from the standards, for the dialog. Lead-free by the package's
    // classification temperature (which follows its thickness and volume), and tin-lead.
    enum class Preset { LeadFree260, LeadFree250, LeadFree245, TinLead };
    static constexpr std::array<Preset, 4> kPresets = {Preset::LeadFree260, Preset::LeadFree250, Preset::LeadFree245,
                                                       Preset::TinLead};

    double liquidus = 217;
    double soakLow = 150;
    double soakHigh = 200;
    double rateWindow = DefaultRateWindow; // seconds the steepest slopes are fitted over
    // A run that follows a reference run leaves its band when its Tc is further than this
    // from the reference's at the same time of the process (°C; x 9/5 for Fahrenheit).
    double referenceBand = 10;
    std::array<FigureLimit, ProcessFigureCount> limits = defaultLimits();

    FigureLimit& limit(ProcessFigure f) { return limits[size_t(f)]; }
    const FigureLimit& limit(ProcessFigure f) const { return limits[size_t(f)]; }

    static std::array<FigureLimit, ProcessFigureCount> defaultLimits();
    static ProcessWindow preset(Preset preset);

    // The same window in Fahrenheit: temperatures as F = C x 9/5 + 32, rates and differences
    // x 9/5, times as they are.
    ProcessWindow toFahrenheit() const;

    // Empty when the window can be used, else the reason in English and in Chinese: a limit
    // that is no finite number, a minimum above its maximum, a soak band whose low end is
    // not below its high end, a liquidus that is not above 0, a rate window that is not
    // between 1 and 600 seconds, a reference band that is not between 0.1 and 500 degrees.
    QString problem(Language language) const;

    bool operator==(const ProcessWindow& o) const;
    bool operator!=(const ProcessWindow& o) const { return !(*this == o); }

    static ProcessWindow read(const IniFile& ini);
    // Writes every key, one write at a time as the settings file is used. Stops at the first
    // failed write and returns false; ini.errorString() names the file and the reason.
    [[nodiscard]] bool write(IniFile& ini) const;
    // The key stem of a figure ("Peak", "TimeAboveLiquidus", ...).
    static QString keyStem(ProcessFigure f);
};

double celsiusToFahrenheit(double celsius);
