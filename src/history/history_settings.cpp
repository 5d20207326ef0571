/*
 * Reads the [History] keys of an IniFile into a HistorySettings, trimming every text and restoring
 * the default for a missing, blank or out-of-range value. password() is asked separately, when a
 * server connection is made.
 */
#include "history/history_settings.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include "shell/ini_file.h"
#include "shell/read_file.h"

HistorySettings HistorySettings::read(const IniFile& ini)
{
    HistorySettings s;
    const QString section = QLatin1String(Section);
    s.host = ini.readString(section, QStringLiteral("Host")).trimmed();
    s.port = ini.readInteger(section, QStringLiteral("Port"), DefaultPort);
    // Only 1 to 65535 are ports; zero, negative or larger values fall back to 5432.
    if (s.port <= 0 || s.port > 65535)
        s.port = DefaultPort;
    s.database = ini.readString(section, QStringLiteral("Database"), s.database).trimmed();
    // A Database key of blanks trims to empty and still gets the default name.
    if (s.database.isEmpty())
        s.database = QStringLiteral("tamsel");
    s.user = ini.readString(section, QStringLiteral("User")).trimmed();
    s.passwordFile = ini.readString(section, QStringLiteral("PasswordFile")).trimmed();
    s.station = ini.readString(section, QStringLiteral("Station")).trimmed();
    if (s.station.isEmpty())
        s.station = defaultStation();
    s.cycleLimit = ini.readInteger(section, QStringLiteral("CycleLimit"), DefaultCycleLimit);
    // A limit below one is replaced by the default of 3.
    if (s.cycleLimit < 1)
        s.cycleLimit = DefaultCycleLimit;
    return s;
}

QString HistorySettings::defaultStation()
{
    const QString name = QSysInfo::machineHostName();
    return name.isEmpty() ? QStringLiteral("station") : name;
}

bool HistorySettings::password(QString* password, QString* reason) const
{
    // Cleared first, so the no-file case and every false return leave it empty.
    password->clear();
    if (passwordFile.isEmpty())
        return true;
#ifndef Q_OS_WIN
    const QFileInfo info(passwordFile);
    // Any group or other bit, read or write, refuses the file; a missing file is left to readWhole
    // below.
    if (info.exists()
        && (info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther))) {
        *reason = QStringLiteral("%1 may be read or changed by other accounts; make it readable by its owner only "
                                 "(chmod 600)")
                      .arg(passwordFile);
        return false;
    }
#endif
    QByteArray bytes;
    QString why;
    if (ReadFile::readWhole(passwordFile, 4096, &bytes, &why) != ReadFile::Status::Read) {
        *reason = QStringLiteral("Cannot read %1: %2").arg(passwordFile, why);
        return false;
    }
    // Only the first line is the password; trimmed() also drops blanks around it and a carriage
    // return before the line end.
    const int end = bytes.indexOf('\n');
    *password = QString::fromUtf8(end < 0 ? bytes : bytes.left(end)).trimmed();
    return true;
}
