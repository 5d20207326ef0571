/*
 * Writes the operation log to stdout for the oplog command, in one of three forms: the dialog's
 * 8-bit TSV text, UTF-8 CSV, or a JSON array with one object per entry. The file must exist and
 * read without damage before anything is written. A missing, unreadable or damaged log fails with
 * ExportFileProblem. oplogCommand declares the three formats, the --lang option with its values en
 * and zh, and the single positional OpRec.dat.
 */
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

#include "export_args.h"
#include "export_text.h"
#include "records/record_header.h"
#include "users/operation_log.h"
#include "users/operation_log_csv.h"

namespace {

// The log keeps its date as a day count. OleDate turns it into a date-time, which is written in
// ISO 8601.
QString isoDate(double days)
{
    return OleDate::toDateTime(days).toString(Qt::ISODate);
}

// These are the JSON keys indexed by OperationRecord::Field. The output loop reads them by
// position up to FieldCount, so their order has to follow the enum.
const char* const kKeys[OperationRecord::FieldCount] = {"employee_no", "name",        "department",
                                                        "remark",      "old_profile", "new_profile"};

} // namespace

// tamsel-export oplog FILE --tsv|--csv|--json [--lang en|zh]: the operation log. --tsv is the
// options dialog's export text (8-bit, CR LF, heading by --lang); --csv and --json are UTF-8
// with the date in ISO 8601.
static int exportOperationLog(const ExportArgs& args)
{
    QTextStream err(stderr);
    const QString& file = args.positional[0];
    const QString& format = args.format;
    // Any --lang value other than zh gives English, and so does no --lang at all.
    const Language language =
        args.value(QStringLiteral("--lang")) == QLatin1String("zh") ? Language::Chinese : Language::English;

    // The options dialog takes a missing log as empty; a script asking for a file wants to know.
    if (!QFileInfo::exists(file)) {
        err << "tamsel-export: \"" << file << "\" does not exist\n";
        return ExportFileProblem;
    }
    QList<OperationRecord> entries;
    UsersFileError error;
    QString damage;
    // A read that fails (error) and a log that reads but is damaged (damage) are separate
    // outcomes. Both stop the export before any output.
    if (!ReadOperationLog(file, entries, &error, &damage)) {
        err << "tamsel-export: " << error.englishMessage() << "\n";
        return ExportFileProblem;
    }
    if (!damage.isEmpty()) {
        err << "tamsel-export: \"" << file << "\" is damaged: " << damage << "\n";
        return ExportFileProblem;
    }

    if (format == QLatin1String("--tsv")) {
        const QByteArray text = OperationLogText(entries, language);
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        // The bytes go out unchanged through fwrite, so no QTextStream encoding touches the 8-bit
        // text. A failed flush gives exit status 1.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    if (format == QLatin1String("--csv")) {
        const QByteArray text = OperationLogCsv(entries);
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    out << "[";
    for (int i = 0; i < entries.size(); ++i) {
        const OperationRecord& e = entries[i];
        // The first object is preceded by a newline and a space, and every later one also by a
        // comma, so the array never ends in a comma.
        out << (i ? ",\n " : "\n ") << "{\"date\": " << jsonString(isoDate(e.dateTime));
        for (int f = 0; f < OperationRecord::FieldCount; ++f)
            out << ", \"" << kKeys[f] << "\": " << jsonString(e.text(OperationRecord::Field(f)));
        out << "}";
    }
    // An empty log prints [] on a single line.
    out << (entries.isEmpty() ? "]\n" : "\n]\n");
    return 0;
}

ExportCommand oplogCommand()
{
    return {QStringLiteral("oplog"),
            {{QStringLiteral("--tsv")}, {QStringLiteral("--csv")}, {QStringLiteral("--json")}},
            {{QStringLiteral("--lang"),
              QStringLiteral("en|zh"),
              {QStringLiteral("en"), QStringLiteral("zh")},
              {QStringLiteral("--tsv")}}},
            {QStringLiteral("OpRec.dat")},
            false,
            {QStringLiteral("oplog OpRec.dat --tsv [--lang en|zh]"), QStringLiteral("oplog OpRec.dat --csv|--json")},
            exportOperationLog};
}
