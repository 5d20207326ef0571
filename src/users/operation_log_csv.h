#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "users/operation_log.h"

// The operation log as UTF-8 CSV, what `tamsel-export oplog --csv` prints and the options
// dialog's export writes for a .csv target: the heading
// "DateTime,Employee No.,Name,Department,Remark,Old PCB,New PCB", then one line per entry with
// the date in ISO 8601; a field holding a comma, a quote or a line break is quoted, its quotes
// doubled. Lines end in "\n".
QByteArray OperationLogCsv(const QList<OperationRecord>& entries);

// Reads the log at `logPath` (missing: the heading only) and replaces `targetPath` with
// OperationLogCsv; as ExportOperationRecord otherwise.
bool ExportOperationRecordCsv(const QString& logPath, const QString& targetPath, UsersFileError* error = nullptr);
