/*
 * Builds and runs the program's main window: menus, a toolbar, a multi-document area for record
 * windows above a three-page tab control, a live panel at the side and four status panels. The
 * constructor creates the station link over a given transport or one of its own, builds the
 * widgets, wires the link, installs the parts and controllers that give the actions their
 * behaviour, runs the start-up steps, and only then restores the saved window state. Whenever the
 * active sub-window changes, the menu bar is rebuilt so that a record window's File, Record and
 * Analysis menus take part. The destructor stops reacting to the area, then deletes the record
 * windows and after them the link and its transport.
 */
#include "ui/tfrm_comm.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "link/link_texts.h"
#include "link/serial_transport.h"
#include "link/station_link.h"
#include "link/clock.h"
#include "profiles/profile_file.h"
#include "ui/advice_control.h"
#include "ui/live_panel.h"
#include "ui/merged_menus.h"
#include "ui/record_windows.h"
#include "ui/reference_run_control.h"
#include "ui/tfrm_comm_actions.h"
#include "ui/tfrm_comm_begin_hooks.h"
#include "ui/tfrm_msg.h"

// transport and clock may be null: a serial transport is then created and owned here, and the
// system clock is used; waits is passed on as given.
TfrmComm::TfrmComm(const ProgramPaths& paths, PortTransport* transport, const Clock* clock, LinkWaits* waits,
                   QWidget* parent)
    : QMainWindow(parent)
    , m_session(paths)
{
    setObjectName(QStringLiteral("frmComm"));
    setWindowTitle(QStringLiteral("Tamsel"));
    setWindowIcon(programIcon());

    // The owned transport is kept in m_ownTransport, and the destructor resets the link before it,
    // because the link holds a reference to the transport.
    if (!transport) {
        auto serial = std::make_unique<SerialTransport>();
        serial->setObjectName(QStringLiteral("ComPort1"));
        transport = serial.get();
        m_ownTransport = std::move(serial);
    }
    // The link reads the serial settings through this callback whenever it needs them, rather than
    // receiving a copy now.
    m_link = std::make_unique<StationLink>(*transport, clock ? *clock : SystemClock::instance(), m_session, waits,
                                           [this] { return readSerialSettings(); });
    m_link->setObjectName(QStringLiteral("StationLink"));

    // The actions are children of this window; the begin hooks work on them.
    m_actions = new TfrmCommActions(this);
    m_beginHooks = std::make_unique<TfrmCommBeginHooks>(*m_actions);
    // buildActionsAndMenus already rebuilds the menu bar before buildCentre has created the MDI
    // area, which is why rebuildMenuBar checks for a null area.
    buildActionsAndMenus();
    buildToolBar();
    buildCentre();
    buildStatusBar();
    // Filled once here so the Window menu has entries before it is first opened; after that it is
    // refilled each time it is about to show.
    fillWindowMenu();
    // Runs after buildCentre and buildStatusBar because it sets tab texts and reads the first
    // status panel.
    retranslateUi();
    wireLink();

    // The profile page, the record windows and the dialogs that give the actions their
    // behaviour are put in place before the start-up steps run.
    installParts();
    installRunExtras();
    // The profiles' reference runs: set on the profile page, followed while a run records.
    ReferenceRunControl::Context references;
    references.page = m_profilePage;
    references.windows = m_recordWindows;
    references.panel = m_livePanel;
    references.alarms = m_runAlarms;
    references.record = m_actions->actnRecord;
    references.modelFile = profileFilePaths().modelFile();
    references.settingsFile = m_session.paths().settingsFile();
    references.fileFolder = m_session.paths().fileDir();
    references.dialogParent = this;
    // Created with this window as parent and kept nowhere else: the window owns the controller and
    // deletes it with itself.
    new ReferenceRunControl(references, this);
    // Profile advice: on the profile page, in the record windows and on the preview.
    AdviceControl::Context advice;
    advice.session = &m_session;
    advice.page = m_profilePage;
    advice.windows = m_recordWindows;
    advice.settingsFile = m_session.paths().settingsFile();
    advice.fileFolder = m_session.paths().fileDir();
    advice.dialogParent = this;
    new AdviceControl(advice, this);
    startUp();
    // Size, splitters and tab as the operator left them (after the start-up's first page).
    restoreWindowState();
}

TfrmComm::~TfrmComm()
{
    // shutdown runs first, while every widget and the link still exist.
    shutdown();
    // Tearing the frame down activates and closes sub-windows; nothing is to react now.
    m_destroying = true;
    // Drops every connection from the area to this window, so the activation changes caused by the
    // deletions below do not rebuild the menu bar.
    m_mdiArea->disconnect(this);
    // The record windows go while this is still the main window their controller reports to
    // (the recording target, the status bar); left to QWidget's teardown they would call back
    // into a half-destroyed frame.
    // Closed ones waiting for their deleteLater are no longer listed by the area: all of them.
    const QList<QMdiSubWindow*> subs = m_mdiArea->findChildren<QMdiSubWindow*>();
    // Guarded pointers: if deleting one sub-window destroys another, that entry becomes null and
    // deleting null does nothing.
    QList<QPointer<QMdiSubWindow>> guarded(subs.begin(), subs.end());
    for (const QPointer<QMdiSubWindow>& sub : guarded)
        delete sub.data();
    // The link goes before the widgets it reports to.
    m_link.reset();
    // The transport goes after the link, which held a reference to it.
    m_ownTransport.reset();
}

void TfrmComm::setStatusWindow(Tfrmmsg* statusWindow)
{
    m_statusWindow = statusWindow;
}

// --- the frame ----------------------------------------------------------------------------

QIcon TfrmComm::programIcon()
{
    // A heater over a board: the icon is ours to choose.
    QPixmap pm(32, 32);
    // Painted fresh on each call into a transparent 32×32 pixmap.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 60, 140));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
    p.setBrush(QColor(230, 40, 30));
    p.drawRect(QRectF(6, 7, 20, 5));
    p.setPen(QPen(QColor(255, 170, 40), 2));
    for (int x : {10, 16, 22})
        p.drawLine(x, 14, x, 19);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 160, 70));
    p.drawRect(QRectF(5, 21, 22, 5));
    return QIcon(pm);
}

// The main File menu lacks Save, Export and print entries; those come with a record window's File
// menu when it is merged in.
void TfrmComm::buildActionsAndMenus()
{
    TfrmCommActions& a = *m_actions;
    m_fileMenu = new QMenu(this);
    m_fileMenu->setObjectName(QStringLiteral("File1"));
    m_fileMenu->addAction(a.newfile);
    m_fileMenu->addAction(a.actn_Open);
    m_fileMenu->addAction(a.actnCompare);
    m_fileMenu->addSeparator();
    for (QAction* recent : a.recentFiles)
        m_fileMenu->addAction(recent);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(a.actnExit);

    m_commMenu = new QMenu(this);
    m_commMenu->setObjectName(QStringLiteral("Communication1"));
    m_commMenu->addAction(a.actnComunica);
    m_commMenu->addAction(a.actnSayHello);
    m_commMenu->addSeparator();
    m_commMenu->addAction(a.actnIRProtect);

    m_othersMenu = new QMenu(this);
    m_othersMenu->setObjectName(QStringLiteral("Others1"));
    m_othersMenu->addAction(a.N2);
    m_othersMenu->addAction(a.actnOptions);
    m_othersMenu->addSeparator();
    m_othersMenu->addAction(a.actnParamProtect);
    m_othersMenu->addSeparator();
    // The Language submenu starts with an empty title, which retranslateUi sets.
    m_languageMenu = m_othersMenu->addMenu(QString());
    m_languageMenu->setObjectName(QStringLiteral("Language1"));
    m_languageMenu->addAction(a.actnEnglish);
    m_languageMenu->addAction(a.actnChinese);
    m_othersMenu->addSeparator();
    m_othersMenu->addAction(a.menuQuickUp);

    m_windowMenu = new QMenu(this);
    m_windowMenu->setObjectName(QStringLiteral("Window1"));
    // Refilled just before each opening, so it always lists the current sub-windows.
    connect(m_windowMenu, &QMenu::aboutToShow, this, &TfrmComm::fillWindowMenu);

    m_helpMenu = new QMenu(this);
    m_helpMenu->setObjectName(QStringLiteral("Help1"));
    m_helpMenu->addAction(a.actnHelp);
    m_helpMenu->addAction(a.actnAbout);

    // Shortcuts work while their menu is merged away, too.
    addActions(m_actions->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly));

    connect(a.actnExit, &QAction::triggered, this, &QWidget::close);
    connect(a.actnTile, &QAction::triggered, this, &TfrmComm::tileHorizontally);
    connect(a.actnCascade, &QAction::triggered, this, [this] { m_mdiArea->cascadeSubWindows(); });
    connect(a.actnArrangeIcons, &QAction::triggered, this, &TfrmComm::arrangeIcons);
    connect(a.actnHelp, &QAction::triggered, this, &TfrmComm::openHelp);
    connect(a.actnAbout, &QAction::triggered, this, &TfrmComm::showAbout);
    connect(a.actnEnglish, &QAction::triggered, this, [this] { switchLanguage(Language::English); });
    connect(a.actnChinese, &QAction::triggered, this, [this] { switchLanguage(Language::Chinese); });
    // Gives the bar its first set of menus, with no record window yet.
    rebuildMenuBar();
}

void TfrmComm::buildToolBar()
{
    TfrmCommActions& a = *m_actions;
    // The toolbar's title starts empty and it cannot be moved.
    m_toolBar = addToolBar(QString());
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(24, 24));
    m_toolBar->addAction(a.actn_Open);
    m_toolBar->addAction(a.actnSave);
    m_toolBar->addSeparator();
    m_toolBar->addAction(a.actnRecord);
    m_toolBar->addAction(a.actnDeleRec);
    m_toolBar->addAction(a.actnComunica);
    m_toolBar->addSeparator();
    m_toolBar->addAction(a.actnLineDot);
    m_toolBar->addAction(a.actnAddAnaly);
    m_toolBar->addAction(a.actnErase);
    m_toolBar->addAction(a.actnAEraseall);
    m_toolBar->addSeparator();
    m_toolBar->addAction(a.actnOrignalSize);
    m_toolBar->addAction(a.actnManlZoom);
    m_toolBar->addAction(a.actnShitWindow);
    m_toolBar->addAction(a.actnFitTo);
    m_toolBar->addSeparator();
    m_toolBar->addAction(a.actnPreView);
    m_toolBar->addAction(a.actnPrint);
}

void TfrmComm::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    // Minimum widths of the four panels, left to right; panel 2 starts with the closed-port text
    // and panel 3 with the CRC error count of zero.
    const int widths[4] = {300, 80, 76, 120};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(bar);
        l->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(widths[i]);
        // Permanent: a hint of a menu entry or toolbar button takes the space to their left
        // instead of hiding them.
        bar->addPermanentWidget(l, 0);
        // Panel 0 also carries the notAnswering property that setStatusPanelText and retranslateUi
        // use.
        m_statusPanels[size_t(i)] = l;
    }
    m_statusPanels[2]->setText(LinkTexts::portClosed());
    m_statusPanels[3]->setText(FrameAssembler::crcErrorText(0));
}

void TfrmComm::buildCentre()
{
    m_mdiArea = new QMdiArea;
    m_mdiArea->setObjectName(QStringLiteral("ClientArea"));
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Fires on each change of the active sub-window, including to none when the last one closes,
    // which brings the main File menu back.
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] { rebuildMenuBar(); });

    m_pageControl = new QTabWidget;
    m_pageControl->setObjectName(QStringLiteral("PageControl1"));
    // Each page gets a layout so setPageWidget can add to it; page i sits at tab index i, matching
    // the Page values used as indexes.
    for (int i = 0; i < 3; ++i) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(2, 2, 2, 2);
        m_pageControl->addTab(page, QString());
        m_pages[size_t(i)] = page;
    }

    m_livePanel = new LivePanel;

    m_splitterV = new QSplitter(Qt::Vertical);
    m_splitterV->setObjectName(QStringLiteral("Splitter1"));
    m_splitterV->addWidget(m_mdiArea);
    m_splitterV->addWidget(m_pageControl);
    m_splitterV->setStretchFactor(0, 1);
    m_splitterV->setStretchFactor(1, 1);
    m_splitterV->setChildrenCollapsible(false);
    // Starting sizes only; restoreWindowState later applies the sizes the operator left.
    m_splitterV->setSizes({420, 300});

    m_splitterH = new QSplitter(Qt::Horizontal);
    m_splitterH->setObjectName(QStringLiteral("Splitter2"));
    m_splitterH->addWidget(m_splitterV);
    m_splitterH->addWidget(m_livePanel);
    m_splitterH->setStretchFactor(0, 1);
    // A stretch of 0 keeps the live panel at its width when the window is resized; extra width
    // goes to the area and the tabs.
    m_splitterH->setStretchFactor(1, 0);
    m_splitterH->setChildrenCollapsible(false);
    setCentralWidget(m_splitterH);
    resize(1024, 720);
}

QWidget* TfrmComm::page(Page p) const
{
    return m_pages[size_t(p)];
}

// The widget is reparented into the page and added below whatever the page already holds.
void TfrmComm::setPageWidget(Page p, QWidget* w)
{
    QWidget* container = page(p);
    w->setParent(container);
    container->layout()->addWidget(w);
}

QMdiSubWindow* TfrmComm::addRecordWindow(QWidget* w)
{
    return RecordWindows::addToFrame(m_mdiArea, w);
}

bool TfrmComm::panelsVisible() const
{
    // isVisibleTo answers relative to this window, so it gives the panel's own state even before
    // the window is shown.
    return m_livePanel->isVisibleTo(this);
}

// The live panel and the tab control are shown or hidden together; panelsVisible reads the state
// back from the live panel only.
void TfrmComm::setPanelsVisible(bool on)
{
    m_livePanel->setVisible(on);
    m_pageControl->setVisible(on);
}

QString TfrmComm::statusPanelText(int i) const
{
    return m_statusPanels[size_t(i)]->text();
}

void TfrmComm::setStatusPanelText(int i, const QString& text)
{
    m_statusPanels[size_t(i)]->setText(text);
    // Clearing the flag stops a later language change from replacing this text with the
    // not-answering message.
    m_statusPanels[size_t(i)]->setProperty("notAnswering", false);
}

// --- menus ------------------------------------------------------------------------------

void TfrmComm::rebuildMenuBar()
{
    // Set by the destructor, since deleting sub-windows still changes activation.
    if (m_destroying)
        return;
    const MergedMenus* merged = nullptr;
    // The area is null on the first call, made from buildActionsAndMenus.
    if (QMdiSubWindow* sub = m_mdiArea ? m_mdiArea->activeSubWindow() : nullptr)
        merged = dynamic_cast<const MergedMenus*>(sub->widget());

    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // clear removes only the bar's entries; the menus themselves keep their parents and are added
    // again below.
    bar->clear();
    // A window's File menu replaces the main one; its Record and Analysis menus go between
    // Communication and Others.
    QMenu* file = merged && merged->fileMenu() ? merged->fileMenu() : m_fileMenu;
    bar->addMenu(file);
    bar->addMenu(m_commMenu);
    if (merged) {
        if (QMenu* m = merged->recordMenu())
            bar->addMenu(m);
        if (QMenu* m = merged->analysisMenu())
            bar->addMenu(m);
    }
    bar->addMenu(m_othersMenu);
    bar->addMenu(m_windowMenu);
    bar->addMenu(m_helpMenu);
}

void TfrmComm::fillWindowMenu()
{
    m_windowMenu->clear();
    m_windowMenu->addAction(m_actions->actnTile);
    m_windowMenu->addAction(m_actions->actnCascade);
    m_windowMenu->addAction(m_actions->actnArrangeIcons);
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    if (windows.isEmpty())
        return;
    m_windowMenu->addSeparator();
    int n = 0;
    for (QMdiSubWindow* sub : windows) {
        ++n;
        // The first nine entries get an accelerator, such as "&1 " for the first; from the tenth
        // on the number is plain text.
        QAction* item = m_windowMenu->addAction((n < 10 ? QStringLiteral("&%1 ").arg(n) : QStringLiteral("%1 ").arg(n))
                                                + sub->windowTitle());
        item->setCheckable(true);
        item->setChecked(sub == m_mdiArea->activeSubWindow());
        // The guarded pointer lets an entry triggered after its sub-window has closed do nothing.
        QPointer<QMdiSubWindow> target(sub);
        connect(item, &QAction::triggered, this, [this, target] {
            if (target)
                m_mdiArea->setActiveSubWindow(target);
        });
    }
}

// Minimised and hidden sub-windows are left where they are.
void TfrmComm::tileHorizontally()
{
    // One above the other, each the full width of the client area.
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList())
        if (!sub->isMinimized() && sub->isVisible())
            windows.append(sub);
    if (windows.isEmpty())
        return;
    const QRect area = m_mdiArea->viewport()->rect();
    // Height is shared evenly but never below 40: a 600-pixel viewport with 4 windows gives 150
    // each, while 20 windows get 40 each and reach past the bottom.
    const int h = qMax(area.height() / int(windows.size()), 40);
    int y = 0;
    for (QMdiSubWindow* sub : windows) {
        // Restoring to normal first lets the geometry apply to a window that was maximised.
        sub->showNormal();
        sub->setGeometry(0, y, area.width(), h);
        y += h;
    }
}

void TfrmComm::arrangeIcons()
{
    // Minimised windows in a row along the bottom edge, left to right.
    const QRect area = m_mdiArea->viewport()->rect();
    int x = 0;
    // The row starts at the viewport's last pixel row: in a 600-pixel viewport that is 599, so a
    // 30-pixel icon is placed at y 570 and its bottom edge sits on 599.
    int y = area.bottom();
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) {
        if (!sub->isMinimized())
            continue;
        const QSize s = sub->size();
        // A new row starts above the current one when the next icon would pass the right edge, but
        // never for the first icon in a row, so an icon wider than the area is still placed.
        if (x + s.width() > area.width() && x > 0) {
            x = 0;
            y -= s.height();
        }
        sub->move(x, y - s.height() + 1);
        x += s.width();
    }
}

// --- texts ------------------------------------------------------------------------------

void TfrmComm::retranslateUi()
{
    m_actions->retranslate(m_uiLanguage.everChinese());
    m_fileMenu->setTitle(tr("File"));
    m_commMenu->setTitle(tr("Communication"));
    m_othersMenu->setTitle(tr("Others"));
    m_languageMenu->setTitle(tr("Language"));
    m_windowMenu->setTitle(tr("Window"));
    m_helpMenu->setTitle(tr("Help"));
    // The tab indexes are the Page values, matching the order in which buildCentre added the
    // pages.
    m_pageControl->setTabText(ProfilesPage, tr("Profiles/Parameters"));
    m_pageControl->setTabText(OperatorInputPage, tr("Operator defined input"));
    m_pageControl->setTabText(ProcessValuesPage, tr("Process values"));
    // A silent station is told in the language shown (the link's own texts stay English).
    if (m_statusPanels[0] && m_statusPanels[0]->property("notAnswering").toBool())
        m_statusPanels[0]->setText(tr("MCU not answering"));
}

void TfrmComm::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslateUi();
    QMainWindow::changeEvent(e);
}
