/*
 * Converts the options dialog's values to and from what Settings stores: the sampling interval's
 * list index and text, and the save folder with its trailing separator. write stores the three
 * values one after another.
 */
#include "shell/option_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "shell/settings.h"

namespace OptionSettings {

QStringList samplingIntervalItems()
{
    return {QStringLiteral("0.5"), QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2"),
            QStringLiteral("2.5"), QStringLiteral("3"), QStringLiteral("3.5"), QStringLiteral("4"),
            QStringLiteral("4.5"), QStringLiteral("5")};
}

int samplingIntervalIndex(float seconds)
{
    // QString::number gives the shortest form, so 1.0f reads "1" and 1.5f "1.5", as the items are
    // written; a value not in the list gives -1.
    return int(samplingIntervalItems().indexOf(QString::number(double(seconds))));
}

std::optional<float> samplingIntervalFromText(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    // The C form "1.5" is tried first, then the system locale's, such as "1,5" where that is its
    // decimal form.
    double value = QLocale::c().toDouble(t, &ok);
    if (!ok)
        value = QLocale::system().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return float(usableSamplingInterval(value));
}

static bool endsWithSeparator(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QDir::separator());
}

QString withSeparator(const QString& dir)
{
    const QString native = QDir::toNativeSeparators(dir);
    return native.isEmpty() || endsWithSeparator(native) ? native : native + QDir::separator();
}

QString savePathToStore(const QString& text)
{
    // Only a folder that exists gets the separator; text naming a file, or nothing that exists, is
    // stored as typed.
    if (text.isEmpty() || endsWithSeparator(text) || !QFileInfo(text).isDir())
        return text;
    return text + QDir::separator();
}

bool write(Settings& settings, bool changePcbMode, const QString& intervalText, const QString& savePathText)
{
    // && stops at the first setter that fails, so the values after it are not written.
    return settings.setChangePcbMode(changePcbMode) && settings.setIntrals(intervalText)
           && settings.setSavePath(savePathToStore(savePathText));
}

} // namespace OptionSettings
