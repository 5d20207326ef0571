/*
 * Builds and recognizes the names of save temporaries: a dot, the file name, the marker and six
 * characters.
 */
#include "shell/save_file.h"

#include <QRegularExpression>

namespace SaveFile {

namespace {
const QString Marker = QStringLiteral(".tamsel-save-");
}

QString temporaryName(const QString& fileName, const QString& sixCharacters)
{
    return u'.' + fileName + Marker + sixCharacters;
}

bool isTemporaryName(const QString& fileName)
{
    static const QRegularExpression temporary(
        QRegularExpression::anchoredPattern(QStringLiteral("\\..+\\.tamsel-save-[A-Za-z0-9]{6}")));
    return temporary.match(fileName).hasMatch();
}

} // namespace SaveFile
