/*
 * Shows the HTML user guide in a QTextBrowser with back, forward and contents actions, one window
 * per owner that of() finds again by object name. openHelp first hands the help document to the
 * system's viewer and falls back to the guide in this window when the document is missing or no
 * viewer takes it. After each page load and each viewport resize, fitPictures scales every picture
 * to the page width, keeping its own size in a format property so it can grow back later.
 */
#include "ui/help_window.h"

#include <algorithm>

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QImage>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QToolBar>
#include <QVBoxLayout>

#include "shell/help_document.h"
#include "shell/program_paths.h"
#include "ui/translated_message_box.h"

namespace {

// The guide's style sheet (guide.css) is written for web browsers; the rich text of a
// QTextBrowser reads only part of it, so the window gives the same classes a style it draws
// well: headings close to their text, each picture on its own line with its caption below.
const char* const kGuideStyle = R"(
body { color: #222222; }
h1 { color: #003366; font-size: x-large; margin-top: 4px; margin-bottom: 8px; }
h2 { color: #003366; font-size: large; margin-top: 22px; margin-bottom: 8px; }
h3 { color: #003366; font-size: medium; margin-top: 14px; margin-bottom: 6px; }
p { margin-top: 0px; margin-bottom: 8px; }
p.picture { margin-top: 4px; margin-bottom: 2px; }
p.caption { margin-top: 0px; margin-bottom: 12px; color: #555555; }
ul, ol { margin-top: 0px; margin-bottom: 8px; }
li { margin-bottom: 3px; }
code { background-color: #f1f3f5; }
table { border-collapse: collapse; margin-top: 4px; }
th, td { border: 1px solid #bbbbbb; padding: 3px 5px; }
th { background-color: #e8eef5; text-align: left; }
)";

// Where a picture's own size (from its width or height attribute, else the image's) is kept once known.
constexpr int kNaturalSize = QTextFormat::UserProperty + 1;

} // namespace

// Qt::Window keeps it a child of owner, so of() finds it and it goes with the owner, while it
// shows as a window of its own.
HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window)
{
    // of() looks the window up by this name; changing it makes each help command build a new
    // window.
    setObjectName(QStringLiteral("helpWindow"));
    m_toolBar = new QToolBar(this);
    m_back = m_toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QString());
    m_back->setObjectName(QStringLiteral("helpBack"));
    m_back->setShortcut(QKeySequence::Back);
    m_forward = m_toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QString());
    m_forward->setObjectName(QStringLiteral("helpForward"));
    m_forward->setShortcut(QKeySequence::Forward);
    m_home = m_toolBar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QString());
    m_home->setObjectName(QStringLiteral("helpContents"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    // Links to the web go to the browser; the guide's own pages stay here.
    m_browser->setOpenExternalLinks(true);
    m_browser->document()->setDefaultStyleSheet(QString::fromUtf8(kGuideStyle));
    m_browser->document()->setDocumentMargin(10);
    m_browser->setUndoRedoEnabled(false);
    // Resizes land on the viewport, not the browser, so that is where fitPictures is triggered
    // from.
    m_browser->viewport()->installEventFilter(this);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::fitPictures);

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(m_toolBar);
    col->addWidget(m_browser);

    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    // Contents returns to the last page given to showPage.
    connect(m_home, &QAction::triggered, this, [this] { m_browser->setSource(m_homePage); });
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);

    retranslate();
    resize(900, 700);
}

void HelpWindow::showPage(const QString& path)
{
    // An absolute path makes a complete file URL, so the page's relative links and pictures
    // resolve from its folder.
    m_homePage = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    m_browser->setSource(m_homePage);
    show();
    raise();
    activateWindow();
}

HelpWindow* HelpWindow::of(QWidget* owner)
{
    if (auto* w = owner->findChild<HelpWindow*>(QStringLiteral("helpWindow"), Qt::FindDirectChildrenOnly))
        return w;
    return new HelpWindow(owner);
}

void HelpWindow::openHelp(QWidget* owner, const ProgramPaths& paths, Language lang, const DocumentOpener& opener)
{
    const QString guide = helpGuidePath(paths, lang);
    // The fallback may run later, from the opener's callback, when the owner may already be gone;
    // the guard turns it into nothing then.
    QPointer<QWidget> guard(owner);
    const auto showGuide = [guard, guide] {
        if (!guard)
            return;
        if (!QFileInfo(guide).isFile()) {
            TranslatedMessageBox::warning(
                guard, QCoreApplication::translate("HelpWindow", "The user guide %1 is missing.").arg(guide));
            return;
        }
        HelpWindow::of(guard)->showPage(guide);
    };
    const QString document = helpDocumentPath(paths, lang);
    // Nothing to hand over: no viewer could open it either.
    if (!QFileInfo(document).isFile()) {
        showGuide();
        return;
    }
    const QUrl url = QUrl::fromLocalFile(document);
    // An opener passed in replaces the system's viewer.
    if (opener)
        opener(url, showGuide);
    else
        openWithSystem(url, owner, showGuide);
}

void HelpWindow::fitPictures()
{
    QTextDocument* doc = m_browser->document();
    // The room is the viewport width less both margins and 4 pixels; e.g. an 800 px viewport with
    // margin 10 leaves 776. Below 32 px nothing is scaled.
    const qreal room = m_browser->viewport()->width() - 2 * doc->documentMargin() - 4;
    // m_fitting stops a call made while the formats below are being set.
    if (m_fitting || room < 32)
        return;
    // Changes are gathered first and applied after the walk, so the blocks and fragments are not
    // reformatted while being iterated.
    struct Change
    {
        int position;
        int length;
        QTextImageFormat format;
    };
    QList<Change> changes;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            if (!image.isValid())
                continue;
            // A known picture already has its own size from an earlier pass and skips decoding.
            const bool known = image.hasProperty(kNaturalSize);
            QSizeF natural = image.property(kNaturalSize).toSizeF();
            // The picture's bytes are loaded as the browser would, to get its pixel size; with
            // only a width attribute, e.g. 200 on a 400 × 300 image, the natural size becomes 200
            // × 150.
            if (!known) {
                const QSize own =
                    QImage::fromData(
                        m_browser->loadResource(QTextDocument::ImageResource, QUrl(image.name())).toByteArray())
                        .size();
                if (own.isEmpty())
                    continue; // a missing picture keeps its placeholder
                // A width or height written in the page scales the picture; both keep its shape.
                if (image.width() > 0 && image.height() > 0)
                    natural = QSizeF(image.width(), image.height());
                else if (image.width() > 0)
                    natural = QSizeF(image.width(), own.height() * image.width() / own.width());
                else if (image.height() > 0)
                    natural = QSizeF(own.width() * image.height() / own.height(), image.height());
                else
                    natural = own;
                image.setProperty(kNaturalSize, natural);
            }
            // Wider than the page: drawn at the page's width, so the guide never scrolls sideways.
            const qreal width = std::min(natural.width(), room);
            const qreal height = natural.height() * width / natural.width();
            // A picture already at its fitted size is left alone, so fitting an unchanged page
            // changes nothing.
            if (known && qFuzzyCompare(image.width(), width) && qFuzzyCompare(image.height(), height))
                continue;
            image.setWidth(width);
            image.setHeight(height);
            changes.append({fragment.position(), fragment.length(), image});
        }
    }
    if (changes.isEmpty())
        return;
    m_fitting = true;
    // Each change selects exactly its fragment by position and length and replaces its character
    // format.
    QTextCursor cursor(doc);
    for (const Change& c : changes) {
        cursor.setPosition(c.position);
        cursor.setPosition(c.position + c.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(c.format);
    }
    m_fitting = false;
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_browser->viewport() && e->type() == QEvent::Resize)
        fitPictures();
    // Returning the base result lets the resize reach the viewport as usual.
    return QWidget::eventFilter(watched, e);
}

void HelpWindow::retranslate()
{
    setWindowTitle(tr("Tamsel help"));
    m_back->setText(tr("Back"));
    m_forward->setText(tr("Forward"));
    m_home->setText(tr("Contents"));
}

void HelpWindow::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(e);
}
