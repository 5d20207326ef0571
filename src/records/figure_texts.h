#pragma once

#include <optional>

#include <QMap>
#include <QString>

#include "records/process_figures.h"
#include "shell/language.h"

class Recording;

// How figures are written wherever they leave the program as text: the figures panel, the
// report, the exports. Numbers have the figure's decimals (figureDecimals) and a point as
// the decimal separator, as the chart and the process values show them.
namespace FigureTexts {

// "245.0"; empty for a figure the record does not give.
QString number(std::optional<double> value, int decimals);
// The figure's number followed by its unit: "245.0 °C", "56.0 s", "2.00 °C/s".
QString withUnit(std::optional<double> value, ProcessFigure figure, const QString& temperatureUnit);
// The time of the peak, which has no limit of its own: "100.0 s".
QString seconds(std::optional<double> value);
// "235.0 - 250.0 °C", "<= 3.00 °C/s", ">= 60.0 s"; empty without a limit.
QString limits(const FigureLimit& limit, ProcessFigure figure, const QString& temperatureUnit);

// "37.5 %"; empty for none.
QString percent(std::optional<double> value);
// A signed margin with the figure's unit: "+5.0 °C", "-0.25 °C/s"; empty for none.
QString margin(std::optional<double> value, ProcessFigure figure, const QString& temperatureUnit);

// Marks and verdicts in the interface languages: "Pass" / "合格", "Fail" / "不合格",
// "in progress" / "进行中", "Fail so far" / "目前不合格"; no limit, a figure that does not
// apply and a missing figure as "-".
QString mark(FigureMark mark, Language language);
QString verdict(Verdict verdict, Language language);
// For files read by other programs: "pass", "fail", "inProgress", "failSoFar", "" (no
// verdict).
QString verdictKey(Verdict verdict);
QString markKey(FigureMark mark);

// The name a figure has in the exports and the report variables: "peak", "timeToPeak",
// "timeAboveLiquidus", "timeNearPeak", "rampUp", "rampDown", "heatingRate", "coolingRate",
// "soakTime", "difference".
QString key(ProcessFigure figure);

} // namespace FigureTexts

// The report's variables for the figures of one record, by name (all texts):
//
//   figVerdict                  overall verdict: "Pass", "Fail" or "-" (none)
//   figLiquidus                 the liquidus used, with unit ("217.0 °C")
//   figLiquidusFrom             "TL" (the record's profile) or "window"
//   figSoakBand                 the soak band ("150.0 - 200.0 °C")
//   figStale                    samples left out because the link marked them stale
//   figIndex                    the process window index ("37.5 %"), empty without one
//   figRateWindow               the stretch the steepest slopes are fitted over ("10.0 s")
//   figPeakTc, figPeakTb                    peak, with unit
//   figPeakTimeTc, figPeakTimeTb            time of the peak ("100.0 s")
//   figTimeToPeakTc, figTimeToPeakTb        from 25 °C to the peak
//   figTimeAboveLiquidusTc, ...Tb           time at or above the liquidus
//   figTimeNearPeakTc, ...Tb                time within 5 °C of the peak
//   figRampUpTc, figRampDownTc, ...Tb       average ramps liquidus - peak ("2.00 °C/s")
//   figHeatingRateTc, ...Tb                 steepest heating slope
//   figCoolingRateTc, ...Tb                 steepest cooling slope
//   figSoakTimeTc, ...Tb                    from the soak band's low to its high end
//   figDifference                           largest |Tc - Tb|
//   fig<Figure>Limits, fig<Figure>Mark,     for every judged figure (Peak, ..., Difference):
//   fig<Figure>Margin, fig<Figure>Index     the limits in the record's unit (the window used),
//                                           the mark, the signed margin to the nearer limit
//                                           ("+5.0 °C") and the figure's share of the index
//
// A figure the record does not give (no samples, no bottom temperature, shorter than the
// rate window) is an empty text. `temperatureUnit` is the unit text of the record's unit in
// the report's language.
QMap<QString, QString> figureVariables(const Recording& record, const ProcessWindow& window, Language language,
                                       const QString& temperatureUnit);
