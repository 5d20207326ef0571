/*
 * Lets the user choose a save target, writes the operation log there and opens the written file
 * with the system's associated application. exportOperationRecord runs a modal save dialog and
 * passes the chosen path to exportOperationRecordTo. That function calls
 * writeOperationRecordExport and opens the file only if the write succeeded. The file's extension,
 * not the filter the user selected, decides which export routine runs.
 */
#include "ui/operation_record_export.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QUrl>

#include "shell/program_paths.h"
#include "users/operation_log.h"
#include "users/operation_log_csv.h"
#include "ui/translated_message_box.h"

namespace {

// The log behind `paths` written to `target`; a failure is reported, naming the file.
bool writeOperationRecordExport(QWidget* parent, const ProgramPaths& paths, const QString& target, Language language)
{
    UsersFileError error;
    // A .csv target gets UTF-8 CSV; anything else the tab-separated text.
    const QString log = operationLogFile(paths.programDir());
    const bool csv = target.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
    if (csv ? ExportOperationRecordCsv(log, target, &error) : ExportOperationRecord(log, target, language, &error))
        return true;
    // Names the file the error reports, or the target when the error carries no name, using native
    // separators.
    const QString file = QDir::toNativeSeparators(error.fileName.isEmpty() ? target : error.fileName);
    // Any kind other than ReadFailed is reported as a write failure.
    const QString text = error.kind == UsersFileError::ReadFailed
                             ? QCoreApplication::translate("OperationRecordExport", "Cannot read \"%1\": %2")
                             : QCoreApplication::translate("OperationRecordExport", "Cannot write \"%1\": %2");
    TranslatedMessageBox::error(parent, text.arg(file, error.detail));
    return false;
}

} // namespace

bool exportOperationRecord(QWidget* parent, const ProgramPaths& paths, Language language)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QString excel =
        QCoreApplication::translate("OperationRecordExport", "Excel file") + QStringLiteral("(*.xls)");
    const QString csv =
        QCoreApplication::translate("OperationRecordExport", "CSV file, UTF-8") + QStringLiteral(" (*.csv)");
    dialog.setNameFilters({excel, csv});
    dialog.setDefaultSuffix(QStringLiteral("xls"));
    // Switching the filter changes the default suffix, so a name typed without an extension under
    // the CSV filter gets ".csv" and the extension check then chooses CSV.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, csv](const QString& filter) {
        dialog.setDefaultSuffix(filter == csv ? QStringLiteral("csv") : QStringLiteral("xls"));
    });
    // Cancelling, or accepting with nothing selected, returns false without a message.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    return exportOperationRecordTo(parent, dialog.selectedFiles().constFirst(), paths, language);
}

bool exportOperationRecordTo(QWidget* parent, const QString& target, const ProgramPaths& paths, Language language)
{
    if (!writeOperationRecordExport(parent, paths, target, language))
        return false;
    // The result of opening is ignored: once the file is written the function returns true even if
    // no application opens it.
    QDesktopServices::openUrl(QUrl::fromLocalFile(target));
    return true;
}
