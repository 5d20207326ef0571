#pragma once

#include <QString>

class IniFile;

// Where the run history is kept, from the [History] section of data/CommConfig.ini:
//
//   [History]
//   Host=history.shop.lan     ; a PostgreSQL server; without it the history is the
//   Port=5432                 ;   SQLite file data/history.db of the program folder
//   Database=tamsel
//   User=station
//   PasswordFile=/etc/tamsel/history.pw  ; readable by its owner only; without it libpq's
//                                        ;   ~/.pgpass (or no password) is used
//   Station=Bench 3           ; the name this station's runs carry (default: host name)
//   CycleLimit=3              ; heat cycles a board may have before Begin asks
//
// Every key is read with a default; a Port that is no number is 5432.
struct HistorySettings
{
    static constexpr const char* Section = "History";
    static constexpr int DefaultPort = 5432;
    static constexpr int DefaultCycleLimit = 3; // reflow passes J-STD-020 allows a component

    QString host;
    int port = DefaultPort;
    QString database = QStringLiteral("tamsel");
    QString user;
    QString passwordFile;
    QString station;
    int cycleLimit = DefaultCycleLimit;

    bool usesServer() const { return !host.isEmpty(); }

    static HistorySettings read(const IniFile& ini);
    // The machine's host name, what a station is called unless Station says otherwise.
    static QString defaultStation();

    // The password of PasswordFile (its first line). Empty with no PasswordFile. False with
    // the reason when the file cannot be read or others than its owner may read it (a
    // password any account could read protects nothing).
    bool password(QString* password, QString* reason) const;
};
