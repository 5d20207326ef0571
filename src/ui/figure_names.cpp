#include "ui/figure_names.h"

#include <QCoreApplication>

QString figureName(ProcessFigure figure)
{
    // The names are translated where the figures page first showed them.
    const auto tr = [](const char* text) { return QCoreApplication::translate("FiguresPanel", text); };
    switch (figure) {
    case ProcessFigure::Peak:
        return tr("Peak");
    case ProcessFigure::TimeToPeak:
        return tr("Time to peak");
    case ProcessFigure::TimeAboveLiquidus:
        return tr("Time above liquidus");
    case ProcessFigure::HeatingRate:
        return tr("Largest heating rate");
    case ProcessFigure::CoolingRate:
        return tr("Largest cooling rate");
    case ProcessFigure::SoakTime:
        return tr("Time in soak band");
    case ProcessFigure::Difference:
        return tr("Largest Tc-Tb difference");
    }
    return QString();
}
