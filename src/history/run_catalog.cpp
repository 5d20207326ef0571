/*
 * Keeps the run history in SQL through QSqlDatabase, either a local SQLite file or a PostgreSQL
 * server, under one named connection per RunCatalog. openFile or openServer first closes any
 * connection, opens a new one and brings the schema up to the requested version inside one locked
 * transaction; every other method then looks the connection up by name and runs its own query. add
 * and enqueue bind the columns in runColumns() order, runs and figureSeries read them back with
 * filters built by whereClause, and runs finishes with a second query that counts heat cycles.
 * Failures leave their text in m_error.
 */
#include "history/run_catalog.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "history/history_settings.h"
#include "records/figure_texts.h"

namespace {

// Fixed-width and zero-padded, so comparing or sorting the stored texts orders them as the times
// they name; the date filters and every ORDER BY recorded_at rely on that.
const QString kDateFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

// Declared ahead because JsonTexts, above its definition, parses with it.
QJsonObject jsonObject(const QString& text);

// The stored date text back as a date: the fixed layout read by hand, since a list of
// thousands of runs would spend most of its time in QDateTime's general parser.
QDateTime storedDate(const QString& text)
{
    // Reads `count` digits from `at` into *value; any non-digit makes the fast path give up.
    auto digits = [&](int at, int count, int* value) {
        int v = 0;
        for (int i = at; i < at + count; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                return false;
            v = v * 10 + (c - u'0');
        }
        *value = v;
        return true;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, ms = 0;
    // Exactly 23 characters with the separators in place; anything else, such as the empty text
    // add() stores for an invalid date, goes to the general parser with the same format.
    if (text.size() != 23 || text.at(4) != u'-' || text.at(7) != u'-' || text.at(10) != u'T' || text.at(13) != u':'
        || text.at(16) != u':' || text.at(19) != u'.' || !digits(0, 4, &y) || !digits(5, 2, &mo) || !digits(8, 2, &d)
        || !digits(11, 2, &h) || !digits(14, 2, &mi) || !digits(17, 2, &sec) || !digits(20, 3, &ms))
        return QDateTime::fromString(text, kDateFormat);
    return QDateTime(QDate(y, mo, d), QTime(h, mi, sec, ms));
}

// The JSON columns (profile, process window) of a list repeat from run to run: each text is
// parsed once.
class JsonTexts
{
public:
    // Only the previous text is remembered, so equal texts save a parse only when they arrive in
    // consecutive rows.
    QJsonObject operator()(const QString& text)
    {
        // m_parsed makes the first call parse even when its text equals the default m_lastText.
        if (text != m_lastText || m_parsed == 0) {
            m_lastText = text;
            m_last = jsonObject(text);
            ++m_parsed;
        }
        return m_last;
    }

private:
    QString m_lastText;
    QJsonObject m_last;
    int m_parsed = 0;
};

// Every column of a run but the key, in the order add() binds them and runs() reads them.
QStringList runColumns()
{
    // These twenty columns come first, then one per process figure in kProcessFigures order, the
    // same order migrationStep() creates them in.
    QStringList c{QStringLiteral("station"),         QStringLiteral("content_hash"),   QStringLiteral("file_path"),
                  QStringLiteral("recorded_at"),     QStringLiteral("operator_name"),  QStringLiteral("board"),
                  QStringLiteral("component"),       QStringLiteral("serial"),         QStringLiteral("component_ref"),
                  QStringLiteral("outcome"),         QStringLiteral("desoldering"),    QStringLiteral("celsius"),
                  QStringLiteral("sample_interval"), QStringLiteral("sample_count"),   QStringLiteral("profile"),
                  QStringLiteral("headline"),        QStringLiteral("process_window"), QStringLiteral("window_index"),
                  QStringLiteral("verdict"),         QStringLiteral("catalogued_at")};
    for (ProcessFigure f : kProcessFigures)
        c << RunCatalog::figureColumn(f);
    return c;
}

// A null QString binds as SQL NULL; an empty text is stored as ''.
QString notNull(const QString& s)
{
    // Every text column of runs and queue is NOT NULL, so a null text would make the insert fail;
    // it becomes the empty text instead.
    return s.isNull() ? QString(QLatin1String("")) : s;
}

QVariant nullableDouble(std::optional<double> v)
{
    // A null QVariant typed as double, so the driver binds SQL NULL for a missing figure or window
    // index.
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<double>());
}

std::optional<double> optionalOf(const QVariant& v)
{
    // Inverse of nullableDouble: SQL NULL read back is nullopt, any other value its double.
    return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
}

QString jsonText(const QJsonObject& o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QJsonObject jsonObject(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// The schema, one step per version. A step only adds: tables, columns, indexes.
QStringList migrationStep(int version, bool server)
{
    // SQLite's INTEGER PRIMARY KEY and PostgreSQL's BIGSERIAL both number new rows themselves, so
    // add() never binds the id.
    const QString key = server ? QStringLiteral("id BIGSERIAL PRIMARY KEY") : QStringLiteral("id INTEGER PRIMARY KEY");
    switch (version) {
    case 1: {
        QString runs =
            QStringLiteral("CREATE TABLE runs (") + key
            + QStringLiteral(", station TEXT NOT NULL, content_hash TEXT NOT NULL, file_path TEXT NOT NULL,"
                             " recorded_at TEXT NOT NULL, operator_name TEXT NOT NULL, board TEXT NOT NULL,"
                             " component TEXT NOT NULL, serial TEXT NOT NULL, component_ref TEXT NOT NULL,"
                             " outcome TEXT NOT NULL, desoldering INTEGER NOT NULL, celsius INTEGER NOT NULL,"
                             " sample_interval DOUBLE PRECISION NOT NULL, sample_count INTEGER NOT NULL,"
                             " profile TEXT NOT NULL, headline TEXT NOT NULL, process_window TEXT NOT NULL,"
                             " window_index DOUBLE PRECISION, verdict TEXT NOT NULL,"
                             " catalogued_at TEXT NOT NULL");
        for (ProcessFigure f : kProcessFigures)
            runs += QStringLiteral(", ") + RunCatalog::figureColumn(f) + QStringLiteral(" DOUBLE PRECISION");
        // A run is stored once per station and file content; the ON CONFLICT clauses of add() and
        // enqueue() depend on this constraint.
        runs += QStringLiteral(", UNIQUE (station, content_hash))");
        // The queue keeps whole runs as JSON text, one per station and content, until they are
        // added.
        return {runs, QStringLiteral("CREATE TABLE queue (") + key
                          + QStringLiteral(", station TEXT NOT NULL, content_hash TEXT NOT NULL, entry TEXT NOT NULL,"
                                           " UNIQUE (station, content_hash))")};
    }
    case 2:
        // The history window filters by date, board and serial.
        return {QStringLiteral("CREATE INDEX runs_by_date ON runs (recorded_at)"),
                QStringLiteral("CREATE INDEX runs_by_board ON runs (board, recorded_at)"),
                QStringLiteral("CREATE INDEX runs_by_serial ON runs (serial, component_ref)")};
    case 3:
        // The heat cycles of a listed run: every run of its serial in date order, read from
        // the index alone.
        return {QStringLiteral("CREATE INDEX runs_by_serial_date ON runs (serial, recorded_at, id, component_ref)")};
    // Versions past the last step have no statements, so migrating to them only records the
    // version.
    default:
        return {};
    }
}

} // namespace

RunCatalog::RunCatalog()
{
    // Connections are found by name, so every catalog gets its own; the counter is atomic so
    // catalogs made on different threads still get different numbers.
    static std::atomic<int> serial{0};
    m_connection = QStringLiteral("tamsel-history-%1").arg(++serial);
}

RunCatalog::~RunCatalog()
{
    close();
}

QString RunCatalog::figureColumn(ProcessFigure figure)
{
    // A figure whose FigureTexts key is k becomes column f_k; runs() relies on the f_ prefix to
    // tell figure columns apart.
    return QStringLiteral("f_") + FigureTexts::key(figure);
}

bool RunCatalog::fail(const QString& what, const QString& driverText)
{
    // Always false, so callers can return fail(...) directly; m_error keeps this text until the
    // next failure.
    m_error = driverText.isEmpty() ? what : what + QStringLiteral(": ") + driverText;
    return false;
}

bool RunCatalog::isOpen() const
{
    // A catalog never opened, or closed, has no connection under its name and is not open.
    return QSqlDatabase::contains(m_connection) && QSqlDatabase::database(m_connection, false).isOpen();
}

void RunCatalog::close()
{
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        // The handle lives in its own block so it is gone before removeDatabase(), which Qt warns
        // about while a handle to the connection still exists.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

bool RunCatalog::openFile(const QString& path, int upTo)
{
    close();
    // Set before anything can fail, since migrate() and the heat-cycle query choose their SQL by
    // it.
    m_server = false;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return fail(QStringLiteral("Qt's SQLite driver is not installed (libqt6sql6-sqlite)"), QString());
    if (QFileInfo(path).isSymLink())
        return fail(QStringLiteral("%1 is a link; the run history is never opened through one").arg(path), QString());
    // A new file is made here, not by SQLite, which would make it 0644 whatever the umask: in
    // the shared station folder every operator of the group writes it. SQLite gives its -wal
    // and -shm files the database file's mode.
    if (!QFileInfo::exists(path)) {
        QFile made(path);
        // NewOnly never replaces a file; when it fails because another program made the file
        // meanwhile, the open goes on with that file.
        if (!made.open(QIODevice::WriteOnly | QIODevice::NewOnly) && !QFileInfo::exists(path))
            return fail(QStringLiteral("Cannot make the run history %1").arg(path), made.errorString());
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    // Several programs may write one file (two sessions, tamsel-export): wait for a lock
    // instead of failing at once.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    if (!db.open())
        return fail(QStringLiteral("Cannot open the run history %1").arg(path), db.lastError().text());
    QSqlQuery q(db);
    // Write-ahead logging lets one program read the file while another writes it.
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
        return fail(QStringLiteral("Cannot use the run history %1").arg(path), q.lastError().text());
    q = QSqlQuery();
    db = QSqlDatabase(); // close() on failure removes the connection: hold no handle to it
    return open(upTo);
}

bool RunCatalog::openServer(const HistorySettings& settings, int connectTimeout, int upTo)
{
    close();
    m_server = true;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        return fail(QStringLiteral("Qt's PostgreSQL driver is not installed (libqt6sql6-psql)"), QString());
    QString password;
    QString reason;
    // The password file is checked before any connection is added, so a refused file leaves no
    // connection behind.
    if (!settings.password(&password, &reason))
        return fail(reason, QString());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connection);
    db.setHostName(settings.host);
    db.setPort(settings.port);
    db.setDatabaseName(settings.database);
    db.setUserName(settings.user);
    if (!password.isEmpty())
        db.setPassword(password);
    db.setConnectOptions(
        QStringLiteral("connect_timeout=%1;application_name=tamsel;options=-cclient_min_messages=warning")
            .arg(qMax(1, connectTimeout)));
    if (!db.open())
        return fail(QStringLiteral("Cannot reach the run history server %1:%2").arg(settings.host).arg(settings.port),
                    db.lastError().text());
    // The handle is dropped before open(), whose close() on failure removes the connection.
    db = QSqlDatabase();
    return open(upTo);
}

bool RunCatalog::open(int upTo)
{
    // On a failed migration the connection is closed and m_error keeps the reason migrate() gave.
    if (!migrate(upTo)) {
        const QString error = m_error;
        close();
        m_error = error;
        return false;
    }
    return true;
}

bool RunCatalog::migrate(int upTo)
{
    // false: the existing connection is looked up, not opened again.
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    // One program at a time brings the schema up to date; the others wait and then find it
    // done.
    if (m_server) {
        if (!db.transaction())
            return fail(QStringLiteral("Cannot update the run history's tables"), db.lastError().text());
        // The lock belongs to the transaction and is released by its commit or rollback, so a
        // second program blocks here until the first has finished migrating.
        if (!q.exec(QStringLiteral("SELECT pg_advisory_xact_lock(72260028)"))) {
            db.rollback();
            return fail(QStringLiteral("Cannot update the run history's tables"), q.lastError().text());
        }
    } else if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        return fail(QStringLiteral("Cannot update the run history's tables"), q.lastError().text());
    }
    // Ends the transaction the way it was begun and records the failure; it returns false so
    // callers can write `return rollback(...)`.
    auto rollback = [&](const QString& driverText) {
        if (m_server)
            db.rollback();
        else
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return fail(QStringLiteral("Cannot update the run history's tables"), driverText);
    };
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)")))
        return rollback(q.lastError().text());
    if (!q.exec(QStringLiteral("SELECT MAX(version) FROM schema_version")))
        return rollback(q.lastError().text());
    // A new database has no version row, so MAX is NULL, current is 0, and every step from 1 runs.
    const int current = q.next() ? q.value(0).toInt() : 0;
    if (current > SchemaVersion) {
        // The transaction is ended first; the message rollback sets is then replaced by one naming
        // both versions.
        rollback(QString());
        return fail(QStringLiteral("The run history was written by a newer Tamsel (schema %1, this program knows %2); "
                                   "it is left as it is")
                        .arg(current)
                        .arg(SchemaVersion),
                    QString());
    }
    // Current 1 and upTo 3 run steps 2 and 3; upTo at or below current runs none and leaves the
    // stored version as it is.
    for (int v = current + 1; v <= upTo; ++v) {
        for (const QString& statement : migrationStep(v, m_server))
            if (!q.exec(statement))
                return rollback(q.lastError().text());
    }
    if (upTo > current) {
        // The table keeps one row: the old version is removed before the new one is written.
        if (!q.exec(QStringLiteral("DELETE FROM schema_version")))
            return rollback(q.lastError().text());
        q.prepare(QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"));
        q.addBindValue(upTo);
        if (!q.exec())
            return rollback(q.lastError().text());
    }
    // SQLite's transaction was begun by plain SQL, so it is committed by plain SQL, not through
    // QSqlDatabase.
    const bool committed = m_server ? db.commit() : QSqlQuery(db).exec(QStringLiteral("COMMIT"));
    if (!committed)
        return rollback(db.lastError().text());
    return true;
}

int RunCatalog::schemaVersion() const
{
    // 0 when the query fails; a table with no row gives NULL, which toInt() also reads as 0.
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(QStringLiteral("SELECT MAX(version) FROM schema_version")) || !q.next())
        return 0;
    return q.value(0).toInt();
}

RunCatalog::Added RunCatalog::add(RunEntry& e)
{
    // One ? per column, so the statement follows runColumns() and the binds below must keep its
    // order.
    const QStringList columns = runColumns();
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("INSERT INTO runs (") + columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
              + marks.join(QLatin1Char(','))
              + QStringLiteral(") ON CONFLICT (station, content_hash) DO NOTHING RETURNING id"));
    q.addBindValue(notNull(e.station));
    q.addBindValue(notNull(e.contentHash));
    q.addBindValue(notNull(e.filePath));
    // An invalid recording time is stored as the empty text, which the NOT NULL column accepts.
    q.addBindValue(e.recordedAt.isValid() ? e.recordedAt.toString(kDateFormat) : QString(QLatin1String("")));
    q.addBindValue(notNull(e.operatorName));
    q.addBindValue(notNull(e.board));
    q.addBindValue(notNull(e.component));
    q.addBindValue(notNull(e.serial));
    q.addBindValue(notNull(e.reference));
    q.addBindValue(notNull(e.outcome));
    q.addBindValue(e.desoldering ? 1 : 0);
    q.addBindValue(e.celsius ? 1 : 0);
    q.addBindValue(e.sampleInterval);
    q.addBindValue(e.sampleCount);
    q.addBindValue(jsonText(e.profile));
    // The headline is copied out of the profile JSON into its own column so the profile filter can
    // compare it directly.
    q.addBindValue(notNull(e.profile.value(QStringLiteral("headline")).toString()));
    q.addBindValue(jsonText(e.window));
    q.addBindValue(nullableDouble(e.windowIndex));
    q.addBindValue(notNull(e.verdict));
    // catalogued_at is the time of this insert, in the same fixed format.
    q.addBindValue(QDateTime::currentDateTime().toString(kDateFormat));
    for (ProcessFigure f : kProcessFigures)
        q.addBindValue(nullableDouble(e.figure(f)));
    if (!q.exec()) {
        fail(QStringLiteral("Cannot store the run of %1").arg(e.filePath), q.lastError().text());
        return Added::Failed;
    }
    // No returned row means ON CONFLICT skipped the insert; e.id is then left untouched.
    if (!q.next())
        return Added::AlreadyThere;
    e.id = q.value(0).toLongLong();
    return Added::Added;
}

QString RunCatalog::whereClause(const RunFilter& f, QStringList* binds) const
{
    QStringList terms;
    // An empty filter field adds no term, so it matches every run.
    auto equal = [&](const char* column, const QString& value) {
        if (value.isEmpty())
            return;
        terms << QLatin1String(column) + QStringLiteral(" = ?");
        *binds << value;
    };
    if (f.from.isValid()) {
        terms << QStringLiteral("recorded_at >= ?");
        *binds << f.from.startOfDay().toString(kDateFormat);
    }
    if (f.to.isValid()) {
        // From and to both on one day D give recorded_at >= start of D and < start of D+1, which
        // covers the whole of D.
        terms << QStringLiteral("recorded_at < ?");
        *binds << f.to.addDays(1).startOfDay().toString(kDateFormat);
    }
    equal("board", f.board);
    equal("serial", f.serial);
    equal("component_ref", f.reference);
    equal("component", f.component);
    equal("operator_name", f.operatorName);
    equal("station", f.station);
    equal("verdict", f.verdict);
    equal("headline", f.profile);
    // Terms are joined with AND; with none the clause is empty and the query reads every run.
    return terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
}

QList<RunEntry> RunCatalog::runs(const RunFilter& filter, Fields fields) const
{
    QStringList binds;
    // Every column fetched is converted for every row (and on a server, sent): a list takes
    // only what it shows and opens. The headline is in the profile, and the date of
    // cataloguing is nobody's concern here.
    QStringList columns = runColumns();
    columns.removeOne(QStringLiteral("headline"));
    columns.removeOne(QStringLiteral("catalogued_at"));
    // The RunEntry fields of the columns a List leaves out keep their defaults.
    if (fields == Fields::List) {
        const QString peak = figureColumn(ProcessFigure::Peak);
        columns.removeIf([&](const QString& c) {
            return c == QLatin1String("content_hash") || c == QLatin1String("sample_interval")
                   || c == QLatin1String("sample_count") || c == QLatin1String("profile")
                   || c == QLatin1String("process_window") || (c.startsWith(QLatin1String("f_")) && c != peak);
        });
    }
    QString sql = QStringLiteral("SELECT id,") + columns.join(QLatin1Char(',')) + QStringLiteral(" FROM runs")
                  + whereClause(filter, &binds) + QStringLiteral(" ORDER BY recorded_at DESC, id DESC");
    // A negative limit means no LIMIT at all.
    if (filter.limit >= 0)
        sql += QStringLiteral(" LIMIT %1").arg(filter.limit);
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QString& b : binds)
        q.addBindValue(b);
    QList<RunEntry> list;
    // Room for the list at once, not grown run by run (a run is moved at every growth).
    if (filter.limit > 0)
        list.reserve(qMin(filter.limit, 10000));
    JsonTexts profiles;
    JsonTexts windows;
    // On failure the list is empty, heat cycles are not counted, and the reason is in m_error.
    if (!q.exec()) {
        m_error = QStringLiteral("Cannot read the run history: ") + q.lastError().text();
        return list;
    }
    // Where each column is in a row (the key first); -1 for one not fetched.
    auto at = [&](const char* column) {
        const qsizetype i = columns.indexOf(QLatin1String(column));
        // The +1 steps over id, selected before the columns: station, first in columns, is value
        // 1.
        return i < 0 ? -1 : int(i) + 1;
    };
    const int station = at("station"), hash = at("content_hash"), path = at("file_path"), date = at("recorded_at"),
              operatorName = at("operator_name"), board = at("board"), component = at("component"),
              serial = at("serial"), reference = at("component_ref"), outcome = at("outcome"),
              desoldering = at("desoldering"), celsius = at("celsius"), interval = at("sample_interval"),
              samples = at("sample_count"), profile = at("profile"), window = at("process_window"),
              index = at("window_index"), verdict = at("verdict");
    std::array<int, ProcessFigureCount> figures{};
    for (ProcessFigure f : kProcessFigures) {
        const qsizetype i = columns.indexOf(figureColumn(f));
        // -1 marks a figure not fetched in a List, and the loop below skips it.
        figures[size_t(f)] = i < 0 ? -1 : int(i) + 1;
    }
    while (q.next()) {
        RunEntry e;
        e.id = q.value(0).toLongLong();
        e.station = q.value(station).toString();
        e.filePath = q.value(path).toString();
        e.recordedAt = storedDate(q.value(date).toString());
        e.operatorName = q.value(operatorName).toString();
        e.board = q.value(board).toString();
        e.component = q.value(component).toString();
        e.serial = q.value(serial).toString();
        e.reference = q.value(reference).toString();
        e.outcome = q.value(outcome).toString();
        e.desoldering = q.value(desoldering).toInt() != 0;
        e.celsius = q.value(celsius).toInt() != 0;
        e.windowIndex = optionalOf(q.value(index));
        e.verdict = q.value(verdict).toString();
        // Columns a List leaves out are read only for All, since their positions are -1.
        if (fields == Fields::All) {
            e.contentHash = q.value(hash).toString();
            e.sampleInterval = q.value(interval).toDouble();
            e.sampleCount = q.value(samples).toInt();
            e.profile = profiles(q.value(profile).toString());
            e.window = windows(q.value(window).toString());
        }
        for (ProcessFigure f : kProcessFigures)
            if (figures[size_t(f)] >= 0)
                e.figures[size_t(f)] = optionalOf(q.value(figures[size_t(f)]));
        list << std::move(e);
    }
    q.finish();
    // The list's heatCycle fields are filled by one more query.
    countHeatCycles(&list);
    return list;
}

// One more query for the whole list: every run of the listed serials, whichever station and
// date, counted here serial by serial in date order. A run with a reference is a cycle of
// that component, one without a cycle of the whole board, as heatCycles() counts them
// before Begin. The serials go in as one JSON array rather than as the list's filter again,
// and the runs come in the order of the serial index, so the database neither runs the
// filter twice nor sorts.
void RunCatalog::countHeatCycles(QList<RunEntry>* list) const
{
    // Maps a listed run's id to its index in the list; runs without a serial are not entered and
    // keep their heatCycle.
    QHash<qint64, qsizetype> listed;
    listed.reserve(list->size());
    QStringList serials;
    serials.reserve(list->size());
    for (qsizetype i = 0; i < list->size(); ++i) {
        const RunEntry& e = list->at(i);
        if (e.serial.isEmpty())
            continue;
        listed.insert(e.id, i);
        serials << e.serial;
    }
    if (listed.isEmpty())
        return;
    serials.sort();
    // std::unique removes only adjacent repeats, hence the sort first; each serial then appears
    // once in the JSON array.
    serials.erase(std::unique(serials.begin(), serials.end()), serials.end());
    // Both forms unpack the one bound JSON array inside the database: PostgreSQL through
    // json_array_elements_text, SQLite through json_each.
    const QString ofSerials = m_server ? QStringLiteral("serial = ANY(ARRAY(SELECT json_array_elements_text(?::json)))")
                                       : QStringLiteral("serial IN (SELECT value FROM json_each(?))");
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT id, serial, component_ref FROM runs WHERE ") + ofSerials
              + QStringLiteral(" ORDER BY serial, recorded_at, id"));
    q.addBindValue(
        QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(serials)).toJson(QJsonDocument::Compact)));
    if (!q.exec()) {
        m_error = QStringLiteral("Cannot count the heat cycles: ") + q.lastError().text();
        return;
    }
    // The runs of one serial come together: its counts start afresh with the next. A board
    // has a few components, looked up in a short list.
    QString serial;
    int board = 0;
    // Per-component counts of the current serial, as reference and count pairs.
    QList<QPair<QString, int>> ofComponent;
    auto componentCycle = [&](const QString& reference) {
        for (QPair<QString, int>& c : ofComponent)
            if (c.first == reference)
                return ++c.second;
        ofComponent.append(qMakePair(reference, 1));
        return 1;
    };
    while (q.next()) {
        const QString runSerial = q.value(1).toString();
        if (runSerial != serial) {
            serial = runSerial;
            // A new serial starts its board count and component counts at zero.
            board = 0;
            ofComponent.clear();
        }
        const QString reference = q.value(2).toString();
        ++board;
        // For one serial in date order: a board run (board 1, cycle 1), U1 (board 2, U1 cycle 1),
        // U1 again (board 3, cycle 2), a board run (board 4, cycle 4); a board run counts every
        // earlier run of the serial.
        const int cycle = reference.isEmpty() ? board : componentCycle(reference);
        const auto at = listed.constFind(q.value(0).toLongLong());
        // Runs of the serial that the list does not show still count but are written nowhere.
        if (at != listed.cend())
            (*list)[*at].heatCycle = cycle;
    }
}

int RunCatalog::count(const RunFilter& filter) const
{
    QStringList binds;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM runs") + whereClause(filter, &binds));
    for (const QString& b : binds)
        q.addBindValue(b);
    // -1 when the query fails, so callers can tell an error from a count of 0.
    if (!q.exec() || !q.next()) {
        m_error = QStringLiteral("Cannot read the run history: ") + q.lastError().text();
        return -1;
    }
    return q.value(0).toInt();
}

int RunCatalog::heatCycles(const QString& serial, const QString& reference) const
{
    // A blank serial has no cycles; spaces around serial and reference are dropped, and an empty
    // reference adds no term, so every run of the serial counts.
    if (serial.trimmed().isEmpty())
        return 0;
    RunFilter f;
    f.serial = serial.trimmed();
    f.reference = reference.trimmed();
    // Across all stations and dates, this is the cycle countHeatCycles gives the newest run of
    // that serial and reference.
    return count(f);
}

QList<RunCatalog::Point> RunCatalog::figureSeries(ProcessFigure figure, const RunFilter& filter) const
{
    QStringList binds;
    const QString column = figureColumn(figure);
    QString where = whereClause(filter, &binds);
    where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + column
             + QStringLiteral(" IS NOT NULL");
    // The newest `limit` runs, shown oldest first.
    QString sql = QStringLiteral("SELECT id, recorded_at, serial, celsius, ") + column + QStringLiteral(" FROM runs")
                  + where + QStringLiteral(" ORDER BY recorded_at DESC, id DESC");
    if (filter.limit >= 0)
        sql += QStringLiteral(" LIMIT %1").arg(filter.limit);
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QString& b : binds)
        q.addBindValue(b);
    QList<Point> points;
    if (!q.exec()) {
        m_error = QStringLiteral("Cannot read the run history: ") + q.lastError().text();
        return points;
    }
    // A scratch RunEntry holding only this run's celsius flag and this figure, so figureCelsius()
    // yields the point's value as it does for a stored run.
    RunEntry converter;
    while (q.next()) {
        Point p;
        p.id = q.value(0).toLongLong();
        p.recordedAt = storedDate(q.value(1).toString());
        p.serial = q.value(2).toString();
        converter.celsius = q.value(3).toInt() != 0;
        converter.figures[size_t(figure)] = q.value(4).toDouble();
        p.value = *converter.figureCelsius(figure);
        points << p;
    }
    // The query gives the newest `limit` runs newest first; reversing puts them oldest first. Runs
    // A to D with limit 3 select D, C, B and return B, C, D.
    std::reverse(points.begin(), points.end());
    return points;
}

bool RunCatalog::enqueue(const RunEntry& entry)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("INSERT INTO queue (station, content_hash, entry) VALUES (?, ?, ?)"
                             " ON CONFLICT (station, content_hash) DO NOTHING"));
    q.addBindValue(notNull(entry.station));
    q.addBindValue(notNull(entry.contentHash));
    q.addBindValue(jsonText(entry.toJson()));
    if (!q.exec())
        return fail(QStringLiteral("Cannot queue the run of %1").arg(entry.filePath), q.lastError().text());
    return true;
}

int RunCatalog::queued() const
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM queue")) || !q.next())
        return -1;
    return q.value(0).toInt();
}

QList<QPair<qint64, RunEntry>> RunCatalog::queuedRuns(int limit) const
{
    QList<QPair<qint64, RunEntry>> list;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    // Oldest queued first, at most `limit` of them; on a failed query the list is empty and
    // m_error is not set.
    if (!q.exec(QStringLiteral("SELECT id, entry FROM queue ORDER BY id LIMIT %1").arg(limit)))
        return list;
    while (q.next()) {
        RunEntry e = RunEntry::fromJson(jsonObject(q.value(1).toString()));
        // The run is not in the runs table yet, so it carries no key; add() sets one.
        e.id = 0;
        list << qMakePair(q.value(0).toLongLong(), e);
    }
    return list;
}

bool RunCatalog::dequeue(qint64 queueId)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // Deletes by the queue's own id from queuedRuns(), not a run's id; an id that is not there
    // deletes nothing and still succeeds.
    q.prepare(QStringLiteral("DELETE FROM queue WHERE id = ?"));
    q.addBindValue(queueId);
    if (!q.exec())
        return fail(QStringLiteral("Cannot update the run history's queue"), q.lastError().text());
    return true;
}
