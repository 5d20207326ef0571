// A test helper, not a test: the main window in this process (offscreen) against the station
// named by the program folder's settings. After the first hello it records into the record
// window the first show opened and prints one line per sample taken:
//   recording JOURNAL
//   sample INDEX TIME TC TB
// then keeps recording until it is killed; with STOP_AFTER it switches Record off after that
// many samples and prints "stopped". SIGTERM and SIGINT end it as they end the program
// (the session ends: nothing is asked), then it prints "ended". Dialogs are answered as an
// operator would and printed as "dialog TEXT".
//   journal_victim PROGRAM_DIR [STOP_AFTER]

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "ui/modal_watcher.h"
#include "ui/quit_signal_watcher.h"
#include "ui/record_windows.h"
#include "ui/tfrm_child.h"
#include "ui/tfrm_comm.h"
#include "ui/tfrm_comm_actions.h"
#include "ui/tfrm_msg.h"

namespace {

void say(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

QString number(double v)
{
    return QString::number(v, 'g', 9);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fputs("usage: journal_victim PROGRAM_DIR [STOP_AFTER]\n", stderr);
        return 2;
    }
    const int stopAfter = argc == 3 ? std::atoi(argv[2]) : -1;
    ModalWatcher watcher;
    auto frm = std::make_unique<TfrmComm>(ProgramPaths(QString::fromLocal8Bit(argv[1])));
    Tfrmmsg msg;
    frm->setStatusWindow(&msg);
    // As the program wires it.
    QuitSignalWatcher quitSignals;
    QObject::connect(&quitSignals, &QuitSignalWatcher::quitRequested, frm.get(), [&frm] { frm->endSession(); });
    frm->show();

    // The window goes when the program ends.
    QPointer<TfrmChild> recorded;
    bool started = false;
    qsizetype printed = 0;
    qsizetype dialogs = 0;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (; dialogs < watcher.seen.size(); ++dialogs)
            say(QStringLiteral("dialog ") + watcher.seen[dialogs]);
        RecordWindows* windows = frm->recordWindows();
        if (!started) {
            if (frm->statusPanelText(0) != QStringLiteral("hello success!") || !windows->recordingTarget()
                || !frm->actions().actnRecord->isEnabled())
                return;
            recorded = windows->recordingTarget();
            started = true;
            frm->actions().actnRecord->trigger();
            say(QStringLiteral("recording ") + recorded->document().journalPath());
        }
        if (!recorded)
            return;
        const QList<RecordSample>& samples = recorded->document().recording().samples;
        for (; printed < samples.size(); ++printed) {
            const RecordSample& s = samples[printed];
            say(QStringLiteral("sample %1 %2 %3 %4").arg(printed).arg(number(s.time), number(s.tc), number(s.tb)));
        }
        if (stopAfter >= 0 && printed >= stopAfter && frm->actions().actnRecord->isChecked()) {
            frm->actions().actnRecord->trigger();
            say(QStringLiteral("stopped"));
        }
    });
    poll.start();
    const int rc = app.exec();
    poll.stop();
    frm->shutdown();
    for (; dialogs < watcher.seen.size(); ++dialogs)
        say(QStringLiteral("dialog ") + watcher.seen[dialogs]);
    say(QStringLiteral("ended"));
    return rc;
}
