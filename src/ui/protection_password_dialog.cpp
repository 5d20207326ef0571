/*
 * A password window with two modes, shared by the login and parameter protection dialogs. SetMode
 * asks for a password twice, prefilled with the stored one; LoginMode asks once and checks it
 * against the stored one. accept keeps the window open until that check passes. Subclasses supply
 * the title, labels and login-mode button text through retranslate and loginModeAction, and must
 * call finishConstruction at the end of their own constructors.
 */
#include "ui/protection_password_dialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/dialog_buttons.h"
#include "ui/translated_message_box.h"
#include "shell/language.h"

ProtectionPasswordDialog::ProtectionPasswordDialog(Mode mode, const QString& stored, Language lang, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_mode(mode)
    , m_stored(stored)
    , m_language(lang)
{
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    Label3->setFixedWidth(300);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    for (QLineEdit* e : {Edit1, Edit2})
        e->setEchoMode(QLineEdit::Password);
    const DialogButtons buttons(this);
    Button1 = buttons.ok;
    Button2 = buttons.cancel;

    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->setColumnStretch(1, 1);
    auto* col = new QVBoxLayout(this);
    col->addLayout(grid);
    col->addWidget(Label3);
    col->addLayout(buttons.row);

    // Prefilled in both fields, so accepting without typing keeps the stored password.
    if (m_mode == SetMode) {
        Edit1->setText(stored);
        Edit2->setText(stored);
    } else {
        // Logging in needs no confirmation field.
        Label2->hide();
        Edit2->hide();
    }
    Edit1->setFocus();
}

void ProtectionPasswordDialog::finishConstruction()
{
    // Kept out of the base constructor: while that runs the object is not yet a subclass, so the
    // virtual retranslate and loginModeAction would not reach the subclass versions.
    retranslate();
    Button1->setText(m_mode == SetMode ? tr("Changed login password") : loginModeAction());
    // Fixed after the texts are set, so the size fits the final labels.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QString ProtectionPasswordDialog::password() const
{
    // Only Edit1 is read; in SetMode an accepted window has Edit2 equal to it.
    return Edit1->text();
}

void ProtectionPasswordDialog::accept()
{
    const bool english = m_language == Language::English;
    if (m_mode == SetMode) {
        // On a mismatch both fields are cleared and the window stays open for a new try.
        if (Edit1->text() != Edit2->text()) {
            TranslatedMessageBox::information(this, english ? QStringLiteral("passwords aren't same!")
                                                            : QStringLiteral("两次密码不一致，请重新输入！"));
            Edit1->clear();
            Edit2->clear();
            Edit1->setFocus();
            return;
        }
    } else if (Edit1->text() != m_stored) {
        TranslatedMessageBox::information(
            this, english ? QStringLiteral("passwords aren't increct!")
                          : QStringLiteral("密码不正确，请重新输入！提示：密码对小写是敏感的。"));
        Edit1->clear();
        Edit1->setFocus();
        return;
    }
    QDialog::accept();
}

void ProtectionPasswordDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Centred on the main window.
    if (QWidget* owner = parentWidget())
        move(owner->window()->geometry().center() - rect().center());
}

void ProtectionPasswordDialog::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange) {
        retranslate();
        // Repeats the text steps of finishConstruction for the new language.
        Button1->setText(m_mode == SetMode ? tr("Changed login password") : loginModeAction());
    }
    QDialog::changeEvent(e);
}

TfrmIRPassSet::TfrmIRPassSet(Mode mode, const QString& stored, Language lang, QWidget* parent)
    : ProtectionPasswordDialog(mode, stored, lang, parent)
{
    setObjectName(QStringLiteral("frmIRPassSet"));
    // The last step of the subclass constructor, where the virtual texts resolve to this class.
    finishConstruction();
}

void TfrmIRPassSet::retranslate()
{
    setWindowTitle(tr("Tamsel Login password protection"));
    Label1->setText(tr("Password input:"));
    Label2->setText(tr("Password confirmation:"));
    Label3->setText(tr("Note:\nThe password can also set who will operate the IR rework system. If you want to cancel "
                       "this password, you can set it empty."));
    Button2->setText(tr("cancel"));
}

QString TfrmIRPassSet::loginModeAction() const
{
    return tr("login");
}

TfrmParameterpass::TfrmParameterpass(Mode mode, const QString& stored, Language lang, QWidget* parent)
    : ProtectionPasswordDialog(mode, stored, lang, parent)
{
    setObjectName(QStringLiteral("frmParameterpass"));
    finishConstruction();
}

void TfrmParameterpass::retranslate()
{
    setWindowTitle(tr("Parameter protection"));
    Label1->setText(tr("Password input:"));
    Label2->setText(tr("Password confirmation:"));
    Label3->setText(tr("Note:\nAs password alphanumeric characters of any length are allowed.If you want to cancel the "
                       "password, you can let it empty."));
    Button2->setText(tr("cancel"));
}

QString TfrmParameterpass::loginModeAction() const
{
    return tr("login");
}
