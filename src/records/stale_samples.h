#pragma once

#include <QList>
#include <QString>

#include "records/record_sample.h"

// The stale marks of a saved record (RecordSample::stale), kept beside its file because the
// record file has no room for them: "<record>.sld.stale", a short text file
//
//   TamselStaleSamples 1
//   samples <count> <fnv1a-64 of the samples' file records, 16 hex digits>
//   <index> <index> ...        (0-based, ascending, any white space between)
//
// The count and the hash tie the marks to the samples they were taken with: marks beside a
// file whose samples changed since (saved again by another program, edited, replaced) are
// ignored, and the record is taken as it stands (every sample real).
namespace StaleSamples {

QString sidecarPath(const QString& recordPath);

// After the record file was saved: writes the marks, or removes an old sidecar when no
// sample is stale. False with the reason when the sidecar could not be written or removed.
bool save(const QString& recordPath, const QList<RecordSample>& samples, QString* reason = nullptr);

enum class Loaded {
    None,     // no sidecar: every sample is real
    Applied,  // the marks were set on the samples
    Mismatch, // a sidecar that is damaged or belongs to other samples: ignored
};
// After the record file was read: sets the marks of its sidecar on `samples`.
Loaded apply(const QString& recordPath, QList<RecordSample>& samples);
// The same for samples left in the file's bytes (`count` records of RecordSample::FileSize
// bytes): the indices of the marked samples, ascending, in `marks` when Applied.
Loaded marksOf(const QString& recordPath, const uint8_t* records, int count, QList<int>* marks);

} // namespace StaleSamples
