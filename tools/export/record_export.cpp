#include <charconv>
#include <cmath>

#include <QStringList>
#include <QTextStream>

#include "export_args.h"
#include "export_text.h"
#include "report_export.h"
#include "figures_export.h"
#include "records/stale_samples.h"
#include "records/process_figures.h"
#include "records/record_csv.h"
#include "records/record_file.h"

namespace {

// The shortest text that reads back as the same float; a value that is no number (a
// damaged file) becomes null in JSON and empty in CSV.
QString number(float v, const char* notANumber)
{
    if (!std::isfinite(v))
        return QLatin1String(notANumber);
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, int(res.ptr - buf));
}

QString number(double v)
{
    if (!std::isfinite(v))
        return QStringLiteral("null");
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, int(res.ptr - buf));
}

QString text(const QByteArray& field)
{
    return jsonString(RecordHeader::text(field));
}

QString f(float v)
{
    return number(v, "null");
}

const char* const kFlagNames[] = {"fan",       "pump",       "bottomHeater", "topHeater",
                                  "fanInside", "fanOutside", "topHeaterUp",  "topHeaterDown"};

void writeJson(QTextStream& out, const Recording& r)
{
    const RecordHeader& h = r.header;
    const auto u = [](uint8_t b) { return QString::number(b); };
    out << "{\n  \"header\": {\n";
    const std::pair<const char*, QString> fields[] = {
        {"version", text(h.version)},
        {"overlayOn", u(h.overlayOn)},
        {"overlayFromEntry", u(h.overlayFromEntry)},
        {"overlayTime", f(h.overlayTime)},
        {"recordDate", number(h.recordDate)},
        {"operatorName", text(h.operatorName)},
        {"boardName", text(h.boardName)},
        {"componentName", text(h.componentName)},
        {"desoldering", u(h.desoldering)},
        {"reservedText", text(h.reservedText)},
        {"Orientation", u(h.Orientation)},
        {"ShutterX", u(h.ShutterX)},
        {"ShutterY", u(h.ShutterY)},
        {"Flow", u(h.Flow)},
        {"T2", f(h.T2)},
        {"sensorIR", u(h.sensorIR)},
        {"T1", f(h.T1)},
        {"T3", f(h.T3)},
        {"TL", f(h.TL)},
        {"S1", f(h.S1)},
        {"S2", f(h.S2)},
        {"S3", f(h.S3)},
        {"celsius", u(h.celsius)},
        {"headline", text(h.headline)},
        {"T0", f(h.T0)},
        {"TB", f(h.TB)},
        {"sampleInterval", f(h.sampleInterval)},
        {"reserved", QStringLiteral("[%1, %2, %3, %4]")
                         .arg(h.reserved[0])
                         .arg(h.reserved[1])
                         .arg(h.reserved[2])
                         .arg(h.reserved[3])},
    };
    bool first = true;
    for (const auto& [name, value] : fields) {
        out << (first ? "" : ",\n") << "    \"" << name << "\": " << value;
        first = false;
    }
    out << "\n  },\n  \"samples\": [";
    for (int i = 0; i < r.samples.size(); ++i) {
        const RecordSample& s = r.samples[i];
        out << (i ? ",\n" : "\n") << "    {\"time\": " << f(s.time) << ", \"tc\": " << f(s.tc)
            << ", \"tb\": " << f(s.tb) << ", \"dT\": " << f(s.dT);
        const uint8_t all[] = {s.fan,       s.pump,       s.bottomHeater, s.topHeater,
                               s.fanInside, s.fanOutside, s.topHeaterUp,  s.topHeaterDown};
        for (int k = 0; k < 8; ++k)
            out << ", \"" << kFlagNames[k] << "\": " << all[k];
        out << "}";
    }
    out << (r.samples.isEmpty() ? "]" : "\n  ]") << ",\n  \"dots\": [";
    for (int i = 0; i < r.dots.size(); ++i) {
        const AnalysisDot& d = r.dots[i];
        out << (i ? ",\n" : "\n") << "    {\"time\": " << f(d.time) << ", \"tc\": " << f(d.tc)
            << ", \"tb\": " << f(d.tb) << "}";
    }
    out << (r.dots.isEmpty() ? "]" : "\n  ]");
    // What the run did against the process window of the program's settings file.
    out << ",\n  \"figures\": " << figuresJson(r, exportProcessWindow());
    out << "\n}\n";
}

} // namespace

// tamsel-export record FILE.sld --json|--csv [--salvage]: the header fields by their names,
// the samples and the analysis dots, read through the program's own file code. With
// --salvage, a file cut short gives what it holds (a note on stderr says how much).
// tamsel-export record FILE.sld --pdf OUT.pdf [--lang en|zh] [--template FILE]: the printed
// report, made as the record window makes it.
static int exportRecord(const ExportArgs& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString& file = args.positional[0];
    const QString format = args.format;
    const bool salvage = args.has(QStringLiteral("--salvage"));
    PdfReportOptions pdf;
    pdf.output = args.formatValue;
    pdf.language = args.value(QStringLiteral("--lang")) == QLatin1String("zh") ? Language::Chinese : Language::English;
    pdf.templateFile = args.value(QStringLiteral("--template"));
    Recording record;
    if (!LoadRecord(record, file)) {
        RecordFile::Salvage got;
        if (!salvage || !SalvageRecord(record, file, &got)) {
            err << "tamsel-export: " << file << ": " << recordFileErrorText()
                << " (missing, unreadable, or shorter than its header and counts say)\n";
            return ExportFileProblem;
        }
        const auto count = [](int n) { return n < 0 ? QStringLiteral("?") : QString::number(n); };
        err << "tamsel-export: " << file << ": cut short; " << got.samplesRead << " of " << count(got.samplesPromised)
            << " samples and " << got.dotsRead << " of " << count(got.dotsPromised) << " dots could be read\n";
    }
    // The link's stale marks beside the file, for the figures (a salvaged record's samples
    // differ from those the marks were kept for, so they are not applied to it).
    StaleSamples::apply(file, record.samples);
    if (format == QLatin1String("--pdf")) {
        QString error;
        if (!writePdfReport(record, pdf, &error)) {
            err << "tamsel-export: " << error << "\n";
            return ExportFileProblem;
        }
        return 0;
    }
    out.setEncoding(QStringConverter::Utf8);
    if (format == QLatin1String("--json"))
        writeJson(out, record);
    else
        out << RecordCsv::text(record);
    return 0;
}

ExportCommand recordCommand()
{
    const QStringList pdf{QStringLiteral("--pdf")};
    return {
        QStringLiteral("record"),
        {{QStringLiteral("--json")}, {QStringLiteral("--csv")}, {QStringLiteral("--pdf"), QStringLiteral("OUT.pdf")}},
        {{QStringLiteral("--salvage")},
         {QStringLiteral("--lang"), QStringLiteral("en|zh"), {QStringLiteral("en"), QStringLiteral("zh")}, pdf},
         {QStringLiteral("--template"), QStringLiteral("FILE"), {}, pdf}},
        {QStringLiteral("FILE.sld")},
        false,
        {QStringLiteral("record FILE.sld --json|--csv [--salvage]"),
         QStringLiteral("record FILE.sld --pdf OUT.pdf [--lang en|zh] [--template FILE] [--salvage]")},
        exportRecord};
}
