#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "records/recording.h"

// The record files of a run comparison read as the comparison window and tamsel-export
// compare read them: each file whole, with the stale marks kept beside it. A file that cannot
// be read is left out and named in `problems` (English, for the export's stderr; the window
// says its own message), as is a stale-marks file that does not belong to its record.
namespace CompareFiles {

struct Problem
{
    QString path;
    bool unreadable = true; // false: only its stale marks were ignored
};

// The runs in the order given, each under its file name without folder (which is how the
// table and the CSV name it).
QList<QPair<QString, Recording>> read(const QStringList& paths, QList<Problem>* problems = nullptr);

} // namespace CompareFiles
