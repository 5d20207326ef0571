/*
 * Tries the data folder once by making a temporary file in it, and builds the operator's message
 * when that fails. dataFolderMessage runs tryFolder, then message; it adds the group command only
 * when the program folder is the platform's shared program directory.
 */
#include "shell/write_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryFile>

#include "shell/platform.h"
#include "shell/program_paths.h"

namespace WriteCheck {

QString tryFolder(const QString& folder)
{
    // A name no save and no operator uses; the file goes when `probe` does.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".tamsel-write-check-XXXXXX")));
    // QTemporaryFile fills in the XXXXXX and removes the file when `probe` goes out of scope, so a
    // success leaves nothing behind; when open() fails, its error text is the reason.
    if (!probe.open())
        return probe.errorString();
    return QString();
}

QString message(const QString& folder, const QString& reason, const QString& group, const QString& account)
{
    QString text =
        QCoreApplication::translate("WriteCheck", "Tamsel cannot write to the folder %1: %2.\n"
                                                  "Settings, profiles and records changed in this session cannot be "
                                                  "saved there.")
            .arg(QDir::toNativeSeparators(folder), reason);
    // An empty group leaves the text without the adduser advice.
    if (!group.isEmpty()) {
        text +=
            QLatin1Char('\n')
            + QCoreApplication::translate("WriteCheck", "The account %1 must be in the group \"%2\" of the station's "
                                                        "operators. An administrator adds it with\n"
                                                        "    sudo adduser %1 %2\n"
                                                        "then log in again.")
                  .arg(account, group);
    }
    return text;
}

QString dataFolderMessage(const ProgramPaths& paths)
{
    const QString folder = paths.dataDir();
    const QString reason = tryFolder(folder);
    if (reason.isEmpty())
        return QString();
    const QString shared = Platform::sharedProgramDirectory();
    // Both paths are cleaned before they are compared, so "/opt/x/" and "/opt/x" match; an empty
    // shared directory never counts as shared.
    const bool isShared = !shared.isEmpty() && QDir::cleanPath(paths.programDir()) == QDir::cleanPath(shared);
    return message(folder, reason, isShared ? Platform::stationGroup() : QString(), Platform::accountName());
}

} // namespace WriteCheck
