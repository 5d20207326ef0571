#include "records/report_engine.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QPaintDevice>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <climits>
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

// Every run of more than ReportEngine::MaxWordLength characters without a place to break a
// line gets a zero-width space every MaxWordLength characters. Done on the parsed report, so
// markup, styles and attribute values are never touched.
void limitWordLengths(QTextDocument& report)
{
    constexpr int most = ReportEngine::MaxWordLength;
    const QChar zeroWidthSpace(0x200B);
    QTextCursor cursor(&report);
    cursor.beginEditBlock();
    for (QTextBlock block = report.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        if (text.size() <= most)
            continue;
        std::vector<qsizetype> breaks;
        QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
        qsizetype from = 0;
        for (qsizetype to = lines.toNextBoundary(); to != -1; to = lines.toNextBoundary()) {
            for (qsizetype at = from + most; at < to; at += most) {
                if (text.at(at).isLowSurrogate())
                    ++at; // never between the halves of one character
                if (at < to)
                    breaks.push_back(at);
            }
            from = to;
        }
        // From the end, so the places before stay where they were.
        for (auto it = breaks.rbegin(); it != breaks.rend(); ++it) {
            cursor.setPosition(block.position() + int(*it));
            cursor.insertText(QString(zeroWidthSpace));
        }
    }
    cursor.endEditBlock();
}

// Stands in for the printer while a report is laid out away from it (on a worker thread): the
// layout asks its device only for the page size and the resolution (fonts, images). Owned by
// the report, so the layout never keeps a device that has gone.
class LayoutDevice : public QObject, public QPaintDevice
{
public:
    LayoutDevice(const ReportEngine::Page& page, QObject* parent) : QObject(parent), m_page(page) {}
    const ReportEngine::Page& page() const { return m_page; }
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        const double mmPerPixel = 25.4 / m_page.resolution;
        switch (metric) {
        case PdmWidth:
            return int(m_page.pixels.width());
        case PdmHeight:
            return int(m_page.pixels.height());
        case PdmWidthMM:
            return qRound(m_page.pixels.width() * mmPerPixel);
        case PdmHeightMM:
            return qRound(m_page.pixels.height() * mmPerPixel);
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_page.resolution;
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    ReportEngine::Page m_page;
};

// (No meta-object of its own, so findChild would take any child for it.)
LayoutDevice* layoutDeviceOf(const QTextDocument& report)
{
    for (QObject* child : report.children())
        if (auto* device = dynamic_cast<LayoutDevice*>(child))
            return device;
    return nullptr;
}

} // namespace

bool ReportEngine::loadTemplate(const QString& path, QString* error)
{
    // A regular file only (a FIFO would hang Preview), at most kMaxTemplateSize of it.
    QByteArray bytes;
    if (ReadFile::readWhole(path, kMaxTemplateSize, &bytes, error, ReadFile::Beyond::Ignore) != ReadFile::Status::Read)
        return false;
    const QString html = QString::fromUtf8(bytes);
    const QString problem = notText(html);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    setTemplate(html, path);
    return true;
}

QString ReportEngine::notText(const QString& html)
{
    int line = 1;
    for (const QChar c : html) {
        if (c == QLatin1Char('\n'))
            ++line;
        else if (c.category() == QChar::Other_Control && c != QLatin1Char('\t') && c != QLatin1Char('\r')
                 && c != QLatin1Char('\f'))
            return QCoreApplication::translate("ReportEngine", "line %1 holds a character that is no text (code %2), "
                                                               "but a report template is an HTML text file")
                .arg(line)
                .arg(c.unicode());
    }
    return QString();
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
    return document(filled(lookup), m_path, picture);
}

QString ReportEngine::filled(const Lookup& lookup) const
{
    return fillVariables(limitedTableNesting(limitedSpans(m_html)), lookup);
}

std::unique_ptr<QTextDocument> ReportEngine::document(const QString& filledHtml, const QString& templatePath,
                                                      const QImage& picture)
{
    auto report = std::make_unique<QTextDocument>();
    report->setUndoRedoEnabled(false);
    if (!templatePath.isEmpty())
        report->setBaseUrl(QUrl::fromLocalFile(QFileInfo(templatePath).absolutePath() + QLatin1Char('/')));
    report->setHtml(filledHtml);
    limitWordLengths(*report);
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

ReportEngine::Page ReportEngine::Page::of(const QPagedPaintDevice& device)
{
    Page page;
    page.pixels = QSizeF(device.width(), device.height());
    page.inches = device.pageLayout().paintRect(QPageLayout::Inch).size();
    // What the layout scales fonts and images by.
    page.resolution = device.logicalDpiY();
    return page;
}

bool ReportEngine::layOut(QTextDocument& report, const Page& page)
{
    // Counted at the template's own 96 pixels per inch, with no device: in a printer's 1200
    // dots per inch, a report of some thousand pages is already more than Qt's layout handles.
    report.documentLayout()->setPaintDevice(nullptr);
    report.setPageSize(page.inches * 96.0);
    const int count = report.pageCount();
    // Beyond what the layout's numbers hold, the count turns negative.
    if (count < 1 || count > MaxPages)
        return false;
    // Laid out in the device's own pixels, so fonts, images and borders come out at their
    // printed size.
    LayoutDevice* device = layoutDeviceOf(report);
    if (!device || !(device->page() == page)) {
        delete device;
        device = new LayoutDevice(page, &report);
    }
    report.documentLayout()->setPaintDevice(device);
    report.setPageSize(page.pixels);
    report.pageCount(); // lays out every page now, not while painting
    return true;
}

ReportEngine::Painted ReportEngine::paint(QTextDocument& report, QPagedPaintDevice& device)
{
    const Page page = Page::of(device);
    LayoutDevice* laid = layoutDeviceOf(report);
    const bool laidOut = laid && laid->page() == page && report.documentLayout()->paintDevice() == laid
                         && report.pageSize() == page.pixels;
    if (!laidOut && !layOut(report, page))
        return Painted::TooManyPages;
    laid = layoutDeviceOf(report);
    // Drawn with the device itself; setting the device does not lay the report out again.
    report.documentLayout()->setPaintDevice(&device);
    // The device may go before the report does.
    const auto release = qScopeGuard([&report, laid] { report.documentLayout()->setPaintDevice(laid); });
    const QSizeF pageSize = page.pixels;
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
        painter.translate(0, -i * pageSize.height());
        report.drawContents(&painter, QRectF(QPointF(0, i * pageSize.height()), pageSize));
        painter.restore();
    }
    return painter.end() ? Painted::Done : Painted::DeviceFailed;
}

void ReportEngine::setUpPdf(QPdfWriter& pdf)
{
    pdf.setResolution(300);
    pdf.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, pageMargins(), QPageLayout::Millimeter));
    pdf.setCreator(QStringLiteral("Tamsel"));
}

ReportEngine::Page ReportEngine::pdfPage()
{
    QBuffer buffer;
    QPdfWriter pdf(&buffer);
    setUpPdf(pdf);
    return Page::of(pdf);
}

bool ReportEngine::writePdf(QTextDocument& report, const QString& path, QString* error)
{
    // The whole PDF is made in memory first, so a failed paint never touches the file.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Painted painted = Painted::DeviceFailed;
    {
        QPdfWriter pdf(&buffer);
        setUpPdf(pdf);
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
