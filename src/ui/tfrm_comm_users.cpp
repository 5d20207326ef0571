// The protection passwords, the operator login and the operation log on the main window.

#include "ui/tfrm_comm.h"

#include <QAction>

#include "ui/protection_commands.h"
#include "ui/tfrm_comm_actions.h"
#include "ui/tfrm_logon.h"
#include "ui/translated_message_box.h"
#include "ui/users_messages.h"
#include "users/operation_log.h"

// Wires the main window's protection passwords and operator login. The IR-protect action and the
// firstStartLoginRequested signal share one lambda that runs the login-password command on
// m_session. The parameter-protect action unlocks the parameter list only when the
// parameter-password command returns true. Two callbacks go to the board-change code: one asks for
// an operator login through TfrmLogon and fills *login, and the other appends the change to the
// operation log before the change may go ahead.
void TfrmComm::installUsers()
{
    auto loginPassword = [this] { ProtectionCommands::loginPasswordCommand(this, m_session); };
    connect(m_actions->actnIRProtect, &QAction::triggered, this, loginPassword);
    connect(this, &TfrmComm::firstStartLoginRequested, this, loginPassword);
    connect(m_actions->actnParamProtect, &QAction::triggered, this, [this] {
        // The command is given the current lock state; only a true result clears the lock here.
        if (ProtectionCommands::parameterPasswordCommand(this, m_session.parameterListLocked(), m_session.language()))
            setParameterListLocked(false);
    });

    setBoardChangeLogin([this](const QString& question, OperatorLogin* login) {
        TfrmLogon dialog(paths().programDir(), paths().settingsFile(), m_session.language(), this);
        // prepare fails when the user list cannot be read, and it has already shown a message
        // then; the dialog is not shown and the callback returns no login.
        if (!dialog.prepare())
            return false;
        dialog.setMessage(question);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        *login = OperatorLogin{dialog.employeeNo(), dialog.name(), dialog.department(), dialog.remark()};
        return true;
    });
    setBoardChangeRecorder([this](const OperatorLogin& login, const QString& from, const QString& to) {
        UsersFileError error;
        const OperationTexts texts{login.employeeNumber, login.name, login.department, login.remark, from, to};
        if (AppendOperationRecord(operationLogFile(paths().programDir()), texts, &error))
            return true;
        // An unrecorded change of board is not made.
        TranslatedMessageBox::error(this, UsersMessages::fileError(error));
        return false;
    });
}
