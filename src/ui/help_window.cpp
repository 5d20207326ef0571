#include "ui/help_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

#include "shell/help_document.h"
#include "shell/program_paths.h"
#include "ui/translated_message_box.h"

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window)
{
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

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(m_toolBar);
    col->addWidget(m_browser);

    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(m_home, &QAction::triggered, this, [this] { m_browser->setSource(m_homePage); });
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);

    retranslate();
    resize(900, 700);
}

void HelpWindow::showPage(const QString& path)
{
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
    if (opener)
        opener(url, showGuide);
    else
        openWithSystem(url, owner, showGuide);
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
