/*
 * Turns process figures, limits, marks and verdicts into display texts and keys. number rounds and
 * formats every value, and each figure's unit comes from its kind. figureVariables works out a
 * record's figures and judgement and flattens them, for both curves, into a map of named texts.
 * Empty texts stand for values that are absent or not finite.
 */
#include "records/figure_texts.h"

#include <cmath>

#include "records/recording.h"

namespace FigureTexts {

QString number(std::optional<double> value, int decimals)
{
    if (!value || !std::isfinite(*value))
        return QString();
    // Rounding happens here, before formatting, so that the zero check below sees the value as it
    // will be shown.
    const double scale = std::pow(10.0, decimals);
    double v = std::nearbyint(*value * scale) / scale;
    // Example: −0.04 at one decimal rounds to −0, which would print as "-0.0"; since −0 == 0,
    // assigning 0 drops the sign.
    if (v == 0)
        v = 0; // no "-0.0"
    return QString::number(v, 'f', decimals);
}

namespace {

QString unitOf(ProcessFigure figure, const QString& temperatureUnit)
{
    switch (figureKind(figure)) {
    case FigureKind::Temperature:
        return temperatureUnit;
    case FigureKind::TemperatureDifference:
        // Difference is a plain temperature gap; the other differences are rates per second.
        return figure == ProcessFigure::Difference ? temperatureUnit : temperatureUnit + QStringLiteral("/s");
    case FigureKind::Time:
        break;
    }
    // Time figures, and any kind not handled above, are in seconds.
    return QStringLiteral("s");
}

QString joined(const QString& number, const QString& unit)
{
    // An empty number gives an empty text rather than a unit on its own.
    return number.isEmpty() ? QString() : number + QLatin1Char(' ') + unit;
}

} // namespace

QString withUnit(std::optional<double> value, ProcessFigure figure, const QString& temperatureUnit)
{
    return joined(number(value, figureDecimals(figure)), unitOf(figure, temperatureUnit));
}

QString seconds(std::optional<double> value)
{
    return joined(number(value, 1), QStringLiteral("s"));
}

QString limits(const FigureLimit& limit, ProcessFigure figure, const QString& temperatureUnit)
{
    const int d = figureDecimals(figure);
    const QString unit = unitOf(figure, temperatureUnit);
    // Both bounds give a range, one bound gives a ">=" or "<=" text, and no bound gives an empty
    // text.
    if (limit.min && limit.max)
        return number(limit.min, d) + QStringLiteral(" - ") + number(limit.max, d) + QLatin1Char(' ') + unit;
    if (limit.min)
        return QStringLiteral(">= ") + number(limit.min, d) + QLatin1Char(' ') + unit;
    if (limit.max)
        return QStringLiteral("<= ") + number(limit.max, d) + QLatin1Char(' ') + unit;
    return QString();
}

QString mark(FigureMark mark, Language language)
{
    const bool chinese = language == Language::Chinese;
    switch (mark) {
    case FigureMark::Pass:
        return chinese ? QStringLiteral("合格") : QStringLiteral("Pass");
    case FigureMark::Fail:
        return chinese ? QStringLiteral("不合格") : QStringLiteral("Fail");
    case FigureMark::InProgress:
        return chinese ? QStringLiteral("进行中") : QStringLiteral("in progress");
    case FigureMark::FailSoFar:
        return chinese ? QStringLiteral("目前不合格") : QStringLiteral("Fail so far");
    // Marks that carry no result show a dash.
    case FigureMark::NoLimit:
    case FigureMark::Missing:
    case FigureMark::NotApplicable:
        break;
    }
    return QStringLiteral("-");
}

QString verdict(Verdict verdict, Language language)
{
    switch (verdict) {
    case Verdict::Pass:
        return mark(FigureMark::Pass, language);
    case Verdict::Fail:
        return mark(FigureMark::Fail, language);
    case Verdict::InProgress:
        return mark(FigureMark::InProgress, language);
    case Verdict::FailSoFar:
        return mark(FigureMark::FailSoFar, language);
    case Verdict::None:
        break;
    }
    return QStringLiteral("-");
}

QString verdictKey(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Pass:
        return QStringLiteral("pass");
    case Verdict::Fail:
        return QStringLiteral("fail");
    case Verdict::InProgress:
        return QStringLiteral("inProgress");
    case Verdict::FailSoFar:
        return QStringLiteral("failSoFar");
    case Verdict::None:
        break;
    }
    // None has an empty key, whereas markKey gives "noLimit" for its no-result case.
    return QString();
}

QString markKey(FigureMark mark)
{
    switch (mark) {
    case FigureMark::Pass:
        return QStringLiteral("pass");
    case FigureMark::Fail:
        return QStringLiteral("fail");
    case FigureMark::Missing:
        return QStringLiteral("missing");
    case FigureMark::NotApplicable:
        return QStringLiteral("notApplicable");
    case FigureMark::InProgress:
        return QStringLiteral("inProgress");
    case FigureMark::FailSoFar:
        return QStringLiteral("failSoFar");
    // NoLimit falls through to the key returned after the switch.
    case FigureMark::NoLimit:
        break;
    }
    return QStringLiteral("noLimit");
}

QString percent(std::optional<double> value)
{
    const QString n = number(value, 1);
    // The same rule as number at one decimal, followed by " %"; an absent index stays empty.
    return n.isEmpty() ? n : n + QStringLiteral(" %");
}

QString margin(std::optional<double> value, ProcessFigure figure, const QString& temperatureUnit)
{
    QString n = number(value, figureDecimals(figure));
    if (n.isEmpty())
        return n;
    // Adds an explicit sign: 2.5 at one decimal gives "+2.5", and −0.04 gives "+0.0" because
    // number has already dropped the minus.
    return (n.startsWith(QLatin1Char('-')) ? n : QLatin1Char('+') + n) + QLatin1Char(' ')
           + unitOf(figure, temperatureUnit);
}

QString key(ProcessFigure figure)
{
    QString stem = ProcessWindow::keyStem(figure);
    // Only the first character of the window's key stem is lowered.
    stem[0] = stem[0].toLower();
    return stem;
}

} // namespace FigureTexts

QMap<QString, QString> figureVariables(const Recording& record, const ProcessWindow& window, Language language,
                                       const QString& temperatureUnit)
{
    using Curve = ProcessFigures::Curve;
    // The figures and the judgement are worked out afresh from the record on each call.
    const ProcessFigures f = ProcessFigures::of(record.samples, record.header, window);
    const ProcessJudgement j = ProcessJudgement::of(f, window);
    QMap<QString, QString> v;
    v[QStringLiteral("figVerdict")] = FigureTexts::verdict(j.verdict, language);
    v[QStringLiteral("figLiquidus")] = FigureTexts::withUnit(f.liquidus, ProcessFigure::Peak, temperatureUnit);
    // Shows where the liquidus came from: the record's TL, otherwise the window.
    v[QStringLiteral("figLiquidusFrom")] =
        f.liquidusSource == ProcessFigures::LiquidusSource::Record ? QStringLiteral("TL") : QStringLiteral("window");
    // The low bound is shown bare and the unit only after the high bound; an absent high bound
    // leaves the text ending in " - ". Peak is passed only to get a temperature unit and its
    // decimals.
    v[QStringLiteral("figSoakBand")] = FigureTexts::number(f.soakLow, 1) + QStringLiteral(" - ")
                                       + FigureTexts::withUnit(f.soakHigh, ProcessFigure::Peak, temperatureUnit);
    v[QStringLiteral("figStale")] = QString::number(f.staleSamples);
    v[QStringLiteral("figIndex")] = FigureTexts::percent(j.index);
    v[QStringLiteral("figRateWindow")] = FigureTexts::seconds(f.rateWindow);
    // Every figure except Difference gets one entry per curve, keyed as "fig" + stem + "Tc" or
    // "Tb".
    for (const Curve curve : {Curve::Tc, Curve::Tb}) {
        const QString suffix = curve == Curve::Tc ? QStringLiteral("Tc") : QStringLiteral("Tb");
        const std::optional<CurveFigures>& c = curve == Curve::Tc ? f.tc : f.tb;
        // A missing curve gives an empty peak time.
        v[QStringLiteral("figPeakTime") + suffix] =
            FigureTexts::seconds(c ? std::optional<double>(c->peakTime) : std::nullopt);
        for (ProcessFigure fig : kProcessFigures)
            if (fig != ProcessFigure::Difference)
                v[QStringLiteral("fig") + ProcessWindow::keyStem(fig) + suffix] =
                    FigureTexts::withUnit(f.value(fig, curve), fig, temperatureUnit);
    }
    // Difference is a single value across both curves, so its key has no curve suffix.
    v[QStringLiteral("figDifference")] =
        FigureTexts::withUnit(f.difference, ProcessFigure::Difference, temperatureUnit);
    for (ProcessFigure fig : kProcessFigures) {
        const ProcessJudgement::Check& c = j.check(fig);
        const QString stem = QStringLiteral("fig") + ProcessWindow::keyStem(fig);
        v[stem + QStringLiteral("Limits")] = FigureTexts::limits(c.limit, fig, temperatureUnit);
        // The mark stays empty when the figure has no limit set, so figures without limits show no
        // dash.
        v[stem + QStringLiteral("Mark")] = c.limit.isSet() ? FigureTexts::mark(c.mark, language) : QString();
        v[stem + QStringLiteral("Margin")] = FigureTexts::margin(c.margin, fig, temperatureUnit);
        v[stem + QStringLiteral("Index")] = FigureTexts::percent(c.indexPercent);
    }
    return v;
}
