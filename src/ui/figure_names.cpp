#include "ui/figure_names.h"

#include <QCoreApplication>

QString figureName(ProcessFigure figure)
{
    // The names are translated where the figures page first showed them.
    switch (figure) {
    case ProcessFigure::Peak:
        return QCoreApplication::translate("FiguresPanel", "Peak");
    case ProcessFigure::TimeToPeak:
        return QCoreApplication::translate("FiguresPanel", "Time to peak");
    case ProcessFigure::TimeAboveLiquidus:
        return QCoreApplication::translate("FiguresPanel", "Time above liquidus");
    case ProcessFigure::HeatingRate:
        return QCoreApplication::translate("FiguresPanel", "Largest heating rate");
    case ProcessFigure::CoolingRate:
        return QCoreApplication::translate("FiguresPanel", "Largest cooling rate");
    case ProcessFigure::SoakTime:
        return QCoreApplication::translate("FiguresPanel", "Time in soak band");
    case ProcessFigure::Difference:
        return QCoreApplication::translate("FiguresPanel", "Largest Tc-Tb difference");
    }
    return QString();
}
