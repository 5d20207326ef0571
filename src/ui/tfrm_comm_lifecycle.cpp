// Start-up, first show, close and shutdown of the main window, in the program's order.

#include "ui/tfrm_comm.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

#include "link/command_block_file.h"
#include "link/serial_settings.h"
#include "link/station_link.h"
#include "profiles/profile_file.h"
#include "shell/language.h"
#include "shell/password_settings.h"
#include "shell/save_leftovers.h"
#include "shell/settings.h"
#include "shell/write_check.h"
#include "ui/tabout.h"
#include "ui/record_windows.h"
#include "ui/tfrm_comm_actions.h"
#include "ui/tfrm_msg.h"
#include "ui/translated_message_box.h"

namespace {
const QString CommandBlockFileName = QStringLiteral("stru.ssf");
}

void TfrmComm::startUp()
{
    StationLink& link = *m_link;
    TfrmCommActions& a = *m_actions;

    // Temporaries of saves a kill interrupted; before any file is read.
    removeProgramSaveLeftovers(paths());

    // 1, 2: no record window receives samples yet (none exists); the assembler starts empty,
    // as the link was made.

    // 3: the port, the sampling interval and ChangePCBMode.
    link.ReopenPort(readSerialSettings());

    // 4: the other settings read at start.
    {
        const Settings settings(paths());
        m_programSettings.readLinkSettings(settings);
        m_programSettings.readStartSettings(settings, systemDefaultLanguageId());
    }
    if (m_programSettings.lineWidth) {
        QAction* cmd[] = {a.actnLineW1, a.actnLineW2, a.actnLineW3};
        cmd[int(*m_programSettings.lineWidth) - 1]->trigger();
    }
    a.menuQuickUp->setChecked(m_programSettings.quickUpdate);
    // The station is locked while a login password is stored (the password windows unlock
    // it); the profile table follows the parameter password. A password file this account
    // cannot read locks both: it is not a file without passwords.
    const PasswordSettings passwords;
    m_session.setStationUnlocked(passwords.readable() && passwords.login().isEmpty());
    profilePageStartUp();
    if (!passwords.readable())
        setParameterListLocked(true);

    // 5..7: supervision state (as the link was made), the first page active.
    m_pageControl->setCurrentIndex(ProfilesPage);

    // 8: the command blocks.
    QString error;
    if (!CommandBlockFile::load(paths().dataFile(CommandBlockFileName), link.supervision().baudRate,
                                link.commandBlocks(), &error))
        TranslatedMessageBox::error(this, error);

    // 9, 10: the empty preview frame is the profile page's; HeaderRefreshCount is 1.
}

void TfrmComm::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (m_firstShown)
        return;
    m_firstShown = true;
    // Once the window is on the screen, so the dialogs of the first show have it as parent.
    QTimer::singleShot(0, this, &TfrmComm::firstShow);
}

void TfrmComm::firstShow()
{
    // 1: the stored language.
    if (const auto lang = languageFromSetting(Settings(paths()).language()))
        switchLanguage(*lang);
    // A settings file the program refused to read (too large, a link, a FIFO) gave defaults.
    if (const QString refused = Settings(paths()).file().readError(); !refused.isEmpty())
        TranslatedMessageBox::error(this, refused);

    // What this account cannot do with the station's files, said at once in that language
    // instead of at exit, when the session's edits would be lost.
    const QString unwritable = WriteCheck::dataFolderMessage(paths());
    if (!unwritable.isEmpty())
        TranslatedMessageBox::error(this, unwritable);
    const PasswordSettings passwords;
    if (!passwords.readable())
        TranslatedMessageBox::error(this, passwords.unreadableMessage());

    // 2: first start: the login password dialog, then the offer of the parameter backup.
    if (passwords.readable() && passwords.inistoin()) {
        emit firstStartLoginRequested();
        offerParameterBackup();
    }

    // 3, 4: the profile table and its preview.
    emit profileTableLoadRequested();

    // 5: a new record window, as "New" does.
    if (m_actions->newfile->isEnabled())
        m_actions->newfile->trigger();
    // Recordings the program did not save when it last ended.
    m_recordWindows->offerJournals();

    // 6: the link starts.
    sayHello();
    emit firstShowDone();
}

void TfrmComm::offerParameterBackup()
{
    const QString backup = paths().paramBakFile(QStringLiteral("model.irl"));
    if (!QFile::exists(backup))
        return;
    const QString question =
        m_session.isEnglish()
            ? QStringLiteral("The old Parameters backup file has been founded,would you like to Load it?")
            : QStringLiteral("检测到旧的流程参数备份文件，是否要加载？");
    if (!TranslatedMessageBox::confirm(this, question))
        return;
    // A failed copy is not reported: the existing table is loaded instead. The copy replaces
    // data/model.irl only once it is complete, so a failure leaves the old file in place.
    ProfileFilePaths target;
    target.programDir = paths().programDir();
    copyParameterFile(backup, target);
}

void TfrmComm::openHelp()
{
    HelpWindow::openHelp(this, paths(), m_session.language(), m_documentOpener);
}

void TfrmComm::showAbout()
{
    Tabout::showAbout(this);
}

void TfrmComm::closeEvent(QCloseEvent* e)
{
    if (m_destroying) {
        e->accept();
        return;
    }
    // Unsaved recordings: saved, discarded or kept open, as the operator answers.
    if (m_recordWindows && !m_recordWindows->mayExit()) {
        e->ignore();
        return;
    }
    // Every record window is asked; a recording one refuses and the program runs on. The
    // window that records is asked first, so a refusal leaves the others open as well.
    QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    if (QWidget* target = m_recordWindows ? m_recordWindows->recordingTarget() : nullptr) {
        for (int i = 0; i < windows.size(); ++i) {
            if (windows[i]->widget() == target) {
                windows.move(i, 0);
                break;
            }
        }
    }
    for (QMdiSubWindow* sub : windows) {
        if (!sub->close()) {
            e->ignore();
            return;
        }
    }
    // Supervision ends with the port: a message box of the shutdown steps runs an event loop,
    // and a tick there would say hello on the closed port, give up and open the COM port
    // dialog over the ending program.
    m_closeAccepted = true;
    m_link->closeForShutdown();
    if (m_statusWindow)
        m_statusWindow->hide();
    e->accept();
    // The main window is the program: the event loop ends with it.
    QCoreApplication::quit();
}

void TfrmComm::endSession()
{
    // Nobody is there to answer: nothing unsaved is discarded, the journals stay.
    if (m_recordWindows)
        m_recordWindows->setSessionEnding();
    close();
}

void TfrmComm::shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    TfrmCommActions& a = *m_actions;

    // 1: the profile table, when SaveTableOnExit says so.
    emit profileTableSaveRequested();

    // 2: the settings kept at shutdown. A failed write is reported and ends the shutdown.
    Settings settings(paths());
    const Language checkedLanguage = a.actnEnglish->isChecked() ? Language::English : Language::Chinese;
    const LineWidth width = a.actnLineW2->isChecked()   ? LineWidth::Medium
                            : a.actnLineW3->isChecked() ? LineWidth::Large
                                                        : LineWidth::Small;
    if (!m_programSettings.writeAtShutdown(settings, checkedLanguage, width, a.menuQuickUp->isChecked())) {
        TranslatedMessageBox::error(this, settings.errorString());
        return;
    }

    // 3: the command blocks.
    QString error;
    if (!CommandBlockFile::store(paths().dataFile(CommandBlockFileName), m_link->commandBlocks(), &error))
        TranslatedMessageBox::error(this, error);
}
