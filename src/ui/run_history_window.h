#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

#include "history/run_catalog.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class RunHistory;
class RunHistoryModel;

// The run history window: the runs of the catalogue filtered by date, board, serial,
// component, operator, station and verdict, sortable; a run's record opened; several runs'
// curves overlaid; and the I-MR control chart of one figure of the filtered runs (a board's
// or a profile's) with the process window's limits, Cp and Cpk, which prints and exports as
// PNG or PDF. The queries and the drawing are the history library's; this is the window.
class RunHistoryWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ListLimit = 5000; // the newest runs listed

    RunHistoryWindow(RunHistory& history, const QString& settingsFile, QWidget* parent = nullptr);
    ~RunHistoryWindow() override;

    RunFilter filter() const;
    // Reads the runs again with the filter; false (and said in the window) when the
    // catalogue cannot be read.
    bool refresh();
    // The control chart of the figure chosen, over the filtered runs, oldest first.
    void drawControlChart();
    // The selected runs' curves (their record files read again), overlaid.
    void compareSelected();
    QList<RunEntry> selectedRuns() const;
    QImage chartImage() const { return m_image; }
    bool exportChart(const QString& path); // .png or .pdf by the name
    void retranslate();

    // Filters, the list and the chart, for tests.
    QDateEdit* fromEdit = nullptr;
    QDateEdit* toEdit = nullptr;
    QLineEdit* boardEdit = nullptr;
    QLineEdit* serialEdit = nullptr;
    QLineEdit* componentEdit = nullptr;
    QLineEdit* operatorEdit = nullptr;
    QLineEdit* stationEdit = nullptr;
    QLineEdit* profileEdit = nullptr;
    QComboBox* verdictBox = nullptr;
    QComboBox* figureBox = nullptr;
    QTableView* table = nullptr;
    QLabel* chartLabel = nullptr;
    QLabel* statusLabel = nullptr;

signals:
    void openRecordRequested(const QString& path);
    // The selected runs' record files in the run comparison window.
    void compareRunsRequested(const QStringList& paths);

protected:
    void changeEvent(QEvent* e) override;

private:
    void showImage(const QImage& image);
    void printChart();
    void exportChartAsked();

    RunHistory& m_history;
    QString m_settingsFile;
    RunCatalog m_catalog;
    QImage m_image;
    RunHistoryModel* m_model = nullptr; // the listed runs
    QTabWidget* m_tabs = nullptr;
    QList<QLabel*> m_labels;
    QPushButton* m_apply = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_compare = nullptr;
    QPushButton* m_compareRuns = nullptr;
    QPushButton* m_chart = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_export = nullptr;
};
