/*
 * Reads, appends to and exports a binary log of fixed-size operation entries. Each entry holds a
 * date stored as a double, then FieldCount text slots, each a length byte followed by ANSI bytes.
 * Appending reads the whole file, drops any trailing partial entry, adds one entry and rewrites
 * the file. Export reads the log and turns it into tab-separated ANSI text with CRLF line ends.
 */
#include "users/operation_log.h"

#include <cmath>
#include <cstring>

#include <QDir>

#include "records/header_display.h"
#include "records/le_bytes.h"
#include "records/record_header.h"
#include "shell/text_codec.h"
#include "users/users_io.h"

namespace {

// Texts start right after the eight-byte double holding the date.
constexpr int kTextsAt = 8;
// Each slot is the length byte plus the text area; field f starts at 8 + f * 64, so field 2 starts
// at byte 136.
constexpr int kFieldSize = 64;

const char* const kHeadingEnglish = "DateTime\tEmployee No.\tName\tDepartment\tRemark\tOld PCB\tNew PCB";

QByteArray fieldBytes(const uint8_t* field)
{
    int len = field[0];
    // A length byte above kTextBytes is clamped, so a damaged entry never reads past its own slot.
    if (len > OperationRecord::kTextBytes)
        len = OperationRecord::kTextBytes;
    return QByteArray(reinterpret_cast<const char*>(field + 1), len);
}

} // namespace

QString OperationRecord::text(Field f) const
{
    return TextCodec::fromAnsi(fields[f]);
}

OperationRecord OperationRecord::fromBytes(const uint8_t* bytes)
{
    OperationRecord r;
    r.dateTime = LeBytes::readF64(bytes);
    for (int f = 0; f < FieldCount; ++f)
        r.fields[f] = fieldBytes(bytes + kTextsAt + f * kFieldSize);
    return r;
}

void OperationRecord::toBytes(uint8_t* bytes) const
{
    // Zeroing first leaves the unused part of each slot as zero bytes.
    std::memset(bytes, 0, kSize);
    LeBytes::writeF64(bytes, dateTime);
    for (int f = 0; f < FieldCount; ++f) {
        uint8_t* field = bytes + kTextsAt + f * kFieldSize;
        const QByteArray& text = fields[f];
        // Texts longer than kTextBytes are cut, so the length always fits its byte and the slot.
        const int len = text.size() > kTextBytes ? kTextBytes : int(text.size());
        field[0] = static_cast<uint8_t>(len);
        std::memcpy(field + 1, text.constData(), static_cast<size_t>(len));
    }
}

QString operationLogFile(const QString& programDir)
{
    return QDir(programDir).filePath(QStringLiteral("data/OpRec.dat"));
}

bool ReadOperationLog(const QString& logPath, QList<OperationRecord>& entries, UsersFileError* error, QString* damage)
{
    entries.clear();
    if (damage)
        damage->clear();
    QByteArray bytes;
    // A missing file is handled by UsersIo::readIfExists; only a failure it reports stops the
    // read.
    if (!UsersIo::readIfExists(logPath, OperationRecord::kSize, bytes, error))
        return false;
    const int count = int(bytes.size() / OperationRecord::kSize);
    entries.reserve(count);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    for (int i = 0; i < count; ++i) {
        const uint8_t* entry = data + i * OperationRecord::kSize;
        entries.append(OperationRecord::fromBytes(entry));
        // Only the first problem is described; once damage is set, or when no damage text is
        // wanted, the checks are skipped, but every entry is still returned.
        if (!damage || !damage->isEmpty())
            continue;
        if (!std::isfinite(entries.last().dateTime) || !OleDate::toDateTime(entries.last().dateTime).isValid())
            *damage = QStringLiteral("entry %1 has no valid date").arg(i + 1);
        for (int f = 0; f < OperationRecord::FieldCount && damage->isEmpty(); ++f) {
            // The raw length byte is checked here because fieldBytes has already clamped the
            // stored copy.
            if (entry[kTextsAt + f * kFieldSize] > OperationRecord::kTextBytes)
                *damage = QStringLiteral("entry %1 has a text length of %2 bytes (at most 63)")
                              .arg(i + 1)
                              .arg(entry[kTextsAt + f * kFieldSize]);
        }
    }
    // Leftover bytes are ignored as entries and reported only when no earlier damage was found.
    const int rest = int(bytes.size() % OperationRecord::kSize);
    if (damage && damage->isEmpty() && rest != 0)
        *damage =
            QStringLiteral("%1 bytes after the last whole entry of %2 bytes").arg(rest).arg(OperationRecord::kSize);
    return true;
}

bool AppendOperationRecord(const QString& logPath, const OperationTexts& texts, const QDateTime& when,
                           UsersFileError* error)
{
    QByteArray bytes;
    if (!UsersIo::readIfExists(logPath, OperationRecord::kSize, bytes, error))
        return false;
    // A trailing partial entry is dropped so that the new entry starts on a whole-entry boundary;
    // for example, three entries plus 5 bytes keeps the three entries.
    bytes.truncate(bytes.size() - bytes.size() % OperationRecord::kSize);

    OperationRecord entry;
    entry.dateTime = OleDate::fromDateTime(when);
    const QString* source[OperationRecord::FieldCount] = {&texts.employeeNo, &texts.name,       &texts.department,
                                                          &texts.remark,     &texts.oldProfile, &texts.newProfile};
    for (int f = 0; f < OperationRecord::FieldCount; ++f)
        entry.fields[f] = TextCodec::toAnsiCut(*source[f], OperationRecord::kTextBytes);
    QByteArray added(OperationRecord::kSize, '\0');
    entry.toBytes(reinterpret_cast<uint8_t*>(added.data()));
    bytes += added;
    // The whole file is written again, with the old entries and the new one.
    return UsersIo::writeWhole(logPath, bytes, error);
}

bool AppendOperationRecord(const QString& logPath, const OperationTexts& texts, UsersFileError* error)
{
    // Stamps the entry with the local current time.
    return AppendOperationRecord(logPath, texts, QDateTime::currentDateTime(), error);
}

QString operationDateText(double dateTime)
{
    return HeaderDisplay::formatDate(dateTime);
}

QByteArray OperationLogText(const QList<OperationRecord>& entries, Language language)
{
    const QByteArray crlf("\r\n");
    QByteArray out = language == Language::English
                         ? QByteArray(kHeadingEnglish)
                         : TextCodec::toAnsi(QStringLiteral("日期\t工号\t姓名\t部门\t备注\t旧流程\t新流程"));
    out += crlf;
    for (const OperationRecord& e : entries) {
        out += TextCodec::toAnsi(operationDateText(e.dateTime));
        // Fields are written as their stored ANSI bytes, unconverted, each preceded by a tab after
        // the date.
        for (const QByteArray& field : e.fields) {
            out += '\t';
            out += field;
        }
        out += crlf;
    }
    return out;
}

bool ExportOperationRecord(const QString& logPath, const QString& targetPath, Language language, UsersFileError* error)
{
    QList<OperationRecord> entries;
    // No damage text is requested, so damaged entries are exported as they were read.
    if (!ReadOperationLog(logPath, entries, error))
        return false;
    return UsersIo::writeWhole(targetPath, OperationLogText(entries, language), error);
}
