#pragma once

#include <QString>

// Where the program's files are. Every path comes back with the platform's separators and
// without a final separator, except systemDir(), which ends with one.
class ProgramPaths
{
public:
    // Any directory, with or without a final separator. The program folder itself is decided
    // once, at start-up (ProgramLocation), and handed to every part: there is no default,
    // because the executable's folder is not the program folder of an installed Tamsel.
    //
    // `shippedDataDir` is where an installed Tamsel keeps the data it ships (report templates,
    // the user guide, sounds), read-only; empty for a program folder that holds its own.
    explicit ProgramPaths(const QString& programDir, const QString& shippedDataDir = QString());

    QString programDir() const { return m_programDir; }
    QString dataDir() const;                         // <program>/data
    QString fileDir() const;                         // <program>/file: record files by default
    QString paramBakDir() const;                     // <program>/ParamBAK
    QString settingsFile() const;                    // <program>/data/CommConfig.ini
    QString programFile(const QString& name) const;  // <program>/<name>, e.g. UserList.dat
    QString dataFile(const QString& name) const;     // <program>/data/<name>, e.g. model.irl
    QString paramBakFile(const QString& name) const; // <program>/ParamBAK/<name>
    // A file the program ships (print.frf, help/en/index.html, alarm.wav): the operators' own
    // copy in data/ when there is one, else the shipped one. A copy reached through a link does
    // not count (earlier packages linked the shipped files into data/, and the program reads
    // no file through a link).
    QString shippedDataFile(const QString& name) const;
    QString shippedDataDir() const { return m_shippedDataDir; }

    // The machine-wide directory of the password file: Windows' system directory, elsewhere
    // /var/lib/tamsel/system/; TAMSEL_SYSTEM_DIR overrides both when set and not blank. Blanks
    // around it are removed and a final separator is added when missing.
    static QString systemDir();
    static QString passwordFile(); // systemDir() + IRpaswd.ini

private:
    QString m_programDir;
    QString m_shippedDataDir;
};
