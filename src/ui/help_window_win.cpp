// The system's viewer on Windows: the shell's open action, which says whether it found one.

#include <QDesktopServices>

#include "ui/help_window.h"

void HelpWindow::openWithSystem(const QUrl& url, QObject* /*context*/, const std::function<void()>& notOpened)
{
    if (!QDesktopServices::openUrl(url))
        notOpened();
}
