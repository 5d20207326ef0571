/*
 * Keeps the profile rows as QVariant cells addressed by 1-based DataRow and column, beside a
 * separate display order, the current cell, a read-only switch and an edited flag, and offers them
 * to Qt views as a flat table model. Program changes go through SetCell, SetRowCount, DeleteRows
 * or replaceRows, which set or clear m_edited and emit the model signals. The view feeds typing
 * through setData and reports reordering and the current cell through moveDisplayPosition and
 * setCurrentCell. m_display holds each DataRow exactly once and is renumbered whenever rows are
 * removed.
 */
#include "profiles/profile_table.h"

#include <algorithm>
#include <numeric>

namespace {
// Returned by reference for an out-of-range row, so it must outlive every caller.
const ProfileRow kEmptyRow{};
}

ProfileTable::ProfileTable(QObject* parent) : QAbstractTableModel(parent)
{
    // Four empty rows until a file is loaded.
    SetRowCount(4);
    // SetRowCount marks the table edited, but a new window's four empty rows are not an edit.
    m_edited = false;
}

QVariant ProfileTable::Cell(int column, int dataRow) const
{
    if (dataRow < 1 || dataRow > RowCount() || column < 1 || column > ProfileColumn::Count)
        return QVariant();
    return m_rows[dataRow - 1][column - 1];
}

void ProfileTable::SetCell(int column, int dataRow, const QVariant& value)
{
    if (dataRow < 1 || dataRow > RowCount() || column < 1 || column > ProfileColumn::Count)
        return;
    m_rows[dataRow - 1][column - 1] = value;
    m_edited = true;
    const QModelIndex i = index(dataRow - 1, column - 1);
    emit dataChanged(i, i);
}

const ProfileRow& ProfileTable::row(int dataRow) const
{
    if (dataRow < 1 || dataRow > RowCount())
        return kEmptyRow;
    return m_rows[dataRow - 1];
}

void ProfileTable::SetRowCount(int n)
{
    n = std::max(0, n);
    const int old = RowCount();
    // Growing appends rows with the next DataRows and shows them at the end of the display order.
    // Shrinking removes the highest DataRows, wherever they are shown.
    if (n > old) {
        beginInsertRows(QModelIndex(), old, n - 1);
        m_rows.resize(n);
        m_edited = true;
        for (int r = old + 1; r <= n; ++r)
            m_display.push_back(r);
        endInsertRows();
    } else if (n < old) {
        DeleteRows(n + 1, old);
    }
}

int ProfileTable::appendRow()
{
    SetRowCount(RowCount() + 1);
    return RowCount();
}

void ProfileTable::DeleteRows(int first, int last)
{
    first = std::max(first, 1);
    last = std::min(last, RowCount());
    if (first > last)
        return;
    beginRemoveRows(QModelIndex(), first - 1, last - 1);
    m_rows.erase(m_rows.begin() + (first - 1), m_rows.begin() + last);
    m_edited = true;
    removeFromDisplay(first, last);
    // As the grid does: the current cell goes to the row that moved up into its place,
    // else to the last row.
    if (m_currentRow >= first) {
        // Deleting rows 3 to 5 moves a current row 7 to 4 and a current row 4 to 3, or to the last
        // row if fewer remain. Deleting every row leaves 0.
        if (m_currentRow > last)
            m_currentRow -= last - first + 1;
        else
            m_currentRow = std::min(first, RowCount());
    }
    endRemoveRows();
}

void ProfileTable::removeFromDisplay(int first, int last)
{
    const int count = last - first + 1;
    std::vector<int> kept;
    kept.reserve(m_display.size());
    for (int d : m_display) {
        if (d >= first && d <= last)
            continue;
        // Display [3, 1, 5, 2, 4] minus rows 2 to 3 drops 3 and 2 and shifts 5 and 4 down by two,
        // giving [1, 3, 2].
        kept.push_back(d > last ? d - count : d);
    }
    m_display.swap(kept);
}

void ProfileTable::replaceRows(std::vector<ProfileRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_edited = false;
    m_display.resize(m_rows.size());
    std::iota(m_display.begin(), m_display.end(), 1);
    // A current row past the new end moves to the last row; with no rows it becomes 0.
    m_currentRow = m_rows.empty() ? 0 : std::clamp(m_currentRow, 1, RowCount());
    endResetModel();
    // A reset leaves the view without a current cell; it takes the table's again.
    if (m_currentRow != 0)
        emit currentCellMoved(m_currentRow, m_currentColumn);
}

void ProfileTable::setCurrentCell(int dataRow, int column)
{
    // No signal is sent, because the view already shows this cell. An out-of-range row clears the
    // current cell, while an invalid column keeps the previous one.
    m_currentRow = (dataRow >= 1 && dataRow <= RowCount()) ? dataRow : 0;
    if (column >= 1 && column <= ProfileColumn::Count)
        m_currentColumn = column;
}

void ProfileTable::MakeCurrent(int dataRow)
{
    if (dataRow < 1 || dataRow > RowCount())
        return;
    m_currentRow = dataRow;
    emit currentCellMoved(m_currentRow, m_currentColumn);
}

int ProfileTable::DisplayPosition(int dataRow) const
{
    const auto it = std::find(m_display.begin(), m_display.end(), dataRow);
    // A linear search; it gives 0 for a DataRow that is not shown.
    return it == m_display.end() ? 0 : static_cast<int>(it - m_display.begin()) + 1;
}

int ProfileTable::DataRowAt(int displayPosition) const
{
    if (displayPosition < 1 || displayPosition > static_cast<int>(m_display.size()))
        return 0;
    return m_display[displayPosition - 1];
}

void ProfileTable::moveDisplayPosition(int from, int to)
{
    const int n = static_cast<int>(m_display.size());
    if (from < 1 || from > n || to < 1 || to > n || from == to)
        return;
    const int d = m_display[from - 1];
    m_display.erase(m_display.begin() + (from - 1));
    // Order [1, 2, 3, 4] moved from 1 to 3 gives [2, 3, 1, 4]. No model signal is sent, as the
    // header has already moved the section. Only the saved order changes, and that counts as an
    // edit.
    m_display.insert(m_display.begin() + (to - 1), d);
    m_edited = true;
}

void ProfileTable::setReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    // Once the flag changes, every cell is signalled for EditRole so attached views refresh after
    // flags() answers differently.
    m_readOnly = readOnly;
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(RowCount() - 1, ProfileColumn::Count - 1), {Qt::EditRole});
    emit readOnlyChanged(readOnly);
}

void ProfileTable::applyLanguage(Language language)
{
    m_language = language;
    // SetCell below marks the table edited, so the flag is saved here and restored at the end; a
    // translation is no edit.
    const bool edited = m_edited;
    emit headerDataChanged(Qt::Horizontal, 0, ProfileColumn::Count - 1);
    static const int kWordColumns[] = {ProfileColumn::Type, ProfileColumn::Sensor, ProfileColumn::Unit,
                                       ProfileColumn::Orientation};
    for (int r = 1; r <= RowCount(); ++r) {
        for (int c : kWordColumns) {
            const QVariant v = Cell(c, r);
            // Only text cells are translated; numbers and empty cells stay as they are.
            if (v.typeId() != QMetaType::QString)
                continue;
            const QString text = v.toString();
            const QString translated = translateCellText(c, text, language, m_units);
            if (translated != text)
                SetCell(c, r, translated);
        }
    }
    m_edited = edited;
}

void ProfileTable::setReferenceFiles(const QMap<QPair<QString, QString>, QString>& files)
{
    m_referenceFiles = files;
    // Row headers carry the reference mark, so they are refreshed.
    if (!m_rows.empty())
        emit headerDataChanged(Qt::Vertical, 0, RowCount() - 1);
}

QString ProfileTable::referenceFile(int dataRow) const
{
    if (m_referenceFiles.isEmpty())
        return QString();
    // Keys are the trimmed board and component texts, so blanks around a name do not hide its
    // reference run.
    return m_referenceFiles.value({cellText(Cell(ProfileColumn::Board, dataRow)).trimmed(),
                                   cellText(Cell(ProfileColumn::Component, dataRow)).trimmed()});
}

bool ProfileTable::isDesoldering(int dataRow) const
{
    return isDesolderingText(cellText(Cell(ProfileColumn::Type, dataRow)));
}

bool ProfileTable::isIrSensor(int dataRow) const
{
    return isIrSensorText(cellText(Cell(ProfileColumn::Sensor, dataRow)));
}

bool ProfileTable::isCelsius(int dataRow) const
{
    return isCelsiusText(cellText(Cell(ProfileColumn::Unit, dataRow)), m_units);
}

int ProfileTable::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : RowCount();
}

int ProfileTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ProfileColumn::Count;
}

QVariant ProfileTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int column = index.column() + 1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // Display and edit give the same text, so an editor opens on what the cell shows.
        return cellText(Cell(column, index.row() + 1));
    case Qt::TextAlignmentRole:
        if (ProfileColumn::isNumeric(column) || ProfileColumn::isK(column))
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant();
    default:
        return QVariant();
    }
}

bool ProfileTable::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Checking flags makes read-only tables and the K columns refuse setData calls, not just
    // typing in the grid.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int column = index.column() + 1;
    // Typed values are stored as text, numbers included; only an empty number becomes 0.
    const QString text = value.toString();
    // Clearing a number by typing leaves 0.
    if (ProfileColumn::isNumeric(column) && text.isEmpty())
        SetCell(column, index.row() + 1, 0);
    else
        SetCell(column, index.row() + 1, text);
    return true;
}

QVariant ProfileTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        const QString reference =
            role == Qt::DisplayRole || role == Qt::ToolTipRole ? referenceFile(section + 1) : QString();
        // Row numbers are 1-based; a row with a reference run shows, for example, "3 ◆".
        if (role == Qt::DisplayRole)
            return reference.isEmpty() ? QVariant(section + 1) : QVariant(QStringLiteral("%1 ◆").arg(section + 1));
        if (role == Qt::ToolTipRole && !reference.isEmpty())
            return tr("Reference run: %1").arg(reference);
        return QVariant();
    }
    const int column = section + 1;
    if (role == Qt::DisplayRole)
        return columnHeading(column, m_language);
    if (role == Qt::TextAlignmentRole) {
        if (ProfileColumn::isNumeric(column))
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    }
    return QVariant();
}

Qt::ItemFlags ProfileTable::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int column = index.column() + 1;
    // The K columns are never editable; the others are editable only while the table is not
    // read-only.
    if (!m_readOnly && !ProfileColumn::isK(column))
        f |= Qt::ItemIsEditable;
    return f;
}
