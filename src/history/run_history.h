#pragma once

#include <memory>

#include <QDateTime>
#include <QObject>
#include <QThread>

#include "history/history_settings.h"
#include "history/run_catalog.h"

class ProgramPaths;
class Recording;
class QueueSender;

// The run history as the program uses it. The local SQLite file (data/history.db) is always
// there: it is the catalogue when no server is set, and with a server it keeps this
// station's runs and the queue of runs the server has not received yet. Saving a run never
// waits on the network: it goes into the local file at once, and a sender on a thread of
// its own passes the queue to the server, now and then again every half minute while the
// server cannot be reached. Each run reaches the server once: the server's (station,
// content hash) key turns a run sent twice (an answer lost, two programs sending) into one.
class RunHistory : public QObject
{
    Q_OBJECT
public:
    static constexpr int RetrySeconds = 30;

    RunHistory(const QString& localFile, const HistorySettings& settings, QObject* parent = nullptr);
    ~RunHistory() override;

    static QString localFileOf(const ProgramPaths& paths); // <program>/data/history.db
    static HistorySettings settingsOf(const ProgramPaths& paths);

    const HistorySettings& settings() const { return m_settings; }
    QString localFile() const { return m_localFile; }

    // Stores the run (its station set from the settings). False with the reason when the
    // local file cannot take it; the record file itself is saved either way.
    bool save(RunEntry entry, QString* error);
    // The run of a record just saved under `path` (automatic saves too): its bytes are read
    // back for the hash, its figures taken against `window`, the bench's trace added. The
    // one call the save path makes.
    bool saveRecord(const Recording& record, const QString& path, const ProcessWindow& window, const RunTrace& trace,
                    QString* error);
    // The status bar's text: "history: 3 runs waiting"; empty with none.
    static QString waitingText(int waiting);

    // Runs waiting for the server; 0 without one.
    int waiting() const;

    struct Cycles
    {
        int count = -1;           // -1: the history could not be asked
        bool stationOnly = false; // the server could not be reached: this station's runs only
    };
    Cycles heatCycles(const QString& serial, const QString& reference);

    // Opens the catalogue to read: the server's, else the local file's.
    bool openCatalogue(RunCatalog& catalog, QString* error) const;

    // The sender's work, on any thread with its own two connections: passes the queue on
    // until it is empty or the server fails. Returns the runs still waiting (-1 when the
    // local file cannot be read).
    static int sendQueued(RunCatalog& local, RunCatalog& server, QString* error);

public slots:
    void sendNow();

signals:
    void waitingChanged(int count);
    // The last send failed, in English (for the status bar's tooltip); empty once it works.
    void serverProblem(const QString& reason);

private:
    bool openLocal(QString* error);

    QString m_localFile;
    HistorySettings m_settings;
    RunCatalog m_local;
    RunCatalog m_server; // for the heat cycles asked on this thread
    QDateTime m_serverFailedAt;
    QThread m_thread;
    QueueSender* m_sender = nullptr;
};

// Lives on RunHistory's thread and owns its connections there.
class QueueSender : public QObject
{
    Q_OBJECT
public:
    QueueSender(const QString& localFile, const HistorySettings& settings);
    ~QueueSender() override;

public slots:
    void send();

signals:
    void sent(int waiting, const QString& error);

private:
    QString m_localFile;
    HistorySettings m_settings;
    std::unique_ptr<RunCatalog> m_local;
    std::unique_ptr<RunCatalog> m_server;
    class QTimer* m_retry = nullptr;
};
