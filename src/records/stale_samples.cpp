/*
 * Keeps the stale marks of a saved record in a sidecar text file and reads them back. Saving
 * writes a magic line, a line with the sample count and a 64-bit FNV-1a hash of the samples in
 * their file layout, and the ascending indices of the stale samples. Reading checks both lines
 * against the samples at hand and accepts only in-range, strictly ascending indices; on any
 * mismatch it sets no mark at all. apply() hashes parsed samples, marksOf() the raw bytes of the
 * file; both reach the same value.
 */
#include "records/stale_samples.h"

#include <functional>

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "shell/save_file.h"

namespace {

// Compared with the sidecar's first line after trimming.
const QByteArray kMagic = QByteArrayLiteral("TamselStaleSamples 1");
// Far more than any record's marks (at most 65535 numbers of at most 6 characters).
constexpr qint64 kMaxSidecarSize = 1 << 20;

// FNV-1a over the samples' file records.
quint64 fnv1a(quint64 h, const uint8_t* bytes, size_t size)
{
    // Uses the 64-bit FNV-1a prime and offset basis, one byte at a time, so hashing records one
    // after another gives the same value as hashing all their bytes at once, which marksOf relies
    // on.
    for (size_t i = 0; i < size; ++i) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
    return h;
}

constexpr quint64 kFnvOffset = 14695981039346656037ull;

quint64 samplesHash(const QList<RecordSample>& samples)
{
    quint64 h = kFnvOffset;
    uint8_t bytes[RecordSample::FileSize];
    for (const RecordSample& s : samples) {
        // Each sample is written in its file layout so the hash matches the bytes marksOf reads.
        s.write(bytes);
        h = fnv1a(h, bytes, sizeof bytes);
    }
    return h;
}

QByteArray countLine(int count, quint64 hash)
{
    // For 3 samples with hash 0xabc: "samples 3 0000000000000abc".
    return QByteArrayLiteral("samples ") + QByteArray::number(count) + ' '
           + QByteArray::number(hash, 16).rightJustified(16, '0');
}

// The marks of the sidecar beside `recordPath`, for `count` samples whose hash `hash` gives
// (asked only when there is a sidecar to check).
StaleSamples::Loaded readMarks(const QString& recordPath, int count, const std::function<quint64()>& hash,
                               QList<int>* marks)
{
    using StaleSamples::Loaded;
    QFile file(StaleSamples::sidecarPath(recordPath));
    // A missing sidecar costs no hash.
    if (!file.exists())
        return Loaded::None;
    // A file that cannot be opened or is over 1 MiB is never read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSidecarSize)
        return Loaded::Mismatch;
    const QList<QByteArray> lines = file.readAll().split('\n');
    // hash() runs only after the magic line matches, thanks to the short-circuit.
    if (lines.size() < 3 || lines[0].trimmed() != kMagic || lines[1].trimmed() != countLine(count, hash()))
        return Loaded::Mismatch;
    for (int l = 2; l < lines.size(); ++l) {
        for (const QByteArray& word : lines[l].simplified().split(' ')) {
            if (word.isEmpty())
                continue;
            bool ok = false;
            const int i = word.toInt(&ok);
            // An index that is not a number, out of range, repeated or out of order rejects the
            // whole file and empties the marks.
            if (!ok || i < 0 || i >= count || (!marks->isEmpty() && i <= marks->last())) {
                marks->clear();
                return Loaded::Mismatch;
            }
            *marks << i;
        }
    }
    return Loaded::Applied;
}

} // namespace

namespace StaleSamples {

QString sidecarPath(const QString& recordPath)
{
    return recordPath + QStringLiteral(".stale");
}

bool save(const QString& recordPath, const QList<RecordSample>& samples, QString* reason)
{
    const QString path = sidecarPath(recordPath);
    QByteArray indices;
    for (int i = 0; i < samples.size(); ++i)
        if (samples[i].stale)
            indices += QByteArray::number(i) + (indices.size() % 64 > 56 ? '\n' : ' ');
    if (indices.isEmpty()) {
        QFile old(path);
        // A sidecar that is already missing counts as removed.
        if (!old.exists() || old.remove())
            return true;
        if (reason)
            *reason = old.errorString();
        return false;
    }
    // trimmed() drops the separator after the last index.
    return SaveFile::writeWhole(
        path, kMagic + '\n' + countLine(int(samples.size()), samplesHash(samples)) + '\n' + indices.trimmed() + '\n',
        reason);
}

Loaded apply(const QString& recordPath, QList<RecordSample>& samples)
{
    QList<int> marks;
    const Loaded loaded = readMarks(
        recordPath, int(samples.size()), [&] { return samplesHash(samples); }, &marks);
    // Marks are empty unless Applied; samples already marked stale stay marked.
    for (int i : marks)
        samples[i].stale = true;
    return loaded;
}

Loaded marksOf(const QString& recordPath, const uint8_t* records, int count, QList<int>* marks)
{
    // Cleared first so the list holds only this sidecar's indices.
    marks->clear();
    return readMarks(
        recordPath, count, [&] { return fnv1a(kFnvOffset, records, size_t(count) * RecordSample::FileSize); }, marks);
}

} // namespace StaleSamples
