/*
 * Builds the operator-input page: a grid of line edits and combo boxes for the record header and
 * the traceability fields, a group of eleven parameter labels, and a fixed-size mini chart. Each
 * of the four header edits and four header combos emits fieldEdited with its OperatorField.
 * showHeader fills them under signal blockers, so loading a header emits nothing. inputs() reads
 * the widgets back into an OperatorInputs, mapping unset combo indices to 0. retranslateUi refills
 * the translated lists through setItems, which keeps the chosen entry across a language change.
 */
#include "ui/operator_input_panel.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "records/mini_profile.h"
#include "ui/profile_paint_box.h"
#include "ui/ui_language.h"

namespace {

// Only sets the object name; every named line edit on the page is created through this.
QLineEdit* edit(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

// Not editable, so a value can come only from the list entries.
QComboBox* combo(const char* name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(false);
    return c;
}

// Fills a list in the current language and keeps the chosen entry.
void setItems(QComboBox* c, const QStringList& items)
{
    // Blocking stops the refill from firing currentIndexChanged, which would emit fieldEdited and
    // make a language change look like an operator edit.
    const QSignalBlocker block(c);
    const int index = c->currentIndex();
    c->clear();
    c->addItems(items);
    // The old index is kept when it still fits: index 2 in a new list of four stays 2. An index of
    // -1 (a list being filled for the first time) or one past the new end becomes 0.
    c->setCurrentIndex(index >= 0 && index < items.size() ? index : 0);
}

// An index outside the list clears the selection instead of picking a wrong entry: orientation 7
// against four entries shows blank.
void choose(QComboBox* c, int index)
{
    c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
}

} // namespace

OperatorInputPanel::OperatorInputPanel(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout;
    m_dateLabel = new QLabel(this);
    dateValue = new QLabel(this);
    dateValue->setObjectName(QStringLiteral("Label35"));
    m_operatorLabel = new QLabel(this);
    m_boardLabel = new QLabel(this);
    m_componentLabel = new QLabel(this);
    m_typeLabel = new QLabel(this);
    m_orientationLabel = new QLabel(this);
    m_shutterXLabel = new QLabel(this);
    m_shutterYLabel = new QLabel(this);
    m_headlineLabel = new QLabel(this);
    Edit3 = edit("Edit3", this);
    Edit2 = edit("Edit2", this);
    Edit1 = edit("Edit1", this);
    Edit4 = edit("Edit4", this);
    ComboBox1 = combo("ComboBox1", this);
    ComboBox2 = combo("ComboBox2", this);
    ComboBox3 = combo("ComboBox3", this);
    ComboBox4 = combo("ComboBox4", this);

    grid->addWidget(m_dateLabel, 0, 0);
    grid->addWidget(dateValue, 0, 1, 1, 3);
    grid->addWidget(m_headlineLabel, 1, 0);
    grid->addWidget(Edit4, 1, 1, 1, 3);
    grid->addWidget(m_operatorLabel, 2, 0);
    grid->addWidget(Edit3, 2, 1);
    grid->addWidget(m_typeLabel, 2, 2);
    grid->addWidget(ComboBox1, 2, 3);
    grid->addWidget(m_boardLabel, 3, 0);
    grid->addWidget(Edit2, 3, 1);
    grid->addWidget(m_orientationLabel, 3, 2);
    grid->addWidget(ComboBox2, 3, 3);
    grid->addWidget(m_componentLabel, 4, 0);
    grid->addWidget(Edit1, 4, 1);
    grid->addWidget(m_shutterXLabel, 4, 2);
    grid->addWidget(ComboBox3, 4, 3);
    grid->addWidget(m_shutterYLabel, 5, 2);
    grid->addWidget(ComboBox4, 5, 3);
    // The traceability fields take rows 5 to 7 in columns 0 and 1; row 5 also holds ShutterY in
    // columns 2 and 3.
    m_serialLabel = new QLabel(this);
    m_referenceLabel = new QLabel(this);
    m_outcomeLabel = new QLabel(this);
    editSerial = edit("editSerial", this);
    editReference = edit("editReference", this);
    comboOutcome = combo("comboOutcome", this);
    grid->addWidget(m_serialLabel, 5, 0);
    grid->addWidget(editSerial, 5, 1);
    grid->addWidget(m_referenceLabel, 6, 0);
    grid->addWidget(editReference, 6, 1);
    grid->addWidget(m_outcomeLabel, 7, 0);
    grid->addWidget(comboOutcome, 7, 1);
    // The stretch row below the last field keeps the fields packed at the top.
    grid->setRowStretch(8, 1);
    // A scanner types the serial and presses Enter: the serial stays, the reference is next.
    connect(editSerial, &QLineEdit::returnPressed, this, [this] {
        // Trimming removes whitespace the scanner may add, before focus moves on.
        editSerial->setText(editSerial->text().trimmed());
        editReference->setFocus(Qt::OtherFocusReason);
        editReference->selectAll();
    });

    parameterGroup = new QGroupBox(this);
    parameterGroup->setObjectName(QStringLiteral("GroupBox1"));
    auto* params = new QGridLayout(parameterGroup);
    // Traced: i = 2 goes to row 2, column 0; i = 4 to row 2, column 2; i = 5 to row 3, column 0; i
    // = 10 to row 4, column 2.
    for (int i = 0; i < 11; ++i) {
        auto* l = new QLabel(parameterGroup);
        m_parameterLabels.append(l);
        // Flow and sensor on their own lines, then the values in three columns.
        if (i < 2)
            params->addWidget(l, i, 0, 1, 3);
        else
            params->addWidget(l, 2 + (i - 2) / 3, (i - 2) % 3);
    }

    // The widget is fixed to the same 242 by 135 that is passed to the box.
    m_box = new ProfilePaintBox(QSize(242, 135), this);
    m_box->setObjectName(QStringLiteral("DBufPaintBox3"));
    m_box->setFixedSize(242, 135);

    // The input grid and the parameter group share the width 3 to 2, while the chart keeps its
    // fixed size and sits at the top.
    auto* row = new QHBoxLayout(this);
    row->addLayout(grid, 3);
    row->addWidget(parameterGroup, 2);
    row->addWidget(m_box, 0, Qt::AlignTop);

    // Each edit and combo emits only its own field, so the receiver can update that one header
    // field.
    const auto text = [this](QLineEdit* e, OperatorField f) {
        connect(e, &QLineEdit::textChanged, this, [this, f] { emit fieldEdited(f); });
    };
    text(Edit3, OperatorField::Operator);
    text(Edit2, OperatorField::Board);
    text(Edit1, OperatorField::Component);
    text(Edit4, OperatorField::Headline);
    const auto list = [this](QComboBox* c, OperatorField f) {
        connect(c, &QComboBox::currentIndexChanged, this, [this, f] { emit fieldEdited(f); });
    };
    list(ComboBox1, OperatorField::ProfileType);
    list(ComboBox2, OperatorField::Orientation);
    list(ComboBox3, OperatorField::ShutterX);
    list(ComboBox4, OperatorField::ShutterY);

    QStringList shutters;
    // Gives "2.0 * 10mm" through "6.0 * 10mm" in half steps for i = 0 to 8. These are not
    // translated, so they are filled once here and not in retranslateUi.
    for (int i = 0; i < 9; ++i)
        shutters << QStringLiteral("%1 * 10mm").arg(2.0 + 0.5 * i, 0, 'f', 1);
    setItems(ComboBox3, shutters);
    setItems(ComboBox4, shutters);
    // Fills ComboBox1, ComboBox2 and comboOutcome for the first time and sets every caption.
    retranslateUi();
}

OperatorInputs OperatorInputPanel::inputs() const
{
    OperatorInputs in;
    in.operatorName = Edit3->text();
    in.boardName = Edit2->text();
    in.componentName = Edit1->text();
    in.headline = Edit4->text();
    // Only index 1 maps to 1, so no selection (-1) and index 0 both give 0.
    in.profileTypeIndex = ComboBox1->currentIndex() == 1 ? 1 : 0;
    // qMax maps no selection (-1) to 0 for orientation and both shutters.
    in.orientation = qMax(0, ComboBox2->currentIndex());
    in.shutterX = qMax(0, ComboBox3->currentIndex());
    in.shutterY = qMax(0, ComboBox4->currentIndex());
    return in;
}

void OperatorInputPanel::showHeader(const HeaderDisplay& d)
{
    // The blockers last until the function returns, covering every setText and choose below.
    const QSignalBlocker b1(Edit1), b2(Edit2), b3(Edit3), b4(Edit4);
    const QSignalBlocker c1(ComboBox1), c2(ComboBox2), c3(ComboBox3), c4(ComboBox4);
    dateValue->setText(d.dateText);
    Edit3->setText(d.inputs.operatorName);
    Edit4->setText(d.inputs.headline);
    Edit2->setText(d.inputs.boardName);
    Edit1->setText(d.inputs.componentName);
    choose(ComboBox1, d.inputs.profileTypeIndex);
    choose(ComboBox2, d.inputs.orientation);
    choose(ComboBox3, d.inputs.shutterX);
    choose(ComboBox4, d.inputs.shutterY);
    // This order must match the creation order of m_parameterLabels; the loop runs over the
    // labels, eleven of them, which equals the number of values.
    const QString values[] = {d.flow, d.sensor, d.T1, d.T2, d.T3, d.TL, d.S1, d.S2, d.S3, d.T0, d.TB};
    for (int i = 0; i < m_parameterLabels.size(); ++i)
        m_parameterLabels[i]->setText(values[i]);
    // Red until the record is saved or loaded, then the palette's highlight colour.
    setLabelColour(d.savedOrLoaded ? palette().color(QPalette::Active, QPalette::Highlight) : QColor(255, 0, 0));
}

void OperatorInputPanel::drawMiniProfile(const RecordHeader& header, const QString& unitText)
{
    DrawMiniProfile(m_box->image(), header, unitText);
    m_box->present();
}

void OperatorInputPanel::setLabelColour(const QColor& colour)
{
    // The colour goes to the group and to each label directly.
    QPalette p = parameterGroup->palette();
    p.setColor(QPalette::WindowText, colour);
    parameterGroup->setPalette(p);
    for (QLabel* l : m_parameterLabels)
        l->setPalette(p);
}

void OperatorInputPanel::retranslateUi()
{
    m_dateLabel->setText(tr("Date of record:"));
    m_headlineLabel->setText(tr("Headline"));
    m_operatorLabel->setText(tr("operator"));
    m_boardLabel->setText(tr("board"));
    m_componentLabel->setText(tr("component"));
    m_typeLabel->setText(tr("Profile type"));
    m_orientationLabel->setText(tr("Orientation"));
    m_shutterXLabel->setText(tr("ShutterX"));
    m_shutterYLabel->setText(tr("ShutterY"));
    parameterGroup->setTitle(tr("Actual IR Parameter"));
    setItems(ComboBox1, {tr("Soldering"), tr("Desoldering")});
    m_serialLabel->setText(tr("board serial"));
    m_referenceLabel->setText(tr("component reference"));
    m_outcomeLabel->setText(tr("outcome"));
    // The leading empty entry means "no outcome", which is why outcomeKey subtracts one from the
    // index.
    setItems(comboOutcome, {QString(), tr("removed"), tr("replaced"), tr("reflowed"), tr("scrapped"), tr("aborted")});
    setItems(ComboBox2, {tr("left down"), tr("left up"), tr("right down"), tr("right up")});
}

QString OperatorInputPanel::serial() const
{
    return editSerial->text().trimmed();
}

QString OperatorInputPanel::reference() const
{
    return editReference->text().trimmed();
}

// The untranslated keys, in the same order as the translated entries after the empty one.
QStringList OperatorInputPanel::outcomeKeys()
{
    return {QStringLiteral("removed"), QStringLiteral("replaced"), QStringLiteral("reflowed"),
            QStringLiteral("scrapped"), QStringLiteral("aborted")};
}

QString OperatorInputPanel::outcomeKey() const
{
    // Traced: index 2 ("replaced") gives i = 1 and the key "replaced"; index 0 or -1 gives i < 0
    // and an empty key.
    const int i = comboOutcome->currentIndex() - 1;
    return i >= 0 && i < outcomeKeys().size() ? outcomeKeys().at(i) : QString();
}

// A language change retranslates before the base class sees the event.
void OperatorInputPanel::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(e);
}
