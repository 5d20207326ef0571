#include "records/report_engine.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <vector>

#include "records/report_variables.h"
#include "shell/read_file.h"
#include "shell/save_file.h"

namespace {

// A template is a page or two of HTML; anything far larger is not one.
constexpr qint64 kMaxTemplateSize = 4 * 1024 * 1024;

// The most columns or rows one table cell spans. Qt lays a table out in time that grows
// with its spans, and nested tables multiply it: colspan=99999 held printing for many
// seconds, three nested tables with spans of 64 for one. A portrait page holds no more.
constexpr int kMaxCellSpan = 16;

// The template with every colspan and rowspan above kMaxCellSpan lowered to it.
QString limitedSpans(const QString& html)
{
    static const QRegularExpression span(QStringLiteral("\\b((?:col|row)span\\s*=\\s*[\"']?\\s*)([0-9]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString out;
    out.reserve(html.size());
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = span.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        bool ok = false;
        const int n = m.captured(2).toInt(&ok);
        if (ok && n <= kMaxCellSpan)
            continue;
        out += QStringView(html).mid(last, m.capturedStart(2) - last);
        out += QString::number(kMaxCellSpan);
        last = m.capturedEnd(2);
    }
    out += QStringView(html).mid(last);
    return out;
}

// The deepest tables nest. Qt lays a nested table out several times over for every table
// around it, so the time doubles with each level: 16 levels held printing for seconds and
// 20 for minutes. A report needs two or three.
constexpr std::size_t kMaxTableDepth = 3;

// The template with every table nested deeper than kMaxTableDepth unwrapped: its own tags
// are dropped and its cells join the table around it. Tables are counted by their tags as
// written; an unclosed one counts as open to the end, which can only unwrap more.
QString limitedTableNesting(const QString& html)
{
    static const QRegularExpression tag(QStringLiteral("<!--.*?-->|<(/?)table(?![A-Za-z0-9_-])[^<>]*>?"),
                                        QRegularExpression::CaseInsensitiveOption
                                            | QRegularExpression::DotMatchesEverythingOption);
    QString out;
    out.reserve(html.size());
    qsizetype last = 0;
    std::vector<bool> unwrapped; // one per open table, innermost last
    QRegularExpressionMatchIterator it = tag.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength(1) == 0 && m.capturedView().startsWith(QLatin1String("<!--")))
            continue;
        bool drop = false;
        if (m.capturedLength(1) == 0) {
            drop = unwrapped.size() >= kMaxTableDepth;
            unwrapped.push_back(drop);
        } else if (!unwrapped.empty()) {
            drop = unwrapped.back();
            unwrapped.pop_back();
        }
        if (!drop)
            continue;
        out += QStringView(html).mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
    }
    out += QStringView(html).mid(last);
    return out;
}

// The largest length, in the template's pixels, of anything on a report page (the page is
// about 680 x 1030): margins, paddings, borders, line heights, image and frame sizes. Qt's
// layout runs into a loop once the document grows millions of pixels tall (a line height of
// 99999px on a few dozen lines did), so no single value may come near that.
constexpr double kMaxLength = 2000;
constexpr double kMaxFontPoints = 200;
constexpr int kMaxIndentLevels = 20;

// The format with every length limited; true when anything changed.
bool limitFormat(QTextFormat& format)
{
    // A proportional line height is in percent, the others in pixels; both stay below the cap.
    static const int lengths[] = {
        QTextFormat::BlockTopMargin,       QTextFormat::BlockBottomMargin,
        QTextFormat::BlockLeftMargin,      QTextFormat::BlockRightMargin,
        QTextFormat::TextIndent,           QTextFormat::FontLetterSpacing,
        QTextFormat::FontWordSpacing,      QTextFormat::FontPixelSize,
        QTextFormat::TextBaselineOffset,   QTextFormat::FrameBorder,
        QTextFormat::FrameMargin,          QTextFormat::FramePadding,
        QTextFormat::FrameTopMargin,       QTextFormat::FrameBottomMargin,
        QTextFormat::FrameLeftMargin,      QTextFormat::FrameRightMargin,
        QTextFormat::TableCellSpacing,     QTextFormat::TableCellPadding,
        QTextFormat::TableCellTopPadding,  QTextFormat::TableCellBottomPadding,
        QTextFormat::TableCellLeftPadding, QTextFormat::TableCellRightPadding,
        QTextFormat::TableCellTopBorder,   QTextFormat::TableCellBottomBorder,
        QTextFormat::TableCellLeftBorder,  QTextFormat::TableCellRightBorder,
        QTextFormat::ImageWidth,           QTextFormat::ImageHeight,
        QTextFormat::LineHeight,
    };
    bool changed = false;
    const auto limit = [&](int property, double most) {
        const QVariant value = format.property(property);
        if (!value.isValid())
            return;
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (!ok || std::abs(v) <= most)
            return;
        // Integer properties (pixel font sizes, indent levels) read as 0 when stored as double.
        const double limited = std::clamp(v, -most, most);
        format.setProperty(property, value.typeId() == QMetaType::Int ? QVariant(int(limited)) : QVariant(limited));
        changed = true;
    };
    const auto limitLength = [&](const QTextLength& length) {
        if (length.type() != QTextLength::FixedLength || std::abs(length.rawValue()) <= kMaxLength)
            return length;
        changed = true;
        return QTextLength(QTextLength::FixedLength, std::clamp(length.rawValue(), -kMaxLength, kMaxLength));
    };
    for (const int property : lengths)
        limit(property, kMaxLength);
    limit(QTextFormat::FontPointSize, kMaxFontPoints);
    limit(QTextFormat::BlockIndent, kMaxIndentLevels);
    limit(QTextFormat::ListIndent, kMaxIndentLevels);
    for (const int property : {int(QTextFormat::FrameWidth), int(QTextFormat::FrameHeight)}) {
        if (format.hasProperty(property))
            format.setProperty(property, limitLength(format.lengthProperty(property)));
    }
    if (format.hasProperty(QTextFormat::TableColumnWidthConstraints)) {
        QList<QTextLength> widths = format.lengthVectorProperty(QTextFormat::TableColumnWidthConstraints);
        for (QTextLength& width : widths)
            width = limitLength(width);
        format.setProperty(QTextFormat::TableColumnWidthConstraints, widths);
    }
    return changed;
}

// Every block, character, frame and table cell format of the report with its lengths limited.
void limitLengths(QTextDocument& report)
{
    for (QTextBlock block = report.begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        QTextFormat format = block.blockFormat();
        if (limitFormat(format))
            cursor.setBlockFormat(format.toBlockFormat());
        format = block.charFormat();
        if (limitFormat(format))
            cursor.setBlockCharFormat(format.toCharFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            format = fragment.charFormat();
            if (!limitFormat(format))
                continue;
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format.toCharFormat());
        }
    }
    std::vector<QTextFrame*> frames{report.rootFrame()};
    while (!frames.empty()) {
        QTextFrame* frame = frames.back();
        frames.pop_back();
        const QList<QTextFrame*> children = frame->childFrames();
        frames.insert(frames.end(), children.begin(), children.end());
        QTextFormat format = frame->frameFormat();
        if (limitFormat(format))
            frame->setFrameFormat(format.toFrameFormat());
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            for (int r = 0; r < table->rows(); ++r) {
                for (int c = 0; c < table->columns(); ++c) {
                    QTextTableCell cell = table->cellAt(r, c);
                    if (cell.row() != r || cell.column() != c)
                        continue; // covered by a span
                    format = cell.format();
                    if (limitFormat(format))
                        cell.setFormat(format.toCharFormat());
                }
            }
        }
    }
}

} // namespace

bool ReportEngine::loadTemplate(const QString& path, QString* error)
{
    // A regular file only (a FIFO would hang Preview), at most kMaxTemplateSize of it.
    QByteArray bytes;
    if (ReadFile::readWhole(path, kMaxTemplateSize, &bytes, error, ReadFile::Beyond::Ignore)
        != ReadFile::Status::Read)
        return false;
    setTemplate(QString::fromUtf8(bytes), path);
    return true;
}

void ReportEngine::setTemplate(const QString& html, const QString& path)
{
    m_html = html;
    m_path = path;
    m_loaded = true;
}

QString ReportEngine::fillVariables(const QString& html, const Lookup& lookup)
{
    static const QRegularExpression variable(QStringLiteral("\\[([A-Za-z0-9_]+)\\]"));
    QString out;
    out.reserve(html.size());
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = variable.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(html).mid(last, m.capturedStart() - last);
        const std::optional<QVariant> answer = lookup(m.captured(1));
        if (answer)
            out += reportText(*answer).toHtmlEscaped();
        else
            out += m.capturedView();
        last = m.capturedEnd();
    }
    out += QStringView(html).mid(last);
    return out;
}

std::unique_ptr<QTextDocument> ReportEngine::prepare(const Lookup& lookup, const QImage& picture) const
{
    if (!m_loaded)
        return nullptr;
    auto report = std::make_unique<QTextDocument>();
    if (!m_path.isEmpty())
        report->setBaseUrl(QUrl::fromLocalFile(QFileInfo(m_path).absolutePath() + QLatin1Char('/')));
    report->setHtml(fillVariables(limitedTableNesting(limitedSpans(m_html)), lookup));
    limitLengths(*report);
    // Resources are looked up by their name resolved against the base.
    report->addResource(QTextDocument::ImageResource, report->baseUrl().resolved(QUrl(QLatin1String(PictureName))),
                        picture);
    return report;
}

bool ReportEngine::tooLong(QTextDocument& report, const QPagedPaintDevice& device)
{
    // Counted at the template's own 96 pixels per inch, with no device: in a printer's 1200
    // dots per inch, a report of some thousand pages is already more than Qt's layout handles.
    report.documentLayout()->setPaintDevice(nullptr);
    const QRectF page = device.pageLayout().paintRect(QPageLayout::Inch);
    report.setPageSize(page.size() * 96.0);
    const int pages = report.pageCount();
    // Beyond what the layout's numbers hold, the count turns negative.
    return pages < 1 || pages > MaxPages;
}

ReportEngine::Painted ReportEngine::paint(QTextDocument& report, QPagedPaintDevice& device)
{
    if (tooLong(report, device))
        return Painted::TooManyPages;
    // Laid out in the device's own pixels, so fonts, images and borders come out at their
    // printed size.
    report.documentLayout()->setPaintDevice(&device);
    // The device may go before the report does.
    const auto release = qScopeGuard([&report] { report.documentLayout()->setPaintDevice(nullptr); });
    const QSizeF page(device.width(), device.height());
    report.setPageSize(page);
    const int pages = report.pageCount();
    QPainter painter;
    if (!painter.begin(&device))
        return Painted::DeviceFailed;
    // The chart's thin lines and small texts stay sharp (no JPEG in PDF files).
    painter.setRenderHint(QPainter::LosslessImageRendering);
    const QPageRanges ranges = device.pageRanges();
    bool first = true;
    for (int i = 0; i < pages; ++i) {
        if (!ranges.isEmpty() && !ranges.contains(i + 1))
            continue;
        if (!first)
            device.newPage();
        first = false;
        painter.save();
        painter.translate(0, -i * page.height());
        report.drawContents(&painter, QRectF(QPointF(0, i * page.height()), page));
        painter.restore();
    }
    return painter.end() ? Painted::Done : Painted::DeviceFailed;
}

bool ReportEngine::writePdf(QTextDocument& report, const QString& path, QString* error)
{
    // The whole PDF is made in memory first, so a failed paint never touches the file.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Painted painted = Painted::DeviceFailed;
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(300);
        pdf.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, pageMargins(), QPageLayout::Millimeter));
        pdf.setCreator(QStringLiteral("Tamsel"));
        painted = paint(report, pdf);
    }
    if (painted != Painted::Done) {
        if (error)
            *error = painted == Painted::TooManyPages
                         ? QStringLiteral("the report runs to more than %1 pages").arg(MaxPages)
                         : QStringLiteral("PDF output failed");
        return false;
    }
    return SaveFile::writeWhole(path, buffer.data(), error);
}

QImage ReportEngine::picture(const QImage& chartImage)
{
    // Smooth, so the one-pixel lines of the analysis dots survive the shrink.
    return chartImage.scaled(PictureWidth, PictureHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
