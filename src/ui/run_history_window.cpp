/*
 * Builds the run history window: filter fields, a table backed by RunHistoryModel, and a chart
 * tab. refresh() opens the catalogue on first use, reads up to ListLimit runs matching filter(),
 * and hands them to the model. drawControlChart() queries one figure's series with the same
 * filter, and compareSelected() re-reads the selected runs' record files to overlay their curves.
 * Both store their image through showImage(), which is what printChart() and exportChart() output.
 * Widgets are created without text; retranslate() fills in every text at construction and again on
 * each language change.
 */
#include "ui/run_history_window.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "history/history_charts.h"
#include "history/run_history.h"
#include "history/spc.h"
#include "records/record_file.h"
#include "shell/ini_file.h"
#include "shell/language.h"
#include "shell/read_file.h"
#include "ui/figure_names.h"
#include "ui/run_history_model.h"

namespace {

// A date edit whose lowest date stands for "no limit".
QDateEdit* dateEdit(QWidget* parent, const char* name)
{
    auto* e = new QDateEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The minimum date is also the starting date, so the special value text "any" is shown, and
    // filter() reads this date as no limit.
    e->setMinimumDate(QDate(2000, 1, 1));
    e->setDate(e->minimumDate());
    return e;
}

QLineEdit* lineEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setClearButtonEnabled(true);
    return e;
}

QString number(const std::optional<double>& v, int decimals = 2)
{
    return v ? QString::number(*v, 'f', decimals) : QStringLiteral("-");
}

} // namespace

RunHistoryWindow::RunHistoryWindow(RunHistory& history, const QString& settingsFile, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_history(history)
    , m_settingsFile(settingsFile)
{
    setObjectName(QStringLiteral("RunHistoryWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1100, 720);

    fromEdit = dateEdit(this, "fromEdit");
    toEdit = dateEdit(this, "toEdit");
    toEdit->setMaximumDate(QDate(2100, 1, 1));
    boardEdit = lineEdit(this, "boardEdit");
    serialEdit = lineEdit(this, "serialEdit");
    componentEdit = lineEdit(this, "componentEdit");
    operatorEdit = lineEdit(this, "operatorEdit");
    stationEdit = lineEdit(this, "stationEdit");
    profileEdit = lineEdit(this, "profileEdit");
    verdictBox = new QComboBox(this);
    verdictBox->setObjectName(QStringLiteral("verdictBox"));
    // Three items whose order (any, pass, fail) matches the verdicts array in filter(); their
    // texts come from retranslate().
    verdictBox->addItems({QString(), QString(), QString()});
    figureBox = new QComboBox(this);
    figureBox->setObjectName(QStringLiteral("figureBox"));
    for (ProcessFigure f : kProcessFigures)
        figureBox->addItem(QString(), int(f));

    auto* filters = new QGridLayout;
    QWidget* fields[] = {fromEdit,     toEdit,      boardEdit,   serialEdit, componentEdit,
                         operatorEdit, stationEdit, profileEdit, verdictBox};
    // Five fields per row, each with its label in the row above. For example, i = 7 gives the
    // label at row 2, column 2, and the field at row 3. The verdict box lands at row 3, column 3,
    // leaving column 4 for Apply.
    for (int i = 0; i < 9; ++i) {
        auto* label = new QLabel(this);
        m_labels << label;
        filters->addWidget(label, (i / 5) * 2, i % 5);
        filters->addWidget(fields[i], (i / 5) * 2 + 1, i % 5);
    }
    m_apply = new QPushButton(this);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    m_apply->setDefault(true);
    filters->addWidget(m_apply, 3, 4);

    m_model = new RunHistoryModel(this);
    table = new QTableView(this);
    table->setObjectName(QStringLiteral("runTable"));
    table->setModel(m_model);
    // Newest first, as the catalogue lists them, and the arrow says so.
    table->horizontalHeader()->setSortIndicator(RunHistoryModel::Date, Qt::DescendingOrder);
    table->setSortingEnabled(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    // Columns sized by the rows on show and a few hundred more, not by every listed run.
    table->horizontalHeader()->setResizeContentsPrecision(300);

    chartLabel = new QLabel(this);
    chartLabel->setObjectName(QStringLiteral("chartLabel"));
    chartLabel->setAlignment(Qt::AlignCenter);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(chartLabel);
    scroll->setWidgetResizable(true);

    m_tabs = new QTabWidget(this);
    m_tabs->addTab(table, QString());
    m_tabs->addTab(scroll, QString());

    m_open = new QPushButton(this);
    m_compare = new QPushButton(this);
    m_compareRuns = new QPushButton(this);
    m_compareRuns->setObjectName(QStringLiteral("compareRunsButton"));
    m_chart = new QPushButton(this);
    m_print = new QPushButton(this);
    m_export = new QPushButton(this);
    m_open->setObjectName(QStringLiteral("openButton"));
    m_compare->setObjectName(QStringLiteral("compareButton"));
    m_chart->setObjectName(QStringLiteral("chartButton"));
    m_print->setObjectName(QStringLiteral("printButton"));
    m_export->setObjectName(QStringLiteral("exportButton"));
    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    statusLabel->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_open);
    buttons->addWidget(m_compare);
    buttons->addWidget(m_compareRuns);
    buttons->addSpacing(20);
    buttons->addWidget(figureBox);
    buttons->addWidget(m_chart);
    buttons->addWidget(m_print);
    buttons->addWidget(m_export);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);
    layout->addWidget(statusLabel);

    connect(m_apply, &QPushButton::clicked, this, &RunHistoryWindow::refresh);
    for (QLineEdit* e : {boardEdit, serialEdit, componentEdit, operatorEdit, stationEdit, profileEdit})
        connect(e, &QLineEdit::returnPressed, this, &RunHistoryWindow::refresh);
    connect(m_open, &QPushButton::clicked, this, [this] {
        const QList<RunEntry> runs = selectedRuns();
        if (!runs.isEmpty())
            emit openRecordRequested(runs.first().filePath);
    });
    // A double-click opens the run's record through the same path as the button.
    connect(table, &QTableView::doubleClicked, m_open, &QPushButton::click);
    connect(m_compare, &QPushButton::clicked, this, &RunHistoryWindow::compareSelected);
    connect(m_compareRuns, &QPushButton::clicked, this, [this] {
        QStringList paths;
        for (const RunEntry& run : selectedRuns())
            paths << run.filePath;
        if (paths.size() < 2) {
            statusLabel->setText(tr("Select two runs or more to compare."));
            return;
        }
        emit compareRunsRequested(paths);
    });
    connect(m_chart, &QPushButton::clicked, this, &RunHistoryWindow::drawControlChart);
    connect(m_print, &QPushButton::clicked, this, &RunHistoryWindow::printChart);
    connect(m_export, &QPushButton::clicked, this, &RunHistoryWindow::exportChartAsked);
    retranslate();
}

RunHistoryWindow::~RunHistoryWindow() = default;

void RunHistoryWindow::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    // The event is still passed to QWidget after the texts are updated.
    QWidget::changeEvent(e);
}

void RunHistoryWindow::retranslate()
{
    setWindowTitle(tr("Run history"));
    const QStringList names = {tr("From"),     tr("To"),      tr("Board"),   tr("Serial"), tr("Component"),
                               tr("Operator"), tr("Station"), tr("Profile"), tr("Verdict")};
    // names.value() gives an empty text for any label beyond the list instead of failing.
    for (int i = 0; i < m_labels.size(); ++i)
        m_labels[i]->setText(names.value(i));
    fromEdit->setSpecialValueText(tr("any"));
    toEdit->setSpecialValueText(tr("any"));
    verdictBox->setItemText(0, tr("any"));
    verdictBox->setItemText(1, tr("Pass"));
    verdictBox->setItemText(2, tr("Fail"));
    for (int i = 0; i < figureBox->count(); ++i)
        figureBox->setItemText(i, figureName(ProcessFigure(figureBox->itemData(i).toInt())));
    m_apply->setText(tr("Apply"));
    m_open->setText(tr("Open record"));
    m_compare->setText(tr("Compare selected"));
    m_compareRuns->setText(tr("Compare runs..."));
    m_chart->setText(tr("Control chart"));
    m_print->setText(tr("Print..."));
    m_export->setText(tr("Export chart..."));
    m_tabs->setTabText(0, tr("Runs"));
    m_tabs->setTabText(1, tr("Chart"));
    m_model->setTexts({tr("Date"), tr("Station"), tr("Operator"), tr("Board"), tr("Component"), tr("Serial"),
                       tr("Reference"), tr("Cycle"), tr("Outcome"), tr("Verdict"), tr("Index"), tr("Peak"), tr("File")},
                      tr("Pass"), tr("Fail"));
}

RunFilter RunHistoryWindow::filter() const
{
    RunFilter f;
    // A date left at its minimum adds no bound to the filter.
    if (fromEdit->date() != fromEdit->minimumDate())
        f.from = fromEdit->date();
    if (toEdit->date() != toEdit->minimumDate())
        f.to = toEdit->date();
    f.board = boardEdit->text().trimmed();
    f.serial = serialEdit->text().trimmed();
    f.component = componentEdit->text().trimmed();
    f.operatorName = operatorEdit->text().trimmed();
    f.station = stationEdit->text().trimmed();
    f.profile = profileEdit->text().trimmed();
    static const char* verdicts[] = {"", "pass", "fail"};
    // qBound turns an index of -1 (no item current) into 0, the "" verdict that matches any run.
    f.verdict = QLatin1String(verdicts[qBound(0, verdictBox->currentIndex(), 2)]);
    return f;
}

bool RunHistoryWindow::refresh()
{
    QString error;
    // The catalogue is opened on the first query and then stays open between refreshes.
    if (!m_catalog.isOpen() && !m_history.openCatalogue(m_catalog, &error)) {
        statusLabel->setText(tr("The run history cannot be read: %1").arg(error));
        return false;
    }
    RunFilter f = filter();
    f.limit = ListLimit;
    QList<RunEntry> runs = m_catalog.runs(f, RunCatalog::Fields::List);
    // A query that reported an error but still returned runs is listed anyway; only an empty
    // result with an error counts as a failure.
    if (!m_catalog.errorString().isEmpty() && runs.isEmpty()) {
        statusLabel->setText(tr("The run history cannot be read: %1").arg(m_catalog.errorString()));
        m_catalog.close(); // opened afresh next time (a server back again)
        return false;
    }
    const qsizetype count = runs.size();
    m_model->setRuns(std::move(runs)); // sorted as the header shows
    table->resizeColumnsToContents();
    // Reaching the limit means older matching runs were cut off, and the wording says so.
    statusLabel->setText(count >= ListLimit ? tr("The newest %1 runs").arg(count) : tr("%1 runs").arg(count));
    return true;
}

QList<RunEntry> RunHistoryWindow::selectedRuns() const
{
    QList<RunEntry> runs;
    // selectedRows(Date) gives one index per fully selected row. runAt() maps each sorted row back
    // to its run, and each run is copied into the result.
    for (const QModelIndex& i : table->selectionModel()->selectedRows(RunHistoryModel::Date)) {
        if (const RunEntry* e = m_model->runAt(i.row()))
            runs << *e;
    }
    return runs;
}

void RunHistoryWindow::drawControlChart()
{
    QString error;
    if (!m_catalog.isOpen() && !m_history.openCatalogue(m_catalog, &error)) {
        statusLabel->setText(tr("The run history cannot be read: %1").arg(error));
        return;
    }
    // currentData() holds the figure as an int, stored when the box was filled.
    const auto figure = ProcessFigure(figureBox->currentData().toInt());
    RunFilter f = filter();
    f.limit = 10000; // the newest runs; a chart of more shows nothing a person can read
    const QList<RunCatalog::Point> points = m_catalog.figureSeries(figure, f);
    QList<double> values;
    for (const RunCatalog::Point& p : points)
        values << p.value;
    ProcessWindow window = ProcessWindow::read(IniFile(m_settingsFile));
    // If the settings file's process window has a problem, a default ProcessWindow supplies the
    // figure's limit instead.
    if (!window.problem(Language::English).isEmpty())
        window = ProcessWindow();
    const SpcStatistics s = SpcStatistics::of(values, window.limit(figure));

    HistoryCharts::ControlTexts t;
    QString scope;
    // The title names the board filter first, then the profile, otherwise all runs.
    if (!f.board.isEmpty())
        scope = tr("board %1").arg(f.board);
    else if (!f.profile.isEmpty())
        scope = tr("profile %1").arg(f.profile);
    else
        scope = tr("all runs");
    t.title = tr("%1, %2").arg(figureName(figure), scope);
    t.individuals = tr("Individuals");
    t.movingRange = tr("Moving range");
    t.mean = tr("Mean");
    t.ucl = tr("UCL");
    t.lcl = tr("LCL");
    t.usl = tr("USL");
    t.lsl = tr("LSL");
    t.mrMean = tr("MR");
    t.mrUcl = tr("UCL");
    // Both charts' red points counted: values beyond their limits and moving ranges beyond theirs.
    t.summary = tr("n = %1   mean %2   sigma %3   Cp %4   Cpk %5   outside the control limits: %6 values, %7 "
                   "moving ranges   outside the window %8")
                    .arg(s.count)
                    .arg(number(s.count ? std::optional<double>(s.mean) : std::nullopt))
                    .arg(number(s.sigma))
                    .arg(number(s.cp))
                    .arg(number(s.cpk))
                    .arg(s.outsideControl)
                    .arg(HistoryCharts::movingRangesOutside(values, s))
                    .arg(s.outsideWindow);
    showImage(HistoryCharts::controlChart(points, s, t, QSize(1000, 640)));
    statusLabel->setText(t.summary);
}

void RunHistoryWindow::compareSelected()
{
    const QList<RunEntry> runs = selectedRuns();
    if (runs.size() < 2) {
        statusLabel->setText(tr("Select two runs or more to compare."));
        return;
    }
    QList<HistoryCharts::Curve> curves;
    QStringList missing;
    // At most the first eight selected runs are drawn. A file that cannot be read (up to 64 MiB)
    // or decoded is named in the status line and skipped.
    for (const RunEntry& e : runs.mid(0, 8)) {
        QByteArray bytes;
        QString reason;
        Recording record;
        if (ReadFile::readWhole(e.filePath, 64 * 1024 * 1024, &bytes, &reason) != ReadFile::Status::Read
            || !RecordFile::decode(bytes, record)) {
            missing << QFileInfo(e.filePath).fileName();
            continue;
        }
        HistoryCharts::Curve c;
        c.name =
            QStringLiteral("%1 %2 %3").arg(e.recordedAt.toString(QStringLiteral("MM-dd HH:mm")), e.serial, e.reference);
        // One unit on the chart: Fahrenheit runs in Celsius.
        for (const RecordSample& sample : record.samples)
            c.points << QPointF(sample.time, e.celsius ? sample.tc : (sample.tc - 32) * 5 / 9);
        curves << c;
    }
    // The count in the title is the number of curves drawn, which can be fewer than the number of
    // runs selected.
    showImage(HistoryCharts::overlay(curves, tr("Tc of %1 runs").arg(curves.size()), QStringLiteral("\u00B0C"),
                                     QSize(1000, 640)));
    // An empty status clears an earlier message when every file was read.
    statusLabel->setText(missing.isEmpty() ? QString()
                                           : tr("These record files cannot be read: %1").arg(missing.join(", ")));
}

void RunHistoryWindow::showImage(const QImage& image)
{
    // The image is kept so printing and export output exactly what was last drawn; the Chart tab
    // is brought forward to show it.
    m_image = image;
    chartLabel->setPixmap(QPixmap::fromImage(image));
    m_tabs->setCurrentIndex(1);
}

bool RunHistoryWindow::exportChart(const QString& path)
{
    if (m_image.isNull())
        return false;
    // A ".pdf" name, in any letter case, writes a landscape PDF; any other name is saved as PNG
    // whatever its extension.
    if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        QPdfWriter pdf(path);
        pdf.setPageOrientation(QPageLayout::Landscape);
        QPainter p;
        if (!p.begin(&pdf))
            return false;
        const QRect page = p.viewport();
        // The image is scaled to fit the page while keeping its aspect ratio, anchored at the top
        // left.
        const QSize fitted = m_image.size().scaled(page.size(), Qt::KeepAspectRatio);
        p.drawImage(QRect(page.topLeft(), fitted), m_image);
        // The result of ending the painter is returned as the export's success.
        return p.end();
    }
    return m_image.save(path, "PNG");
}

void RunHistoryWindow::exportChartAsked()
{
    if (m_image.isNull()) {
        statusLabel->setText(tr("Draw a chart first."));
        return;
    }
    const QString path = QFileDialog::getSaveFileName(this, tr("Export chart"), QString(),
                                                      tr("PNG image (*.png);;PDF document (*.pdf)"));
    // An empty path means the dialog was cancelled, so nothing is written and the status is
    // unchanged.
    if (path.isEmpty())
        return;
    statusLabel->setText(exportChart(path) ? tr("Exported to %1").arg(path)
                                           : tr("The chart cannot be written to %1").arg(path));
}

void RunHistoryWindow::printChart()
{
    if (m_image.isNull()) {
        statusLabel->setText(tr("Draw a chart first."));
        return;
    }
    QPrinter printer;
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The painter ends the print job when it is destroyed at the end of this function.
    QPainter p(&printer);
    const QRect page = p.viewport();
    p.drawImage(QRect(page.topLeft(), m_image.size().scaled(page.size(), Qt::KeepAspectRatio)), m_image);
}
