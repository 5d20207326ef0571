/*
 * Finds the help to open: the compiled help file for the language when it is there, else the HTML
 * guide.
 */
#include "shell/help_document.h"

#include <QFileInfo>

#include "shell/program_paths.h"

QString helpDocumentPath(const ProgramPaths& paths, Language lang)
{
    // Every language other than Chinese gets the English help.
    const bool chinese = lang == Language::Chinese;
    QString chm =
        paths.shippedDataFile(chinese ? QStringLiteral("Tamselhelpcn.CHM") : QStringLiteral("Tamselhelpen.CHM"));
    // isFile() is false for a missing path or a folder, and either falls back to the guide.
    if (QFileInfo(chm).isFile())
        return chm;
    return helpGuidePath(paths, lang);
}

QString helpGuidePath(const ProgramPaths& paths, Language lang)
{
    return paths.shippedDataFile(lang == Language::Chinese ? QStringLiteral("help/zh/index.html")
                                                           : QStringLiteral("help/en/index.html"));
}
