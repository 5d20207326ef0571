/*
 * Makes a dialog's OK and Cancel buttons, wired to accept and reject, in a parentless row layout
 * that the caller must add to the dialog's own layout.
 */
#include "ui/dialog_buttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

DialogButtons::DialogButtons(QDialog* dialog)
    : ok(new QPushButton(dialog))
    , cancel(new QPushButton(dialog))
    , row(new QHBoxLayout)
{
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setDefault(true);
    cancel->setObjectName(QStringLiteral("Button2"));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
}
