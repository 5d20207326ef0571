#pragma once

#include <memory>

#include <QColor>
#include <QString>

#include "shell/unit_texts.h"

class ReferenceCurve;

// What a chart takes from its window and the program besides the record itself.
struct ChartStyle
{
    Language language = Language::English;
    // The English unit texts of the settings file ("sheshi", "huashi").
    QString celsiusText = UnitTexts().celsius;
    QString fahrenheitText = UnitTexts().fahrenheit;
    int lineWidth = 1; // the Line setting: Small 1, Medium 2, Large 3
    // Desktop theme colours: axes and grid, the cursor readout box.
    QColor hotTrack = QColor(0, 102, 204);
    QColor buttonFace = QColor(240, 240, 240);
    // The reference run the record follows, drawn behind its curves with the band the run
    // should keep (degrees either side of the reference's Tc; none at 0). None: the chart is
    // as it always was.
    std::shared_ptr<const ReferenceCurve> reference;
    double referenceBand = 0;

    QString unitText(bool celsius) const { return UnitTexts{celsiusText, fahrenheitText}.text(celsius, language); }
};
