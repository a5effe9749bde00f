#include "app/gui/TMain.h"

#include "app/flightplans/FlightPlan.h"
#include "app/gui/ActionRunner.h"
#include "app/gui/Anchors.h"
#include "app/gui/DirectoryEdit.h"
#include "app/gui/DiskChartView.h"
#include "app/gui/LayoutFitting.h"
#include "app/gui/Pictures.h"
#include "app/gui/QtText.h"
#include "app/gui/ReportPane.h"
#include "app/gui/Switch.h"
#include "app/gui/UiTexts.h"
#include "app/startup/ShellActions.h"
#include "app/startup/StartUp.h"
#include "host/text/Text.h"
#include "inventory/Inventories.h"
#include "landscapes/Catalogue.h"
#include "landscapes/Reference.h"
#include "landscapes/Verification.h"
#include "registry/RegistryExport.h"
#include "ui_TMain.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>
#include <cerrno>
#include <cstring>

using namespace voltisk;

namespace {
std::string s(const QString& text) {
    return text.toStdString();
}
// The form's size, the size its central part is laid out for (down to the tab widget's bottom
// edge) and the size of one page in the tab widget (the chart fills its page). The smallest
// layout lets the window fit 1280 x 650 with a title bar: lists, chart and pane give up to 100
// pixels of their height; below that the window's content scrolls.
constexpr QSize kDesignedSize(900, 700);
constexpr QSize kDesignedContent(900, 670);
constexpr QSize kDesignedPage(896, 462);
constexpr QSize kSmallestContent(900, 556);
// The window itself goes no smaller than this: the banner's lower edge, the tab bar and some
// 200 pixels of page stay in view (the content scrolls inside). A smaller screen bounds it.
constexpr QSize kSmallestWindow(640, 480);
// The status bar: its height, its panels' widths, and what Qt's bar keeps around its widgets (2
// pixels before the first, 3 above and 2 below).
constexpr int kStatusBarHeight = 23;
constexpr int kStatusPanelWidths[] = {400, 150};
constexpr int kStatusBarIndent = 2;
constexpr int kStatusBarMargins = 5;
// The banner's right end, sky and mountains only: where the window is wider than the banner,
// this strip continues it, turned over at every repeat so that the seams meet.
constexpr int kBannerTail = 140;
// Where the window's frame is not known yet (before it is first mapped): what Windows 10 and the
// common Linux desktops add around a window at 100 %.
constexpr QMargins kFrameAllowance(8, 31, 8, 8);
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
    : QMainWindow(parent), m_host(&host), m_settings(std::move(settings)),
      m_ui(std::make_unique<Ui::TMain>()), m_dialogs(std::move(dialogs)), m_prefixes(std::move(prefixes)) {
    m_ui->setupUi(this);
    setObjectName("Main");
    setUpResizing();
    setMinimumSize(kSmallestWindow);
    resize(kDesignedSize);
    m_interaction = std::make_unique<WindowInteraction>(*this);
    m_report = std::make_unique<ReportPane>(m_ui->MemoReport);
    m_report->onModeChange([this](bool) { showReportMode(); });
    setUpDialogs();
    setUpLooks();
    setUpStatusBar();
    setUpControls();
    setUpListColumns();
    setUpPrefixMenu();
    setUpPictures();
    setUpConnections();
    FormCreate();
}

// The dialogs a test has not given: Qt's own.
void TMain::setUpDialogs() {
    if (!m_dialogs.message)
        m_dialogs.message = [this](const QString& text) { QMessageBox::critical(this, windowTitle(), text); };
    if (!m_dialogs.information)
        m_dialogs.information = [this](const QString& text) {
            QMessageBox::information(this, windowTitle(), text);
        };
    if (!m_dialogs.openFileNames)
        m_dialogs.openFileNames = [this](const QString& title, const QString& dir, const QString& filter) {
            return QFileDialog::getOpenFileNames(this, title, dir, filter);
        };
    if (!m_dialogs.chooseFolder)
        m_dialogs.chooseFolder = [this](const QString& title) {
            return QFileDialog::getExistingDirectory(this, title);
        };
    if (!m_dialogs.saveFileName)
        m_dialogs.saveFileName = [this](const QString& title, const QString& dir, const QString& filter) {
            QFileDialog dialog(this, title, dir, filter);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
            dialog.setDefaultSuffix("txt"); // "report" is saved as "report.txt"
            return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
        };
}

// Colours and fonts of the sky-blue form.
void TMain::setUpLooks() {
    QPalette sky = palette();
    sky.setColor(QPalette::Window, QColor(0x87, 0xce, 0xeb)); // sky blue
    setPalette(sky);
    setAutoFillBackground(true);
    // scroll bars with a handle darker than its track, as on the pilots' desktops: Fusion draws
    // its handle lighter than the track (it reads upside down). A native style (Windows) draws
    // its own. Same width as the style's, so that nothing else moves.
    if (style()->name().compare("fusion", Qt::CaseInsensitive) == 0) {
        const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const QString sheet =
            QString("QScrollBar:vertical { width: %1px; } QScrollBar:horizontal { height: %1px; }"
                    "QScrollBar { background: #f4f4f4; border: none; margin: 0; }"
                    "QScrollBar::handle { background: #a3a3a3; border-radius: 3px; margin: 2px; }"
                    "QScrollBar::handle:vertical { min-height: 24px; }"
                    "QScrollBar::handle:horizontal { min-width: 24px; }"
                    "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: #7d7d7d; }"
                    "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }"
                    "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
                .arg(extent);
        for (QScrollBar* bar : findChildren<QScrollBar*>())
            bar->setStyleSheet(sheet);
    }
    // headings in the highlight colour, the version and language white on the banner
    // (palettes and fonts, not style sheets: those cost every label a parse and a polish)
    for (QLabel* heading :
         {m_ui->PrincipalesInformations, m_ui->Label1, m_ui->Label2, m_ui->Label3, m_ui->Label4,
          m_ui->Version, m_ui->Hangar, m_ui->Label6, m_ui->PrincipalesInformations1, m_ui->Label10,
          m_ui->Label8, m_ui->RepNames, m_ui->RepNames1}) {
        QPalette colours = heading->palette();
        colours.setColor(QPalette::WindowText, colours.color(QPalette::Highlight));
        heading->setPalette(colours);
    }
    for (QLabel* onBanner : {m_ui->StaticText1, m_ui->vcc2, m_ui->NLS}) {
        QPalette colours = onBanner->palette();
        colours.setColor(QPalette::WindowText, Qt::white);
        onBanner->setPalette(colours);
    }
}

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
    connect(m_actions, &ActionRunner::ended, this, [this] {
        // a page shown during the action is rebuilt now, as a click on it would have waited
        QWidget* page = std::exchange(m_pageToRebuild, nullptr);
        if (page && page == m_ui->PageOnglets->currentWidget()) pageShown(page);
    });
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
    std::vector<QObject*> controls = {m_ui->SpeedButton1,  m_ui->SpeedButton2,   m_ui->SpeedButton3,
                                      m_ui->BitBtn1,       m_ui->EffSpeed,       m_ui->SaveSpeed,
                                      m_ui->FRbtn,         m_ui->ENbtn1,         m_ui->LevelMinimum,
                                      m_ui->LevelStandard, m_ui->LevelMaximum,   m_ui->CheckContents,
                                      m_ui->SpeedButton4,  m_ui->SpeedButton5,   m_ui->SpeedButton6,
                                      m_ui->SpeedButton7,  m_ui->LinkBuyPlanes,  m_ui->Link2CondorUpdater,
                                      m_ui->DirExportReg,  m_ui->MenuFlightPlan, m_ui->PilotPlan};
    if (auto* menu = findChild<QMenu*>("MenuPrefix")) controls.push_back(menu->menuAction());
    return controls;
}

// What the designer's properties cannot say of some controls.
void TMain::setUpControls() {
    auto* regsw = static_cast<Switch*>(m_ui->Regsw);
    regsw->setAlwaysBold(true);
    m_ui->RenReg->setCheckState(Qt::Checked);
    auto* dir = static_cast<DirectoryEdit*>(m_ui->DirExportReg);
    dir->setRootDirectory(q(host().toNativePath("c:\\")));
    dir->setPathConversion([this](QString w) { return q(host().toNativePath(s(w))); },
                           [this](QString n) { return q(host().fromNativePath(s(n))); });
    m_ui->Version->setText("Version");
    m_ui->Hangar->setText("Hangar");
    m_ui->Image10->setToolTip("About");
    m_ui->Image10->installEventFilter(this);
    m_ui->Image10->lower();
    // the flags and their LEDs stand over the right end of the tab bar
    for (QWidget* w : {static_cast<QWidget*>(m_ui->FRbtn), static_cast<QWidget*>(m_ui->ENbtn1),
                       static_cast<QWidget*>(m_ui->ULEDFR), static_cast<QWidget*>(m_ui->ULEDUK)})
        w->raise();
    m_ui->classesE->setContextMenuPolicy(Qt::CustomContextMenu);
    // the three indicators only show; Space on a landscape row ticks it; F10 opens the menu
    for (QWidget* indicator : {m_ui->ValidCndr, m_ui->ValidUtil, m_ui->ValidCndr1})
        indicator->setFocusPolicy(Qt::NoFocus);
    m_ui->ListScenes->installEventFilter(this);
    // tick all, tick none: in the list's context menu, and their keys while it has the focus
    m_ui->ListScenes->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const auto& [name, keys, state] :
         {std::tuple{"TickAll", QKeySequence("Ctrl+A"), Qt::Checked},
          std::tuple{"TickNone", QKeySequence("Ctrl+Shift+A"), Qt::Unchecked}}) {
        auto* tick = new QAction(m_ui->ListScenes);
        tick->setObjectName(name);
        tick->setShortcut(keys);
        tick->setShortcutContext(Qt::WidgetShortcut);
        tick->setShortcutVisibleInContextMenu(true);
        connect(tick, &QAction::triggered, this, [this, state = state] { tickAllLandscapes(state); });
        m_ui->ListScenes->addAction(tick);
    }
    setAcceptDrops(true); // flight plans
    // the verification's option on the arrow of its button: the page's row has no room beside it
    auto* options = new QMenu(m_ui->SpeedButton3);
    options->setObjectName("VerifyOptions");
    options->setToolTipsVisible(true);
    options->addAction(m_ui->CheckContents);
    m_ui->SpeedButton3->setMenu(options);
    m_ui->SpeedButton3->installEventFilter(this);
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this,
            [this] { menuBar()->setActiveAction(m_ui->MenuItem1->menuAction()); });
    m_ui->MemoReport->setFont(QFont("Segoe UI", 9));
}

// The lists' column widths.
void TMain::setUpListColumns() {
    for (QTreeWidget* list : {m_ui->ListRepertoires, m_ui->ListPlanes, m_ui->ListScenes}) {
        list->header()->setStretchLastSection(true);
        // the blank item column stays practically hidden (the style's minimum is wider)
        list->header()->setMinimumSectionSize(1);
    }
    // The layout's columns; the fitting widens what the fonts at hand would cut, within each
    // column's bounds, and sizes some to their contents.
    using Column = LayoutFitting::Column;
    const Column hidden{.width = 1, .hidden = true};
    m_fitting.setColumns(m_ui->ListRepertoires, {hidden,
                                                 {.width = 69, .minimum = 80, .maximum = 110, .sized = true},
                                                 {.width = 90, .minimum = 70, .maximum = 90},
                                                 {.width = 200, .minimum = 70, .maximum = 250},
                                                 {.width = 200, .minimum = 70, .maximum = 250},
                                                 {.width = 86, .minimum = 80, .maximum = 110},
                                                 {.width = 80, .minimum = 80, .maximum = 110},
                                                 {.width = 125}});
    m_fitting.setColumns(m_ui->ListPlanes, {hidden, {150}, {150}, {120}, {100}, {80}, {70}, {209}});
    m_fitting.setColumns(m_ui->ListScenes, {{.width = 0, .sized = true},
                                            {.width = 75, .minimum = 100, .sized = true},
                                            {81},
                                            {98},
                                            {52},
                                            {52},
                                            {59},
                                            {.width = 39, .sized = true},
                                            {.width = 42, .sized = true},
                                            {42},
                                            {324}});
    // The layout's alignments, held by each column's caption: the cells take their caption's, as
    // in a report-style list. Columns not named here are left-aligned.
    auto align = [](QTreeWidget* list, std::initializer_list<int> columns, Qt::Alignment alignment) {
        for (int c : columns)
            list->headerItem()->setTextAlignment(c, alignment);
    };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    align(m_ui->ListRepertoires, {1, 3, 4, 7}, Qt::AlignCenter);
    align(m_ui->ListRepertoires, {5, 6}, right);
    align(m_ui->ListPlanes, {6}, Qt::AlignCenter);
    align(m_ui->ListScenes, {3, 4, 5, 6, 7, 9}, Qt::AlignCenter);
    align(m_ui->ListScenes, {8}, right);
}

// Linux: the menu of the Wine prefixes holding the simulator.
void TMain::setUpPrefixMenu() {
    if (!m_prefixes.find || !m_prefixes.open) return;
    auto* menu = new QMenu("Wine prefix…", this);
    menu->setObjectName("MenuPrefix");
    m_ui->MenuItem1->insertMenu(m_ui->MenuFlightPlan, menu);
    m_ui->MenuItem1->insertSeparator(m_ui->MenuFlightPlan);
    menu->addSeparator();
    auto* other = menu->addAction("Other folder…");
    other->setObjectName("MenuPrefixOther");
    connect(other, &QAction::triggered, this, [this] {
        const QString folder = m_dialogs.chooseFolder(
            q(m_session.pick("Préfixe Wine : un autre dossier", "Wine prefix: another folder")));
        if (!folder.isEmpty()) switchPrefix(s(folder));
    });
    // The menu shows what a search found before it opened: a search run while it opens (an
    // event loop inside its aboutToShow) let the release of the opening click, or the Return
    // meant for the entry, land on entries put in under the pointer.
    connect(menu, &QMenu::aboutToShow, this, &TMain::fillPrefixMenu);
    connect(m_ui->MenuItem1, &QMenu::aboutToHide, this, &TMain::searchPrefixes); // fresh next time
    searchPrefixes();
}

void TMain::searchPrefixes() {
    if (m_prefixSearch.joinable()) {
        m_searchAgain = true; // once the one under way has ended
        return;
    }
    m_prefixSearch = std::thread([this, find = m_prefixes.find] {
        std::vector<FoundPrefix> found = find();
        {
            std::lock_guard lock(m_handOverLock);
            m_handedOver = std::move(found);
        }
        QMetaObject::invokeMethod(this, "takeFoundPrefixes", Qt::QueuedConnection);
    });
}

void TMain::takeFoundPrefixes() {
    if (m_prefixSearch.joinable()) m_prefixSearch.join();
    {
        std::lock_guard lock(m_handOverLock);
        m_foundPrefixes = std::move(m_handedOver);
        m_handedOver.clear();
    }
    auto* menu = findChild<QMenu*>("MenuPrefix");
    if (menu && !menu->isVisible()) fillPrefixMenu(); // an open menu takes them when it opens next
    if (std::exchange(m_searchAgain, false)) searchPrefixes();
}

void TMain::waitForPrefixSearch() {
    while (m_prefixSearch.joinable() || m_searchAgain) {
        if (m_prefixSearch.joinable()) m_prefixSearch.join();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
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
    auto* first = new Anchors(m_ui->classesE, kDesignedPage);
    first->anchor(m_ui->LinkBuyPlanes, topRight);
    first->closeUpRows(); // its rows of facts close up on short screens
    (new Anchors(m_ui->Disks, kDesignedPage))->anchor(m_ui->OccupationDisks, all);
    (new Anchors(m_ui->Directories, kDesignedPage))->anchor(m_ui->ListRepertoires, all);
    (new Anchors(m_ui->Planes, kDesignedPage))->anchor(m_ui->ListPlanes, all);
    auto* scenes = new Anchors(m_ui->Scenery, kDesignedPage);
    scenes->anchor(m_ui->ListScenes, all);
    scenes->anchor(m_ui->hvProgressBar1, Qt::LeftEdge | Qt::TopEdge | Qt::BottomEdge);
    scenes->anchor(m_ui->Link2CondorUpdater, topRight);
    (new Anchors(m_ui->Reports, kDesignedPage))->anchor(m_ui->MemoReport, all);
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

TMain::~TMain() {
    // the action's thread holds the host and the pane's queue: it ends first
    delete m_actions;
    if (m_prefixSearch.joinable()) m_prefixSearch.join(); // what it posts goes with the window
}

void TMain::extendBanner() {
    const int width = m_ui->Image10->width();
    const QPixmap banner = pictures::pixmap("banner", {900, 208});
    if (width <= 900) {
        m_ui->Image10->setPixmap(banner);
        return;
    }
    const qreal ratio = banner.devicePixelRatio();
    QPixmap wide(QSize(width, 208) * ratio);
    wide.setDevicePixelRatio(ratio);
    wide.fill(Qt::transparent);
    QPainter paint(&wide);
    paint.drawPixmap(0, 0, banner);
    const QRect tail(qRound((900 - kBannerTail) * ratio), 0, qRound(kBannerTail * ratio),
                     qRound(208 * ratio));
    const QImage strip = banner.copy(tail).toImage();
    const QImage turned = strip.mirrored(true, false);
    bool over = true;
    for (int x = 900; x < width; x += kBannerTail, over = !over)
        paint.drawImage(QRectF(x, 0, kBannerTail, 208), over ? turned : strip);
    paint.end();
    m_ui->Image10->setPixmap(wide);
}

void TMain::setUpPictures() {
    m_ui->Image10->setPixmap(pictures::pixmap("banner", {900, 208}));
    m_ui->Image4->setPixmap(pictures::pixmap("logo-sim", {132, 58}));
    m_ui->Image5->setPixmap(pictures::pixmap("logo-club", {126, 39}));
    m_ui->Image1->setPixmap(pictures::pixmap("voltisk", {48, 48}));
    for (QLabel* l : {m_ui->Image2, m_ui->Image6, m_ui->Image7, m_ui->Image9})
        l->setPixmap(pictures::pixmap("voltisk", l->size().boundedTo(QSize(48, 48))));
    m_ui->FRbtn->setIcon(QIcon(pictures::pixmap("flag-fr", {27, 18})));
    m_ui->ENbtn1->setIcon(QIcon(pictures::pixmap("flag-uk", {27, 18})));
    m_ui->LinkBuyPlanes->setIcon(QIcon(pictures::pixmap("logo-sim", {100, 44})));
    m_ui->Link2CondorUpdater->setIcon(QIcon(pictures::pixmap("logo-club", {86, 28})));
    m_ui->LinkBuyPlanes->setStyleSheet("background: white;");
    m_ui->SpeedButton4->setIcon(pictures::icon("folder-magnifier"));
    m_ui->SpeedButton5->setIcon(pictures::icon("folder-magnifier"));
    m_ui->SpeedButton6->setIcon(pictures::icon("link"));
    m_ui->SpeedButton7->setIcon(pictures::icon("link"));
    m_ui->SpeedButton1->setIcon(pictures::icon("magnifier-plus"));
    m_ui->SpeedButton2->setIcon(pictures::icon("download"));
    m_ui->SpeedButton3->setIcon(pictures::icon("checklist"));
    m_ui->EffSpeed->setIcon(pictures::icon("broom"));
    m_ui->SaveSpeed->setIcon(pictures::icon("folder-arrow"));
    m_ui->PPSpeed->setIcon(pictures::icon("documents"));
    const char* tabIcons[] = {"tab-info",  "tab-cubes", "tab-pie", "tab-folder",
                              "tab-plane", "tab-globe", "tab-note"};
    for (int i = 0; i < 7; ++i)
        m_ui->PageOnglets->setTabIcon(i, pictures::icon(tabIcons[i]));
    for (const char* name : {"ValidCndr", "ValidUtil", "ValidCndr1"})
        setIndicator(name, false);
    setWindowIcon(pictures::icon("voltisk"));
}

void TMain::setUpConnections() {
    connect(m_ui->PageOnglets, &QTabWidget::currentChanged, this, [this](int) {
        m_fitting.fitListsNowShown();
        pageShown(m_ui->PageOnglets->currentWidget());
    });
    connect(m_ui->SpeedButton1, &QToolButton::clicked, this, &TMain::LoadClick);
    connect(m_ui->SpeedButton2, &QToolButton::clicked, this, &TMain::SpeedButton2Click);
    connect(m_ui->SpeedButton3, &QToolButton::clicked, this, &TMain::VerifClick);
    int index = 0;
    connect(m_ui->CheckContents, &QAction::toggled, this, [this](bool on) {
        waitForAction(); // the verification under way keeps its checks
        m_session.CheckContents = on;
    });
    for (QRadioButton* radio : {m_ui->LevelMinimum, m_ui->LevelStandard, m_ui->LevelMaximum}) {
        connect(radio, &QRadioButton::clicked, this, [this, index] { LevelDetailClick(index); });
        ++index;
    }
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &TMain::BitBtn2Click);
    connect(m_ui->Regsw, &QAbstractButton::clicked, this, &TMain::RegswChange);
    connect(m_ui->EffSpeed, &QToolButton::clicked, this, &TMain::EffSpeedClick);
    connect(m_ui->SaveSpeed, &QToolButton::clicked, this, &TMain::SaveSpeedClick);
    connect(m_ui->PPSpeed, &QToolButton::clicked, this, &TMain::PPSpeedClick);
    connect(m_ui->ENbtn1, &QPushButton::clicked, this, &TMain::ENbtn1Click);
    connect(m_ui->FRbtn, &QPushButton::clicked, this, &TMain::FRbtnClick);
    connect(m_ui->MenuFlightPlan, &QAction::triggered, this, &TMain::MenuFlightPlanClick);
    connect(m_ui->PilotPlan, &QPushButton::clicked, this, &TMain::PilotPlanClick);
    connect(m_ui->MenuItem2, &QAction::triggered, this, &TMain::MenuItem2Click);
    connect(m_ui->MenuItem3, &QAction::triggered, this, &TMain::MenuItem3Click);
    connect(m_ui->SpeedButton4, &QToolButton::clicked, this,
            [this] { openInExplorer(host(), m_session.InstallDir); });
    connect(m_ui->classesE, &QWidget::customContextMenuRequested, this,
            [this] { openInExplorer(host(WhileBusy::Refuse), m_session.InstallDir); });
    connect(m_ui->SpeedButton5, &QToolButton::clicked, this,
            [this] { openInExplorer(host(), m_session.UserDir); });
    auto shortcut = [this](bool install) {
        if (auto error = createDesktopShortcut(host(), m_session, install)) m_dialogs.message(q(*error));
    };
    connect(m_ui->SpeedButton6, &QToolButton::clicked, this, [shortcut] { shortcut(true); });
    connect(m_ui->SpeedButton7, &QToolButton::clicked, this, [shortcut] { shortcut(false); });
    connect(m_ui->Link2CondorUpdater, &QPushButton::clicked, this,
            [this] { host().openInShell(m_settings.updaterPageUrl, ""); });
    connect(m_ui->LinkBuyPlanes, &QPushButton::clicked, this,
            [this] { host().openInShell(m_settings.shopPageUrl, ""); });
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

void TMain::focusFirstControlOf(QWidget* page) {
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(page)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
}

bool TMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_ui->ListScenes && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        if (QTreeWidgetItem* row = m_ui->ListScenes->currentItem())
            row->setCheckState(0, row->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return true;
    }
    if (watched == m_ui->SpeedButton3 && event->type() == QEvent::KeyPress) {
        // the arrow of a split button opens with Alt+Down or F4, as on Windows
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier) ||
            (key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier)) {
            m_ui->SpeedButton3->showMenu();
            return true;
        }
    }
    if (watched == m_ui->Image10 && event->type() == QEvent::Resize) {
        extendBanner();
        return false;
    }
    if (watched == m_ui->Image10 && event->type() == QEvent::MouseButtonRelease) {
        // the host is the action's while one runs
        host(WhileBusy::Refuse).openInShell(m_settings.updaterPageUrl, "");
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Start-up

void TMain::FormCreate() {
    prepareStartUp();
    const StartUpOutcome outcome = startUp(host(), m_session, *m_report, m_prefixes.placesLookedIn);
    m_report->flush();
    applyStartUp(outcome);
}

void TMain::prepareStartUp() {
    m_session.DetailLevel = 2;
    m_ui->LevelStandard->setChecked(true);
    m_ui->vcc2->setText(VOLTISK_VERSION);
    // the same in every case, also when a registry value below stops the start-up
    setWindowTitle(QString("Voltisk  ") + VOLTISK_VERSION);
    m_ui->PageOnglets->setCurrentWidget(m_ui->classesE);
}

void TMain::applyStartUp(const StartUpOutcome& outcome) {
    if (outcome.languageKnown) {
        applyTexts(m_session.french());
        m_ui->ULEDFR->setEnabled(m_session.french());
        m_ui->ULEDUK->setEnabled(!m_session.french());
        m_ui->NLS->setText(q(m_session.UiLanguage));
        if (outcome.referenceLoaded) showReferenceStatus();
        applyFirstPage(outcome.facts);
    }
    showReportMode();
    if (outcome.error) m_dialogs.message(q(*outcome.error));
}

void TMain::applyFirstPage(const InstallationFacts& page) {
    // the initial captions where nothing was found
    m_ui->RepCondor2->setText(q(page.installDir.value_or("RepCondor2")));
    m_ui->RepUtil->setText(q(page.userDir.value_or("RepUtil")));
    m_ui->Langue->setText(q(page.simulatorLanguage.value_or("Langue")));
    m_ui->Pilote->setText(q(page.lastPilot.value_or("Pilote")));
    m_ui->Vercn->setText(q(page.simulatorVersion));
    m_ui->VerHangar->setText(q(page.hangarVersion));
    m_ui->lienCndr->setText(q(page.iconLink));
    setIndicator("ValidCndr", page.installDirFound);
    setIndicator("ValidUtil", page.userDirFound);
    setIndicator("ValidCndr1", page.iconLinkFound);
    m_ui->SpeedButton4->setEnabled(page.installActionsEnabled);
    m_ui->SpeedButton6->setEnabled(page.installActionsEnabled);
    m_ui->SpeedButton5->setEnabled(page.userActionsEnabled);
    m_ui->SpeedButton7->setEnabled(page.userActionsEnabled);
    if (!page.documentsFolder.empty())
        static_cast<DirectoryEdit*>(m_ui->DirExportReg)->setText(q(page.documentsFolder));
    // the plan the simulator starts from, one click away beside its pilot
    m_lastPilotPlans = lastPilotPlans(host(), m_session);
    m_ui->PilotPlan->setVisible(!m_lastPilotPlans.empty());
    if (!m_lastPilotPlans.empty())
        m_ui->PilotPlan->setToolTip(
            q(m_session.pick("Le plan depuis lequel le Vol libre du simulateur démarre : ",
                             "The plan the simulator's Free Flight starts from: ") +
              m_lastPilotPlans.front()));
}

void TMain::setIndicator(const char* name, bool valid) {
    auto* button = findChild<QToolButton*>(name);
    button->setIcon(pictures::icon(valid ? "tick" : "cross"));
    button->setProperty("valid", valid);
    describeIndicator(button);
}

void TMain::describeIndicator(QWidget* indicator) {
    // what the tick or the cross says, for a screen reader
    const bool valid = indicator->property("valid").toBool();
    indicator->setAccessibleDescription(
        q(valid ? m_session.pick("trouvé", "found") : m_session.pick("absent", "missing")));
}

void TMain::showReferenceStatus() {
    m_statusPanel0->setText(q(referenceStatusLine(host(), m_session)));
}

// ---- Interface language

void TMain::applyTexts(bool french) {
    applyUiTexts(*m_ui, *this, french);
    for (QWidget* indicator : {m_ui->ValidCndr, m_ui->ValidUtil, m_ui->ValidCndr1})
        describeIndicator(indicator);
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
        {m_ui->EffSpeed, m_ui->SaveSpeed, m_ui->PPSpeed},
        {m_ui->SpeedButton1, m_ui->SpeedButton2, m_ui->SpeedButton3, m_ui->LevelDetail},
    });
}

// What the report pane does with keys, where the pilot sees it and a screen reader says it.
void TMain::showReportMode() {
    const bool editing = m_report->editing();
    const QString text =
        q(editing ? m_session.pick("Modification : Échap pour revenir à la lecture",
                                   "Editing: Esc to go back to reading")
                  : m_session.pick("Lecture seule : F2 pour modifier", "Read-only: F2 to edit"));
    m_ui->ReportMode->setText(text);
    m_ui->MemoReport->setAccessibleDescription(text);
}

void TMain::ENbtn1Click() {
    switchLanguage(false);
}

void TMain::FRbtnClick() {
    switchLanguage(true);
}

void TMain::switchLanguage(bool french) {
    waitForAction(); // the action reads the language: a switch comes after it, as a click would
    applyTexts(french);
    m_ui->NLS->setText(french ? "FR" : "EN");
    m_session.UiLanguage = french ? "FR" : "EN";
    showReportMode();
    markOutdatedLandscapes(); // their reasons in the new language
    if (!referenceFile(host(), m_session).empty()) showReferenceStatus();
    m_ui->ULEDFR->setEnabled(french);
    m_ui->ULEDUK->setEnabled(!french);
}

// ---- Inventory pages

namespace {
void fillList(QTreeWidget* list, const std::vector<std::vector<std::string>>& rows, bool checkable = false) {
    list->setUpdatesEnabled(false);
    list->setSortingEnabled(false);
    list->clear();
    QList<QTreeWidgetItem*> items;
    const QTreeWidgetItem* captions = list->headerItem();
    for (const auto& row : rows) {
        auto* item = new QTreeWidgetItem();
        for (size_t c = 0; c < row.size(); ++c) {
            const int column = static_cast<int>(c + 1);
            item->setText(column, q(row[c]));
            // aligned as its column's caption
            // (a long caption may wrap, its cells never do)
            if (const int alignment = captions->textAlignment(column) & ~Qt::TextWordWrap)
                item->setTextAlignment(column, Qt::Alignment::fromInt(alignment));
        }
        if (checkable) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
        }
        items.append(item);
    }
    list->addTopLevelItems(items);
    list->setUpdatesEnabled(true);
}
} // namespace

void TMain::DirectoryLoad() {
    if (actionRunning()) return;
    m_ui->RepertUtil->setText(q(m_session.UserDir));
    m_ui->RepertInst->setText(q(m_session.InstallDir));
    auto rows = std::make_shared<std::vector<Row>>();
    startAction([rows, session = m_session](Host& host, Report&,
                                            Interaction&) { *rows = directoryRows(host, session); },
                [this, rows] {
                    fillList(m_ui->ListRepertoires, *rows);
                    m_fitting.fitColumns(m_ui->ListRepertoires);
                });
}

void TMain::FillPlanes() {
    auto rows = std::make_shared<std::vector<Row>>();
    startAction(
        [rows, session = m_session](Host& host, Report&, Interaction&) { *rows = planeRows(host, session); },
        [this, rows] {
            fillList(m_ui->ListPlanes, *rows);
            m_ui->ListPlanes->setSortingEnabled(true);
            // kept sorted by the blank item column: no arrow to show
            m_ui->ListPlanes->header()->setSortIndicatorShown(false);
            m_fitting.fitColumns(m_ui->ListPlanes);
        });
}

void TMain::PageOngletsChange() {
    // the chart, and the landscapes' links and sizes it measured them with
    auto found = std::make_shared<std::pair<DiskChart, Session>>(DiskChart{}, m_session);
    startAction([found](Host& host, Report&,
                        Interaction& ui) { found->first = measureDisks(host, found->second, ui); },
                [this, found] {
                    m_session.InfoScenery = std::move(found->second.InfoScenery);
                    const DiskChart& chart = found->first;
                    std::vector<DiskChartView::Drive> drives;
                    for (size_t k = 0; k < chart.DriveTable.size(); ++k)
                        drives.push_back({chart.simulatorUse[k].y, chart.usedSpace[k].y, chart.capacity[k].y,
                                          QString::fromStdString(chart.capacity[k].label)});
                    m_ui->OccupationDisks->setDrives(std::move(drives));
                });
}

void TMain::pageShown(QWidget* page) {
    if (page != m_ui->Disks && page != m_ui->Directories && page != m_ui->Planes) return;
    if (actionRunning()) {
        // as a click would wait for the action: the page is rebuilt once it has ended
        m_pageToRebuild = page;
        return;
    }
    if (page == m_ui->Disks) PageOngletsChange();
    if (page == m_ui->Directories) DirectoryLoad();
    if (page == m_ui->Planes) FillPlanes();
}

// ---- Landscapes page

void TMain::LoadClick() {
    if (actionRunning()) return;
    m_ui->ListScenes->setSelectionMode(QAbstractItemView::SingleSelection);
    // the rows, and the landscapes' links and sizes they were made with
    auto found = std::make_shared<std::pair<std::vector<CatalogueRow>, Session>>(std::vector<CatalogueRow>{},
                                                                                 m_session);
    startAction([found](Host& host, Report&,
                        Interaction& ui) { found->first = listLandscapes(host, found->second, ui); },
                [this, found] {
                    m_session.InfoScenery = std::move(found->second.InfoScenery);
                    fillList(m_ui->ListScenes, found->first, true);
                    markOutdatedLandscapes();
                    m_ui->ListScenes->setSortingEnabled(true);
                    m_ui->ListScenes->header()->setSortIndicatorShown(false);
                    m_fitting.fitColumns(m_ui->ListScenes);
                });
}

void TMain::SpeedButton2Click() {
    // whether the page was downloaded and written, the table read from it, and the status line
    struct Found {
        bool written = false;
        Session session;
        std::string status;
    };
    auto found = std::make_shared<Found>(Found{false, m_session, {}});
    startAction(
        [found, url = m_settings.referenceListUrl()](Host& host, Report&, Interaction& ui) {
            found->written = downloadReference(host, found->session, ui, url, &found->status);
        },
        [this, found] {
            if (!found->written) {
                // a page without a readable row: said in the status line, the old page kept
                if (!found->status.empty()) m_statusPanel0->setText(q(found->status));
                return;
            }
            m_session.AllScenesRef = std::move(found->session.AllScenesRef);
            showReferenceStatus();
            // the rows listed already take their reference versions from the new list
            QTreeWidget* list = m_ui->ListScenes;
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = list->topLevelItem(i);
                item->setText(3, q(referenceCell(m_session, s(item->text(1)))));
            }
            markOutdatedLandscapes();
            if (list->topLevelItemCount() > 0) m_fitting.fitColumns(list);
        });
}

void TMain::tickAllLandscapes(Qt::CheckState state) {
    for (int i = 0; i < m_ui->ListScenes->topLevelItemCount(); ++i)
        m_ui->ListScenes->topLevelItem(i)->setCheckState(0, state);
}

// A landscape at another version than the reference list's: its reference cell in the warning
// colour, the reason as its tool tip and as what a screen reader says of it.
void TMain::markOutdatedLandscapes() {
    QTreeWidget* list = m_ui->ListScenes;
    const QBrush plain = list->palette().text();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        CatalogueRow row;
        for (int c = 1; c < list->columnCount(); ++c)
            row.push_back(s(item->text(c)));
        const std::optional<std::string> reason = outdatedReason(m_session, row);
        QFont font = item->font(3);
        font.setBold(reason.has_value());
        item->setFont(3, font);
        item->setForeground(3, reason ? QBrush(QColor(0xb3, 0x4d, 0x00)) : plain); // a dark orange
        item->setToolTip(3, reason ? q(*reason) : QString());
        item->setData(3, Qt::AccessibleDescriptionRole, reason ? q(*reason) : QString());
    }
}

void TMain::VerifClick() {
    std::vector<VerifyRow> rows;
    for (int i = 0; i < m_ui->ListScenes->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_ui->ListScenes->topLevelItem(i);
        rows.push_back({item->checkState(0) == Qt::Checked, s(item->text(1))});
    }
    startAction([rows = std::move(rows), session = m_session](Host& host, Report& report, Interaction& ui) {
        voltisk::verifyLandscapes(host, session, report, ui, rows);
    });
}

void TMain::LevelDetailClick(int index) {
    waitForAction(); // the verification under way keeps its level
    voltisk::setDetailLevel(m_session, index + 1);
}

// ---- Registry page

void TMain::RegswChange() {
    const bool on = m_ui->Regsw->isChecked();
    for (QAbstractButton* sw : {m_ui->Regsw1, m_ui->Regsw2, m_ui->Regsw3})
        sw->setChecked(on);
}

void TMain::BitBtn2Click() {
    RegistryExportRequest request;
    request.classesRoot = m_ui->Regsw1->isChecked();
    request.currentUser = m_ui->Regsw2->isChecked();
    request.localMachine = m_ui->Regsw3->isChecked();
    const Qt::CheckState state = m_ui->RenReg->checkState();
    request.suffix = state == Qt::Checked            ? CheckState::Checked
                     : state == Qt::PartiallyChecked ? CheckState::Grayed
                                                     : CheckState::Unchecked;
    request.directory = s(static_cast<DirectoryEdit*>(m_ui->DirExportReg)->text());
    startAction([request, session = m_session](Host& host, Report& report, Interaction& ui) {
        voltisk::exportRegistry(host, session, report, ui, request);
    });
}

// ---- Report pane

void TMain::EffSpeedClick() {
    m_report->clear();
}

void TMain::SaveSpeedClick() {
    if (actionRunning()) return;
    const QString filter = property("saveFilter")
                               .toString()
                               .replace("|*.txt|", " (*.txt);;")
                               .replace(QRegularExpression("\\|(\\*\\.\\*)$"), " (\\1)");
    const QString name =
        m_dialogs.saveFileName(q(m_session.pick("Sauvegarder le rapport", "Save the report")),
                               q(host().toNativePath(m_session.UserDir)), filter);
    if (name.isEmpty()) return;
    const QString text = m_report->text();
    // Written beside the target, which is replaced only when every byte was written (a full
    // disk must not leave a cut report in place of an earlier file).
    const std::string windowsName = host().fromNativePath(s(name));
    // why a write failed is read where it failed, on the worker's thread, and handed over as text
    auto reason = std::make_shared<std::string>();
    auto saved = std::make_shared<bool>(false);
    startAction(
        [windowsName, text = s(text), reason, saved](Host& host, Report&, Interaction&) {
            errno = 0;
            *saved = !windowsName.empty() && host.replaceFile(windowsName, text);
            if (!*saved) *reason = errno ? std::strerror(errno) : "cannot be written";
        },
        [this, name, reason, saved] {
            if (*saved) return;
            m_dialogs.message(QString("%1: %2").arg(name, QString::fromLocal8Bit(reason->c_str())));
        });
}

void TMain::PPSpeedClick() {
    m_report->copyAll();
}

// ---- Long actions

bool TMain::startAction(Worker::Action action, std::function<void()> done) {
    if (actionRunning()) return false;
    m_pageToRebuild = nullptr;
    return m_actions->start(*m_host, std::move(action), std::move(done));
}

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

Host& TMain::host(WhileBusy whileBusy) {
    if (!actionRunning()) return *m_host;
    Q_ASSERT_X(whileBusy == WhileBusy::Refuse, "TMain::host",
               "a control that reaches the host is enabled during an action");
    return m_inertHost;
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

// ---- Menu

void TMain::MenuFlightPlanClick() {
    if (actionRunning()) return;
    // the user's own plans, where the simulator saves them (the system's dialog may tell case
    // apart: the upper-case extension is named too)
    const std::string plans = m_session.UserDir + "\\FlightPlans";
    const std::string start = host().directoryExists(plans) ? plans : m_session.UserDir;
    const QStringList files = m_dialogs.openFileNames(
        q(m_session.pick("Vérifier un plan de vol", "Check a flight plan")), q(host().toNativePath(start)),
        q(m_session.pick("Plans de vol (*.fpl *.FPL)", "Flight plans (*.fpl *.FPL)")));
    if (!files.isEmpty()) checkFlightPlans(files);
}

namespace {
bool isFlightPlanFile(const QUrl& url) {
    return url.isLocalFile() && url.toLocalFile().endsWith(".fpl", Qt::CaseInsensitive);
}
} // namespace

void TMain::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!actionRunning() && std::any_of(urls.begin(), urls.end(), isFlightPlanFile))
        event->acceptProposedAction();
}

void TMain::dropEvent(QDropEvent* event) {
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        if (isFlightPlanFile(url)) files << url.toLocalFile();
    if (files.isEmpty()) return;
    event->acceptProposedAction();
    checkFlightPlans(files);
}

void TMain::PilotPlanClick() {
    checkFlightPlanPaths(m_lastPilotPlans);
}

void TMain::checkFlightPlans(const QStringList& files) {
    if (actionRunning()) return;
    std::vector<std::string> paths;
    for (const QString& file : files) {
        const std::string path = host().fromNativePath(s(QDir::toNativeSeparators(file)));
        if (path.empty())
            m_dialogs.message(file + q(m_session.pick(" n'est sur aucun lecteur du préfixe Wine",
                                                      " is on no drive of the Wine prefix")));
        else
            paths.push_back(path);
    }
    checkFlightPlanPaths(paths);
}

void TMain::checkFlightPlanPaths(const std::vector<std::string>& paths) {
    if (actionRunning() || paths.empty()) return;
    startAction([paths, session = m_session](Host& host, Report& report, Interaction& ui) {
        ui.showReportPage();
        VerifiedLandscapes verified; // plans on one landscape verify it once
        int index = 0;
        for (const std::string& path : paths) {
            ui.progressItem(++index, static_cast<int>(paths.size()), fileNamePart(path),
                            ProgressItemKind::FlightPlan);
            checkFlightPlan(host, session, report, ui, path, &verified);
        }
    });
}

void TMain::MenuItem2Click() {
    m_dialogs.information(q(aboutText(m_session)));
}

void TMain::MenuItem3Click() {
    QApplication::quit();
}

void TMain::fillPrefixMenu() {
    auto* menu = findChild<QMenu*>("MenuPrefix");
    if (!menu) return;
    for (QAction* action : menu->actions())
        if (action->property("prefix").isValid()) delete action;
    QAction* before = menu->actions().value(0);
    for (const FoundPrefix& p : m_foundPrefixes) {
        auto* action = new QAction(
            q(p.path + "   (" + p.tool + (p.installDir.empty() ? "" : ", " + p.installDir) + ")"), menu);
        action->setProperty("prefix", q(p.path));
        action->setCheckable(true);
        action->setChecked(m_prefixes.same ? m_prefixes.same(p.path, m_prefixes.current)
                                           : p.path == m_prefixes.current);
        const std::string path = p.path;
        connect(action, &QAction::triggered, this, [this, path] { switchPrefix(path); });
        menu->insertAction(before, action);
    }
}

void TMain::switchPrefix(const std::string& prefix) {
    waitForAction(); // the action works on the current host until its end
    std::unique_ptr<Host> opened = m_prefixes.open(prefix);
    if (!opened) return;
    // the new host first, then the old one goes: nothing points to a destroyed host
    m_host = opened.get();
    m_ownedHost = std::move(opened);
    m_prefixes.current = prefix;
    m_prefixes.placesLookedIn.clear();
    if (m_prefixes.remember) m_prefixes.remember(prefix);
    // what the old prefix filled in is gone; the report pane keeps its lines
    m_session = Session{};
    applyFirstPage(InstallationFacts{}); // also when a registry value stops the start-up early
    for (QTreeWidget* list : {m_ui->ListRepertoires, m_ui->ListPlanes, m_ui->ListScenes})
        list->clear();
    m_interaction->setProgressMaximum(0);
    m_interaction->setProgressPosition(0);
    m_statusPanel0->setText(q(ShellTexts::referenceNotLoaded));
    auto* dir = static_cast<DirectoryEdit*>(m_ui->DirExportReg);
    dir->setRootDirectory(q(host().toNativePath("c:\\")));
    prepareStartUp();
    // the new prefix's registry is read on the worker; the window takes over what it found
    auto found = std::make_shared<std::pair<StartUpOutcome, Session>>(StartUpOutcome{}, m_session);
    startAction([found](Host& host, Report& report,
                        Interaction&) { found->first = startUp(host, found->second, report, {}); },
                [this, found] {
                    m_session = std::move(found->second);
                    applyStartUp(found->first);
                });
}
