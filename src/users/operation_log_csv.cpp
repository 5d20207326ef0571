#include "users/operation_log_csv.h"

#include <QStringList>

#include "records/record_header.h"
#include "users/users_io.h"

namespace {

QString csvField(const QString& s)
{
    if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n'))
        && !s.contains(QLatin1Char('\r')))
        return s;
    QString q = s;
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

} // namespace

QByteArray OperationLogCsv(const QList<OperationRecord>& entries)
{
    QString out = QStringLiteral("DateTime,Employee No.,Name,Department,Remark,Old PCB,New PCB\n");
    for (const OperationRecord& e : entries) {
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
