/*
 * Lists catalogue runs in a table without copying them per cell: m_runs keeps the runs in the
 * order setRuns() received them, and m_rows maps each table row to an index into m_runs. Sorting
 * only permutes m_rows, and data() builds each cell's text when the view asks for it. order() does
 * the sorting for both setRuns(), which keeps the last column and direction asked for, and sort(),
 * which also moves persistent indexes so selections stay on their runs. setTexts() must supply the
 * headers and the verdict words; until then those cells are empty.
 */
#include "ui/run_history_model.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include <QCoreApplication>
#include <QFileInfo>

#include "ui/operator_input_panel.h"

namespace {

// A value with the given decimals, or "-" for a missing value, so an empty cell and a zero look
// different.
QString number(const std::optional<double>& v, int decimals)
{
    return v ? QString::number(*v, 'f', decimals) : QStringLiteral("-");
}

// A stored outcome ("replaced") in the words of the bench's outcome list, in the interface's
// language; an outcome the bench does not offer stays as stored.
QString outcomeText(const QString& key)
{
    // An empty or unknown key is returned as is. A known key is translated under the panel's
    // context, so this column reads the same words the operator picked from.
    if (key.isEmpty() || !OperatorInputPanel::outcomeKeys().contains(key))
        return key;
    return QCoreApplication::translate("OperatorInputPanel", key.toUtf8().constData());
}

// Texts as a person orders them, in any locale: letters without regard to case, a run of
// digits by its value (SN-2 before SN-10).
int naturalCompare(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            // The values compared by their digits without leading zeros.
            qsizetype si = i, sj = j;
            // Leading zeros are skipped, but the last digit is kept, so "000" compares as "0"
            // rather than as an empty run.
            while (si + 1 < ei && a[si] == QLatin1Char('0'))
                ++si;
            while (sj + 1 < ej && b[sj] == QLatin1Char('0'))
                ++sj;
            // More significant digits means a larger value: "SN-2" against "SN-10" compares the
            // digit runs "2" and "10", lengths 1 and 2, so the result is -1.
            if (ei - si != ej - sj)
                return ei - si < ej - sj ? -1 : 1;
            // With equal lengths, comparing the digits as characters gives the same order as
            // comparing their values.
            if (const int c = QStringView(a).sliced(si, ei - si).compare(QStringView(b).sliced(sj, ej - sj)))
                return c;
            i = ei;
            j = ej;
            continue;
        }
        const QChar x = a[i].toCaseFolded(), y = b[j].toCaseFolded();
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    // One text ran out first, so it is a prefix of the other and sorts first: "SN" before "SN-1".
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return QString::compare(a, b); // equal but for case or zeros: a fixed order all the same
}

} // namespace

RunHistoryModel::RunHistoryModel(QObject* parent) : QAbstractTableModel(parent) {}

void RunHistoryModel::setRuns(QList<RunEntry> runs)
{
    beginResetModel();
    m_runs = std::move(runs);
    // m_rows must have one entry per run before order() fills it. The sort column and direction
    // are kept, so a new filter result shows in the user's last chosen order.
    m_rows.resize(m_runs.size());
    std::iota(m_rows.begin(), m_rows.end(), 0);
    order();
    endResetModel();
}

const RunEntry* RunHistoryModel::runAt(int row) const
{
    // The pointer points into m_runs and is only valid until the next setRuns().
    return row >= 0 && row < m_rows.size() ? &m_runs[m_rows[row]] : nullptr;
}

void RunHistoryModel::setTexts(const QStringList& headers, const QString& pass, const QString& fail)
{
    m_headers = headers;
    m_pass = pass;
    m_fail = fail;
    // Outcome and Verdict are next to each other in the column enum and are the only cells whose
    // text depends on the language. Only that range is refreshed, and only when there are rows,
    // because index(-1, ...) would be invalid.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, Outcome), index(int(m_rows.size()) - 1, Verdict), {Qt::DisplayRole});
}

int RunHistoryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RunHistoryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString RunHistoryModel::text(const RunEntry& e, int column) const
{
    switch (column) {
    case Date:
        return e.recordedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case Station:
        return e.station;
    case Operator:
        return e.operatorName;
    case Board:
        return e.board;
    case Component:
        return e.component;
    case Serial:
        return e.serial;
    case Reference:
        return e.reference;
    case Cycle:
        // A heat cycle of zero or less is shown blank, not as 0.
        return e.heatCycle > 0 ? QString::number(e.heatCycle) : QString();
    case Outcome:
        return outcomeText(e.outcome);
    case Verdict:
        // Any verdict other than the stored "pass" or "fail" shows blank.
        return e.verdict == QLatin1String("pass") ? m_pass : e.verdict == QLatin1String("fail") ? m_fail : QString();
    case Index:
        return number(e.windowIndex, 1);
    case Peak:
        return number(e.figureCelsius(ProcessFigure::Peak), 1);
    case File:
        // Only the file name is shown; the full path is in the tooltip.
        return QFileInfo(e.filePath).fileName();
    default:
        return QString();
    }
}

QVariant RunHistoryModel::data(const QModelIndex& index, int role) const
{
    const RunEntry* e = index.isValid() ? runAt(index.row()) : nullptr;
    if (!e)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return text(*e, index.column());
    case Qt::ToolTipRole:
        return index.column() == File ? QVariant(e->filePath) : QVariant();
    case RunRole:
        // The run's index in m_runs, which stays the same whatever the sort.
        return m_rows[index.row()];
    default:
        return QVariant();
    }
}

QVariant RunHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

void RunHistoryModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount)
        return;
    // For each persistent index, the run it points at is noted before m_rows is reordered, so it
    // can be put back on the same run afterwards.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<int> runsBefore;
    runsBefore.reserve(before.size());
    for (const QModelIndex& i : before)
        runsBefore << m_rows[i.row()];
    m_sortColumn = column;
    m_sortOrder = order;
    this->order();
    // Selections and the current cell follow their runs.
    QList<int> rowOf(m_runs.size());
    // rowOf inverts m_rows. If run 4 was on row 0 and sorts to row 7, then rowOf[4] = 7 and the
    // persistent index moves to row 7 in the same column.
    for (int r = 0; r < m_rows.size(); ++r)
        rowOf[m_rows[r]] = r;
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after << index(rowOf[runsBefore[i]], before[i].column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// m_rows in the order asked: numbers by value (a run without one first when ascending),
// dates by time, texts as a person reads them; equal keys keep the catalogue's order.
void RunHistoryModel::order()
{
    // Descending order swaps the comparator's arguments rather than reversing the result.
    // stable_sort then keeps ties in catalogue order in both directions.
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    auto sortBy = [&](const auto& keys) {
        if (descending)
            std::stable_sort(m_rows.begin(), m_rows.end(), [&](int a, int b) { return keys[b] < keys[a]; });
        else
            std::stable_sort(m_rows.begin(), m_rows.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    };
    // The rows go back to catalogue order first, so ties depend only on the catalogue and not on
    // the previous sort.
    std::iota(m_rows.begin(), m_rows.end(), 0);
    switch (m_sortColumn) {
    case Date: {
        // The stored local time as it reads, the order the catalogue lists by; no time zone
        // is asked for thousands of runs.
        QList<qint64> keys;
        keys.reserve(m_runs.size());
        for (const RunEntry& e : m_runs)
            keys << (e.recordedAt.isValid()
                         ? e.recordedAt.date().toJulianDay() * 86400000 + e.recordedAt.time().msecsSinceStartOfDay()
                         : std::numeric_limits<qint64>::min());
        // The catalogue lists newest first already.
        if (descending && std::is_sorted(keys.rbegin(), keys.rend()))
            return;
        sortBy(keys);
        return;
    }
    case Cycle:
    case Index:
    case Peak: {
        QList<double> keys;
        keys.reserve(m_runs.size());
        for (const RunEntry& e : m_runs) {
            std::optional<double> v;
            if (m_sortColumn == Cycle)
                v = e.heatCycle > 0 ? std::optional<double>(e.heatCycle) : std::nullopt;
            else
                v = m_sortColumn == Index ? e.windowIndex : e.figureCelsius(ProcessFigure::Peak);
            // A missing value, or a cycle of zero, gets -1e300 so it sorts before every real value
            // when ascending.
            keys << (v ? *v : -1e300);
        }
        sortBy(keys);
        return;
    }
    default: {
        QStringList keys;
        keys.reserve(m_runs.size());
        for (const RunEntry& e : m_runs)
            keys << (m_sortColumn == File ? e.filePath : text(e, m_sortColumn));
        auto less = [&](int a, int b) { return naturalCompare(keys[a], keys[b]) < 0; };
        if (descending)
            std::stable_sort(m_rows.begin(), m_rows.end(), [&](int a, int b) { return less(b, a); });
        else
            std::stable_sort(m_rows.begin(), m_rows.end(), less);
        return;
    }
    }
}
