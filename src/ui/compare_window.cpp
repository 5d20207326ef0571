/*
 * Compares several recorded runs in one top-level window. open reads the chosen files, reports the
 * unreadable ones, and keeps the records and the process window from the settings file. compare
 * then builds a RunComparison in the chosen alignment, draws it into m_chart and fills the table.
 * The table and the report list runs in ranking order: an index row, then one row per process
 * figure, each cell from cellText. The chart label rescales the stored image on every resize, and
 * a language change retranslates and runs compare again. Preview and print pass HTML plus the
 * chart picture to the context's report output; CSV export writes the comparison's csv text.
 */
#include "ui/compare_window.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "records/compare_chart.h"
#include "records/compare_files.h"
#include "records/figure_texts.h"
#include "records/record_chart.h"
#include "records/report_engine.h"
#include "shell/ini_file.h"
#include "shell/save_file.h"
#include "ui/figure_names.h"
#include "ui/report_output.h"
#include "ui/translated_message_box.h"

namespace {

// Row 0 of the table is the index, the figures follow.
constexpr int kFigureRow = 1;

} // namespace

CompareWindow::CompareWindow(const Context& context, QWidget* parent) : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("CompareWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    // cellText and compare call m_context.style() without checking it, so a missing style callback
    // is replaced by a default ChartStyle here.
    if (!m_context.style)
        m_context.style = [] { return ChartStyle(); };

    m_alignmentLabel = new QLabel(this);
    m_alignment = new QComboBox(this);
    m_alignment->setObjectName(QStringLiteral("alignment"));
    // Two empty items whose texts retranslate fills; alignment() reads index 0 as the run start
    // and index 1 as the liquidus crossing.
    m_alignment->addItems({QString(), QString()});
    // Sized to its texts in every language, not only in the one it was first shown in.
    m_alignment->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_alignmentLabel->setBuddy(m_alignment);
    m_chartView = new QLabel(this);
    m_chartView->setObjectName(QStringLiteral("chart"));
    m_chartView->setAlignment(Qt::AlignCenter);
    m_chartView->setMinimumSize(320, 240);
    // Ignored size policies keep the pixmap, which is scaled to the label's own size, from pinning
    // the label at that size and stopping it from shrinking.
    m_chartView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_chartView->installEventFilter(this);
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("figures"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_preview = new QPushButton(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_print = new QPushButton(this);
    m_print->setObjectName(QStringLiteral("print"));
    m_export = new QPushButton(this);
    m_export->setObjectName(QStringLiteral("exportCsv"));
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("close"));
    // Without a report output, preview and print stay disabled; their handlers check the pointer
    // again anyway.
    m_preview->setEnabled(m_context.report);
    m_print->setEnabled(m_context.report);

    auto* top = new QHBoxLayout;
    top->addWidget(m_alignmentLabel);
    top->addWidget(m_alignment);
    top->addStretch();
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(m_chartView);
    splitter->addWidget(m_table);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {m_preview, m_print, m_export, m_close})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);

    // Every change of alignment recomputes the chart and the table; before any records are open,
    // compare returns at once.
    connect(m_alignment, &QComboBox::currentIndexChanged, this, [this] { compare(); });
    connect(m_export, &QPushButton::clicked, this, [this] { exportCsv(); });
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_preview, &QPushButton::clicked, this, [this] {
        if (m_context.report)
            m_context.report->previewReport(reportHtml(), ReportEngine::picture(m_chart));
    });
    connect(m_print, &QPushButton::clicked, this, [this] {
        if (m_context.report)
            m_context.report->printReport(reportHtml(), ReportEngine::picture(m_chart));
    });
    retranslate();
    resize(1000, 760);
}

QStringList CompareWindow::chooseFiles(QWidget* parent, const QString& folder)
{
    return QFileDialog::getOpenFileNames(parent, tr("Compare runs"), folder,
                                         tr("Record files") + QStringLiteral(" (*.sld)"));
}

bool CompareWindow::open(const QStringList& paths)
{
    QList<CompareFiles::Problem> problems;
    // Files that cannot be read are dropped from records and named once by native path; the
    // readable ones continue.
    QList<QPair<QString, Recording>> records = CompareFiles::read(paths, &problems);
    QStringList unreadable;
    for (const CompareFiles::Problem& p : problems)
        if (p.unreadable)
            unreadable << QDir::toNativeSeparators(p.path);
    if (!unreadable.isEmpty())
        TranslatedMessageBox::error(
            this,
            tr("These record files cannot be read and are left out:\n%1").arg(unreadable.join(QLatin1Char('\n'))));
    // With too few readable runs nothing is replaced, so any earlier comparison stays on show.
    if (records.size() < RunComparison::MinRuns) {
        TranslatedMessageBox::error(this, tr("Choose two to eight record files to compare."));
        return false;
    }
    // Records keep the order they were read in, so only the first MaxRuns of them are compared and
    // the rest are cut.
    if (records.size() > RunComparison::MaxRuns) {
        TranslatedMessageBox::warning(this, tr("At most eight runs are compared: the first eight are shown."));
        records = records.mid(0, RunComparison::MaxRuns);
    }
    // m_paths keeps every path given, including files that were unreadable or cut off above.
    m_paths = paths;
    m_records = records;
    // The process window is read again from the settings file on each open, not on each alignment
    // change.
    m_window = ProcessWindow::read(IniFile(m_context.settingsFile));
    compare();
    return true;
}

RunComparison::Alignment CompareWindow::alignment() const
{
    // Index 1 means liquidus; any other index, including -1 for no selection, means the start of
    // each run.
    return m_alignment->currentIndex() == 1 ? RunComparison::Alignment::Liquidus : RunComparison::Alignment::Start;
}

void CompareWindow::setAlignment(RunComparison::Alignment alignment)
{
    m_alignment->setCurrentIndex(alignment == RunComparison::Alignment::Liquidus ? 1 : 0);
}

void CompareWindow::compare()
{
    if (m_records.isEmpty())
        return;
    m_comparison = RunComparison::of(m_records, m_window, alignment());
    // A fresh image for each comparison; preview and print send this same image as the report
    // picture.
    m_chart = RecordChart::newImage();
    CompareChart::draw(m_chart, m_comparison, m_context.style());
    showChart();
    fillTable();
}

void CompareWindow::showChart()
{
    if (m_chart.isNull())
        return;
    // The image keeps its aspect ratio: for example, a 4:3 image in a 400×400 label comes out
    // 400×300.
    const QSize room = m_chartView->size();
    m_chartView->setPixmap(QPixmap::fromImage(m_chart.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

bool CompareWindow::eventFilter(QObject* watched, QEvent* e)
{
    // The chart fills the room its label is given, whatever the splitter or the window does.
    if (watched == m_chartView && e->type() == QEvent::Resize)
        showChart();
    return QWidget::eventFilter(watched, e);
}

QString CompareWindow::cellText(int run, int row) const
{
    // run is an index into runs(), not a column rank; fillTable and reportHtml map ranks to runs
    // through ranking().
    const RunComparison::Run& r = m_comparison.runs()[run];
    if (row == 0)
        return FigureTexts::percent(r.judgement.index);
    // Rows from kFigureRow on map to kProcessFigures: row 1 is figure 0, row 3 is figure 2.
    const ProcessFigure f = kProcessFigures[size_t(row - kFigureRow)];
    // Each run's own Celsius flag picks the unit, so runs recorded in different units each show
    // their own.
    const QString unit = m_context.style().unitText(r.record.isCelsius());
    QString text = FigureTexts::withUnit(r.figures.value(f), f, unit);
    // The first run is the reference and gets no bracket; another run gets one only when margin
    // returns text.
    if (run > 0) {
        const QString diff = FigureTexts::margin(m_comparison.differenceToFirst(run, f), f, unit);
        if (!diff.isEmpty())
            text += QStringLiteral(" (%1)").arg(diff);
    }
    // A cell with no value at all shows "-" instead of staying blank.
    return text.isEmpty() ? QStringLiteral("-") : text;
}

void CompareWindow::fillTable()
{
    // order[rank] is the run shown in column rank, so columns follow the ranking, not the order
    // the files were read in.
    const QList<int> order = m_comparison.ranking();
    m_table->clear();
    m_table->setColumnCount(int(order.size()));
    m_table->setRowCount(kFigureRow + int(kProcessFigures.size()));
    QStringList rows{tr("Process window index")};
    for (ProcessFigure f : kProcessFigures)
        rows << figureName(f);
    m_table->setVerticalHeaderLabels(rows);
    QStringList columns;
    for (int rank = 0; rank < order.size(); ++rank) {
        const int run = order[rank];
        QString head = QStringLiteral("%1. %2").arg(rank + 1).arg(m_comparison.runs()[run].fileName);
        // The first run is marked wherever it ranks, because the bracketed differences refer to
        // it.
        if (run == 0)
            head += QLatin1Char('\n') + tr("(first run)");
        columns << head;
        for (int row = 0; row < m_table->rowCount(); ++row) {
            auto* item = new QTableWidgetItem(cellText(run, row));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Text takes the run's curve colour; darker(130) dims it for every run except run 7,
            // whose factor of 100 leaves the colour as it is.
            item->setForeground(CompareChart::runColour(run).darker(run == 7 ? 100 : 130));
            m_table->setItem(row, rank, item);
        }
    }
    m_table->setHorizontalHeaderLabels(columns);
    m_table->resizeColumnsToContents();
    m_table->resizeRowsToContents();
}

QString CompareWindow::reportHtml() const
{
    // File names and translated texts can hold HTML characters, so each goes through esc before it
    // enters the report.
    const auto esc = [](const QString& s) { return s.toHtmlEscaped(); };
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"><style>"
                                  "body { font-family: \"Liberation Sans\", Arial, sans-serif; font-size: 8pt; }"
                                  "h1 { font-size: 15pt; font-weight: bold; margin-bottom: 4px; }"
                                  "table.grid { border-collapse: collapse; }"
                                  "table.grid td, table.grid th { border: 1px solid #808080; padding: 2px 3px; }"
                                  "th { background-color: #e8e8e8; } td.key { background-color: #f4f4f4; }"
                                  "td.num { text-align: right; }"
                                  "</style></head><body>");
    html += QStringLiteral("<h1 align=\"center\">%1</h1>").arg(esc(tr("Run comparison")));
    // The label's text carries the & of its keyboard mnemonic, which is stripped for print.
    html += QStringLiteral("<p align=\"center\">%1 %2</p>")
                .arg(esc(m_alignmentLabel->text().remove(QLatin1Char('&'))), esc(m_alignment->currentText()));
    // The image refers to ReportEngine::PictureName; the picture passed with the HTML to preview
    // and print supplies it.
    html += QStringLiteral("<p align=\"center\"><img src=\"%1\" width=\"560\" height=\"420\"></p>")
                .arg(QLatin1String(ReportEngine::PictureName));
    html += QStringLiteral("<table class=\"grid\" width=\"100%\" cellspacing=\"0\"><tr><th></th>");
    const QList<int> order = m_comparison.ranking();
    for (int rank = 0; rank < order.size(); ++rank)
        html += QStringLiteral("<th>%1</th>")
                    .arg(esc(QStringLiteral("%1. %2").arg(rank + 1).arg(m_comparison.runs()[order[rank]].fileName)));
    html += QStringLiteral("</tr>");
    // Same rows, ranking and cellText as the table, so the report shows exactly what the window
    // shows.
    for (int row = 0; row < kFigureRow + int(kProcessFigures.size()); ++row) {
        const QString name =
            row == 0 ? tr("Process window index") : figureName(kProcessFigures[size_t(row - kFigureRow)]);
        html += QStringLiteral("<tr><td class=\"key\">%1</td>").arg(esc(name));
        for (int run : order)
            html += QStringLiteral("<td class=\"num\">%1</td>").arg(esc(cellText(run, row)));
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    // first() needs at least one run, so the note about the reference run is left out when none
    // were compared.
    if (!m_comparison.runs().isEmpty())
        html += QStringLiteral("<p>%1</p>")
                    .arg(esc(tr("Runs ranked by the process window index, lowest first. In brackets: the difference to "
                                "the first run, %1.")
                                 .arg(m_comparison.runs().first().fileName)));
    html += QStringLiteral("</body></html>");
    return html;
}

bool CompareWindow::exportCsv(const QString& chosen)
{
    // Returns false with no dialog when nothing has been compared yet.
    if (m_comparison.runs().isEmpty())
        return false;
    QString target = chosen;
    // A path given by the caller is written directly; an empty one asks the operator, and
    // cancelling returns false.
    if (target.isEmpty()) {
        target = QFileDialog::getSaveFileName(this, tr("Export as CSV"),
                                              m_context.folder + QStringLiteral("/comparison.csv"),
                                              tr("CSV file") + QStringLiteral(" (*.csv)"));
        if (target.isEmpty())
            return false;
    }
    QString error;
    // The CSV is written as UTF-8 in one piece; on failure the reason is shown and false returned.
    if (!SaveFile::writeWhole(target, m_comparison.csv().toUtf8(), &error)) {
        TranslatedMessageBox::error(this, tr("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(target), error));
        return false;
    }
    return true;
}

void CompareWindow::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // Header texts, figure names and the chart's texts are fixed when they are built, so besides
    // retranslating, compare runs again to rebuild the chart and the table in the new language.
    if (e->type() == QEvent::LanguageChange) {
        retranslate();
        compare();
    }
}

void CompareWindow::retranslate()
{
    setWindowTitle(tr("Compare runs"));
    m_alignmentLabel->setText(tr("&Line the curves up at"));
    m_alignment->setItemText(0, tr("the start of each run"));
    m_alignment->setItemText(1, tr("the liquidus crossing"));
    m_preview->setText(tr("Pre&view"));
    m_print->setText(tr("&Print..."));
    m_export->setText(tr("&Export as CSV..."));
    m_close->setText(tr("&Close"));
}
