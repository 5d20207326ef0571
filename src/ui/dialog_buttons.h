#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;

// The OK and Cancel buttons of a dialog, in a row of their own aligned to the right: Button1,
// the default button, accepts the dialog; Button2 rejects it. Their texts are the dialog's.
struct DialogButtons
{
    explicit DialogButtons(QDialog* dialog);

    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QHBoxLayout* row = nullptr;
};
