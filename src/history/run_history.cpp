/*
 * Keeps this station's runs in a local SQLite catalogue and, when the settings name a server,
 * forwards them through a queue in that file. save stores a run locally, then with a server also
 * queues it and asks the QueueSender to send; the sender lives on its own thread with its own two
 * connections and reports the waiting count and error through sent, which RunHistory passes on as
 * waitingChanged and serverProblem. heatCycles asks the server with a short timeout, adds runs
 * still queued here, and falls back to the local catalogue for a while after a failure. sendQueued
 * moves queued runs in batches, storing each on the server before taking it off the queue.
 */
#include "history/run_history.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTimer>

#include "shell/ini_file.h"
#include "shell/program_paths.h"
#include "shell/read_file.h"

namespace {
// Asking the server for heat cycles blocks Begin for at most this long, and after a failure
// the station's own runs answer for a while.
constexpr int kAskTimeoutSeconds = 2;
constexpr int kAskAgainAfterSeconds = 60;
} // namespace

// The sender has no parent so it can move to the worker thread; it is deleted on that thread when
// the thread finishes.
RunHistory::RunHistory(const QString& localFile, const HistorySettings& settings, QObject* parent)
    : QObject(parent)
    , m_localFile(localFile)
    , m_settings(settings)
{
    if (m_settings.usesServer()) {
        m_sender = new QueueSender(localFile, settings);
        m_sender->moveToThread(&m_thread);
        connect(&m_thread, &QThread::finished, m_sender, &QObject::deleteLater);
        // The connection has this object as context and crosses threads, so the lambda runs on
        // this object's thread.
        connect(m_sender, &QueueSender::sent, this, [this](int waitingRuns, const QString& error) {
            emit waitingChanged(waitingRuns);
            emit serverProblem(error);
        });
        m_thread.setObjectName(QStringLiteral("history sender"));
        m_thread.start();
        // A first send at start delivers whatever earlier sessions left in the queue.
        sendNow();
    }
}

RunHistory::~RunHistory()
{
    // Quitting and waiting first lets the sender be deleted on its thread before the QThread
    // member itself is destroyed.
    m_thread.quit();
    m_thread.wait();
}

QString RunHistory::localFileOf(const ProgramPaths& paths)
{
    return paths.dataFile(QStringLiteral("history.db"));
}

HistorySettings RunHistory::settingsOf(const ProgramPaths& paths)
{
    return HistorySettings::read(IniFile(paths.settingsFile()));
}

bool RunHistory::openLocal(QString* error)
{
    // Opened on first use; later calls reuse the connection.
    if (m_local.isOpen())
        return true;
    if (m_local.openFile(m_localFile))
        return true;
    if (error)
        *error = m_local.errorString();
    return false;
}

bool RunHistory::save(RunEntry entry, QString* error)
{
    // The station always comes from the settings, whatever the caller set.
    entry.station = m_settings.station;
    if (!openLocal(error))
        return false;
    // AlreadyThere is no failure: the same file saved again is not an error and is still queued
    // below.
    if (m_local.add(entry) == RunCatalog::Added::Failed) {
        *error = m_local.errorString();
        return false;
    }
    if (!m_settings.usesServer())
        return true;
    // A run is queued only once it is in the local catalogue.
    if (!m_local.enqueue(entry)) {
        *error = m_local.errorString();
        return false;
    }
    emit waitingChanged(waiting());
    sendNow();
    return true;
}

bool RunHistory::saveRecord(const Recording& record, const QString& path, const ProcessWindow& window,
                            const RunTrace& trace, QString* error)
{
    QByteArray bytes;
    QString reason;
    // The record file as it is on disk, so the hash is that of the file a later catalogue
    // run finds.
    if (ReadFile::readWhole(path, 64 * 1024 * 1024, &bytes, &reason) != ReadFile::Status::Read) {
        *error = QStringLiteral("Cannot read %1 back for the run history: %2").arg(path, reason);
        return false;
    }
    return save(RunEntry::of(record, path, bytes, window, trace), error);
}

QString RunHistory::waitingText(int waiting)
{
    if (waiting <= 0)
        return QString();
    // In the interface's language where the program has installed its translations.
    return waiting == 1 ? QCoreApplication::translate("RunHistory", "history: 1 run waiting")
                        : QCoreApplication::translate("RunHistory", "history: %1 runs waiting").arg(waiting);
}

// Without a server, or before the local file is open, nothing counts as waiting; a negative count
// from the catalogue is shown as 0.
int RunHistory::waiting() const
{
    if (!m_settings.usesServer() || !m_local.isOpen())
        return 0;
    return qMax(0, m_local.queued());
}

void RunHistory::sendNow()
{
    // A queued call, so send runs on the sender's thread and the caller does not wait for the
    // server.
    if (m_sender)
        QMetaObject::invokeMethod(m_sender, &QueueSender::send, Qt::QueuedConnection);
}

RunHistory::Cycles RunHistory::heatCycles(const QString& serial, const QString& reference)
{
    Cycles c;
    // Without a serial there is no board to count, so the answer is 0 at once.
    if (serial.trimmed().isEmpty()) {
        c.count = 0;
        return c;
    }
    if (m_settings.usesServer()) {
        // After a failure the server is left alone for kAskAgainAfterSeconds: failed at 10:00:00,
        // asked again from 10:01:00, with station-only counts in between.
        const bool mayAsk = !m_serverFailedAt.isValid()
                            || m_serverFailedAt.secsTo(QDateTime::currentDateTimeUtc()) >= kAskAgainAfterSeconds;
        // The connection is kept between calls; opening a new one waits at most
        // kAskTimeoutSeconds.
        if (mayAsk && (m_server.isOpen() || m_server.openServer(m_settings, kAskTimeoutSeconds))) {
            const int onServer = m_server.heatCycles(serial, reference);
            if (onServer >= 0) {
                m_serverFailedAt = QDateTime();
                // Runs still in the queue have heated the board too.
                int queuedHere = 0;
                // The limit takes the whole queue; runs already sent are off the queue, so none is
                // counted twice.
                if (openLocal(nullptr))
                    for (const auto& [id, e] : m_local.queuedRuns(1000000))
                        if (e.serial == serial.trimmed()
                            && (reference.trimmed().isEmpty() || e.reference == reference.trimmed()))
                            ++queuedHere;
                c.count = onServer + queuedHere;
                return c;
            }
            // A failed query drops the connection so the next try opens a new one.
            m_server.close();
        }
        m_serverFailedAt = QDateTime::currentDateTimeUtc();
        // stationOnly tells the caller the count covers this station's runs only.
        c.stationOnly = true;
    }
    if (openLocal(nullptr))
        c.count = m_local.heatCycles(serial, reference);
    return c;
}

bool RunHistory::openCatalogue(RunCatalog& catalog, QString* error) const
{
    const bool ok = m_settings.usesServer() ? catalog.openServer(m_settings) : catalog.openFile(m_localFile);
    if (!ok && error)
        *error = catalog.errorString();
    return ok;
}

// Returns the runs still queued; error is empty only when the queue was emptied.
int RunHistory::sendQueued(RunCatalog& local, RunCatalog& server, QString* error)
{
    for (;;) {
        const QList<QPair<qint64, RunEntry>> batch = local.queuedRuns(100);
        if (batch.isEmpty())
            break;
        // Taken by value because add sets the entry's id.
        for (auto [queueId, entry] : batch) {
            if (server.add(entry) == RunCatalog::Added::Failed) {
                *error = server.errorString();
                // Stops at the first failure; the rest stay queued in order for the next send.
                return local.queued();
            }
            // Stored (or there already): the key keeps a second send from counting twice, so
            // a crash between the two steps costs nothing.
            if (!local.dequeue(queueId)) {
                *error = local.errorString();
                return local.queued();
            }
        }
    }
    error->clear();
    return local.queued();
}

QueueSender::QueueSender(const QString& localFile, const HistorySettings& settings)
    : m_localFile(localFile)
    , m_settings(settings)
{}

QueueSender::~QueueSender() = default;

void QueueSender::send()
{
    // Created on the first send, which runs on the sender's thread, so the timer and both
    // catalogues belong to that thread.
    if (!m_retry) {
        m_retry = new QTimer(this);
        m_retry->setInterval(RunHistory::RetrySeconds * 1000);
        m_retry->setSingleShot(true);
        connect(m_retry, &QTimer::timeout, this, &QueueSender::send);
    }
    if (!m_local) {
        m_local = std::make_unique<RunCatalog>();
        m_server = std::make_unique<RunCatalog>();
    }
    QString error;
    // When the local file cannot be opened, 0 waiting is reported with the error.
    if (!m_local->isOpen() && !m_local->openFile(m_localFile)) {
        emit sent(0, m_local->errorString());
        return;
    }
    if (m_local->queued() == 0) {
        emit sent(0, QString());
        return;
    }
    int waiting = m_local->queued();
    // A connection kept from an earlier send may have died with a server restarted since:
    // it gets one fresh try at once.
    for (int attempt = m_server->isOpen() ? 2 : 1; attempt > 0; --attempt) {
        if (!m_server->isOpen() && !m_server->openServer(m_settings)) {
            error = m_server->errorString();
            break;
        }
        waiting = RunHistory::sendQueued(*m_local, *m_server, &error);
        if (error.isEmpty())
            break;
        m_server->close();
    }
    emit sent(qMax(0, waiting), error);
    // While runs remain, send runs again after RetrySeconds; the single-shot timer is started only
    // here.
    if (waiting > 0)
        m_retry->start();
}
