/*
 * Loads each path as a whole record, leaves out and notes any file that cannot be loaded, and
 * applies its stale marks, noting a mismatched marks file but keeping the record.
 */
#include "records/compare_files.h"

#include <QFileInfo>

#include "records/record_file.h"
#include "records/stale_samples.h"

namespace CompareFiles {

QList<QPair<QString, Recording>> read(const QStringList& paths, QList<Problem>* problems)
{
    QList<QPair<QString, Recording>> runs;
    for (const QString& path : paths) {
        Recording record;
        if (!LoadRecord(record, path)) {
            // Problems are collected only when a list is passed in.
            if (problems)
                *problems << Problem{path, true};
            continue;
        }
        if (StaleSamples::apply(path, record.samples) == StaleSamples::Loaded::Mismatch && problems)
            *problems << Problem{path, false};
        runs.append({QFileInfo(path).fileName(), record});
    }
    return runs;
}

} // namespace CompareFiles
