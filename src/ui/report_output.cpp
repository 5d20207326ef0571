#include "ui/report_output.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QScreen>
#include <QTextDocument>
#include <QThread>
#include <QToolBar>

#include <mutex>

#include "records/report_variables.h"
#include "shell/program_paths.h"
#include "shell/save_file.h"
#include "ui/record_chart_view.h"
#include "ui/record_windows.h"
#include "ui/tfrm_child.h"
#include "ui/tfrm_comm_actions.h"
#include "ui/translated_message_box.h"

ReportOutput::ReportOutput(RecordWindows& windows, const ProgramPaths& paths, QWidget* dialogParent, QObject* parent)
    : QObject(parent)
    , m_windows(windows)
    , m_paths(paths)
    , m_parent(dialogParent)
{
    // Each acts on the active record window.
    const TfrmCommActions& a = windows.actions();
    connect(a.actnPreView, &QAction::triggered, this, [this] { preview(m_windows.activeRecordWindow()); });
    connect(a.actnPrint, &QAction::triggered, this, [this] { print(m_windows.activeRecordWindow()); });
    connect(a.actnPrintShow, &QAction::triggered, this, [this] { printWithDialog(m_windows.activeRecordWindow()); });
}

QString ReportOutput::templatePath(Language language) const
{
    const QString name = language == Language::Chinese ? QStringLiteral("printcn.frf") : QStringLiteral("print.frf");
    if (m_templateFolder.isEmpty())
        return m_paths.shippedDataFile(name);
    return m_templateFolder + QLatin1Char('/') + name;
}

ReportOutput::~ReportOutput()
{
    // A cancelled layout still runs to its end (the template limits keep that short); it must
    // not outlive the program's fonts and documents.
    for (const QPointer<QThread>& worker : std::as_const(m_workers)) {
        if (worker) {
            worker->wait();
            delete worker.data();
        }
    }
}

QImage ReportOutput::reportPicture(const TfrmChild* window)
{
    return ReportEngine::picture(window->chartView()->chartImage());
}

std::optional<ReportOutput::Source> ReportOutput::sourceOf(TfrmChild* window)
{
    if (!window)
        return std::nullopt;
    const ChartStyle style = m_windows.chartStyle();
    ReportEngine& engine = window->reportEngine();
    const QString path = templatePath(style.language);
    QString why;
    // A missing template leaves the window the one it had; a template that is there but
    // cannot be used (no text, too large, no regular file) is said, as is having none at all.
    if (!engine.loadTemplate(path, &why) && (QFileInfo::exists(path) || !engine.hasTemplate())) {
        TranslatedMessageBox::error(
            m_parent, tr("The report template \"%1\" cannot be used: %2").arg(QDir::toNativeSeparators(path), why));
        return std::nullopt;
    }
    const Recording& record = window->document().recording();
    const ReportSource source{record, style, reportFigures(record, m_paths.settingsFile(), style)};
    return Source{engine.filled([&source](const QString& name) { return ReportVariable(name, source); }),
                  engine.templatePath(), reportPicture(window)};
}

std::unique_ptr<QTextDocument> ReportOutput::prepare(TfrmChild* window)
{
    const std::optional<Source> source = sourceOf(window);
    if (!source)
        return nullptr;
    return ReportEngine::document(source->html, source->templatePath, source->picture);
}

ReportOutput::Rendered ReportOutput::render(const Source& source, QPagedPaintDevice& device, bool paint)
{
    // The report is made, laid out and painted by one worker thread: a laid-out document
    // cannot change threads (its shaped text belongs to the fonts of the thread that laid it
    // out). The device is only read here, and touched by the worker only while the mutex
    // says the operator has not cancelled.
    struct Job
    {
        std::mutex mutex;
        bool cancelled = false;
        bool done = false;
        Rendered result = Rendered::Cancelled;
    };
    auto job = std::make_shared<Job>();
    const ReportEngine::Page page = ReportEngine::Page::of(device);
    QThread* worker = QThread::create([job, source, page, paint, target = &device] {
        std::unique_ptr<QTextDocument> report =
            ReportEngine::document(source.html, source.templatePath, source.picture);
        const bool fits = ReportEngine::layOut(*report, page);
        const std::lock_guard<std::mutex> lock(job->mutex);
        if (job->cancelled)
            return;
        if (!fits)
            job->result = Rendered::TooManyPages;
        else if (!paint)
            job->result = Rendered::Done;
        else
            job->result = ReportEngine::paint(*report, *target) == ReportEngine::Painted::Done ? Rendered::Done
                                                                                               : Rendered::DeviceFailed;
        job->done = true;
    });
    worker->setObjectName(QStringLiteral("ReportLayout"));
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    m_workers.removeAll(QPointer<QThread>());
    m_workers.append(worker);

    // Shown only when it takes a while; Cancel stops waiting.
    QProgressDialog progress(tr("Laying out the report..."), tr("Cancel"), 0, 0, m_parent);
    progress.setObjectName(QStringLiteral("ReportProgress"));
    progress.setWindowTitle(tr("Report"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setMinimumDuration(300);
    progress.setValue(0);
    QEventLoop loop;
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    connect(&progress, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    // The window that waits for the report (the preview) takes no command meanwhile: its page
    // buttons would ask for another paint onto the same printer.
    const QPointer<QWidget> waiting = QApplication::activeModalWidget();
    if (waiting)
        waiting->setEnabled(false);
    m_busy = true;
    worker->start();
    if (m_watchProgress)
        m_watchProgress(progress);
    if (!progress.wasCanceled())
        loop.exec();
    m_busy = false;
    if (waiting)
        waiting->setEnabled(true);
    Rendered result = Rendered::Cancelled;
    {
        // Waits only while the worker paints; a layout still running finishes on its own.
        const std::lock_guard<std::mutex> lock(job->mutex);
        if (job->done)
            result = job->result;
        job->cancelled = true;
    }
    if (result == Rendered::TooManyPages)
        tooManyPages();
    return result;
}

std::unique_ptr<QPrinter> ReportOutput::makePrinter(bool withDialog) const
{
    std::unique_ptr<QPrinter> printer;
    if (m_makePrinter) {
        printer = m_makePrinter();
    } else {
        QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull() && !QPrinterInfo::availablePrinters().isEmpty())
            info = QPrinterInfo::availablePrinters().first();
        if (!info.isNull())
            printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        else if (withDialog) // the dialog still offers printing to a file
            printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    if (printer)
        printer->setPageMargins(ReportEngine::pageMargins(), QPageLayout::Millimeter);
    return printer;
}

void ReportOutput::tooManyPages()
{
    TranslatedMessageBox::error(m_parent,
                                tr("The report runs to more than %1 pages, so it is not printed. "
                                   "Check the report template \"%2\".")
                                    .arg(ReportEngine::MaxPages)
                                    .arg(QDir::toNativeSeparators(templatePath(m_windows.chartStyle().language))));
}

bool ReportOutput::printOn(const Source& source, QPrinter& printer)
{
    switch (render(source, printer)) {
    case Rendered::Done:
        return true;
    case Rendered::TooManyPages: // said
    case Rendered::Cancelled:
        return false;
    case Rendered::DeviceFailed:
        break;
    }
    const QString name =
        printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : printer.printerName();
    TranslatedMessageBox::error(m_parent, tr("The report could not be printed on \"%1\".").arg(name));
    return false;
}

bool ReportOutput::preview(TfrmChild* window)
{
    if (m_busy)
        return false;
    const std::optional<Source> source = sourceOf(window);
    if (!source)
        return false;
    return previewSource(*source);
}

bool ReportOutput::previewReport(const QString& html, const QImage& picture)
{
    if (m_busy)
        return false;
    return previewSource(Source{html, QString(), picture});
}

bool ReportOutput::printReport(const QString& html, const QImage& picture)
{
    if (m_busy)
        return false;
    return printSourceWithDialog(Source{html, QString(), picture});
}

bool ReportOutput::previewSource(const Source& given)
{
    const std::optional<Source> source = given;
    // The preview works without a printer; its print button brings the print dialog.
    std::unique_ptr<QPrinter> printer = makePrinter(true);
    // Laid out once first, so a report that cannot be printed is said before a window opens.
    if (render(*source, *printer, false) != Rendered::Done)
        return false;
    QPrintPreviewDialog dialog(printer.get(), m_parent);
    dialog.setObjectName(QStringLiteral("ReportPreview"));
    dialog.setWindowTitle(tr("Preview"));
    bool shown = true;
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* p) {
        if (render(*source, *p) != Rendered::Done && shown) {
            shown = false;
            QMetaObject::invokeMethod(&dialog, &QDialog::reject, Qt::QueuedConnection);
        }
    });
    if (QToolBar* bar = dialog.findChild<QToolBar*>()) {
        auto* saveAction = new QAction(tr("Save as PDF..."), &dialog);
        saveAction->setObjectName(QStringLiteral("actnSavePdf"));
        connect(saveAction, &QAction::triggered, &dialog, [&] { savePdf(*source, &dialog); });
        bar->addSeparator();
        bar->addAction(saveAction);
    }
    // A whole page at a readable size, as far as the screen allows.
    const QSize room = dialog.screen() ? dialog.screen()->availableSize() : QSize(900, 1000);
    dialog.resize(qMin(900, room.width()), qMin(1000, room.height()));
    dialog.exec();
    return shown;
}

void ReportOutput::savePdf(const Source& source, QWidget* parent)
{
    if (m_busy)
        return;
    QString path;
    if (m_choosePdf)
        path = m_choosePdf();
    else
        path = QFileDialog::getSaveFileName(parent, tr("Save as PDF..."), QString(), tr("PDF File (*.pdf)"));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) && !m_choosePdf)
        path += QLatin1String(".pdf");
    // The whole PDF is made in memory first, so a failed or cancelled one never touches the file.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Rendered rendered = Rendered::Cancelled;
    {
        QPdfWriter pdf(&buffer);
        ReportEngine::setUpPdf(pdf);
        rendered = render(source, pdf);
    }
    QString error;
    if (rendered == Rendered::DeviceFailed)
        error = tr("PDF output failed");
    else if (rendered == Rendered::Done && SaveFile::writeWhole(path, buffer.data(), &error))
        return;
    if (!error.isEmpty())
        TranslatedMessageBox::error(parent, tr("The report could not be saved as \"%1\": %2").arg(path, error));
}

bool ReportOutput::print(TfrmChild* window)
{
    if (m_busy)
        return false;
    const std::optional<Source> source = sourceOf(window);
    if (!source)
        return false;
    std::unique_ptr<QPrinter> printer = makePrinter(false);
    if (!printer) {
        TranslatedMessageBox::error(m_parent, tr("No printer is installed."));
        return false;
    }
    // At once: all pages, one copy, collated.
    printer->setPrintRange(QPrinter::AllPages);
    printer->setCopyCount(1);
    printer->setCollateCopies(true);
    return printOn(*source, *printer);
}

bool ReportOutput::printWithDialog(TfrmChild* window)
{
    if (m_busy)
        return false;
    const std::optional<Source> source = sourceOf(window);
    if (!source)
        return false;
    return printSourceWithDialog(*source);
}

bool ReportOutput::printSourceWithDialog(const Source& source)
{
    std::unique_ptr<QPrinter> printer = makePrinter(true);
    QPrintDialog dialog(printer.get(), m_parent);
    dialog.setObjectName(QStringLiteral("ReportPrintDialog"));
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return printOn(source, *printer);
}
