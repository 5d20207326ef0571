/*
 * Runs one advice session. The constructor fits a model to the runs, builds the option, values and
 * apply controls, and then either shows why nothing can be advised or runs the first search. Each
 * change of a keep box or of the largest change searches again through ProfileAdvice::search, and
 * showAdvice fills the table from the current and suggested predictions. apply confirms the target
 * row, and writeSuggestion writes rounded values into the profile table.
 */
#include "ui/advice_dialog.h"

#include <cmath>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "profiles/profile_table.h"
#include "profiles/profile_transfer.h"
#include "records/figure_texts.h"
#include "records/record_profile.h"
#include "shell/unit_texts.h"
#include "ui/translated_message_box.h"

namespace {

// Rows of the values table: the seven profile values, then the predicted figures.
enum FigureRow { PeakRow = ProfileValueCount, LiquidusRow, BoardPeakRow, IndexRow, RowCount };

QString whole(double v)
{
    // Rounds half away from zero, so 182.5 reads "183".
    return QString::number(std::lround(v));
}

} // namespace

AdviceDialog::AdviceDialog(const Input& input, QWidget* parent) : QDialog(parent), m_input(input)
{
    setObjectName(QStringLiteral("AdviceDialog"));
    setWindowTitle(tr("Profile advice"));

    // The fit is made once, here; the options change only the search, never the model.
    m_fit = BoardFit::fit(m_input.runs);
    if (!m_input.runs.isEmpty()) {
        m_run = m_input.runs.last().header;
        // The row's values replace the last run's profile in m_run, the header every search starts
        // from.
        if (m_input.current)
            m_input.current->writeTo(m_run);
    }

    auto* layout = new QVBoxLayout(this);
    m_model = new QLabel(this);
    m_model->setObjectName(QStringLiteral("modelText"));
    m_model->setWordWrap(true);
    layout->addWidget(m_model);

    auto* options = new QGroupBox(tr("Options"), this);
    auto* grid = new QGridLayout(options);
    grid->addWidget(new QLabel(tr("Keep as it is:"), options), 0, 0);
    for (ProfileValue v : kProfileValues) {
        const int i = int(v);
        m_keep[i] = new QCheckBox(AdviceProfile::name(v), options);
        m_keep[i]->setObjectName(QStringLiteral("keep") + AdviceProfile::name(v));
        grid->addWidget(m_keep[i], 0, 1 + i);
        connect(m_keep[i], &QCheckBox::toggled, this, &AdviceDialog::search);
    }
    grid->addWidget(new QLabel(tr("Largest change (degrees or seconds):"), options), 1, 0);
    m_largest = new QSpinBox(options);
    m_largest->setObjectName(QStringLiteral("largestChange"));
    // 0 shows as "any" and sets no limit in limits(); a value from 1 to 300 caps every value that
    // is not kept.
    m_largest->setRange(0, 300);
    m_largest->setSpecialValueText(tr("any"));
    grid->addWidget(m_largest, 1, 1, 1, 3);
    connect(m_largest, &QSpinBox::valueChanged, this, &AdviceDialog::search);
    layout->addWidget(options);

    m_values = new QTableWidget(RowCount, 2, this);
    m_values->setObjectName(QStringLiteral("adviceValues"));
    m_values->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_values->setHorizontalHeaderLabels({tr("Current"), tr("Suggested")});
    QStringList rows;
    for (ProfileValue v : kProfileValues)
        rows << AdviceProfile::name(v);
    rows << tr("Predicted peak") << tr("Time above liquidus") << tr("Predicted board peak") << tr("Index");
    m_values->setVerticalHeaderLabels(rows);
    m_values->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Every row in sight: the header's height is its size hint until the table is shown.
    m_values->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The sum of all the row heights, the header's hint and both frames, so all eleven rows show
    // without scrolling.
    m_values->setMinimumHeight(m_values->verticalHeader()->length() + m_values->horizontalHeader()->sizeHint().height()
                               + 2 * m_values->frameWidth());
    layout->addWidget(m_values, 1);

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("adviceText"));
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_text);

    auto* into = new QHBoxLayout;
    into->addWidget(new QLabel(tr("Apply into:"), this));
    m_newRow = new QRadioButton(tr("a new row"), this);
    m_newRow->setObjectName(QStringLiteral("intoNewRow"));
    m_selectedRow = new QRadioButton(this);
    m_selectedRow->setObjectName(QStringLiteral("intoSelectedRow"));
    m_selectedRow->setText(m_input.selectedRow > 0 ? tr("the selected row (%1)").arg(m_input.selectedRow)
                                                   : tr("the selected row"));
    // Writing into a row needs a table and a selected data row; otherwise only a new row can be
    // chosen.
    m_selectedRow->setEnabled(m_input.table && m_input.selectedRow > 0);
    m_newRow->setChecked(true);
    into->addWidget(m_newRow);
    into->addWidget(m_selectedRow);
    into->addStretch(1);
    layout->addLayout(into);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_apply = new QPushButton(tr("Apply..."), this);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    buttons->addWidget(m_apply);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(m_apply, &QPushButton::clicked, this, [this] {
        if (apply())
            accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Close is the default button, so Enter closes the dialog rather than applying.
    close->setDefault(true);

    // A refused fit disables everything that acts. The refused run is named when its index lies
    // among the names, putting "run2.sld: " in front of the reason.
    if (!m_fit.ok()) {
        QString reason = m_fit.refusalText(m_input.language);
        if (m_fit.refusedRun >= 0 && m_fit.refusedRun < m_input.names.size())
            reason = m_input.names[m_fit.refusedRun] + QStringLiteral(": ") + reason;
        m_model->setText(tr("No model can be learnt from these runs. %1").arg(reason));
        options->setEnabled(false);
        m_apply->setEnabled(false);
        m_newRow->setEnabled(false);
        m_selectedRow->setEnabled(false);
        return;
    }
    // %n picks the plural from the number of runs; the residual shows with one decimal, in the
    // run's unit.
    m_model->setText(tr("Learnt from %n run(s): the part's temperature is predicted within %1 %2 (root mean square).",
                        nullptr, int(m_input.runs.size()))
                         .arg(QString::number(m_fit.residual, 'f', 1), unit()));
    // A window with a problem still shows the model line, but no search runs, so the values table
    // stays empty.
    if (const QString problem = ProfileAdvice::windowProblem(m_input.window, m_input.language); !problem.isEmpty()) {
        m_text->setText(tr("The process window cannot be used: %1").arg(problem));
        options->setEnabled(false);
        m_apply->setEnabled(false);
        return;
    }
    m_apply->setEnabled(m_input.table != nullptr);
    search();
}

QString AdviceDialog::unit() const
{
    // Degrees follow the unit of m_run, the last run's header.
    return UnitTexts().text(m_run.celsius == 1, m_input.language);
}

AdviceLimits AdviceDialog::limits() const
{
    AdviceLimits l;
    for (ProfileValue v : kProfileValues) {
        const size_t i = size_t(v);
        l.kept[i] = m_keep[i]->isChecked();
        // Only a positive spin value sets maxChange, and the same value goes to all seven; a kept
        // value is marked on its own.
        if (m_largest->value() > 0)
            l.maxChange[i] = m_largest->value();
    }
    return l;
}

void AdviceDialog::search()
{
    // Without a usable fit and a start state there is nothing to search, and the table stays as it
    // is.
    if (!m_fit.ok() || m_fit.starts.isEmpty())
        return;
    m_advice = ProfileAdvice::search(m_fit.model, m_run, m_fit.starts.last(), m_input.window, limits());
    showAdvice();
}

void AdviceDialog::showAdvice()
{
    // Each call puts a fresh item in the cell; `changed` puts the text in bold.
    auto set = [this](int row, int column, const QString& text, bool changed = false) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (changed) {
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
        }
        m_values->setItem(row, column, item);
    };
    const QString u = unit();
    const Prediction* both[2] = {&m_advice.current, &m_advice.suggested};
    for (int c = 0; c < 2; ++c) {
        const Prediction& p = *both[c];
        for (ProfileValue v : kProfileValues) {
            // A value counts as changed only if it rounds differently: 180.4 against 179.6 rounds
            // to 180 for both and is not bold.
            const bool changed = c == 1 && std::lround(p.profile[v]) != std::lround(m_advice.current.profile[v]);
            set(int(v), c,
                whole(p.profile[v]) + QLatin1Char(' ') + (AdviceProfile::isTime(v) ? QStringLiteral("s") : u), changed);
        }
        const ProcessFigures& f = p.figures;
        set(PeakRow, c, f.tc ? FigureTexts::number(f.tc->peak, 1) + QLatin1Char(' ') + u : QStringLiteral("-"));
        set(LiquidusRow, c,
            f.tc ? FigureTexts::number(f.tc->timeAboveLiquidus, 1) + QStringLiteral(" s") : QStringLiteral("-"));
        set(BoardPeakRow, c, f.tb ? FigureTexts::number(f.tb->peak, 1) + QLatin1Char(' ') + u : QStringLiteral("-"));
        set(IndexRow, c, p.index() ? FigureTexts::percent(p.index()) : QStringLiteral("-"));
    }
    m_text->setText(m_advice.text(m_input.language));
}

bool AdviceDialog::apply()
{
    if (!m_fit.ok() || !m_input.table)
        return false;
    ProfileTable& table = *m_input.table;
    // The selected-row choice counts only while there is a selected row; otherwise row 0 tells
    // writeSuggestion to append a new row.
    const bool intoSelected = m_selectedRow->isChecked() && m_input.selectedRow > 0;
    const int row = intoSelected ? m_input.selectedRow : 0;
    if (intoSelected) {
        // Checked at apply time, because the row number was fixed when the dialog was made.
        if (row > table.RowCount()) {
            TranslatedMessageBox::warning(this, tr("The selected row is no longer there."));
            return false;
        }
        // A row in the other unit would read the suggested degrees in its own.
        const bool rowCelsius = isCelsiusText(cellText(table.Cell(ProfileColumn::Unit, row)), table.unitTexts());
        if (rowCelsius != (m_run.celsius == 1)) {
            TranslatedMessageBox::warning(
                this, tr("Row %1 is in another unit than the runs; write the suggestion into a new row.").arg(row));
            return false;
        }
    }
    const QString question =
        intoSelected ? tr("Replace T1, S1, T2, S2, T3, S3 and TB of row %1 (\"%2\") with the suggested profile?")
                           .arg(row)
                           .arg(cellText(table.Cell(ProfileColumn::Board, row)))
                     : tr("Write the suggested profile into a new row?");
    // Declining leaves the dialog open with nothing written.
    if (!TranslatedMessageBox::confirm(this, question))
        return false;
    // The written row is kept for appliedRow and announced through applied().
    m_appliedRow = writeSuggestion(table, row, m_advice.suggested.header);
    emit applied(m_appliedRow);
    return true;
}

int AdviceDialog::writeSuggestion(ProfileTable& table, int dataRow, const RecordHeader& suggested)
{
    const AdviceProfile p = AdviceProfile::of(suggested);
    // A new row is first filled from all the parameters of the suggested header, named after its
    // board and component, and made current. An existing row keeps everything except the seven
    // values below.
    if (dataRow <= 0) {
        dataRow = table.appendRow();
        fillRowFromParameters(table, dataRow, RecordProfile::parametersOf(suggested));
        table.SetCell(ProfileColumn::Board, dataRow, RecordHeader::text(suggested.boardName));
        table.SetCell(ProfileColumn::Component, dataRow, RecordHeader::text(suggested.componentName));
        table.MakeCurrent(dataRow);
    }
    const std::pair<int, ProfileValue> cells[] = {
        {ProfileColumn::T1, ProfileValue::T1}, {ProfileColumn::S1, ProfileValue::S1},
        {ProfileColumn::T2, ProfileValue::T2}, {ProfileColumn::S2, ProfileValue::S2},
        {ProfileColumn::T3, ProfileValue::T3}, {ProfileColumn::S3, ProfileValue::S3},
        {ProfileColumn::TB, ProfileValue::TB},
    };
    for (const auto& c : cells)
        table.SetCell(c.first, dataRow, double(std::lround(p[c.second])));
    return dataRow;
}
