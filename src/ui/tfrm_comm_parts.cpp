// The windows put on the main window's frame and the steps they take in its life cycle.
// The station link's header stays out of this file.

#include "ui/tfrm_comm.h"

#include <QAction>
#include <QLabel>

#include "shell/password_settings.h"
#include "ui/live_panel.h"
#include "ui/profile_link_access.h"
#include "ui/profile_page.h"
#include "ui/tfrm_comm_actions.h"
#include "ui/tfrm_comm_begin_hooks.h"
#include "ui/translated_message_box.h"

// Order matters here: the record windows must exist before ProfileLinkAccess is made, because it
// takes *m_recordWindows, and the profile page needs its station access before updateActionStates
// can judge which actions to enable.
void TfrmComm::installParts()
{
    // "Profiles/Parameters": the profile table and its preview.
    m_profilePage = new ProfilePage;
    setPageWidget(ProfilesPage, m_profilePage);
    // The paths are built at the moment the signal arrives, so the savePath in effect then is the
    // one used.
    connect(this, &TfrmComm::profileTableLoadRequested, m_profilePage,
            [this] { m_profilePage->loadTable(profileFilePaths()); });
    // Saving is skipped entirely unless SaveTableOnExit is set; currentLc is passed so the stored
    // table records which row was last sent to the station.
    connect(this, &TfrmComm::profileTableSaveRequested, m_profilePage, [this] {
        if (!m_session.saveTableOnExit())
            return;
        QString error;
        if (!m_profilePage->saveTable(profileFilePaths(), m_programSettings.currentLc, &error))
            TranslatedMessageBox::error(this, error);
    });
    connect(m_actions->actnComunica, &QAction::changed, m_profilePage, [this] { m_profilePage->updateActionStates(); });

    installRecordWindows();
    // What the profile page asks of the station and of the record windows.
    m_profileAccess = std::make_shared<ProfileLinkAccess>(*m_link, *m_livePanel, *m_recordWindows,
                                                          [this] { return m_session.parameterListLocked(); });
    m_profilePage->setStationAccess(m_profileAccess.get());
    m_profilePage->updateActionStates();
    installUsers();
    connect(m_actions->actnOptions, &QAction::triggered, this, &TfrmComm::options);

    m_beginHooks->setQuickUpload([this] { return m_profilePage->table().rowCount(); },
                                 [this] { return quickUploadStep(); });
}

// This runs from startUp before the unreadable-password check, which may lock the table again; a
// stored parameter password locks it, an empty one unlocks it.
void TfrmComm::profilePageStartUp()
{
    m_profilePage->setUnitTexts(m_programSettings.unitTexts());
    setParameterListLocked(!PasswordSettings().parameterPassword().isEmpty());
}

ProfileFilePaths TfrmComm::profileFilePaths() const
{
    ProfileFilePaths p;
    p.programDir = paths().programDir();
    p.savePath = m_programSettings.savePath;
    return p;
}

// The session and the page are set together so the access lambda and the page's own controls never
// disagree.
void TfrmComm::setParameterListLocked(bool locked)
{
    m_session.setParameterListLocked(locked);
    m_profilePage->setParameterListLocked(locked);
}

// This returns false when the operator declines, and then nothing is written and currentLc keeps
// its old value; selecting the row already sent skips every question.
bool TfrmComm::quickUploadStep()
{
    ProfilePage& page = *m_profilePage;
    const int selected = page.selectedRowIndex();
    const int current = m_programSettings.currentLc;
    if (selected != current) {
        // Which board the question names while no profile was sent yet (CurrentLc -1):
        // none, the quotes stay empty.
        const QString from = page.boardOfRowIndex(current);
        const QString to = page.boardOfRowIndex(selected);
        const QString question = (m_session.isEnglish() ? QStringLiteral("Are you sure to exit the board")
                                                        : QStringLiteral("是否离开当前流程"))
                                 + QLatin1Char('"') + from + QLatin1Char('"') + QLatin1Char('?');
        OperatorLogin login;
        // The login path is used only with ChangePCBMode on and a login callback set; otherwise a
        // plain confirmation is asked and the recorder gets a default-constructed login.
        if (m_programSettings.changePcbMode && m_boardChangeLogin) {
            if (!m_boardChangeLogin(question, &login))
                return false;
            m_programSettings.userCode = login.employeeNumber;
        } else if (!TranslatedMessageBox::confirm(this, question)) {
            return false;
        }
        if (m_boardChangeRecorder && !m_boardChangeRecorder(login, from, to))
            return false;
        emit boardChangeConfirmed(login, from, to);
    }
    // The row is written before currentLc changes, so a question asked on the next upload names
    // this board as the one being left.
    page.writeSelectedRowToStation();
    m_programSettings.currentLc = selected;
    return true;
}
