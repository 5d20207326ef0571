/*
 * Builds the password dialog in one of two modes and checks its input when Ok is pressed. In
 * change mode both fields are shown, and accept keeps the dialog open with a message when their
 * texts differ. In first-use mode the first field is hidden, its label becomes a wrapped note
 * spanning both columns, and accept does not compare. retranslate picks its texts by mode, while
 * the mismatch message follows the language passed at construction. newPassword and confirmation
 * read the two fields once the dialog has returned.
 */
#include "ui/tfrm_change_mm.h"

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

TfrmChangeMm::TfrmChangeMm(Mode mode, Language lang, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_mode(mode)
    , m_language(lang)
{
    setObjectName(QStringLiteral("frmChangeMm"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit1->setEchoMode(QLineEdit::Password);
    Edit2->setEchoMode(QLineEdit::Password);
    // DialogButtons supplies the Ok and Cancel buttons and the row that holds them, which is added
    // under the grid.
    const DialogButtons buttons(this);
    Button1 = buttons.ok;
    Button2 = buttons.cancel;

    auto* grid = new QGridLayout;
    // In first-use mode Edit1 is hidden and never placed in the grid, so only Edit2 takes input.
    if (m_mode == FirstUseMode) {
        // The label becomes a note over the one field left.
        Edit1->hide();
        Label1->setWordWrap(true);
        Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // 289 wide; as tall as its two lines need in fonts larger than the designed one.
        Label1->setFixedWidth(289);
        Label1->setMinimumHeight(24);
        // The note spans both grid columns, above the confirmation row.
        grid->addWidget(Label1, 0, 0, 1, 2);
    } else {
        grid->addWidget(Label1, 0, 0);
        grid->addWidget(Edit1, 0, 1);
    }
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->setColumnStretch(1, 1);
    auto* col = new QVBoxLayout(this);
    col->addLayout(grid);
    col->addLayout(buttons.row);
    // With SetFixedSize the dialog always takes the layout's size hint, so it cannot be resized
    // and grows to fit longer translated texts.
    col->setSizeConstraint(QLayout::SetFixedSize);

    retranslate();
    (m_mode == FirstUseMode ? Edit2 : Edit1)->setFocus();
}

QString TfrmChangeMm::newPassword() const
{
    return Edit1->text();
}

QString TfrmChangeMm::confirmation() const
{
    return Edit2->text();
}

void TfrmChangeMm::accept()
{
    // Only change mode compares, and the comparison is exact, so case and spaces count; returning
    // without calling the base class keeps the dialog open with the typed texts.
    if (m_mode == ChangeMode && Edit1->text() != Edit2->text()) {
        // The language comes from the constructor argument, not from the current translation.
        TranslatedMessageBox::information(this, m_language == Language::English
                                                    ? QStringLiteral("passwords aren't same!")
                                                    : QStringLiteral("两次输入的密码不一致！"));
        return;
    }
    QDialog::accept();
}

void TfrmChangeMm::retranslate()
{
    // The second argument to tr is a disambiguation, so the caption and the label can be
    // translated differently although both read Password.
    setWindowTitle(tr("Password", "window caption"));
    Label1->setText(m_mode == FirstUseMode ? tr("You use the soft for first-time,Please input password again")
                                           : tr("Password", "new password"));
    Label2->setText(tr("Password confirmation:"));
    Button1->setText(tr("Ok"));
    Button2->setText(tr("Cancel"));
}

void TfrmChangeMm::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(e);
}
