#pragma once

#include <functional>

#include <QString>
#include <QStringList>

class Recording;
struct ProcessWindow;

// The process window the exports judge against: the one in `iniPath`, or the program's
// data/CommConfig.ini beside tamsel-export when it is empty.
ProcessWindow exportProcessWindow(const QString& iniPath = QString());

// The "figures" object of `record --json`, indented to sit one level inside the document.
QString figuresJson(const Recording& record, const ProcessWindow& window);

// One record's line of `figures --csv` (its fields quoted as CSV wants), or the problem that
// left it out; a warning goes to stderr beside a line.
struct FiguresRow
{
    QString line;
    QString problem;
    QString warning;
};
FiguresRow figuresRow(const QString& file, const ProcessWindow& window);

// The rows of `files`, read and judged on `threads` threads at once (0: one per core), each
// handed to `take` on the calling thread in the order of `files`.
void figuresRows(const QStringList& files, const ProcessWindow& window, int threads,
                 const std::function<void(FiguresRow&&)>& take);
