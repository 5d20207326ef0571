#pragma once

#include <functional>

#include <QUrl>
#include <QWidget>

#include "shell/language.h"

class ProgramPaths;
class QTextBrowser;
class QToolBar;
class QAction;

// Hands a document to the system's viewer. notOpened runs, perhaps later, when no viewer
// opened it (none installed, none for the type); it is not called when the viewer took it.
using DocumentOpener = std::function<void(const QUrl& url, const std::function<void()>& notOpened)>;

// The program's own help window: the HTML user guide with its pages, links and pictures,
// shown when the system has no viewer for the help. One per owner, kept for the session.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* owner);

    QTextBrowser* browser() const { return m_browser; }
    // Shows the page (a local HTML file) and brings the window up.
    void showPage(const QString& path);

    // The help command: the site's help or the guide of the language goes to the system's
    // viewer (opener; the system's when empty); when none opens it, the guide is shown in
    // the owner's help window. A missing guide is reported.
    static void openHelp(QWidget* owner, const ProgramPaths& paths, Language lang, const DocumentOpener& opener = {});
    // The system's viewer.
    static void openWithSystem(const QUrl& url, QObject* context, const std::function<void()>& notOpened);
    // The owner's help window, made when it has none yet.
    static HelpWindow* of(QWidget* owner);

protected:
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void retranslate();
    // Pictures wider than the page shrink to it (keeping their shape) and grow back with it.
    void fitPictures();

    QTextBrowser* m_browser;
    QToolBar* m_toolBar;
    QAction* m_back;
    QAction* m_forward;
    QAction* m_home;
    QUrl m_homePage;
    bool m_fitting = false;
};
