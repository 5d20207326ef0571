/*
 * Builds the main window's action list. Each QAction is created with a fixed object name, so other
 * windows can look it up, and is then given its checkable state, shortcut and icon. Icons come
 * either from the application style or from glyphIcon, which paints one small 24×24 picture for
 * each Glyph value. The record, analysis, zoom and print actions start disabled. The constructor
 * ends by calling retranslate(false), so every action has its captions before any language switch,
 * and retranslate can be run again later to reset them all.
 */
#include "ui/tfrm_comm_actions.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {

// Each value selects one drawing case in glyphIcon; Zoom and ZoomRect share the magnifier drawing,
// and ZoomRect adds a dashed square to it.
enum class Glyph { Record, Link, Cursor, AddDot, EraseDot, EraseAll, OneToOne, Zoom, ZoomRect, Fit, Preview, Print };

// Small drawn toolbar icons; the look of the icons is ours to choose.
QIcon glyphIcon(Glyph g)
{
    // The transparent fill leaves only the drawn strokes visible. The dark grey pen of width 2 set
    // below is used by every case that does not set its own pen.
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(40, 40, 40), 2);
    p.setPen(pen);
    switch (g) {
    case Glyph::Record:
        p.setBrush(QColor(210, 30, 30));
        // The brush is set before the pen is cleared, so the record dot is a filled red disc with
        // no outline.
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(12, 12), 7, 7);
        break;
    case Glyph::Link:
        p.setPen(QPen(QColor(0, 90, 180), 2));
        p.drawRoundedRect(3, 8, 8, 8, 2, 2);
        p.drawRoundedRect(13, 8, 8, 8, 2, 2);
        p.drawLine(8, 12, 16, 12);
        break;
    case Glyph::Cursor:
        p.setPen(QPen(QColor(0, 130, 0), 2));
        p.drawLine(12, 2, 12, 22);
        p.drawLine(2, 12, 22, 12);
        break;
    case Glyph::AddDot:
        p.setBrush(QColor(0, 130, 0));
        p.drawEllipse(QPointF(9, 12), 4, 4);
        p.drawLine(16, 12, 22, 12);
        p.drawLine(19, 9, 19, 15);
        break;
    case Glyph::EraseDot:
        p.setBrush(QColor(0, 130, 0));
        p.drawEllipse(QPointF(9, 12), 4, 4);
        p.drawLine(16, 12, 22, 12);
        break;
    case Glyph::EraseAll:
        p.setPen(QPen(QColor(190, 0, 0), 2));
        p.drawLine(5, 5, 19, 19);
        p.drawLine(19, 5, 5, 19);
        break;
    // The braces give the QFont local its own scope, which C++ requires for a declaration inside a
    // case label.
    case Glyph::OneToOne: {
        QFont f = p.font();
        f.setPixelSize(10);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("1:1"));
        break;
    }
    case Glyph::Zoom:
    case Glyph::ZoomRect:
        p.drawEllipse(QPointF(10, 10), 6, 6);
        p.drawLine(14, 14, 21, 21);
        // The lens and handle have already been drawn with the default pen; only ZoomRect then
        // switches to a thin dashed blue pen for the inner square.
        if (g == Glyph::ZoomRect) {
            p.setPen(QPen(QColor(0, 90, 180), 1, Qt::DashLine));
            p.drawRect(7, 7, 6, 6);
        }
        break;
    case Glyph::Fit:
        p.drawRect(4, 4, 16, 16);
        p.drawLine(8, 12, 16, 12);
        p.drawLine(12, 8, 12, 16);
        break;
    case Glyph::Preview:
        p.setBrush(Qt::white);
        p.drawRect(5, 3, 13, 17);
        p.drawEllipse(QPointF(14, 15), 4, 4);
        break;
    case Glyph::Print:
        p.setBrush(Qt::white);
        p.drawRect(7, 3, 10, 6);
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(3, 9, 18, 8);
        p.setBrush(Qt::white);
        p.drawRect(7, 15, 10, 6);
        break;
    }
    return QIcon(pm);
}

// Asks the style that the application has at the moment of the call for one of its standard icons.
QIcon styleIcon(QStyle::StandardPixmap sp)
{
    return QApplication::style()->standardIcon(sp);
}

} // namespace

// Actions are created in menu order. Settings that do not depend on language (checkable, shortcut,
// icon, visibility, group) are applied here, and text is applied only in retranslate.
TfrmCommActions::TfrmCommActions(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("ActionList1"));

    // make gives each action this object as parent, so all of them are deleted together with the
    // list.
    newfile = make("newfile");
    newfile->setIcon(styleIcon(QStyle::SP_FileIcon));
    actn_Open = make("actn_Open");
    actn_Open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    actn_Open->setIcon(styleIcon(QStyle::SP_DialogOpenButton));
    actnExit = make("actnExit");

    actnComunica = make("actnComunica");
    actnComunica->setCheckable(true);
    actnComunica->setShortcut(QKeySequence(Qt::Key_F8));
    actnComunica->setIcon(glyphIcon(Glyph::Link));
    actnSayHello = make("actnSayHello");
    // The action stays hidden but still exists under its name, so code can still find it and
    // trigger it.
    actnSayHello->setVisible(false);
    actnIRProtect = make("actnIRProtect");

    N2 = make("N2");
    actnOptions = make("actnOptions");
    actnParamProtect = make("actnParamProtect");
    // A QActionGroup is exclusive by default, so checking one language unchecks the other. English
    // starts out checked.
    languageGroup = new QActionGroup(this);
    languageGroup->setObjectName(QStringLiteral("languageGroup"));
    actnEnglish = make("actnEnglish");
    actnEnglish->setCheckable(true);
    actnEnglish->setChecked(true);
    // The values 1 and 2 are stored as the action's data for code that reads the triggered action.
    actnEnglish->setData(1);
    actnChinese = make("actnChinese");
    actnChinese->setCheckable(true);
    actnChinese->setData(2);
    languageGroup->addAction(actnEnglish);
    languageGroup->addAction(actnChinese);
    menuQuickUp = make("menuQuickUp");
    menuQuickUp->setCheckable(true);

    actnTile = make("actnTile");
    actnCascade = make("actnCascade");
    actnArrangeIcons = make("actnArrangeIcons");

    actnHelp = make("actnHelp");
    actnHelp->setShortcut(QKeySequence(Qt::Key_F1));
    actnAbout = make("actnAbout");

    actnSave = make("actnSave");
    actnSave->setIcon(styleIcon(QStyle::SP_DialogSaveButton));
    actnSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    actnSaveas = make("actnSaveas");
    actnSaveas->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    actnExportCsv = make("actnExportCsv");
    actnCompare = make("actnCompare");
    // The array has five slots, named actnRecent1 to actnRecent5. The temporary Latin-1 byte array
    // lasts until make returns, and make copies the name into the object name.
    for (int i = 0; i < int(recentFiles.size()); ++i) {
        recentFiles[size_t(i)] = make(QStringLiteral("actnRecent%1").arg(i + 1).toLatin1().constData());
        // Hidden until a recent file fills the slot.
        recentFiles[size_t(i)]->setVisible(false);
    }
    actnRecord = make("actnRecord");
    actnRecord->setCheckable(true);
    actnRecord->setShortcut(QKeySequence(Qt::Key_F9));
    actnRecord->setIcon(glyphIcon(Glyph::Record));
    actnDeleRec = make("actnDeleRec");
    actnDeleRec->setShortcut(QKeySequence(Qt::Key_F10));
    actnDeleRec->setIcon(styleIcon(QStyle::SP_TrashIcon));
    actnLineDot = make("actnLineDot");
    actnLineDot->setCheckable(true);
    actnLineDot->setIcon(glyphIcon(Glyph::Cursor));
    actnAddAnaly = make("actnAddAnaly");
    actnAddAnaly->setIcon(glyphIcon(Glyph::AddDot));
    actnErase = make("actnErase");
    actnErase->setIcon(glyphIcon(Glyph::EraseDot));
    actnAEraseall = make("actnAEraseall");
    actnAEraseall->setIcon(glyphIcon(Glyph::EraseAll));
    // Exclusive like the language group, so exactly one of the three line widths is checked,
    // starting with Small.
    lineWidthGroup = new QActionGroup(this);
    lineWidthGroup->setObjectName(QStringLiteral("lineWidthGroup"));
    actnLineW1 = make("actnLineW1");
    actnLineW2 = make("actnLineW2");
    actnLineW3 = make("actnLineW3");
    for (QAction* a : {actnLineW1, actnLineW2, actnLineW3}) {
        a->setCheckable(true);
        lineWidthGroup->addAction(a);
    }
    actnLineW1->setChecked(true);
    actnOrignalSize = make("actnOrignalSize");
    actnOrignalSize->setIcon(glyphIcon(Glyph::OneToOne));
    actnManlZoom = make("actnManlZoom");
    actnManlZoom->setCheckable(true);
    actnManlZoom->setIcon(glyphIcon(Glyph::Zoom));
    actnShitWindow = make("actnShitWindow");
    actnShitWindow->setCheckable(true);
    actnShitWindow->setIcon(glyphIcon(Glyph::ZoomRect));
    actnFitTo = make("actnFitTo");
    actnFitTo->setIcon(glyphIcon(Glyph::Fit));
    actnPreView = make("actnPreView");
    actnPreView->setIcon(glyphIcon(Glyph::Preview));
    actnPrint = make("actnPrint");
    actnPrint->setIcon(glyphIcon(Glyph::Print));
    actnPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    actnPrintShow = make("actnPrintShow");

    // Nothing to act on until a record window exists; the record windows keep these.
    for (QAction* a :
         {actnSave, actnExportCsv, actnRecord, actnDeleRec, actnLineDot, actnAddAnaly, actnErase, actnAEraseall,
          actnOrignalSize, actnManlZoom, actnShitWindow, actnFitTo, actnPreView, actnPrint, actnPrintShow})
        a->setEnabled(false);

    // Fills in every caption and hint in the current translation before the window first uses the
    // actions.
    retranslate(false);
}

// Creates an action owned by this object and gives it a Latin-1 object name, which is what
// findChild<QAction*>(name) matches.
QAction* TfrmCommActions::make(const char* name)
{
    auto* a = new QAction(this);
    a->setObjectName(QLatin1String(name));
    return a;
}

// The everChinese flag changes only the parameter protection caption. Every other text comes
// straight from tr() in the language that is currently installed.
void TfrmCommActions::retranslate(bool everChinese)
{
    // The caption is also set as the icon text, so toolbar buttons that show text use the same
    // words as the menu entry.
    auto set = [](QAction* a, const QString& caption, const QString& hint = QString()) {
        a->setText(caption);
        a->setIconText(caption);
        // Without a hint Qt derives the tooltip from the caption, without "&" and "...".
        a->setToolTip(hint);
        // When no hint is given, the status tip is also set to empty, so hovering over the entry
        // clears the status bar instead of showing stale text.
        a->setStatusTip(hint);
    };

    set(newfile, tr("New"));
    set(actn_Open, tr("&Open..."));
    set(actnExit, tr("Exit"), tr("the apllication terminal"));
    set(actnComunica, tr("communication"), tr("communication on/off"));
    set(actnSayHello, tr("say hello"), tr("say hello to MFC"));
    set(actnIRProtect, tr("IR protection"));
    set(N2, tr("COM port setting"));
    set(actnOptions, tr("Options..."));
    set(actnParamProtect, everChinese ? tr("Parameter list protection...") : tr("Parameter protection..."));
    set(actnEnglish, tr("English"));
    set(actnChinese, tr("Chinese"));
    set(menuQuickUp, tr("Quick upload"));
    set(actnTile, tr("&Title array"));
    set(actnCascade, tr("&Window cascade"));
    set(actnArrangeIcons, tr("&Icons array"));
    set(actnHelp, tr("Tamsel help"));
    set(actnAbout, tr("About"));

    set(actnSave, tr("Save"), tr("Save"));
    set(actnSaveas, tr("Save as..."), tr("Save as..."));
    set(actnExportCsv, tr("Export as CSV..."), tr("The samples of the record as a CSV file"));
    set(actnCompare, tr("Compare runs..."),
        tr("Two to eight record files side by side, ranked by the process window index"));
    set(actnRecord, tr("Record"), tr("Record"));
    set(actnDeleRec, tr("Delete"), tr("Delete recording"));
    set(actnLineDot, tr("Analysis cursor"), tr("Analysis cusor show/hide"));
    set(actnAddAnaly, tr("Add analysis dot"), tr("Add analysys dot"));
    set(actnErase, tr("Erase last analysis dot"), tr("Erase last analysis dot", "hint"));
    // This hint has no Chinese text.
    set(actnAEraseall, tr("Erase all analysis dots"), QStringLiteral("Erase all analysis dots"));
    set(actnLineW1, tr("Small"));
    set(actnLineW2, tr("Medium"));
    set(actnLineW3, tr("Large"));
    // The zoom commands are toolbar buttons only: they have hints, no captions.
    set(actnOrignalSize, tr("Orginal size"), tr("Orginal size"));
    set(actnManlZoom, tr("Manual zoom"), tr("Manual zoom"));
    set(actnShitWindow, tr("Zoom to selected window"), tr("Zoom to selected window"));
    set(actnFitTo, tr("Fit to window"), tr("Fit to window"));
    set(actnPreView, tr("Preview"), tr("show a complete page"));
    set(actnPrint, tr("Print"), tr("prints the document"));
    set(actnPrintShow, tr("Print..."));
}
