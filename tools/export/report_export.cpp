/*
 * Builds the PDF report for a recording the way the record window does. It reads the program
 * folder's settings into a ChartStyle, loads the report template and draws the chart image. It
 * then fills the template's variables from a ReportSource and writes the document as a PDF. Each
 * step that fails returns false, with error set to the file's path followed by the reason.
 */
#include "report_export.h"

#include <QTextDocument>

#include "records/record_chart.h"
#include "records/report_engine.h"
#include "records/report_variables.h"
#include "shell/program_location.h"
#include "shell/program_settings.h"
#include "shell/settings.h"

bool writePdfReport(const Recording& record, const PdfReportOptions& options, QString* error)
{
    // The program folder's settings (the English unit texts, the line width, the process
    // window) and templates: the folder the program itself works in, also when installed.
    const ProgramPaths paths = ProgramLocation::programPathsOfThisProcess();
    const Settings settings(paths);
    ProgramSettings program;
    program.readStartSettings(settings, systemDefaultLanguageId());
    ChartStyle style;
    style.language = options.language;
    style.celsiusText = program.celsiusText;
    style.fahrenheitText = program.fahrenheitText;
    // When the settings give no line width, the chart uses LineWidth::Small.
    style.lineWidth = static_cast<int>(program.lineWidth.value_or(LineWidth::Small));

    // An explicit --template takes precedence. Otherwise the program's shipped print.frf is used,
    // or printcn.frf for Chinese.
    const QString templateFile =
        !options.templateFile.isEmpty()
            ? options.templateFile
            : paths.shippedDataFile(options.language == Language::Chinese ? QStringLiteral("printcn.frf")
                                                                          : QStringLiteral("print.frf"));
    ReportEngine engine;
    QString reason;
    if (!engine.loadTemplate(templateFile, &reason)) {
        *error = templateFile + QStringLiteral(": ") + reason;
        return false;
    }

    QImage chart = RecordChart::newImage();
    RecordChart::DrawChart(chart, record, record.drawingInterval(0.0f), style);
    const ReportSource source{record, style, reportFigures(record, paths.settingsFile(), style)};
    // The engine asks for each template variable by name. The lambda holds source by reference,
    // and source lives until this function returns, which is after writePdf.
    std::unique_ptr<QTextDocument> report = engine.prepare(
        [&source](const QString& name) { return ReportVariable(name, source); }, ReportEngine::picture(chart));
    if (!ReportEngine::writePdf(*report, options.output, &reason)) {
        *error = options.output + QStringLiteral(": ") + reason;
        return false;
    }
    return true;
}
