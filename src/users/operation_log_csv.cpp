/*
 * Turns the operation log into UTF-8 CSV text and writes it to a target file. The export reads the
 * log with ReadOperationLog and hands the text to UsersIo::writeWhole, so a failed read writes
 * nothing.
 */
#include "users/operation_log_csv.h"

#include <QStringList>

#include "records/record_header.h"
#include "shell/csv_text.h"
#include "users/users_io.h"

QByteArray OperationLogCsv(const QList<OperationRecord>& entries)
{
    QString out = QStringLiteral("DateTime,Employee No.,Name,Department,Remark,Old PCB,New PCB\n");
    for (const OperationRecord& e : entries) {
        // The first column is the stored date converted to a date and time in ISO 8601; the six
        // texts follow in Field order.
        QStringList line{OleDate::toDateTime(e.dateTime).toString(Qt::ISODate)};
        for (int f = 0; f < OperationRecord::FieldCount; ++f)
            line << csvField(e.text(OperationRecord::Field(f)));
        out += line.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return out.toUtf8();
}

bool ExportOperationRecordCsv(const QString& logPath, const QString& targetPath, UsersFileError* error)
{
    QList<OperationRecord> entries;
    if (!ReadOperationLog(logPath, entries, error))
        return false;
    return UsersIo::writeWhole(targetPath, OperationLogCsv(entries), error);
}
