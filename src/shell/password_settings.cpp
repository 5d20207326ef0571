/*
 * Reads and writes the station's passwords and the inistoin flags in the IRPaswd section of the
 * password file through IniFile, each write going to disk at once. The constructor also records
 * why the file cannot be read, so callers can keep the station locked instead of taking the file
 * for one without passwords.
 */
#include "shell/password_settings.h"

#include <QCoreApplication>
#include <QDir>

#include "shell/platform.h"
#include "shell/program_paths.h"

namespace {
const QString kSection = QStringLiteral("IRPaswd");
} // namespace

PasswordSettings::PasswordSettings() : PasswordSettings(ProgramPaths::passwordFile()) {}

// Platform::unreadableReason is asked first; only when it gives nothing does the reader's own
// refusal (readReason) count, so either one makes the file unreadable.
PasswordSettings::PasswordSettings(const QString& iniPath)
    : m_file(iniPath)
    , m_unreadableReason(Platform::unreadableReason(iniPath))
{
    // A file the reader refused (too large, a link, a FIFO) holds passwords we cannot see:
    // taking it for a file without passwords would unlock the station.
    if (m_unreadableReason.isEmpty())
        m_unreadableReason = m_file.readReason();
}

QString PasswordSettings::unreadableMessage() const
{
    // Empty while readable() holds, so callers can show the message only when it has text.
    if (readable())
        return QString();
    return QCoreApplication::translate("PasswordSettings",
                                       "The password file %1 cannot be read: %2.\n"
                                       "The station stays locked and the profile table protected while it "
                                       "cannot be read.")
        .arg(QDir::toNativeSeparators(m_file.path()), m_unreadableReason);
}

QString PasswordSettings::login() const
{
    return m_file.readString(kSection, QStringLiteral("Login"));
}

bool PasswordSettings::setLogin(const QString& password)
{
    return m_file.writeString(kSection, QStringLiteral("Login"), password);
}

QString PasswordSettings::parameterPassword() const
{
    // The key name is spelled as the file stores it, blank included; IniFile keys may hold blanks.
    return m_file.readString(kSection, QStringLiteral("prameter protection list"));
}

bool PasswordSettings::setParameterPassword(const QString& password)
{
    return m_file.writeString(kSection, QStringLiteral("prameter protection list"), password);
}

bool PasswordSettings::inistoin() const
{
    // A missing key, or a value that is not an integer, reads as true.
    return m_file.readBool(kSection, QStringLiteral("inistoin"), true);
}

bool PasswordSettings::setInistoin(bool on)
{
    return m_file.writeBool(kSection, QStringLiteral("inistoin"), on);
}

bool PasswordSettings::setInistoin2(bool on)
{
    return m_file.writeBool(kSection, QStringLiteral("inistoin2"), on);
}
