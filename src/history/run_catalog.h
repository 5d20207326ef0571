#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "history/run_entry.h"

struct HistorySettings;

// Which runs a list, a count or a control chart takes. Empty fields do not filter; texts
// match exactly (a serial is a serial); dates are the record's own, both ends included.
struct RunFilter
{
    QDate from;
    QDate to;
    QString board;
    QString serial;
    QString reference;
    QString component;
    QString operatorName;
    QString station;
    QString verdict;
    QString profile; // the record's headline (the profile's name)
    int limit = -1;  // the newest `limit` runs; -1 for all
};

// The run history's tables in one database: a SQLite file or a PostgreSQL server, the same
// schema in both. One row per run; (station, content hash) is unique, so a run given twice
// (a queue sent again after a lost answer, a folder catalogued twice) is stored once.
//
// The schema carries its version (table schema_version) and is brought up to date when the
// database is opened; a database of a newer version is refused rather than written by a
// program that does not know its tables.
//
// One object is one connection, used on the thread that opened it.
class RunCatalog
{
public:
    static constexpr int SchemaVersion = 3;

    RunCatalog();
    ~RunCatalog();
    RunCatalog(const RunCatalog&) = delete;
    RunCatalog& operator=(const RunCatalog&) = delete;

    // The SQLite file (made when missing). `upTo` is for tests of the migrations.
    bool openFile(const QString& path, int upTo = SchemaVersion);
    // The server of the settings; gives up after connectTimeout seconds.
    bool openServer(const HistorySettings& settings, int connectTimeout = 5, int upTo = SchemaVersion);
    bool isOpen() const;
    bool isServer() const { return m_server; }
    void close();
    // What went wrong last, in English (the driver's own text included).
    QString errorString() const { return m_error; }
    // The connection's name, for tests that look at the tables themselves.
    QString connectionName() const { return m_connection; }

    int schemaVersion() const;

    enum class Added { Added, AlreadyThere, Failed };
    Added add(RunEntry& entry); // sets entry.id when added
    // Which fields of a run a list reads. List: what the history window shows and opens a
    // run by (its key, station, file, date, operator, board, component, serial, reference,
    // outcome, kind, unit, index, verdict, peak and heat cycle); the hash, the sampling, the
    // profile, the process window and the other figures stay empty.
    enum class Fields { All, List };
    // The runs the filter takes, newest first, each with its heat cycle.
    QList<RunEntry> runs(const RunFilter& filter, Fields fields = Fields::All) const;
    int count(const RunFilter& filter) const;
    // Heat cycles a board has had: its runs, and with a reference only those on that
    // component. -1 when the database could not be asked.
    int heatCycles(const QString& serial, const QString& reference) const;

    // One figure of the runs the filter takes, oldest first, in Celsius units.
    struct Point
    {
        qint64 id = 0;
        QDateTime recordedAt;
        QString serial;
        double value = 0;
    };
    QList<Point> figureSeries(ProcessFigure figure, const RunFilter& filter) const;

    // The local queue of runs waiting for the server (kept in the SQLite file).
    bool enqueue(const RunEntry& entry);
    int queued() const;
    QList<QPair<qint64, RunEntry>> queuedRuns(int limit = 100) const;
    bool dequeue(qint64 queueId);

    // The column a figure is kept in: "f_peak", "f_timeAboveLiquidus", ...
    static QString figureColumn(ProcessFigure figure);

private:
    bool open(int upTo);
    bool migrate(int upTo);
    bool fail(const QString& what, const QString& driverText);
    QString whereClause(const RunFilter& filter, QStringList* binds) const;
    void countHeatCycles(QList<RunEntry>* list) const;

    QString m_connection;
    bool m_server = false;
    mutable QString m_error;
};
