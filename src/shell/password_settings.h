#pragma once

#include <QString>

#include "shell/ini_file.h"

// Typed access to IRpaswd.ini in the system directory, section IRPaswd.
//
// | Key                      | Type    | Default | Getter / setter                        |
// |--------------------------|---------|---------|----------------------------------------|
// | Login                    | string  | ""      | login / setLogin                       |
// | prameter protection list | string  | ""      | parameterPassword / setParameterPassword |
// | inistoin                 | boolean | true    | inistoin / setInistoin: first start    |
// | inistoin2                | boolean | -       | setInistoin2 (written, never read)     |
//
// Passwords are kept exactly as typed.
//
// A file that exists but cannot be read (an account outside the station's group, a folder in
// its place) is not a file without passwords: readable() is false and the callers keep the
// station and the profile table locked.
class PasswordSettings
{
public:
    PasswordSettings(); // ProgramPaths::passwordFile()
    explicit PasswordSettings(const QString& iniPath);

    IniFile& file() { return m_file; }
    QString errorString() const { return m_file.errorString(); }

    bool readable() const { return m_unreadableReason.isEmpty(); }
    // When the file cannot be read: the message for operators, naming the file and saying
    // that the protections stay on.
    QString unreadableMessage() const;

    QString login() const;
    [[nodiscard]] bool setLogin(const QString& password);
    QString parameterPassword() const;
    [[nodiscard]] bool setParameterPassword(const QString& password);
    bool inistoin() const;
    [[nodiscard]] bool setInistoin(bool on);
    [[nodiscard]] bool setInistoin2(bool on);

private:
    IniFile m_file;
    QString m_unreadableReason;
};
