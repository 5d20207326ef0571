/*
 * Converts between a Recording and the bytes of a record file: a header, a 16-bit sample count and
 * fixed-size samples, then a 16-bit dot count and fixed-size dots. The header variant is told from
 * the leading bytes and fixes where the counts begin. decode checks the whole layout with layoutOf
 * before it touches the record, readSamples streams the same layout from disk in pieces, and
 * salvage takes what a short file still holds. SaveRecord, LoadRecord and SalvageRecord wrap these
 * with file I/O and the record's file name and flags.
 */
#include "records/record_file.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "records/le_bytes.h"
#include "shell/read_file.h"
#include "shell/save_file.h"

namespace RecordFile {

namespace {

// Both counts are stored in 16 bits, so each list holds at most 65535 entries; kMaxFileSize adds
// the header, the two 2-byte count fields and both lists at that full size.
constexpr int kMaxCount = 0xFFFF;
// The largest file a record can make; nothing beyond it is read.
constexpr qint64 kMaxFileSize =
    RecordHeader::Size + 4 + qint64(kMaxCount) * (RecordSample::FileSize + AnalysisDot::FileSize);

HeaderVariant variantOf(const QByteArray& bytes)
{
    // True when the bytes begin with the n-byte prefix; an array shorter than n never matches.
    const auto starts = [&](const char* prefix, int n) {
        return bytes.size() >= n && std::memcmp(bytes.constData(), prefix, static_cast<size_t>(n)) == 0;
    };
    // Each prefix is a length byte followed by the version text, so "2.14" is 4 characters and
    // needs 5 bytes; anything unrecognised, including too few bytes, falls through to Unversioned.
    if (starts("\x03"
               "2.1",
               4)
        || starts("\x04"
                  "2.14",
                  5))
        return HeaderVariant::Current;
    if (starts("\x03"
               "2.0",
               4))
        return HeaderVariant::Version20;
    return HeaderVariant::Unversioned;
}

int headerSizeOf(HeaderVariant v)
{
    switch (v) {
    case HeaderVariant::Current:
        return RecordHeader::Size;
    case HeaderVariant::Version20:
        // The 2.0 header is a 4-byte version field with the body straight after it.
        return 4 + RecordHeader::BodySize;
    case HeaderVariant::Unversioned:
        return RecordHeader::BodySize;
    }
    return RecordHeader::Size;
}

// The header of a file of the given variant; the older ones have no version field or only a
// short one in front of the same body.
RecordHeader headerOf(HeaderVariant v, const uint8_t* base)
{
    switch (v) {
    case HeaderVariant::Current:
        return RecordHeader::read(base);
    case HeaderVariant::Version20:
        return RecordHeader::readBody(base + 4);
    case HeaderVariant::Unversioned:
        return RecordHeader::readBody(base);
    }
    return RecordHeader::read(base);
}

} // namespace

// At most the first kMaxFileSize bytes, of a regular file only (never a FIFO, which would
// hang the window, nor a link).
bool readBytes(const QString& path, QByteArray* bytes)
{
    // Only Status::Read counts as success.
    return ReadFile::readWhole(path, kMaxFileSize, bytes, nullptr, ReadFile::Beyond::Ignore) == ReadFile::Status::Read;
}

QByteArray encode(const Recording& record, QString* error)
{
    // Checked before any allocation, because the counts are written below as uint16_t.
    if (record.samples.size() > kMaxCount || record.dots.size() > kMaxCount) {
        if (error)
            *error = QStringLiteral("A record file holds at most 65535 samples and dots.");
        return QByteArray();
    }
    const qsizetype n = record.samples.size();
    const qsizetype m = record.dots.size();
    // Sized exactly and zero-filled: the header, a 2-byte count, n samples, a 2-byte count and m
    // dots; for example, 10 samples and no dots take RecordHeader::Size + 4 + 10 ×
    // RecordSample::FileSize bytes.
    QByteArray bytes(RecordHeader::Size + 2 + n * RecordSample::FileSize + 2 + m * AnalysisDot::FileSize, '\0');
    auto* p = reinterpret_cast<uint8_t*>(bytes.data());
    record.header.write(p);
    p += RecordHeader::Size;
    LeBytes::writeU16(p, static_cast<uint16_t>(n));
    p += 2;
    for (const RecordSample& s : record.samples) {
        s.write(p);
        p += RecordSample::FileSize;
    }
    LeBytes::writeU16(p, static_cast<uint16_t>(m));
    p += 2;
    for (const AnalysisDot& d : record.dots) {
        d.write(p);
        p += AnalysisDot::FileSize;
    }
    return bytes;
}

namespace {

// The samples of a file as a range of decoded values, so a list can be made from them in one
// pass: allocated once, each sample constructed in its place.
class SampleReader
{
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = RecordSample;
    using difference_type = std::ptrdiff_t;
    using pointer = const RecordSample*;
    using reference = RecordSample;

    explicit SampleReader(const uint8_t* at) : m_at(at) {}
    // Decodes on each dereference and returns by value, so the list constructor builds each sample
    // from the bytes in one step.
    RecordSample operator*() const { return RecordSample::read(m_at); }
    SampleReader& operator++()
    {
        m_at += RecordSample::FileSize;
        return *this;
    }
    SampleReader operator++(int)
    {
        SampleReader before = *this;
        ++*this;
        return before;
    }
    // Equality compares positions only, so the end reader must lie exactly sampleCount records
    // past the start.
    bool operator==(const SampleReader& o) const { return m_at == o.m_at; }
    bool operator!=(const SampleReader& o) const { return m_at != o.m_at; }

private:
    const uint8_t* m_at;
};

} // namespace

bool layoutOf(const QByteArray& bytes, Layout& layout)
{
    const HeaderVariant variant = variantOf(bytes);
    const auto* base = reinterpret_cast<const uint8_t*>(bytes.constData());
    const qsizetype size = bytes.size();

    // Each bound is checked before the part it covers is read: the count's 2 bytes, then the
    // samples together with the dot count, then the dots. With a current header and n = 3, at
    // least Size + 2 + 3 samples + 2 bytes must be present before m is read.
    qsizetype at = headerSizeOf(variant);
    if (size < at + 2)
        return false;
    // n is at most 65535 and the products are taken in qsizetype, so the size checks cannot
    // overflow.
    const int n = LeBytes::readU16(base + at);
    at += 2;
    if (size < at + qsizetype(n) * RecordSample::FileSize + 2)
        return false;
    const uint8_t* samples = base + at;
    at += qsizetype(n) * RecordSample::FileSize;
    const int m = LeBytes::readU16(base + at);
    at += 2;
    if (size < at + qsizetype(m) * AnalysisDot::FileSize)
        return false;
    // layout is written only after every check passes, so a failed call leaves it untouched.
    layout.variant = variant;
    layout.header = headerOf(variant, base);
    layout.samples = samples;
    layout.sampleCount = n;
    layout.dots = base + at;
    layout.dotCount = m;
    return true;
}

bool readSamples(const QString& path, RecordHeader* header, const std::function<void(int count)>& begin,
                 const std::function<void(const uint8_t* records, int count)>& take)
{
    ReadFile::Stream file;
    if (file.open(path, kMaxFileSize) != ReadFile::Status::Read)
        return false;
    const auto readAll = [&file](uint8_t* into, qint64 size) {
        return file.read(reinterpret_cast<char*>(into), size) == size;
    };
    // The variant is told by the first five bytes; the header and the sample count follow.
    uint8_t head[RecordHeader::Size + 2];
    // Five bytes cover the longest prefix that variantOf compares, and every header variant is
    // longer than that.
    constexpr qint64 kVariantBytes = 5;
    if (!readAll(head, kVariantBytes))
        return false;
    const HeaderVariant variant =
        variantOf(QByteArray::fromRawData(reinterpret_cast<const char*>(head), kVariantBytes));
    const qint64 headerSize = headerSizeOf(variant);
    // The rest of the header and the 2-byte sample count fill head, which is sized for the largest
    // header, so older variants use only its front.
    if (!readAll(head + kVariantBytes, headerSize + 2 - kVariantBytes))
        return false;
    const int n = LeBytes::readU16(head + headerSize);
    // A file shorter than its counts say is refused before any sample is handed on, as
    // decode() refuses it.
    if (file.left() < qint64(n) * RecordSample::FileSize + 2)
        return false;
    // begin learns n only after the length check, so a caller can reserve for exactly n.
    begin(n);
    // 1365 records: 32 KiB, within the first-level cache.
    constexpr int kPiece = 1365;
    uint8_t piece[kPiece * RecordSample::FileSize];
    for (int at = 0; at < n;) {
        // The last piece is the short one: for n = 3000 the pieces are 1365, 1365 and 270.
        const int count = std::min(kPiece, n - at);
        if (!readAll(piece, qint64(count) * RecordSample::FileSize))
            return false;
        // piece is refilled on the next pass, so take must copy anything it keeps.
        take(piece, count);
        at += count;
    }
    uint8_t dotCount[2];
    // The dots are only checked to be present, never read, so a file decode() refuses for missing
    // dots is refused here too; *header is set only after this check.
    if (!readAll(dotCount, 2) || file.left() < qint64(LeBytes::readU16(dotCount)) * AnalysisDot::FileSize)
        return false;
    *header = headerOf(variant, head);
    return true;
}

bool decode(const QByteArray& bytes, Recording& record, HeaderVariant* variantOut)
{
    Layout layout;
    // layoutOf does all the bounds checks, so nothing below reads past bytes, and on failure
    // record is left as it was.
    if (!layoutOf(bytes, layout))
        return false;
    // Allocated once and each sample decoded straight into its place: a full record is 65535
    // samples, and reading many files (the figures of a whole folder) spent a fifth of its
    // time appending them one by one.
    QList<RecordSample> samples(SampleReader(layout.samples),
                                SampleReader(layout.samples + qsizetype(layout.sampleCount) * RecordSample::FileSize));
    QList<AnalysisDot> dots;
    // The dots are appended after one reserve of dotCount.
    dots.reserve(layout.dotCount);
    for (int i = 0; i < layout.dotCount; ++i)
        dots.append(AnalysisDot::read(layout.dots + qsizetype(i) * AnalysisDot::FileSize));

    // record is assigned only here, after every read has succeeded.
    record.header = layout.header;
    record.samples = std::move(samples);
    record.dots = std::move(dots);
    if (variantOut)
        *variantOut = layout.variant;
    return true;
}

bool salvage(const QByteArray& bytes, Recording& record, Salvage* info)
{
    Recording probe;
    // A file that decode() accepts is not cut short, so salvage declines it.
    if (decode(bytes, probe))
        return false;
    const HeaderVariant variant = variantOf(bytes);
    const qsizetype headerSize = headerSizeOf(variant);
    const auto* base = reinterpret_cast<const uint8_t*>(bytes.constData());
    const qsizetype size = bytes.size();
    // A header cut short leaves nothing to salvage.
    if (size < headerSize)
        return false;
    Salvage got;
    QList<RecordSample> samples;
    QList<AnalysisDot> dots;
    qsizetype at = headerSize;
    // Without two bytes after the header the count itself is cut: samplesPromised stays -1 and
    // only the header is kept.
    if (size >= at + 2) {
        got.samplesPromised = LeBytes::readU16(base + at);
        at += 2;
        // Only whole samples are taken: with 100 promised and room for 57.5 records, samplesRead
        // ends at 57.
        for (; got.samplesRead < got.samplesPromised && size - at >= RecordSample::FileSize; ++got.samplesRead) {
            samples.append(RecordSample::read(base + at));
            at += RecordSample::FileSize;
        }
        // Dots are looked for only when every promised sample was read, because otherwise the
        // bytes after the last whole sample belong to a sample and not to the dot count.
        if (got.samplesRead == got.samplesPromised && size >= at + 2) {
            got.dotsPromised = LeBytes::readU16(base + at);
            at += 2;
            for (; got.dotsRead < got.dotsPromised && size - at >= AnalysisDot::FileSize; ++got.dotsRead) {
                dots.append(AnalysisDot::read(base + at));
                at += AnalysisDot::FileSize;
            }
        }
    }
    // The header always comes from the file's first bytes, even when no sample could be read.
    record.header = headerOf(variant, base);
    record.samples = std::move(samples);
    record.dots = std::move(dots);
    if (info)
        *info = got;
    return true;
}

} // namespace RecordFile

bool SaveRecord(Recording& record, const QString& path, const OperatorInputs& inputs, double now, QString* error)
{
    // The name is set before encoding, so it stays set even when the write fails.
    record.fileName = path;
    // CollectHeader runs first so the written header carries the inputs and now.
    record.CollectHeader(inputs, now);
    QString encodeError;
    const QByteArray bytes = RecordFile::encode(record, &encodeError);
    // An empty result comes only from the count check, since any successful encode holds at least
    // a header.
    if (bytes.isEmpty()) {
        if (error)
            *error = encodeError;
        return false;
    }
    return SaveFile::writeWhole(path, bytes, error);
}

bool LoadRecord(Recording& record, const QString& path)
{
    // Cleared first, so a failed load leaves no samples or dots from an earlier record, while the
    // header keeps what it held.
    record.samples.clear();
    record.dots.clear();
    record.fileName = path;
    QByteArray bytes;
    if (!RecordFile::readBytes(path, &bytes))
        return false;
    return RecordFile::decode(bytes, record);
}

bool SalvageRecord(Recording& record, const QString& path, RecordFile::Salvage* info)
{
    QByteArray bytes;
    if (!RecordFile::readBytes(path, &bytes) || !RecordFile::salvage(bytes, record, info))
        return false;
    // With no file name and both flags cleared, the salvaged record counts as unsaved data and not
    // as the damaged file.
    record.fileName.clear();
    record.isNewRecord = false;
    record.savedOrLoaded = false;
    return true;
}
