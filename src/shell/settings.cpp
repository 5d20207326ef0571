/*
 * Gives typed access to the program's settings file. Each getter reads one key of the Comm, Option
 * or Ports section, or of a per-language section, with a default for an absent key. Each setter
 * writes the key back and returns whether the write succeeded. Static helpers turn a stored port
 * index into a COM name and a stored baud-rate index into a rate.
 */
#include "shell/settings.h"

#include "shell/platform.h"
#include "shell/program_paths.h"

namespace {
const QString kComm = QStringLiteral("Comm");
const QString kOption = QStringLiteral("Option");
const QString kPorts = QStringLiteral("Ports");
} // namespace

double usableSamplingInterval(double seconds)
{
    // Raises any smaller interval, zero and negatives included, to MinSamplingInterval.
    return seconds >= MinSamplingInterval ? seconds : MinSamplingInterval;
}

Settings::Settings(const ProgramPaths& paths) : m_file(paths.settingsFile()) {}

Settings::Settings(const QString& iniPath) : m_file(iniPath) {}

int Settings::commPort() const
{
    // A zero-based port index: 0 names COM1.
    return m_file.readInteger(kComm, QStringLiteral("CommPort"), 0);
}

bool Settings::setCommPort(int index)
{
    return m_file.writeInteger(kComm, QStringLiteral("CommPort"), index);
}

int Settings::bautrate() const
{
    // Defaults to 3, which baudRateFor turns into 19200.
    return m_file.readInteger(kComm, QStringLiteral("BAUTRATE"), 3);
}

bool Settings::setBautrate(int index)
{
    return m_file.writeInteger(kComm, QStringLiteral("BAUTRATE"), index);
}

int Settings::baudRateFor(int bautrate)
{
    // Only index 0 gives 9600; every other index, 3 included, gives 19200.
    return bautrate == 0 ? 9600 : 19200;
}

QString Settings::portName(int commPort)
{
    // 64 bits, so that a stored 2147483647 names a port instead of overflowing.
    return QStringLiteral("COM%1").arg(static_cast<qint64>(commPort) + 1);
}

QString Settings::portDevice(int commPort) const
{
    const QString name = portName(commPort);
    // The Ports key named after the COM name (COM3 for index 2) is trimmed and handed to
    // Platform::serialDevice with the port number.
    return Platform::serialDevice(static_cast<qint64>(commPort) + 1, m_file.readString(kPorts, name).trimmed());
}

QString Settings::portMapping(int commPort) const
{
    return m_file.readString(kPorts, portName(commPort)).trimmed();
}

bool Settings::setPortMapping(int commPort, const QString& device)
{
    return m_file.writeString(kPorts, portName(commPort), device);
}

bool Settings::portMappingUsed()
{
    const QString probe = QStringLiteral("/dev/probe");
    // Counts the mapping as used when serialDevice hands the given device text back unchanged.
    return Platform::serialDevice(1, probe) == probe;
}

int Settings::language() const
{
    return m_file.readInteger(kOption, QStringLiteral("language"), 1);
}

bool Settings::setLanguage(int value)
{
    return m_file.writeInteger(kOption, QStringLiteral("language"), value);
}

int Settings::lineWidth() const
{
    // Defaults to 1, which lineWidthFromSetting reads as Small.
    return m_file.readInteger(kOption, QStringLiteral("LineWidth"), 1);
}

bool Settings::setLineWidth(int value)
{
    return m_file.writeInteger(kOption, QStringLiteral("LineWidth"), value);
}

bool Settings::quickUpdate() const
{
    return m_file.readBool(kOption, QStringLiteral("QuickUpdate"), false);
}

bool Settings::setQuickUpdate(bool on)
{
    return m_file.writeBool(kOption, QStringLiteral("QuickUpdate"), on);
}

int Settings::currentLc() const
{
    // Defaults to -1 when the key is absent.
    return m_file.readInteger(kOption, QStringLiteral("CurrentLc"), -1);
}

bool Settings::setCurrentLc(int index)
{
    return m_file.writeInteger(kOption, QStringLiteral("CurrentLc"), index);
}

QString Settings::userCode() const
{
    return m_file.readString(kOption, QStringLiteral("User_Code"));
}

bool Settings::setUserCode(const QString& employeeNumber)
{
    return m_file.writeString(kOption, QStringLiteral("User_Code"), employeeNumber);
}

QString Settings::savePath() const
{
    return m_file.readString(kOption, QStringLiteral("savePath"));
}

bool Settings::setSavePath(const QString& path)
{
    return m_file.writeString(kOption, QStringLiteral("savePath"), path);
}

double Settings::intrals() const
{
    // The stored value, or 1.0 when absent, goes through usableSamplingInterval before it is used.
    return usableSamplingInterval(m_file.readFloat(kOption, QStringLiteral("intrals"), 1.0));
}

bool Settings::setIntrals(const QString& text)
{
    // Stored as the caller's text, so the caller decides its formatting; intrals() reads it back
    // as a float.
    return m_file.writeString(kOption, QStringLiteral("intrals"), text);
}

bool Settings::changePcbMode() const
{
    return m_file.readBool(kOption, QStringLiteral("ChangePCBMode"), false);
}

bool Settings::setChangePcbMode(bool on)
{
    return m_file.writeBool(kOption, QStringLiteral("ChangePCBMode"), on);
}

QString Settings::currUser() const
{
    return m_file.readString(kOption, QStringLiteral("CurrUser"));
}

bool Settings::setCurrUser(const QString& employeeNumber)
{
    // Blanks around a value are not part of it when the file is read, and the file refuses
    // them: the number is stored as it reads back.
    return m_file.writeString(kOption, QStringLiteral("CurrUser"), employeeNumber.trimmed());
}

QString Settings::celsiusText(int languageId) const
{
    // The section is named by the language id as a number, [2] for id 2; an absent key gives the
    // degree sign and C.
    return m_file.readString(QString::number(languageId), QStringLiteral("sheshi"), QStringLiteral("\u00B0C"));
}

QString Settings::fahrenheitText(int languageId) const
{
    // The same section as celsiusText; an absent key gives the degree sign and F.
    return m_file.readString(QString::number(languageId), QStringLiteral("huashi"), QStringLiteral("\u00B0F"));
}
