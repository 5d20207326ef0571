#pragma once

#include <QDir>
#include <QString>

#include "records/known_runs.h"
#include "records/operator_inputs.h"
#include "records/record_file.h"
#include "records/recording.h"
#include "shell/ini_file.h"
#include "shell/process_window.h"

// Runs for the comparison tests: triangles of known peak, and a process window that judges
// only the peak, 221 - 261 °C, so the index of a run is |peak - 241| / 20.
namespace CompareFixture {

// At 1 s per sample: 25 °C for `delay` seconds, then 2 °C/s up to `peak` and down again.
inline Recording triangle(double peak, int delay = 0)
{
    const int up = int((peak - 25) / 2);
    Recording r;
    r.header.sampleInterval = 1;
    r.setCelsius(true);
    r.samples = KnownRuns::build(delay + 2 * up + 1, 1.0f, [=](int i) {
        if (i <= delay)
            return 25.0;
        const int t = i - delay;
        return t <= up ? 25.0 + 2 * t : peak - 2 * (t - up);
    });
    return r;
}

inline ProcessWindow peakWindow()
{
    ProcessWindow w;
    for (FigureLimit& l : w.limits)
        l = FigureLimit();
    w.limit(ProcessFigure::Peak) = {221.0, 261.0};
    return w;
}

// Writes the peak window into `folder`/CommConfig.ini and returns the file's path.
inline QString writePeakWindow(const QString& folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("CommConfig.ini"));
    IniFile ini(path);
    return peakWindow().write(ini) ? path : QString();
}

// Saves a triangle as `folder`/`name`; the path, empty when it could not be saved.
inline QString saveTriangle(const QString& folder, const QString& name, double peak, int delay = 0)
{
    Recording r = triangle(peak, delay);
    const QString path = QDir(folder).filePath(name);
    QString error;
    return SaveRecord(r, path, OperatorInputs(), 46000, &error) ? path : QString();
}

} // namespace CompareFixture
