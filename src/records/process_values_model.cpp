/*
 * Keeps its own copy of the rows it shows. fill replaces the rows whole, extend appends the tail
 * of a longer list, and clear empties them. Each cell's text comes from the static cellText, which
 * needs no model. Stale samples get a grey background, dark grey text and a tooltip in the
 * language the language source gives. languageChanged makes views read the headings again by
 * emitting headerDataChanged.
 */
#include "records/process_values_model.h"

#include <cmath>

#include <QColor>
#include <QLocale>

ProcessValuesModel::ProcessValuesModel(QObject* parent) : QAbstractTableModel(parent) {}

int ProcessValuesModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows, so any valid parent gets 0.
    return parent.isValid() ? 0 : m_rows.size();
}

int ProcessValuesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ProcessValuesModel::data(const QModelIndex& index, int role) const
{
    // An index that points past the current rows, for example after a reset, gets no data.
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const RecordSample& s = m_rows[index.row()];
    if (role == Qt::DisplayRole)
        return cellText(s, index.row(), index.column());
    // A sample the link marked stale (a lost link's gap, or a frame that did not come)
    // measured nothing: greyed, and said why.
    if (s.stale) {
        if (role == Qt::BackgroundRole)
            return staleBackground();
        if (role == Qt::ForegroundRole)
            return QColor(Qt::darkGray);
        if (role == Qt::ToolTipRole)
            return staleText(language());
    }
    return QVariant();
}

QColor ProcessValuesModel::staleBackground()
{
    return QColor(224, 224, 224);
}

QString ProcessValuesModel::staleText(Language language)
{
    return language == Language::Chinese ? QStringLiteral("未收到工作站数据：重复上一采样值")
                                         : QStringLiteral("No frame from the station: the sample before repeated");
}

QVariant ProcessValuesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    // Vertical headings number rows from 1, matching the No column.
    if (orientation == Qt::Vertical)
        return section + 1;
    const bool chinese = language() == Language::Chinese;
    switch (section) {
    case No:
        return chinese ? QStringLiteral("序号") : QStringLiteral("No.");
    case Time:
        return chinese ? QStringLiteral("时间(s)") : QStringLiteral("time(s)");
    case Tc:
        return QStringLiteral("Tc");
    case DTdt:
        return QStringLiteral("dT / dt");
    case Tb:
        return QStringLiteral("Tb");
    case Fan:
        return chinese ? QStringLiteral("风扇") : QStringLiteral("fan");
    case Pump:
        return chinese ? QStringLiteral("真空泵") : QStringLiteral("pump");
    case TopHeater:
        return chinese ? QStringLiteral("顶部加热器") : QStringLiteral("Top Heater");
    case BottomHeater:
        return chinese ? QStringLiteral("底部加热器") : QStringLiteral("Bottom Heater");
    default:
        return QVariant();
    }
}

void ProcessValuesModel::fill(const QList<RecordSample>& samples)
{
    beginResetModel();
    m_rows = samples;
    endResetModel();
}

bool ProcessValuesModel::extend(const QList<RecordSample>& samples)
{
    // The list is taken as the whole record so far, and the rows already shown are taken to be its
    // first m_rows.size() entries, without comparing them. With 10 rows shown and 13 samples
    // given, rows 10 to 12 are inserted. A list of equal or shorter length adds nothing and
    // returns false, even if its content differs.
    if (samples.size() <= m_rows.size())
        return false;
    const int first = m_rows.size();
    beginInsertRows(QModelIndex(), first, samples.size() - 1);
    for (int i = first; i < samples.size(); ++i)
        m_rows.append(samples[i]);
    endInsertRows();
    return true;
}

void ProcessValuesModel::clear()
{
    // An empty model is left alone, so views get no needless reset.
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void ProcessValuesModel::setLanguageSource(std::function<Language()> source)
{
    m_languageSource = std::move(source);
    // The headings are refreshed at once, so they follow the new source.
    languageChanged();
}

void ProcessValuesModel::languageChanged()
{
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

int ProcessValuesModel::columnWidth(int column)
{
    // The 0 entries, for Time and Pump, leave those columns at the view's default width.
    static const int widths[ColumnCount] = {32, 0, 60, 54, 45, 62, 0, 71, 91};
    return column >= 0 && column < ColumnCount ? widths[column] : 0;
}

QString ProcessValuesModel::cellText(const RecordSample& s, int row, int column)
{
    const auto onOff = [](uint8_t flag) { return flag ? QStringLiteral("ON") : QStringLiteral("OFF"); };
    switch (column) {
    case No:
        return QString::number(row + 1);
    case Time:
        // Times always show one decimal, e.g. 12 becomes "12.0".
        return QString::number(double(s.time), 'f', 1);
    case Tc:
        return shortest(s.tc);
    case DTdt:
        return shortest(s.dT);
    case Tb:
        return shortest(s.tb);
    case Fan:
        return onOff(s.fan);
    case Pump:
        return onOff(s.pump);
    case TopHeater:
        return onOff(s.topHeater);
    case BottomHeater:
        return onOff(s.bottomHeater);
    default:
        return QString();
    }
}

QString ProcessValuesModel::shortest(float v)
{
    // Whole numbers, which the station always sends, never in exponent form.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15f)
        return QString::number(static_cast<qint64>(v));
    // Fractions, values at or beyond 1e15 (past which the qint64 cast is not used), NaN and
    // infinities end here. They are printed from the widened double with its shortest round-trip
    // digits.
    return QString::number(double(v), 'g', QLocale::FloatingPointShortest);
}
