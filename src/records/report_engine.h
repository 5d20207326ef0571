#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QImage>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QVariant>

class QPagedPaintDevice;
class QPdfWriter;
class QTextDocument;

// The report engine. A template is an HTML file in Qt's rich-text subset (UTF-8): every
// [name] in it asks for a variable, and <img src="Picture1"> receives the report picture.
// Preparing a report fills in the variables and lays it out in a QTextDocument; painting
// puts that document, page by page, onto any paged device (a PDF writer, a printer).
class ReportEngine
{
public:
    // The image name the chart picture goes under.
    static constexpr const char* PictureName = "Picture1";
    // The size of the report picture: the whole chart image stretched into it.
    static constexpr int PictureWidth = 800;
    static constexpr int PictureHeight = 600;

    using Lookup = std::function<std::optional<QVariant>(const QString& name)>;

    // Reads the template. False, with the platform's reason when asked, when the file cannot
    // be read; the template held before (none at first) stays.
    bool loadTemplate(const QString& path, QString* error = nullptr);
    void setTemplate(const QString& html, const QString& path = QString());
    bool hasTemplate() const { return m_loaded; }
    const QString& templateText() const { return m_html; }

    // The template with every [name] that `lookup` answers replaced by the answer's text
    // (as plain text: markup in a value is shown, not obeyed); other [name]s stay as written.
    static QString fillVariables(const QString& html, const Lookup& lookup);

    // A prepared report: variables filled in, the picture in place of "Picture1", other
    // images of the template looked up beside the template file. Null without a template.
    // The same as document(filled(lookup), templatePath(), picture).
    std::unique_ptr<QTextDocument> prepare(const Lookup& lookup, const QImage& picture) const;

    // The two halves of prepare(), so the slow one can run on a worker thread: filled() asks
    // the variables (on the thread that owns the record) and returns the template's HTML with
    // their answers; document() parses it into a report of its own, on any thread.
    QString filled(const Lookup& lookup) const;
    const QString& templatePath() const { return m_path; }
    static std::unique_ptr<QTextDocument> document(const QString& filledHtml, const QString& templatePath,
                                                   const QImage& picture);

    // The longest run of characters without a place to break a line. Qt's layout takes time
    // that grows with the square of an unbroken word (128 K letters took a second, 1 MB of NUL
    // half a minute); no word on a page is this long, so longer ones are given a zero-width
    // break every so many characters.
    static constexpr int MaxWordLength = 256;

    // Why a template text cannot be used, empty when it can: a report template is text, so a
    // control character other than tab, line and page breaks (NUL, ESC, ...) means the file is
    // something else or damaged. The reason is in the interface language.
    static QString notText(const QString& html);

    // The most pages a report may run to. A record report is a page or two; a template gone
    // wrong (a padding of 99999, a line height of 99999px) runs to thousands, and painting
    // them held printing for minutes.
    static constexpr int MaxPages = 50;

    // The pages a report is laid out for: the page in the device's pixels, its printable part
    // in inches and the device's resolution. Read from the device on the thread that owns it.
    struct Page
    {
        QSizeF pixels;
        QSizeF inches;
        int resolution = 96;
        static Page of(const QPagedPaintDevice& device);
        bool operator==(const Page& other) const
        {
            return pixels == other.pixels && inches == other.inches && resolution == other.resolution;
        }
    };

    // True when a prepared report runs to more than MaxPages pages of the device's size.
    static bool tooLong(QTextDocument& report, const QPagedPaintDevice& device);

    // The slow part of printing, which needs no device and may run on a worker thread that owns
    // the report: counted at 96 dpi, then laid out for `page`. False, with nothing laid out for
    // the device, when the report runs to more than MaxPages pages. paint() then only draws.
    static bool layOut(QTextDocument& report, const Page& page);

    enum class Painted { Done, TooManyPages, DeviceFailed };
    // Paints every page of a prepared report (only those of the device's page ranges when it
    // has some), laying it out first unless layOut() did for this device's pages. Nothing is
    // painted when the report runs to more than MaxPages pages.
    static Painted paint(QTextDocument& report, QPagedPaintDevice& device);

    // The report as an A4 PDF file, written through a temporary so a failed write leaves any
    // previous file of that name as it was. False with the reason (the platform's error text).
    static bool writePdf(QTextDocument& report, const QString& path, QString* error);
    // The pages writePdf() lays a report out for, and the PDF writer it sets up for them.
    static Page pdfPage();
    static void setUpPdf(QPdfWriter& pdf);

    // The page margins of every report, in millimetres.
    static QMarginsF pageMargins() { return QMarginsF(15, 12, 15, 12); }

    // The report picture: the whole 1024 x 768 chart image stretched to 800 x 600.
    static QImage picture(const QImage& chartImage);

private:
    QString m_html;
    QString m_path;
    bool m_loaded = false;
};
