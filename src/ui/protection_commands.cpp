/*
 * Runs the two protection password commands. Each reads IRpaswd.ini through PasswordSettings and
 * gives up with an error box if it is unreadable. Otherwise it picks the dialog's mode from the
 * current lock state, and after the dialog closes it either stores the typed password or acts on a
 * login, reporting each outcome in a message box. Once the file was readable, each command clears
 * its first-start flag at the end whatever the dialog returned.
 */
#include "ui/protection_commands.h"

#include "shell/password_settings.h"
#include "shell/station_session.h"
#include "ui/protection_password_dialog.h"
#include "ui/translated_message_box.h"

namespace {

QString text(Language lang, const char* english, const char* chinese)
{
    // Every language other than English gets the Chinese text.
    return lang == Language::English ? QString::fromUtf8(english) : QString::fromUtf8(chinese);
}

} // namespace

namespace ProtectionCommands {

void loginPasswordCommand(QWidget* parent, StationSession& session)
{
    const Language lang = session.language();
    PasswordSettings passwords;
    // Unreadable, the stored password would compare as none: nothing unlocks.
    if (!passwords.readable()) {
        TranslatedMessageBox::error(parent, passwords.unreadableMessage());
        return;
    }
    const QString stored = passwords.login();
    // An unlocked station opens the window for changing the password; a locked one opens it for
    // logging in.
    const auto mode =
        session.stationUnlocked() ? ProtectionPasswordDialog::SetMode : ProtectionPasswordDialog::LoginMode;
    int result;
    QString typed;
    {
        // The dialog lives only in this block: its result and text are copied out, and it is gone
        // before any message box appears.
        TfrmIRPassSet dialog(mode, stored, lang, parent);
        result = dialog.exec();
        typed = dialog.password();
    }

    if (result == QDialog::Accepted && mode == ProtectionPasswordDialog::SetMode) {
        // An empty password is stored too; it removes the protection, and the message below tells
        // which case happened.
        if (!passwords.setLogin(typed)) {
            TranslatedMessageBox::error(parent, passwords.errorString());
        } else if (!typed.isEmpty()) {
            TranslatedMessageBox::information(parent,
                                              text(lang,
                                                   "You have setted login password successfully, and you can change "
                                                   "mcu's parameters after login next time.",
                                                   "您成功设置了登录密码，下次启动后登录后方可对mcu进行操作动作."));
        } else {
            TranslatedMessageBox::information(
                parent, text(lang, "You have canceled the login password.", "您取消了登录密码对mcu操作的保护。"));
        }
    } else if (result == QDialog::Accepted) {
        // The window accepts the stored password only.
        session.setStationUnlocked(typed == stored);
        TranslatedMessageBox::information(parent, text(lang, "have logined Success.", "您已经成功登录。"));
    }

    // The first-start flag goes whatever the outcome: the window has been offered once.
    if (!passwords.setInistoin(false))
        TranslatedMessageBox::error(parent, passwords.errorString());
}

bool parameterPasswordCommand(QWidget* parent, bool listLocked, Language lang)
{
    PasswordSettings passwords;
    if (!passwords.readable()) {
        TranslatedMessageBox::error(parent, passwords.unreadableMessage());
        return false;
    }
    const QString stored = passwords.parameterPassword();
    // The reverse of the login command: a locked list asks for the password, an unlocked one lets
    // it be set.
    const auto mode = listLocked ? ProtectionPasswordDialog::LoginMode : ProtectionPasswordDialog::SetMode;
    int result;
    QString typed;
    {
        TfrmParameterpass dialog(mode, stored, lang, parent);
        result = dialog.exec();
        typed = dialog.password();
    }

    bool unlocked = false;
    if (result == QDialog::Accepted && mode == ProtectionPasswordDialog::LoginMode) {
        // Only this branch can unlock; a cancelled window or a password change returns false.
        unlocked = typed == stored;
        TranslatedMessageBox::information(parent,
                                          text(lang, "a correct password.", "密码正确，您现在可以修改参数了。"));
    } else if (result == QDialog::Accepted) {
        if (!passwords.setParameterPassword(typed)) {
            TranslatedMessageBox::error(parent, passwords.errorString());
        } else if (!typed.isEmpty()) {
            TranslatedMessageBox::information(
                parent, text(lang,
                             "You have setted parameters password success，and can changed parameters after inputting "
                             "password next.",
                             "您成功设置了参数保护密码，下次启动后输入参数保护密码方可对参数修改."));
        } else {
            TranslatedMessageBox::information(
                parent, text(lang, "You have canceled the parameters password.", "您取消了参数保护密码。"));
        }
    }

    // The same first-start handling as the login command, on the second flag.
    if (!passwords.setInistoin2(false))
        TranslatedMessageBox::error(parent, passwords.errorString());
    return unlocked;
}

} // namespace ProtectionCommands
