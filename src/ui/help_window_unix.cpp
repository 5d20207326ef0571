// The system's viewer off Windows: xdg-open, whose exit status says whether a viewer took
// the document (QDesktopServices starts it and reports success whatever happens next).

#include <memory>

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include "ui/help_window.h"

void HelpWindow::openWithSystem(const QUrl& url, QObject* context, const std::function<void()>& notOpened)
{
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) {
        if (!QDesktopServices::openUrl(url))
            notOpened();
        return;
    }
    auto* process = new QProcess(context);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(process, &QProcess::errorOccurred, process, [process, notOpened](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            notOpened();
            process->deleteLater();
        }
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, notOpened, started](int code, QProcess::ExitStatus status) {
                         // xdg-open may wait for the browser it started; a browser that ends
                         // badly long after it showed the guide is no failure to open it.
                         constexpr qint64 OpeningMs = 30000;
                         if ((status != QProcess::NormalExit || code != 0) && started->elapsed() < OpeningMs)
                             notOpened();
                         process->deleteLater();
                     });
    process->start(xdgOpen, {url.toLocalFile()});
}
