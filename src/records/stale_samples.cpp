#include "records/stale_samples.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "shell/save_file.h"

namespace {

const QByteArray kMagic = QByteArrayLiteral("TamselStaleSamples 1");
// Far more than any record's marks (at most 65535 numbers of at most 6 characters).
constexpr qint64 kMaxSidecarSize = 1 << 20;

quint64 samplesHash(const QList<RecordSample>& samples)
{
    quint64 h = 14695981039346656037ull;
    uint8_t bytes[RecordSample::FileSize];
    for (const RecordSample& s : samples) {
        s.write(bytes);
        for (uint8_t b : bytes) {
            h ^= b;
            h *= 1099511628211ull;
        }
    }
    return h;
}

QByteArray countLine(const QList<RecordSample>& samples)
{
    return QByteArrayLiteral("samples ") + QByteArray::number(samples.size()) + ' '
           + QByteArray::number(samplesHash(samples), 16).rightJustified(16, '0');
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
        if (!old.exists() || old.remove())
            return true;
        if (reason)
            *reason = old.errorString();
        return false;
    }
    return SaveFile::writeWhole(path, kMagic + '\n' + countLine(samples) + '\n' + indices.trimmed() + '\n', reason);
}

Loaded apply(const QString& recordPath, QList<RecordSample>& samples)
{
    QFile file(sidecarPath(recordPath));
    if (!file.exists())
        return Loaded::None;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSidecarSize)
        return Loaded::Mismatch;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.size() < 3 || lines[0].trimmed() != kMagic || lines[1].trimmed() != countLine(samples))
        return Loaded::Mismatch;
    QList<int> marks;
    for (int l = 2; l < lines.size(); ++l) {
        for (const QByteArray& word : lines[l].simplified().split(' ')) {
            if (word.isEmpty())
                continue;
            bool ok = false;
            const int i = word.toInt(&ok);
            if (!ok || i < 0 || i >= samples.size() || (!marks.isEmpty() && i <= marks.last()))
                return Loaded::Mismatch;
            marks << i;
        }
    }
    for (int i : marks)
        samples[i].stale = true;
    return Loaded::Applied;
}

} // namespace StaleSamples
