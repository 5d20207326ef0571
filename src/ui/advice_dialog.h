#pragma once

#include <optional>

#include <QDialog>
#include <QStringList>

#include "advice/profile_advice.h"

class ProfileTable;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

// "Advise...": a model of station and board learnt from one or several recorded runs, the
// current and the suggested profile with their predicted figures and the advice in words.
// The operator chooses which values stay as they are and the most any value may move; the
// suggestion is searched again after every change. "Apply" writes the suggestion into a new
// row of the profile table or into the selected row, after asking.
class AdviceDialog : public QDialog
{
    Q_OBJECT
public:
    struct Input
    {
        QList<FitRun> runs;
        QStringList names; // one per run, to say which run a refusal is about
        ProcessWindow window;
        // The values to start from (a profile row's); none: the last run's.
        std::optional<AdviceProfile> current;
        ProfileTable* table = nullptr; // none: nothing to apply to
        int selectedRow = 0;           // DataRow the suggestion may replace; 0 for none
        Language language = Language::English;
    };
    explicit AdviceDialog(const Input& input, QWidget* parent = nullptr);

    const BoardFit& fit() const { return m_fit; }
    // The last run's header as the model predicts from it (the unit, the sampling interval).
    const RecordHeader& runHeader() const { return m_run; }
    const ProfileAdvice& advice() const { return m_advice; }
    AdviceLimits limits() const;
    // DataRow the suggestion was written into; 0 until Apply wrote it.
    int appliedRow() const { return m_appliedRow; }

    // Searches the suggestion again with the options as they are.
    void search();
    // Asks, then writes the suggestion where the options say. False when the operator said
    // no or the row cannot take it (the reason was shown).
    bool apply();

    // Writes `suggested`'s profile values into `dataRow` of `table`, or into a new row (made
    // current, with the unit, type, sensor, T0 and TL of the header and its board and
    // component) when `dataRow` is 0. Returns the row written.
    static int writeSuggestion(ProfileTable& table, int dataRow, const RecordHeader& suggested);

signals:
    void applied(int dataRow);

private:
    void showAdvice();
    QString unit() const;

    Input m_input;
    BoardFit m_fit;
    RecordHeader m_run;
    ProfileAdvice m_advice;
    int m_appliedRow = 0;

    QLabel* m_model = nullptr;
    QCheckBox* m_keep[ProfileValueCount] = {};
    QSpinBox* m_largest = nullptr;
    QTableWidget* m_values = nullptr;
    QLabel* m_text = nullptr;
    QRadioButton* m_newRow = nullptr;
    QRadioButton* m_selectedRow = nullptr;
    QPushButton* m_apply = nullptr;
};
