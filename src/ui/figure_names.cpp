/*
 * Gives each process figure one translated display name through a single switch, so the figures
 * page and the process window dialog show the same text for it.
 */
#include "ui/figure_names.h"

#include <QCoreApplication>

QString figureName(ProcessFigure figure)
{
    // The names are translated where the figures page first showed them.
    switch (figure) {
    case ProcessFigure::Peak:
        return QCoreApplication::translate("FiguresPanel", "Peak");
    case ProcessFigure::TimeToPeak:
        return QCoreApplication::translate("FiguresPanel", "Time 25 °C to peak");
    case ProcessFigure::TimeAboveLiquidus:
        return QCoreApplication::translate("FiguresPanel", "Time above liquidus");
    case ProcessFigure::TimeNearPeak:
        return QCoreApplication::translate("FiguresPanel", "Time within 5 °C of peak");
    case ProcessFigure::RampUp:
        return QCoreApplication::translate("FiguresPanel", "Ramp-up, liquidus to peak (average)");
    case ProcessFigure::RampDown:
        return QCoreApplication::translate("FiguresPanel", "Ramp-down, peak to liquidus (average)");
    case ProcessFigure::HeatingRate:
        return QCoreApplication::translate("FiguresPanel", "Steepest heating slope");
    case ProcessFigure::CoolingRate:
        return QCoreApplication::translate("FiguresPanel", "Steepest cooling slope");
    case ProcessFigure::SoakTime:
        return QCoreApplication::translate("FiguresPanel", "Soak time (band low to high)");
    case ProcessFigure::Difference:
        return QCoreApplication::translate("FiguresPanel", "Largest Tc-Tb difference");
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; it
    // returns an empty name instead of running off the end of a function that must return a value.
    return QString();
}
