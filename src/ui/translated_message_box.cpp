/*
 * Wraps QMessageBox for information, warning, error and yes/no questions, taking titles and button
 * texts from the "TranslatedMessageBox" translation context, so they follow the installed language
 * tables rather than Qt's own.
 */
#include "ui/translated_message_box.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Shows a modal box with a single OK button and returns when it is closed.
void plainBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    // The button text is replaced so it comes from the program's translation table.
    box.button(QMessageBox::Ok)->setText(QCoreApplication::translate("TranslatedMessageBox", "OK"));
    box.exec();
}

} // namespace

namespace TranslatedMessageBox {

void information(QWidget* parent, const QString& text)
{
    plainBox(parent, QMessageBox::Information, QCoreApplication::translate("TranslatedMessageBox", "Information"),
             text);
}

void warning(QWidget* parent, const QString& text)
{
    plainBox(parent, QMessageBox::Warning, QCoreApplication::translate("TranslatedMessageBox", "Warning"), text);
}

void error(QWidget* parent, const QString& text)
{
    plainBox(parent, QMessageBox::Critical, QCoreApplication::translate("TranslatedMessageBox", "Error"), text);
}

bool confirm(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, QCoreApplication::translate("TranslatedMessageBox", "Confirm"), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("TranslatedMessageBox", "&Yes"));
    box.button(QMessageBox::No)->setText(QCoreApplication::translate("TranslatedMessageBox", "&No"));
    // Only Yes gives true; No or any other way of closing the box gives false.
    return box.exec() == QMessageBox::Yes;
}

} // namespace TranslatedMessageBox
