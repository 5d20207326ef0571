/*
 * Converts, checks, compares and stores the limits a run is judged against. Limits are kept in
 * Celsius, and toFahrenheit converts each one according to figureKind, so a temperature gains the
 * 32 offset while a rate or a difference is only scaled. read and write go through the IniFile
 * section named by Section, one key per value; readLimit and writeLimit map an absent limit to an
 * empty value and back. problem() is the check a window has to pass before it is used, and
 * preset() builds the standard windows that the dialog offers.
 */
#include "shell/process_window.h"

#include <cmath>

#include "shell/ini_file.h"

namespace {

// Built once from Section, so every key lookup shares the same QString.
const QString kSection = QString::fromLatin1(ProcessWindow::Section);

std::optional<double> limitInFahrenheit(std::optional<double> v, FigureKind kind)
{
    // An absent limit stays absent and times pass through unchanged. Example: a peak maximum of
    // 250 °C gives 482 °F, and a ramp maximum of 3 °C/s gives 5.4 °F/s.
    if (!v)
        return v;
    switch (kind) {
    case FigureKind::Temperature:
        return celsiusToFahrenheit(*v);
    case FigureKind::TemperatureDifference:
        return *v * 9.0 / 5.0;
    case FigureKind::Time:
        break;
    }
    return v;
}

// A limit key: absent or no number gives the default, present and empty gives no limit.
std::optional<double> readLimit(const IniFile& ini, const QString& key, std::optional<double> defaultValue)
{
    // Three cases: no key gives defaultValue, a blank value gives no limit, and anything else is
    // parsed. NaN as readFloat's fallback lets a result that is no finite number be told apart and
    // replaced by defaultValue. Example: "PeakMax=" clears the default maximum of 250.
    if (!ini.contains(kSection, key))
        return defaultValue;
    if (ini.readBytes(kSection, key).trimmed().isEmpty())
        return std::nullopt;
    const double v = ini.readFloat(kSection, key, std::nan(""));
    return std::isfinite(v) ? std::optional<double>(v) : defaultValue;
}

bool writeLimit(IniFile& ini, const QString& key, std::optional<double> v)
{
    // An absent limit is written as an empty value, which readLimit reads back as no limit;
    // removing the key instead would bring the default back on the next read.
    return v ? ini.writeFloat(kSection, key, *v) : ini.writeBytes(kSection, key, QByteArray());
}

bool finite(std::optional<double> v)
{
    // An absent limit counts as finite, so only a present NaN or infinity fails.
    return !v || std::isfinite(*v);
}

} // namespace

double celsiusToFahrenheit(double celsius)
{
    return celsius * 9.0 / 5.0 + 32.0;
}

FigureKind figureKind(ProcessFigure figure)
{
    switch (figure) {
    case ProcessFigure::Peak:
        return FigureKind::Temperature;
    case ProcessFigure::RampUp:
    case ProcessFigure::RampDown:
    case ProcessFigure::HeatingRate:
    case ProcessFigure::CoolingRate:
    case ProcessFigure::Difference:
        return FigureKind::TemperatureDifference;
    case ProcessFigure::TimeToPeak:
    case ProcessFigure::TimeAboveLiquidus:
    case ProcessFigure::TimeNearPeak:
    case ProcessFigure::SoakTime:
        return FigureKind::Time;
    }
    // Reached only for a value outside the enumerators.
    return FigureKind::Time;
}

std::array<FigureLimit, ProcessFigureCount> ProcessWindow::defaultLimits()
{
    // Value-initialised, so the figures not named below keep both limits absent.
    std::array<FigureLimit, ProcessFigureCount> l{};
    l[size_t(ProcessFigure::Peak)] = {235.0, 250.0};
    l[size_t(ProcessFigure::TimeAboveLiquidus)] = {60.0, 150.0};
    l[size_t(ProcessFigure::HeatingRate)] = {std::nullopt, 3.0};
    l[size_t(ProcessFigure::CoolingRate)] = {std::nullopt, 6.0};
    l[size_t(ProcessFigure::SoakTime)] = {60.0, 120.0};
    return l;
}

// Classification temperatures and times after J-STD-020 (its reflow table for lead-free and
// tin-lead packages); the standard gives only maxima for the ramps and the time near the
// peak, so the minima here are this program's, chosen so that every judged figure has two
// limits and takes part in the process window index. Time to peak and the steepest slopes
// are left unjudged: the standard names one limit for the first and none for the others.
ProcessWindow ProcessWindow::preset(Preset preset)
{
    ProcessWindow w;
    // Cleared first, so TimeToPeak, HeatingRate, CoolingRate and Difference carry no limits in any
    // preset, while rateWindow and referenceBand keep their member defaults.
    w.limits = {};
    const bool tinLead = preset == Preset::TinLead;
    // Example: LeadFree245 gives a peak window of 235 to 245, and TinLead gives 205 to 220 with a
    // liquidus of 183 and a soak band of 100 to 150.
    double classification = 260;
    if (preset == Preset::LeadFree250)
        classification = 250;
    else if (preset == Preset::LeadFree245)
        classification = 245;
    else if (tinLead)
        classification = 220;
    w.liquidus = tinLead ? 183 : 217;
    w.soakLow = tinLead ? 100 : 150;
    w.soakHigh = tinLead ? 150 : 200;
    w.limit(ProcessFigure::Peak) = {tinLead ? 205.0 : 235.0, classification};
    w.limit(ProcessFigure::TimeAboveLiquidus) = {60.0, 150.0};
    w.limit(ProcessFigure::TimeNearPeak) = {10.0, tinLead ? 20.0 : 30.0};
    w.limit(ProcessFigure::RampUp) = {0.5, 3.0};
    w.limit(ProcessFigure::RampDown) = {1.0, 6.0};
    w.limit(ProcessFigure::SoakTime) = {60.0, 120.0};
    return w;
}

QString ProcessWindow::keyStem(ProcessFigure f)
{
    switch (f) {
    case ProcessFigure::Peak:
        return QStringLiteral("Peak");
    case ProcessFigure::TimeToPeak:
        return QStringLiteral("TimeToPeak");
    case ProcessFigure::TimeAboveLiquidus:
        return QStringLiteral("TimeAboveLiquidus");
    case ProcessFigure::TimeNearPeak:
        return QStringLiteral("TimeNearPeak");
    case ProcessFigure::RampUp:
        return QStringLiteral("RampUp");
    case ProcessFigure::RampDown:
        return QStringLiteral("RampDown");
    case ProcessFigure::HeatingRate:
        return QStringLiteral("HeatingRate");
    case ProcessFigure::CoolingRate:
        return QStringLiteral("CoolingRate");
    case ProcessFigure::SoakTime:
        return QStringLiteral("SoakTime");
    case ProcessFigure::Difference:
        return QStringLiteral("Difference");
    }
    return QString();
}

ProcessWindow ProcessWindow::toFahrenheit() const
{
    // Starts from a copy, so rateWindow and referenceBand are carried over as they are.
    ProcessWindow f = *this;
    f.liquidus = celsiusToFahrenheit(liquidus);
    f.soakLow = celsiusToFahrenheit(soakLow);
    f.soakHigh = celsiusToFahrenheit(soakHigh);
    for (ProcessFigure fig : kProcessFigures) {
        const FigureKind kind = figureKind(fig);
        f.limit(fig).min = limitInFahrenheit(limit(fig).min, kind);
        f.limit(fig).max = limitInFahrenheit(limit(fig).max, kind);
    }
    return f;
}

QString ProcessWindow::problem(Language language) const
{
    // The checks run in a fixed order and only the first failure is reported; the isfinite tests
    // make a NaN fail checks that a plain comparison would let through.
    const bool chinese = language == Language::Chinese;
    if (!std::isfinite(liquidus) || liquidus <= 0)
        return chinese ? QStringLiteral("液相线温度必须大于0。") : QStringLiteral("The liquidus must be above 0.");
    if (!std::isfinite(soakLow) || !std::isfinite(soakHigh) || soakLow >= soakHigh)
        return chinese ? QStringLiteral("保温区的下限必须低于上限。")
                       : QStringLiteral("The low end of the soak band must be below its high end.");
    if (!std::isfinite(rateWindow) || rateWindow < 1 || rateWindow > 600)
        return chinese ? QStringLiteral("斜率时间窗必须在1到600秒之间。")
                       : QStringLiteral("The slope window must be between 1 and 600 seconds.");
    if (!std::isfinite(referenceBand) || referenceBand < 0.1 || referenceBand > 500)
        return chinese ? QStringLiteral("参考曲线的允许偏差必须在0.1到500度之间。")
                       : QStringLiteral("The band around a reference run must be between 0.1 and 500 degrees.");
    // A minimum equal to its maximum passes, and a limit with only one side is never compared.
    for (ProcessFigure fig : kProcessFigures) {
        const FigureLimit& l = limit(fig);
        if (!finite(l.min) || !finite(l.max))
            return chinese ? QStringLiteral("极限值必须是数字。") : QStringLiteral("A limit must be a number.");
        if (l.min && l.max && *l.min > *l.max)
            return chinese ? QStringLiteral("最小值不能大于最大值。")
                           : QStringLiteral("A minimum must not be above its maximum.");
    }
    return QString();
}

bool ProcessWindow::operator==(const ProcessWindow& o) const
{
    // Doubles are compared exactly; two absent limits compare equal, and an absent limit is
    // unequal to any number.
    return liquidus == o.liquidus && soakLow == o.soakLow && soakHigh == o.soakHigh && rateWindow == o.rateWindow
           && referenceBand == o.referenceBand && limits == o.limits;
}

ProcessWindow ProcessWindow::read(const IniFile& ini)
{
    ProcessWindow w;
    // A default-constructed window supplies the fallback for each key, so read and the member
    // initialisers share one set of defaults.
    const ProcessWindow defaults;
    w.liquidus = ini.readFloat(kSection, QStringLiteral("Liquidus"), defaults.liquidus);
    w.soakLow = ini.readFloat(kSection, QStringLiteral("SoakLow"), defaults.soakLow);
    w.soakHigh = ini.readFloat(kSection, QStringLiteral("SoakHigh"), defaults.soakHigh);
    w.rateWindow = ini.readFloat(kSection, QStringLiteral("RateWindow"), defaults.rateWindow);
    w.referenceBand = ini.readFloat(kSection, QStringLiteral("ReferenceBand"), defaults.referenceBand);
    for (ProcessFigure fig : kProcessFigures) {
        const QString stem = keyStem(fig);
        w.limit(fig).min = readLimit(ini, stem + QLatin1String("Min"), defaults.limit(fig).min);
        w.limit(fig).max = readLimit(ini, stem + QLatin1String("Max"), defaults.limit(fig).max);
    }
    return w;
}

bool ProcessWindow::write(IniFile& ini) const
{
    // The || chain short-circuits, so the first failed write stops the rest; keys already written
    // stay written.
    if (!ini.writeFloat(kSection, QStringLiteral("Liquidus"), liquidus)
        || !ini.writeFloat(kSection, QStringLiteral("SoakLow"), soakLow)
        || !ini.writeFloat(kSection, QStringLiteral("SoakHigh"), soakHigh)
        || !ini.writeFloat(kSection, QStringLiteral("RateWindow"), rateWindow))
        return false;
    for (ProcessFigure fig : kProcessFigures) {
        const QString stem = keyStem(fig);
        if (!writeLimit(ini, stem + QLatin1String("Min"), limit(fig).min)
            || !writeLimit(ini, stem + QLatin1String("Max"), limit(fig).max))
            return false;
    }
    // After the keys that were there before it, so their lines stay as they were.
    return ini.writeFloat(kSection, QStringLiteral("ReferenceBand"), referenceBand);
}
