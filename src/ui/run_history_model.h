#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include "history/run_entry.h"

// The run history window's list: the runs as the catalogue returns them (newest first),
// their texts made when a cell is shown, sorted here by keys taken once per sort. A few
// thousand runs refresh in a few milliseconds, where one item per cell took a quarter of a
// second. The texts an operator reads (headers, verdicts) come from the window, in its
// language.
class RunHistoryModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        Date,
        Station,
        Operator,
        Board,
        Component,
        Serial,
        Reference,
        Cycle, // which heat cycle of its board and component the run was
        Outcome,
        Verdict,
        Index,
        Peak,
        File,
        ColumnCount
    };
    // The run's place in the list given to setRuns(), whatever the sort.
    static constexpr int RunRole = Qt::UserRole + 2;

    explicit RunHistoryModel(QObject* parent = nullptr);

    // The runs listed, sorted again as last asked (the date, newest first, to begin with).
    void setRuns(QList<RunEntry> runs);
    const QList<RunEntry>& runs() const { return m_runs; }
    // The run on a row, or null.
    const RunEntry* runAt(int row) const;

    // The column names and the verdicts' words; the outcome column follows the interface's
    // language by itself.
    void setTexts(const QStringList& headers, const QString& pass, const QString& fail);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

private:
    QString text(const RunEntry& e, int column) const;
    void order();

    QList<RunEntry> m_runs;
    QList<int> m_rows; // row -> run
    QStringList m_headers;
    QString m_pass;
    QString m_fail;
    int m_sortColumn = Date;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
};
