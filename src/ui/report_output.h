#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "records/report_engine.h"

#include "shell/language.h"
#include "shell/program_paths.h"

class QPagedPaintDevice;
class QPrinter;
class QProgressDialog;
class QTextDocument;
class QThread;
class QWidget;
class RecordWindows;
class TfrmChild;

// The three print commands of a record window's report: Preview (actnPreView), Print at
// once on the default printer (actnPrint) and Print... through the print dialog
// (actnPrintShow). The report itself is made by the window's ReportEngine from the template
// of the window's language, with the chart picture and the record's variables.
//
// The variables are asked in the interface thread; parsing, laying out and painting the
// report, which a template the operator edited can make slow, run on a worker thread while a
// progress dialog offers Cancel.
class ReportOutput : public QObject
{
    Q_OBJECT
public:
    // Connects the three commands of the windows' actions to the active record window.
    // Templates and the process window come from the program folder of `paths`.
    ReportOutput(RecordWindows& windows, const ProgramPaths& paths, QWidget* dialogParent, QObject* parent = nullptr);

    // Where print.frf and printcn.frf lie: the program's data folder unless set.
    void setTemplateFolder(const QString& folder) { m_templateFolder = folder; }
    QString templatePath(Language language) const;

    // The printer of all three commands. Null means no printer is installed. The default
    // printer unless a test sets one (PDF output).
    using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
    void setPrinterFactory(PrinterFactory factory) { m_makePrinter = std::move(factory); }
    // The file "Save as PDF..." of the preview writes; a file dialog unless a test sets one.
    void setPdfChooser(std::function<QString()> chooser) { m_choosePdf = std::move(chooser); }

    // Called with the progress dialog of each layout once the worker has started (tests).
    void setProgressWatcher(std::function<void(QProgressDialog&)> watcher) { m_watchProgress = std::move(watcher); }

    // Each returns false when nothing was shown or printed (no template, cancelled, failed).
    bool preview(TfrmChild* window);
    bool print(TfrmChild* window);
    bool printWithDialog(TfrmChild* window);

    // A report made by the program rather than from a template (the run comparison): its
    // HTML, with <img src="Picture1"> receiving `picture`. Previewed, or printed through the
    // print dialog; false when nothing was shown or printed.
    bool previewReport(const QString& html, const QImage& picture);
    bool printReport(const QString& html, const QImage& picture);

    // The report picture of the window: its whole chart image stretched to 800 x 600.
    static QImage reportPicture(const TfrmChild* window);
    // The template of the window's language loaded (a missing one keeps the template the
    // window had) and the report prepared, in this thread; null when the window has no
    // template or the template is refused (a message says why).
    std::unique_ptr<QTextDocument> prepare(TfrmChild* window);

    // Waits for layouts that were cancelled but are still running.
    ~ReportOutput() override;

private:
    // What the worker needs: the template with the record's variables filled in, the
    // template's path (images beside it) and the chart picture. No reference to the window,
    // which may close while the worker runs.
    struct Source
    {
        QString html;
        QString templatePath;
        QImage picture;
    };
    std::optional<Source> sourceOf(TfrmChild* window);
    enum class Rendered { Done, TooManyPages, DeviceFailed, Cancelled };
    // The report made, laid out for the pages of `device` and painted onto it (unless `paint`
    // is false) on a worker thread, while a progress dialog offers Cancel. Too many pages is
    // said here.
    Rendered render(const Source& source, QPagedPaintDevice& device, bool paint = true);
    bool printOn(const Source& source, QPrinter& printer);
    bool previewSource(const Source& source);
    bool printSourceWithDialog(const Source& source);
    std::unique_ptr<QPrinter> makePrinter(bool withDialog) const;
    void tooManyPages();
    void savePdf(const Source& source, QWidget* parent);

    RecordWindows& m_windows;
    ProgramPaths m_paths;
    QWidget* m_parent;
    QString m_templateFolder;
    PrinterFactory m_makePrinter;
    std::function<QString()> m_choosePdf;
    std::function<void(QProgressDialog&)> m_watchProgress;
    QList<QPointer<QThread>> m_workers;
    // A command that comes while a report is being laid out is ignored.
    bool m_busy = false;
};
