#pragma once

#include <functional>

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "records/chart_style.h"
#include "records/compare_runs.h"
#include "shell/process_window.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class ReportOutput;

// Two to eight record files side by side: their curves overlaid (lined up at the start or
// where each crossed the liquidus), a table of every figure and the process window index with
// the runs ranked by the index and each figure's difference to the first run, printed through
// the report engine and exported as the CSV tamsel-export compare writes. A window of its own
// beside the main window, closed with it.
class CompareWindow : public QWidget
{
    Q_OBJECT
public:
    struct Context
    {
        // The chart's language, unit texts, colours and line width, asked again when the
        // language changes.
        std::function<ChartStyle()> style;
        QString settingsFile;           // the process window the runs are judged against
        QString folder;                 // where the file dialogs start
        ReportOutput* report = nullptr; // Preview and Print; the buttons are off without it
    };

    CompareWindow(const Context& context, QWidget* parent = nullptr);

    // Asks for the record files to compare (a dialog that takes several); empty when cancelled.
    static QStringList chooseFiles(QWidget* parent, const QString& folder);

    // Reads the files and shows them. Files that cannot be read are said and left out; fewer
    // than two runs is said and false; more than eight are said and the first eight compared.
    bool open(const QStringList& paths);

    const RunComparison& comparison() const { return m_comparison; }
    RunComparison::Alignment alignment() const;
    void setAlignment(RunComparison::Alignment alignment);
    const QImage& chartImage() const { return m_chart; }
    // The table as the report prints it.
    QString reportHtml() const;
    // Writes the CSV to `chosen`, or to a file the operator picks when empty. False when
    // cancelled or failed (said).
    bool exportCsv(const QString& chosen = QString());

protected:
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void retranslate();
    void compare();
    void fillTable();
    void showChart();
    QString cellText(int run, int row) const;

    Context m_context;
    QStringList m_paths;
    QList<QPair<QString, Recording>> m_records;
    ProcessWindow m_window;
    RunComparison m_comparison;
    QImage m_chart;
    QLabel* m_alignmentLabel = nullptr;
    QComboBox* m_alignment = nullptr;
    QLabel* m_chartView = nullptr;
    QTableWidget* m_table = nullptr;
    QPushButton* m_preview = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_close = nullptr;
};
