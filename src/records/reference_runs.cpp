/*
 * Keeps, per profile row, the record file its runs are followed against, and turns that table into
 * the text of the reference file and back. Every entry goes through setReference, whether set by
 * the caller or read by decode, so keys are always trimmed and an empty file never stays stored.
 * encode writes the header line, then one line of three escaped fields per map entry in key order.
 * decode checks the whole text before it replaces anything, and load and save wrap it around
 * whole-file reads and writes.
 */
#include "records/reference_runs.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "shell/read_file.h"
#include "shell/save_file.h"

namespace {

const QByteArray kFirstLine = "TamselReferences 1";
// Far beyond any real table (a thousand rows with long paths).
constexpr qint64 kSizeLimit = 4 * 1024 * 1024;

// Tab and line feed separate fields and lines, so they must not appear raw. The backslash is
// escaped too, so a field holding a backslash followed by "t" is written as three characters and
// reads back unchanged instead of as a tab.
QString escaped(const QString& field)
{
    QString out;
    out.reserve(field.size());
    for (const QChar c : field) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool unescaped(const QString& field, QString* out)
{
    out->clear();
    for (int i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        if (c != QLatin1Char('\\')) {
            *out += c;
            continue;
        }
        // A backslash at the very end of a field has nothing to escape, so "abc\" is rejected.
        if (++i == field.size())
            return false;
        switch (field[i].unicode()) {
        case '\\':
            *out += QLatin1Char('\\');
            break;
        case 't':
            *out += QLatin1Char('\t');
            break;
        case 'r':
            *out += QLatin1Char('\r');
            break;
        case 'n':
            *out += QLatin1Char('\n');
            break;
        // Only the four escapes that escaped() writes are read; any other, such as "\x", makes the
        // line damaged.
        default:
            return false;
        }
    }
    return true;
}

QString lineProblem(int line)
{
    return QCoreApplication::translate("ReferenceRuns", "line %1 is damaged").arg(line);
}

} // namespace

QString ReferenceRuns::filePathFor(const QString& modelFile)
{
    const QFileInfo model(modelFile);
    return model.path() + QLatin1Char('/') + model.completeBaseName() + QStringLiteral(".ref");
}

ReferenceRuns::Key ReferenceRuns::key(const QString& board, const QString& component)
{
    return {board.trimmed(), component.trimmed()};
}

QString ReferenceRuns::referenceOf(const QString& board, const QString& component) const
{
    return m_entries.value(key(board, component));
}

void ReferenceRuns::setReference(const QString& board, const QString& component, const QString& recordFile)
{
    if (recordFile.isEmpty())
        m_entries.remove(key(board, component));
    else
        m_entries.insert(key(board, component), recordFile);
}

QByteArray ReferenceRuns::encode() const
{
    QByteArray out = kFirstLine + '\n';
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        out += escaped(it.key().first).toUtf8() + '\t' + escaped(it.key().second).toUtf8() + '\t'
               + escaped(it.value()).toUtf8() + '\n';
    }
    return out;
}

bool ReferenceRuns::decode(const QByteArray& bytes, ReferenceRuns& runs, QString* problem)
{
    const auto fail = [problem](const QString& why) {
        if (problem)
            *problem = why;
        return false;
    };
    QList<QByteArray> lines = bytes.split('\n');
    // The text must end with a line feed, so its last split piece is always empty. For example,
    // "TamselReferences 1\n" gives the header and "", which passes this check and reads as no
    // entries.
    if (!bytes.endsWith('\n') || lines.size() < 2 || lines.first() != kFirstLine)
        return fail(lineProblem(1));
    lines.removeLast(); // after the last line end
    ReferenceRuns read;
    for (int i = 1; i < lines.size(); ++i) {
        const QString text = QString::fromUtf8(lines[i]);
        // QString::fromUtf8 replaces bytes that are not UTF-8, so a text that does not encode back
        // to the same bytes held such bytes.
        if (text.toUtf8() != lines[i])
            return fail(lineProblem(i + 1));
        const QStringList fields = text.split(QLatin1Char('\t'));
        QString board, component, file;
        // An empty file field is refused because setReference would take it as a removal. A board
        // and component repeated on a later line replace the earlier entry.
        if (fields.size() != 3 || !unescaped(fields[0], &board) || !unescaped(fields[1], &component)
            || !unescaped(fields[2], &file) || file.isEmpty())
            return fail(lineProblem(i + 1));
        read.setReference(board, component, file);
    }
    // `runs` is changed only here, after every line has passed.
    runs = std::move(read);
    return true;
}

bool ReferenceRuns::load(const QString& path, QString* reason)
{
    QByteArray bytes;
    switch (ReadFile::readWhole(path, kSizeLimit, &bytes, reason)) {
    // A missing file means no references, so the table is emptied and the load counts as a
    // success.
    case ReadFile::Status::Missing:
        m_entries.clear();
        return true;
    case ReadFile::Status::Failed:
        return false;
    case ReadFile::Status::Read:
        break;
    }
    return decode(bytes, *this, reason);
}

bool ReferenceRuns::save(const QString& path, QString* reason) const
{
    return SaveFile::writeWhole(path, encode(), reason);
}
