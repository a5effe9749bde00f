#include "app/gui/TMain.h"

#include "host/Host.h"

#include "app/gui/ActionRunner.h"
#include "app/gui/Anchors.h"
#include "app/gui/Banner.h"
#include "app/gui/FactsPage.h"
#include "app/gui/FlightPlanChecks.h"
#include "app/gui/InstallationMenu.h"
#include "app/gui/InventoryPages.h"
#include "app/gui/LandscapesPage.h"
#include "app/gui/ListColumns.h"
#include "app/gui/PlatformDialogs.h"
#include "app/gui/QtText.h"
#include "app/gui/RegistryPage.h"
#include "app/gui/ReportPage.h"
#include "app/gui/ReportPane.h"
#include "app/gui/UiTexts.h"
#include "app/gui/WindowLooks.h"
#include "app/startup/ShellActions.h"
#include "landscapes/Reference.h"
#include "ui_TMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QRadioButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStatusBar>
#include <QToolButton>
#include <QWindow>

using namespace voltisk;

namespace {
// The form's size, the size its central part is laid out for (down to the tab widget's bottom
// edge) and the size of one page in the tab widget (the chart fills its page). The smallest
// layout lets the window fit 1280 x 650 with a title bar, and 853 x 650 (1280 x 1024 at 150 %):
// lists, chart and pane give up to 100 pixels of their height, and the controls at the pages'
// right ends come in by up to 70; below that the window's content scrolls.
constexpr QSize kDesignedSize(900, 700);
constexpr QSize kDesignedContent(900, 670);
constexpr QSize kDesignedPage(896, 462);
constexpr QSize kSmallestContent(830, 556);
// The window itself goes no smaller than this: the banner's lower edge, the tab bar and some
// 200 pixels of page stay in view (the content scrolls inside). A smaller screen bounds it.
constexpr QSize kSmallestWindow(640, 480);
// The status bar: its height, its panels' widths, and what Qt's bar keeps around its widgets (2
// pixels before the first, 3 above and 2 below).
constexpr int kStatusBarHeight = 23;
constexpr int kStatusPanelWidths[] = {400, 150};
constexpr int kStatusBarIndent = 2;
constexpr int kStatusBarMargins = 5;
// Where the window's frame is not known yet (before it is first mapped): what Windows 10 and the
// common Linux desktops add around a window at 100 %.
constexpr QMargins kFrameAllowance(8, 31, 8, 8);

// Room of a fixed size that a layout keeps free (the tab widget beside its tabs).
class FixedRoom : public QWidget {
  public:
    FixedRoom(QSize size, QWidget* parent) : QWidget(parent), m_size(size) { setFixedSize(size); }
    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

  private:
    QSize m_size;
};

// Tab into a group of options lands on the option chosen, as on every desktop: the group is one
// stop, and the arrows move among its options.
class ChosenOptionTakesTheFocus : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusIn) return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        auto* option = qobject_cast<QRadioButton*>(watched);
        if (!option || option->isChecked() || !option->autoExclusive() ||
            (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason))
            return false;
        for (QRadioButton* other :
             option->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
            if (other->isChecked() && other->autoExclusive() && other->isEnabled()) {
                other->setFocus(reason);
                return false;
            }
        return false;
    }
};
} // namespace

// Message boxes, the report page and the progress bar, for the logic.
class TMain::WindowInteraction : public Interaction {
  public:
    explicit WindowInteraction(TMain& window) : m_window(window) {}
    void messageBox(std::string_view text) override { m_window.m_dialogs.message(q(text)); }
    void showReportPage() override {
        m_window.m_ui->PageOnglets->setCurrentWidget(m_window.m_ui->Reports);
        // the pane, never "Effacer": a Space pressed next must not clear what was just written;
        // and reading, so that keys meant for the list a moment before leave the findings be
        m_window.m_report->setEditing(false);
        m_window.m_ui->MemoReport->setFocus(Qt::OtherFocusReason);
    }
    void setProgressMaximum(int maximum) override {
        // a range of 0 to 0 would make Qt's bar an endless busy animation: an empty list is an
        // empty, still bar
        m_window.m_ui->hvProgressBar1->setRange(0, std::max(maximum, 1));
    }
    void setProgressPosition(int position) override { m_window.m_ui->hvProgressBar1->setValue(position); }

  private:
    TMain& m_window;
};

TMain::TMain(Host& host, Settings settings, Dialogs dialogs, PrefixChoice prefixes, QWidget* parent)
    : QMainWindow(parent), m_settings(std::move(settings)), m_ui(std::make_unique<Ui::TMain>()),
      m_dialogs(std::move(dialogs)), m_prefixes(std::move(prefixes)),
      m_hosts(host, [this] { return m_actions && m_actions->running(); }) {
    m_ui->setupUi(this);
    setObjectName("Main");
    setUpResizing();
    setMinimumSize(kSmallestWindow);
    resize(kDesignedSize);
    m_interaction = std::make_unique<WindowInteraction>(*this);
    m_report = std::make_unique<ReportPane>(m_ui->MemoReport);
    fillInPlatformDialogs(*this, m_dialogs);
    applyWindowLooks(*this, *m_ui);
    setUpStatusBar();
    const WindowParts parts{*this,   *m_ui,      m_session, m_settings, m_dialogs,
                            m_hosts, *m_actions, *m_report, m_fitting,  *m_statusPanel0};
    m_registry = new RegistryPage(parts);
    m_facts = new FactsPage(parts);
    m_banner = new Banner(parts);
    setUpFrameControls();
    m_landscapes = new LandscapesPage(parts);
    m_reportPage = new ReportPage(parts);
    m_inventories = new InventoryPages(parts);
    m_flightPlans = new FlightPlanChecks(parts);
    QTreeWidget* const lists[] = {m_ui->ListRepertoires, m_ui->ListPlanes, m_ui->ListScenes};
    setUpListColumns(lists, m_fitting);
    // the catalogue opens sorted by its names, as the pilot's language sorts them
    m_ui->ListScenes->header()->setSortIndicator(1, Qt::AscendingOrder);
    m_prefixMenu =
        new PrefixMenu(parts, m_prefixes, [this](std::unique_ptr<Host> h) { restart(std::move(h), {}); });
    m_installationMenu = new InstallationMenu(parts, [this](Generation g) { switchGeneration(g); });
    m_controlActions = makeControlActions();
    connectControls();
    FormCreate();
}

TMain::~TMain() {
    // the action's thread holds the host and the pane's queue: it ends first
    delete m_actions;
    m_actions = nullptr;
    // then the areas, which work on the form: before the form's description goes, and with it
    // their event filters on its widgets
    for (QObject* area :
         std::initializer_list<QObject*>{m_installationMenu, m_prefixMenu, m_flightPlans, m_inventories,
                                         m_reportPage, m_landscapes, m_banner, m_facts, m_registry})
        delete area;
}

// ---- The frame

// The status bar's panels, and what shows there while an action runs.
void TMain::setUpStatusBar() {
    // The two panels side by side, the second at 400 as designed: the bar would put 6 pixels
    // between widgets of its own, and starts 2 pixels in.
    auto* panels = new QWidget(this);
    panels->setObjectName("StatusPanels");
    auto* row = new QHBoxLayout(panels);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_statusPanel0 = new QLabel(q(ShellTexts::referenceNotLoaded), panels);
    m_statusPanel0->setObjectName("StatusPanel0");
    m_statusPanel0->setFixedWidth(kStatusPanelWidths[0] - kStatusBarIndent);
    m_statusPanel1 = new QLabel("Voltisk team 2026", panels);
    m_statusPanel1->setObjectName("StatusPanel1");
    m_statusPanel1->setFixedWidth(kStatusPanelWidths[1]);
    m_statusPanel1->setAlignment(Qt::AlignCenter);
    row->addWidget(m_statusPanel0);
    row->addWidget(m_statusPanel1);
    statusBar()->addWidget(panels);
    // the long actions: their progress and Cancel follow the two panels
    ActionRunner::Screen screen;
    screen.pane = m_report.get();
    screen.interaction = m_interaction.get();
    screen.message = [this](const QString& text) { m_dialogs.message(text); };
    screen.french = [this] { return m_session.french(); };
    screen.controls = [this] { return actionControls(); };
    screen.hiddenMeanwhile = m_statusPanel1;
    m_actions = new ActionRunner(std::move(screen), statusBar(), this);
    statusBar()->setSizeGripEnabled(false);
    // The bar's designed height, or what its font needs where that is more. It keeps it while an
    // action runs: the Cancel button is no taller than a line of the bar.
    const int height = std::max(kStatusBarHeight, statusBar()->fontMetrics().height() + kStatusBarMargins);
    statusBar()->setFixedHeight(height);
    if (auto* cancel = statusBar()->findChild<QToolButton*>("CancelAction"))
        cancel->setMaximumHeight(height - kStatusBarMargins);
}

std::vector<QObject*> TMain::actionControls() {
    // every control that would start another action, reach the host or change what the action
    // reads
    std::vector<QObject*> controls = {
        m_ui->SpeedButton1,   m_ui->SpeedButton2,  m_ui->SpeedButton3,       m_ui->BitBtn1,
        m_ui->EffSpeed,       m_ui->SaveSpeed,     m_ui->SummarySpeed,       m_ui->FRbtn,
        m_ui->ENbtn1,         m_ui->LevelMinimum,  m_ui->LevelStandard,      m_ui->LevelMaximum,
        m_ui->CheckContents,  m_ui->SpeedButton4,  m_ui->SpeedButton5,       m_ui->SpeedButton6,
        m_ui->SpeedButton7,   m_ui->LinkBuyPlanes, m_ui->Link2CondorUpdater, m_ui->DirExportReg,
        m_ui->MenuFlightPlan, m_ui->PilotPlan};
    if (auto* menu = findChild<QMenu*>("MenuPrefix")) controls.push_back(menu->menuAction());
    for (QAction* entry : m_installationMenu->entries())
        controls.push_back(entry);
    return controls;
}

// What the designer's properties cannot say of the frame's own controls.
void TMain::setUpFrameControls() {
    auto* chosenOption = new ChosenOptionTakesTheFocus(this);
    for (QRadioButton* option : findChildren<QRadioButton*>())
        option->installEventFilter(chosenOption);
    // the flags and their LEDs stand over the right end of the tab bar
    for (QWidget* w : {static_cast<QWidget*>(m_ui->FRbtn), static_cast<QWidget*>(m_ui->ENbtn1),
                       static_cast<QWidget*>(m_ui->ULEDFR), static_cast<QWidget*>(m_ui->ULEDUK)})
        w->raise();
    setAcceptDrops(true); // flight plans
    // F10 opens the menu
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this,
            [this] { menuBar()->setActiveAction(m_ui->MenuItem1->menuAction()); });
}

// Every control, its handler and what the handler asks of the core.
std::vector<TMain::ControlAction> TMain::makeControlActions() {
    Ui::TMain& ui = *m_ui;
    FactsPage& facts = *m_facts;
    InventoryPages& inventories = *m_inventories;
    LandscapesPage& landscapes = *m_landscapes;
    RegistryPage& registry = *m_registry;
    ReportPage& report = *m_reportPage;
    FlightPlanChecks& plans = *m_flightPlans;
    std::vector<ControlAction> table = {
        // the facts page
        {ui.SpeedButton4, "SpeedButton4Click", "openInExplorer", [&] { facts.SpeedButton4Click(); }, true},
        {ui.SpeedButton5, "SpeedButton5Click", "openInExplorer", [&] { facts.SpeedButton5Click(); }, true},
        {ui.SpeedButton6, "SpeedButton6Click", "createDesktopShortcut", [&] { facts.SpeedButton6Click(); },
         true},
        {ui.SpeedButton7, "SpeedButton7Click", "createDesktopShortcut", [&] { facts.SpeedButton7Click(); },
         true},
        {ui.LinkBuyPlanes, "LinkBuyPlanesClick", "Host::openInShell", [&] { facts.LinkBuyPlanesClick(); },
         true},
        {ui.PilotPlan, "PilotPlanClick", "checkFlightPlan", [&] { plans.PilotPlanClick(); }, true},
        // the pages that measure when shown
        {ui.Disks, "PageOngletsChange", "measureDisks", [&] { inventories.PageOngletsChange(); }, true},
        {ui.Directories, "DirectoryLoad", "directoryRows", [&] { inventories.DirectoryLoad(); }, true},
        {ui.Planes, "FillPlanes", "planeRows", [&] { inventories.FillPlanes(); }, true},
        // the landscapes page
        {ui.SpeedButton1, "LoadClick", "listLandscapes", [&] { landscapes.LoadClick(); }, true},
        {ui.SpeedButton2, "SpeedButton2Click", "downloadReference", [&] { landscapes.SpeedButton2Click(); },
         true},
        {ui.SpeedButton3, "VerifClick", "verifyLandscapes", [&] { landscapes.VerifClick(); }, true},
        {ui.LevelMinimum, "LevelDetailClick", "setDetailLevel", [&] { landscapes.LevelDetailClick(0); },
         false},
        {ui.LevelStandard, "LevelDetailClick", "setDetailLevel", [&] { landscapes.LevelDetailClick(1); },
         false},
        {ui.LevelMaximum, "LevelDetailClick", "setDetailLevel", [&] { landscapes.LevelDetailClick(2); },
         false},
        {ui.CheckContents, "CheckContentsToggle", "",
         [&] { landscapes.CheckContentsToggle(ui.CheckContents->isChecked()); }, false},
        {ui.Link2CondorUpdater, "Link2CondorUpdaterClick", "Host::openInShell",
         [&] { landscapes.Link2CondorUpdaterClick(); }, true},
        // the registry page
        {ui.Regsw, "RegswChange", "", [&] { registry.RegswChange(); }, false},
        {ui.BitBtn1, "BitBtn2Click", "exportRegistry", [&] { registry.BitBtn2Click(); }, true},
        // the report page
        {ui.SummarySpeed, "SummarySpeedClick", "summarizeForForum", [&] { report.SummarySpeedClick(); },
         true},
        {ui.EffSpeed, "EffSpeedClick", "", [&] { report.EffSpeedClick(); }, false},
        {ui.SaveSpeed, "SaveSpeedClick", "Host::replaceFile", [&] { report.SaveSpeedClick(); }, true},
        {ui.PPSpeed, "PPSpeedClick", "", [&] { report.PPSpeedClick(); }, false},
        // the frame and its menu
        {ui.FRbtn, "FRbtnClick", "", [this] { FRbtnClick(); }, false},
        {ui.ENbtn1, "ENbtn1Click", "", [this] { ENbtn1Click(); }, false},
        {ui.MenuFlightPlan, "MenuFlightPlanClick", "checkFlightPlan", [&] { plans.MenuFlightPlanClick(); },
         true},
        {ui.MenuItem2, "MenuItem2Click", "aboutText", [this] { MenuItem2Click(); }, false},
        {ui.MenuItem3, "MenuItem3Click", "", [this] { MenuItem3Click(); }, false},
    };
    if (auto* other = findChild<QAction*>("MenuPrefixOther"))
        table.push_back({other, "MenuPrefixOtherClick", "startUp",
                         [this] { m_prefixMenu->MenuPrefixOtherClick(); }, true});
    return table;
}

void TMain::connectControls() {
    for (const ControlAction& row : m_controlActions) {
        const std::function<void()>& handle = row.handle;
        if (auto* button = qobject_cast<QAbstractButton*>(row.control))
            connect(button, &QAbstractButton::clicked, this, [handle] { handle(); });
        else if (auto* action = qobject_cast<QAction*>(row.control); action && action->isCheckable())
            connect(action, &QAction::toggled, this, [handle] { handle(); });
        else if (action)
            connect(action, &QAction::triggered, this, [handle] { handle(); });
        // a page's row runs when the page comes to the front, below
    }
    connect(m_ui->PageOnglets, &QTabWidget::currentChanged, this, [this](int) {
        m_fitting.fitListsNowShown();
        m_inventories->pageShown(m_ui->PageOnglets->currentWidget());
    });
    connect(m_ui->classesE, &QWidget::customContextMenuRequested, m_facts, &FactsPage::ClassesEContextMenu);
}

void TMain::setUpResizing() {
    QWidget* content = takeCentralWidget();
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("ContentScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    // the window's sky shows through
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    content->setMinimumSize(kSmallestContent);
    setCentralWidget(scroll);

    const Qt::Edges all = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
    const Qt::Edges topRight = Qt::TopEdge | Qt::RightEdge;
    auto* top = new Anchors(content, kDesignedContent);
    for (QWidget* w : {static_cast<QWidget*>(m_ui->FRbtn), static_cast<QWidget*>(m_ui->ENbtn1),
                       static_cast<QWidget*>(m_ui->ULEDFR), static_cast<QWidget*>(m_ui->ULEDUK)})
        top->anchor(w, topRight);
    top->anchor(m_ui->Image10, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge); // its sky goes on
    top->anchor(m_ui->PageOnglets, all);
    // the flags stand over the tab bar's right end: the tabs keep clear of them, and in a narrow
    // window give up their icons (fitTabs), then the ends of their captions, rather than run
    // under them
    auto* flagsRoom =
        new FixedRoom(QSize(kDesignedContent.width() - m_ui->FRbtn->x() + 4, 1), m_ui->PageOnglets);
    flagsRoom->setObjectName("FlagsRoom");
    m_ui->PageOnglets->setCornerWidget(flagsRoom, Qt::TopRightCorner);
    m_ui->PageOnglets->setElideMode(Qt::ElideRight);
    m_ui->PageOnglets->setUsesScrollButtons(false);
    auto* first = new Anchors(m_ui->classesE, kDesignedPage);
    first->anchor(m_ui->LinkBuyPlanes, topRight);
    first->closeUpRows(); // its rows of facts close up on short screens
    (new Anchors(m_ui->Disks, kDesignedPage))->anchor(m_ui->OccupationDisks, all);
    auto* directories = new Anchors(m_ui->Directories, kDesignedPage);
    directories->anchor(m_ui->ListRepertoires, all);
    (new Anchors(m_ui->Planes, kDesignedPage))->anchor(m_ui->ListPlanes, all);
    auto* scenes = new Anchors(m_ui->Scenery, kDesignedPage);
    scenes->anchor(m_ui->ListScenes, all);
    scenes->anchor(m_ui->hvProgressBar1, Qt::LeftEdge | Qt::TopEdge | Qt::BottomEdge);
    scenes->anchor(m_ui->Link2CondorUpdater, topRight);
    auto* reports = new Anchors(m_ui->Reports, kDesignedPage);
    reports->anchor(m_ui->MemoReport, all);
    reports->anchor(m_ui->ReportMode, topRight);
    // In a window narrower than designed (1280 pixels across at 150 %) the controls at the
    // pages' right ends come in: the export's, the folders' paths, and the rows of buttons,
    // which close up before the club's button and the pane's caption (fitTextRows).
    auto* registry = new Anchors(m_ui->Registry, kDesignedPage);
    for (QWidget* w : {static_cast<QWidget*>(m_ui->Label8), static_cast<QWidget*>(m_ui->RenReg),
                       static_cast<QWidget*>(m_ui->DirExportReg), static_cast<QWidget*>(m_ui->BitBtn1)})
        registry->yieldWhenNarrower(w);
    for (QWidget* path : {m_ui->RepertInst, m_ui->RepertUtil})
        directories->yieldWhenNarrower(path, true);
    m_rowEnds = {{m_ui->Scenery, m_ui->Link2CondorUpdater->x()}, {m_ui->Reports, m_ui->ReportMode->x()}};
    m_ui->PageOnglets->installEventFilter(this); // its tabs give up their icons before their captions
    for (QWidget* page : {m_ui->Scenery, m_ui->Reports})
        page->installEventFilter(this);
}

QMargins TMain::frameAllowance() const {
    if (isVisible() && windowHandle() && !windowHandle()->frameMargins().isNull())
        return windowHandle()->frameMargins();
    return kFrameAllowance;
}

void TMain::placeOn(const QRect& available) {
    const QMargins frame = frameAllowance();
    const QSize room = available.marginsRemoved(frame).size();
    setMinimumSize(kSmallestWindow.boundedTo(room));
    resize(kDesignedSize.boundedTo(room));
    QRect outer = QRect(QPoint(), size()).marginsAdded(frame);
    outer.moveCenter(available.center());
    move(outer.topLeft()); // a window's position is that of its frame
}

void TMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // the style's fonts and margins are final once the window is shown: fit the titles again
    if (!event->spontaneous()) {
        fitTextRows();
        m_fitting.fitShownLists();
    }
    // the first focus on the page's first control, not on the flag that comes first in the window
    if (std::exchange(m_firstShow, false)) focusFirstControlOf(m_ui->PageOnglets->currentWidget());
}

bool TMain::eventFilter(QObject* watched, QEvent* event) {
    // a page narrower or wider again: its row of buttons closes up or opens out
    if (event->type() == QEvent::Resize && m_rowEnds.count(static_cast<QWidget*>(watched))) fitTextRows();
    if (event->type() == QEvent::Resize && watched == m_ui->PageOnglets) fitTabs();
    return QMainWindow::eventFilter(watched, event);
}

void TMain::fitTabs() {
    QTabWidget* pages = m_ui->PageOnglets;
    if (!m_tabIconSize.isValid()) m_tabIconSize = pages->iconSize();
    // the tabs' room: the tab widget less the flags' over its right end
    const QWidget* corner = pages->cornerWidget(Qt::TopRightCorner);
    const int room = pages->width() - (corner ? corner->width() : 0);
    // every caption whole with its icon, else without the icons (their room is what lacks at
    // 150 % on 1280 pixels); narrower still, the captions' ends go
    pages->setIconSize(m_tabIconSize);
    if (pages->tabBar()->sizeHint().width() > room) pages->setIconSize(QSize(0, 0));
}

void TMain::focusFirstControlOf(QWidget* page) {
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(page)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void TMain::closeEvent(QCloseEvent* event) {
    if (actionRunning()) {
        // gone from the screen at once; the action stops at its next file and the program
        // ends when it has (the destructor waits for it)
        m_actions->cancel();
        hide();
    }
    QMainWindow::closeEvent(event);
}

void TMain::dragEnterEvent(QDragEnterEvent* event) {
    if (m_flightPlans->takesDrop(*event->mimeData())) event->acceptProposedAction();
}

void TMain::dropEvent(QDropEvent* event) {
    if (m_flightPlans->drop(*event->mimeData())) event->acceptProposedAction();
}

// ---- Start-up

void TMain::FormCreate() {
    prepareStartUp();
    const StartUpOutcome outcome =
        startUp(m_hosts.forControl(), m_session, *m_report, m_prefixes.placesLookedIn);
    m_report->flush();
    applyStartUp(outcome);
}

void TMain::prepareStartUp() {
    showChoices();
    m_ui->vcc2->setText(VOLTISK_VERSION);
    // the same in every case, also when a registry value below stops the start-up
    setWindowTitle(QString("Voltisk  ") + VOLTISK_VERSION);
    m_ui->PageOnglets->setCurrentWidget(m_ui->classesE);
}

void TMain::showChoices() {
    // the session holds what the pilot chose; the controls show it
    QRadioButton* level = m_session.DetailLevel == 1   ? m_ui->LevelMinimum
                          : m_session.DetailLevel == 3 ? m_ui->LevelMaximum
                                                       : m_ui->LevelStandard;
    level->setChecked(true);
    m_ui->CheckContents->setChecked(m_session.CheckContents);
}

std::string TMain::installationShown() const {
    return m_prefixes.current + "|" + std::to_string(static_cast<int>(m_session.Simulator));
}

void TMain::applyStartUp(const StartUpOutcome& outcome) {
    if (outcome.languageKnown && outcome.installations.empty() && m_prefixes.placesLookedIn.empty()) {
        // a prefix or a machine without the simulator: said, instead of facts left blank
        m_report->appendLine(noSimulatorLine(m_session, m_prefixes.current));
        m_report->flush();
    }
    if (outcome.languageKnown) {
        applyTexts(m_session.french());
        m_ui->ULEDFR->setEnabled(m_session.french());
        m_ui->ULEDUK->setEnabled(!m_session.french());
        m_ui->NLS->setText(q(m_session.UiLanguage));
        if (outcome.referenceLoaded) m_landscapes->showReferenceStatus();
        showFacts(outcome.facts);
    }
    // the generation shown, named where the window names the simulator
    const SimulatorProfile& profile = m_session.profile();
    m_banner->showGeneration(profile);
    m_facts->showGeneration(profile);
    m_installationMenu->show(outcome.installations, m_session.Simulator);
    m_flightPlans->setInstallations(outcome.installations);
    m_reportPage->showReportMode();
    m_reportPage->setStartUp(outcome);
    m_installationShown = installationShown();
    if (outcome.error) m_dialogs.message(q(*outcome.error));
}

void TMain::showFacts(const InstallationFacts& facts) {
    m_facts->show(facts);
    m_registry->showDocumentsFolder(facts.documentsFolder);
    m_flightPlans->findLastPilotPlans();
}

void TMain::switchGeneration(Generation generation) {
    // the action under way works on the session until its end
    m_actions->afterEnd([this, generation] { restart(nullptr, generation); });
}

void TMain::restart(std::unique_ptr<Host> host, std::optional<Generation> generation) {
    // What the pilot chose stays chosen, on another generation as on another prefix: the
    // language, the detail level, the content checks, the export folder (RegistryPage keeps one
    // the pilot set) and the landscapes ticked, listed again where they were listed.
    const std::string language = m_session.UiLanguage;
    const int level = m_session.DetailLevel;
    const bool contents = m_session.CheckContents;
    const bool listed = m_ui->ListScenes->topLevelItemCount() > 0;
    m_landscapes->keepTicks(m_installationShown);
    if (host) m_hosts.replace(std::move(host));
    // what the old prefix or generation filled in is gone
    m_session = Session{};
    m_session.UiLanguage = language;
    m_session.DetailLevel = level;
    m_session.CheckContents = contents;
    showFacts(InstallationFacts{}); // also when a registry value stops the start-up early
    m_inventories->clear();
    m_landscapes->clear();
    m_interaction->setProgressMaximum(0);
    m_interaction->setProgressPosition(0);
    m_statusPanel0->setText(q(ShellTexts::referenceNotLoaded));
    m_registry->followHost();
    prepareStartUp();
    // the registry is read anew on the worker; the window takes over what it found
    auto found = std::make_shared<std::pair<StartUpOutcome, Session>>(StartUpOutcome{}, m_session);
    m_actions->start(
        m_hosts.forAction(),
        [found, generation, language](Host& host, Report& report, Interaction&) {
            found->first = startUp(host, found->second, report, {}, language, generation);
        },
        [this, found, listed] {
            m_session = std::move(found->second);
            applyStartUp(found->first);
            if (listed) m_landscapes->listAgain(m_installationShown);
        });
}

// ---- Interface language

void TMain::applyTexts(bool french) {
    applyUiTexts(*m_ui, *this, french, m_session.profile().compactName);
    speakQtIn(french);
    m_landscapes->showContentCheck(french);
    fitTabs(); // the captions' widths are this language's
    m_facts->describeIndicators();
    fitTextRows();
    // before the window is first shown, its show event fits them with the final fonts
    if (isVisible()) m_fitting.fitShownLists();
}

void TMain::fitTextRows() {
    // Controls side by side on one row keep their designed places and widths while their texts
    // fit; one that needs more grows, and those after it move along (fonts differ from one
    // desktop to another, and French texts are longer).
    m_fitting.fitRows({
        {m_ui->StaticText1, m_ui->vcc2, m_ui->NLS},
        {m_ui->Label6, m_ui->ValidCndr1, m_ui->lienCndr},
    });
    // the pages' rows of buttons end before the control at their right, which follows the
    // page's right edge in a narrow window
    auto rowEnd = [this](QWidget* page) {
        const int narrower = std::min(0, page->width() - kDesignedPage.width());
        return narrower < 0 ? m_rowEnds[page] + narrower - 4 : 0;
    };
    m_fitting.fitRow({m_ui->SummarySpeed, m_ui->EffSpeed, m_ui->SaveSpeed, m_ui->PPSpeed},
                     rowEnd(m_ui->Reports));
    m_fitting.fitRow({m_ui->SpeedButton1, m_ui->SpeedButton2, m_ui->SpeedButton3, m_ui->LevelDetail},
                     rowEnd(m_ui->Scenery));
}

void TMain::ENbtn1Click() {
    switchLanguage(false);
}

void TMain::FRbtnClick() {
    switchLanguage(true);
}

void TMain::switchLanguage(bool french) {
    // the action reads the language: a switch comes after it, as a click would
    m_actions->afterEnd([this, french] {
        applyTexts(french);
        m_ui->NLS->setText(french ? "FR" : "EN");
        m_session.UiLanguage = french ? "FR" : "EN";
        m_reportPage->showReportMode();
        m_landscapes->markOutdatedLandscapes(); // their reasons in the new language
        if (!referenceFile(m_hosts.forControl(), m_session).empty()) m_landscapes->showReferenceStatus();
        m_ui->ULEDFR->setEnabled(french);
        m_ui->ULEDUK->setEnabled(!french);
    });
}

// ---- Menu

void TMain::MenuItem2Click() {
    m_dialogs.information(q(aboutText(m_session)));
}

void TMain::MenuItem3Click() {
    QApplication::quit();
}

// ---- Long actions

bool TMain::actionRunning() const {
    return m_actions->running();
}

void TMain::cancelAction() {
    m_actions->cancel();
}

void TMain::waitForAction() {
    m_actions->waitForEnd();
}

void TMain::setWaitForActions(bool wait) {
    m_actions->setWaitForActions(wait);
}
