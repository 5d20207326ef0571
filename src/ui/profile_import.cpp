/*
 * Imports a parameter file in steps, each of which can end the import: an open dialog for one
 * existing *.irl file, a confirmation showing its absolute path, the copy through
 * copyParameterFile, then a notice. Only after a successful copy is the session told not to save
 * its table on exit. A cancelled, declined or failed import therefore leaves that setting
 * unchanged.
 */
#include "ui/profile_import.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "shell/station_session.h"
#include "ui/translated_message_box.h"

bool ImportParameters(QWidget* parent, const ProfileFilePaths& paths, StationSession& session)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QCoreApplication::translate("ProfileImport", "Parameter File") + QStringLiteral(" (*.irl)"));
    dialog.setDefaultSuffix(QStringLiteral("irl"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    return importParameterFile(parent, dialog.selectedFiles().constFirst(), paths, session);
}

bool importParameterFile(QWidget* parent, const QString& fileName, const ProfileFilePaths& paths,
                         StationSession& session)
{
    // The confirmation shows the absolute path with native separators, even when the dialog
    // returned a relative one.
    const QString full = QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
    if (!TranslatedMessageBox::confirm(
            parent,
            QCoreApplication::translate("ProfileImport", "Are you sure Import parameters from \"%1\"?").arg(full)))
        return false;
    // A failed copy returns false with no message shown here.
    if (!copyParameterFile(fileName, paths))
        return false;
    TranslatedMessageBox::information(
        parent,
        QCoreApplication::translate(
            "ProfileImport", "Successful  import  parameters , the  program  will  be  terminate , restart  please!"));
    // Shutdown must not write the current table over the imported file.
    session.setSaveTableOnExit(false);
    return true;
}
