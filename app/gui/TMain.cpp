#include "app/gui/TMain.h"

#include "app/gui/Anchors.h"
#include "app/gui/DirectoryEdit.h"
#include "app/gui/DiskChartView.h"
#include "app/gui/Pictures.h"
#include "app/gui/Switch.h"
#include "app/gui/UiTexts.h"
#include "app/startup/ShellActions.h"
#include "app/startup/StartUp.h"
#include "inventory/Inventories.h"
#include "landscapes/Catalogue.h"
#include "landscapes/Reference.h"
#include "landscapes/Verification.h"
#include "registry/RegistryExport.h"
#include "ui_TMain.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>
#include <cerrno>
#include <cstring>

using namespace voltisk;

namespace {
QString q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
std::string s(const QString& text) {
    return text.toStdString();
}
// The form's size, the size its central part is laid out for (down to the tab widget's bottom
// edge) and the size of one page in the tab widget (the chart fills its page). The smallest
// layout lets the window fit 1280 x 650 with a title bar: lists, chart and pane give up to 100
// pixels of their height; below that the window's content scrolls.
constexpr QSize kDesignedSize(900, 700);
constexpr QSize kDesignedContent(900, 670);
constexpr QSize kDesignedPage(894, 462);
constexpr QSize kSmallestContent(900, 556);
// Where the window's frame is not known yet (before it is first mapped): what Windows 10 and the
// common Linux desktops add around a window at 100 %.
constexpr QMargins kFrameAllowance(8, 31, 8, 8);

// The pane repaints at most once a frame, the progress text ten times a second.
constexpr int kFrameMs = 16;
constexpr int kProgressMs = 100;
} // namespace

// Message boxes, the report page and the progress bar, for the logic.
class TMain::WindowInteraction : public Interaction {
  public:
    explicit WindowInteraction(TMain& window) : m_window(window) {}
    void messageBox(std::string_view text) override { m_window.m_dialogs.message(q(text)); }
    void showReportPage() override {
        m_window.m_ui->PageOnglets->setCurrentWidget(m_window.m_ui->Reports);
        // the pane, never "Effacer": a Space pressed next must not clear what was just written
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

// Appends whole lines to the report pane. Lines are gathered and laid out in one go at each
// flush (at most once a frame while an action runs), so that thousands of lines cost one layout.
class TMain::PaneReport : public Report {
  public:
    explicit PaneReport(TMain& window) : m_window(window) {}
    ~PaneReport() override { flush(); }
    void appendLine(std::string_view line) override {
        if (!m_pending.isEmpty() || m_hasPending) m_pending += QChar::ParagraphSeparator;
        m_pending += q(line);
        m_hasPending = true;
    }
    void setRed(bool red) override {
        if (red == m_red) return;
        flush();
        m_red = red;
    }
    void flush() {
        if (!m_hasPending) return;
        QPlainTextEdit* pane = m_window.m_ui->MemoReport;
        // a reader who scrolled up is left where they are; otherwise the pane follows the end
        QScrollBar* bar = pane->verticalScrollBar();
        const bool following = bar->value() == bar->maximum();
        QTextCursor cursor(pane->document());
        cursor.movePosition(QTextCursor::End);
        const bool empty = pane->document()->isEmpty();
        if (!empty || m_window.m_paneStartsBlank) cursor.insertBlock();
        m_window.m_paneStartsBlank = false;
        QTextCharFormat format;
        if (m_red) format.setForeground(Qt::red);
        cursor.insertText(m_pending, format);
        m_pending.clear();
        m_hasPending = false;
        if (following) bar->setValue(bar->maximum());
    }

  private:
    TMain& m_window;
    QString m_pending;
    bool m_hasPending = false;
    bool m_red = false;
};

TMain::TMain(Host& host, Settings settings, Dialogs dialogs, PrefixChoice prefixes, QWidget* parent)
    : QMainWindow(parent), m_host(&host), m_settings(std::move(settings)),
      m_ui(std::make_unique<Ui::TMain>()), m_dialogs(std::move(dialogs)), m_prefixes(std::move(prefixes)) {
    m_ui->setupUi(this);
    setObjectName("Main");
    setUpResizing();
    resize(kDesignedSize);
    m_interaction = std::make_unique<WindowInteraction>(*this);
    m_report = std::make_unique<PaneReport>(*this);
    // the worker's thread only asks Qt to call pumpSoon here; nothing of its own crosses over
    m_worker = std::make_unique<Worker>(
        [this] { QMetaObject::invokeMethod(this, "pumpSoon", Qt::QueuedConnection); });
    m_pumpTimer = new QTimer(this);
    m_pumpTimer->setInterval(kFrameMs);
    connect(m_pumpTimer, &QTimer::timeout, this, &TMain::pump);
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
    if (!m_dialogs.chooseFolder)
        m_dialogs.chooseFolder = [this] { return QFileDialog::getExistingDirectory(this, windowTitle()); };
    if (!m_dialogs.saveFileName)
        m_dialogs.saveFileName = [this](const QString& dir, const QString& filter) {
            QFileDialog dialog(this, QString(), dir, filter);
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
    // headings in the highlight colour, the version and language white and bold on the banner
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
        QFont bold = onBanner->font();
        bold.setBold(true);
        onBanner->setFont(bold);
    }
}

// The status bar's panels, and what shows there while an action runs.
void TMain::setUpStatusBar() {
    m_statusPanel0 = new QLabel(q(ShellTexts::referenceNotLoaded), this);
    m_statusPanel0->setObjectName("StatusPanel0");
    m_statusPanel0->setFixedWidth(400);
    m_statusPanel1 = new QLabel("Voltisk team 2026", this);
    m_statusPanel1->setObjectName("StatusPanel1");
    m_statusPanel1->setFixedWidth(150);
    m_statusPanel1->setAlignment(Qt::AlignCenter);
    statusBar()->addWidget(m_statusPanel0);
    statusBar()->addWidget(m_statusPanel1);
    // what a long action is doing, and the button that stops it: shown while one runs
    m_progressLabel = new QLabel(this);
    m_progressLabel->setObjectName("ActionProgress");
    m_progressLabel->setMinimumWidth(1); // a long landscape name never widens the window
    m_progressLabel->hide();
    statusBar()->addWidget(m_progressLabel, 1);
    m_cancelButton = new QToolButton(this);
    m_cancelButton->setObjectName("CancelAction");
    m_cancelButton->setText("Annuler");
    m_cancelButton->setFocusPolicy(Qt::NoFocus);
    m_cancelButton->hide();
    statusBar()->addPermanentWidget(m_cancelButton);
    connect(m_cancelButton, &QToolButton::clicked, this, &TMain::cancelAction);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &TMain::cancelAction);
    statusBar()->setSizeGripEnabled(false);
}

// What the designer's properties cannot say of some controls.
void TMain::setUpControls() {
    auto* regsw = static_cast<Switch*>(m_ui->Regsw);
    regsw->setAlwaysBold(true);
    m_ui->RenReg->setCheckState(Qt::Checked);
    auto* dir = static_cast<DirectoryEdit*>(m_ui->DirExportReg);
    dir->setRootDirectory(q(host()->toNativePath("c:\\")));
    dir->setPathConversion([this](QString w) { return q(host()->toNativePath(s(w))); },
                           [this](QString n) { return q(host()->fromNativePath(s(n))); });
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
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this,
            [this] { menuBar()->setActiveAction(m_ui->MenuItem1->menuAction()); });
    m_ui->MemoReport->setFont(QFont("Segoe UI", 9));
}

// The lists' column widths.
void TMain::setUpListColumns() {
    // The layout's column widths; fitColumns widens what the fonts at hand would cut.
    m_layoutWidths[m_ui->ListRepertoires] = {1, 90, 90, 200, 200, 86, 80, 125};
    m_layoutWidths[m_ui->ListPlanes] = {1, 150, 150, 120, 100, 80, 70, 209};
    m_layoutWidths[m_ui->ListScenes] = {0, 100, 81, 98, 52, 52, 59, 80, 60, 42, 160};
    for (auto& [list, widths] : m_layoutWidths) {
        list->header()->setStretchLastSection(true);
        // the blank item column stays practically hidden (the style's minimum is wider)
        list->header()->setMinimumSectionSize(1);
        for (int c = 0; c < static_cast<int>(widths.size()); ++c)
            list->setColumnWidth(c, widths[static_cast<size_t>(c)]);
    }
    // room for the check box and nothing more
    const int box = style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                    2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 4;
    m_layoutWidths[m_ui->ListScenes][0] = box;
    m_ui->ListScenes->setColumnWidth(0, box);
}

// Linux: the menu of the Wine prefixes holding the simulator.
void TMain::setUpPrefixMenu() {
    if (!m_prefixes.find || !m_prefixes.open) return;
    auto* menu = new QMenu("Wine prefix…", this);
    menu->setObjectName("MenuPrefix");
    m_ui->MenuItem1->insertMenu(m_ui->MenuItem2, menu);
    m_ui->MenuItem1->insertSeparator(m_ui->MenuItem2);
    menu->addSeparator();
    auto* other = menu->addAction("Other folder…");
    other->setObjectName("MenuPrefixOther");
    connect(other, &QAction::triggered, this, [this] {
        const QString folder = m_dialogs.chooseFolder();
        if (!folder.isEmpty()) switchPrefix(s(folder));
    });
    connect(menu, &QMenu::aboutToShow, this, &TMain::fillPrefixMenu);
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
    resize(kDesignedSize.boundedTo(room));
    QRect outer = QRect(QPoint(), size()).marginsAdded(frame);
    outer.moveCenter(available.center());
    move(outer.topLeft()); // a window's position is that of its frame
}

TMain::~TMain() {
    // the action's thread holds the session, the host and the pane's queue: it ends first
    m_worker.reset();
    if (!m_actionControls.empty()) QApplication::restoreOverrideCursor();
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
        for (auto it = m_unfitted.begin(); it != m_unfitted.end();)
            if ((*it)->isVisible()) {
                fitColumns(*it);
                it = m_unfitted.erase(it);
            } else {
                ++it;
            }
        pageShown(m_ui->PageOnglets->currentWidget());
    });
    connect(m_ui->SpeedButton1, &QToolButton::clicked, this, &TMain::LoadClick);
    connect(m_ui->SpeedButton2, &QToolButton::clicked, this, &TMain::SpeedButton2Click);
    connect(m_ui->SpeedButton3, &QToolButton::clicked, this, &TMain::VerifClick);
    int index = 0;
    connect(m_ui->CheckContents, &QCheckBox::toggled, this, [this](bool on) {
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
    connect(m_ui->MenuItem2, &QAction::triggered, this, &TMain::MenuItem2Click);
    connect(m_ui->MenuItem3, &QAction::triggered, this, &TMain::MenuItem3Click);
    connect(m_ui->SpeedButton4, &QToolButton::clicked, this,
            [this] { openInExplorer(*host(), m_session.InstallDir); });
    connect(m_ui->classesE, &QWidget::customContextMenuRequested, this, [this] {
        if (Host* h = host(WhileBusy::Refuse)) openInExplorer(*h, m_session.InstallDir);
    });
    connect(m_ui->SpeedButton5, &QToolButton::clicked, this,
            [this] { openInExplorer(*host(), m_session.UserDir); });
    auto shortcut = [this](bool install) {
        if (auto error = createDesktopShortcut(*host(), m_session, install)) m_dialogs.message(q(*error));
    };
    connect(m_ui->SpeedButton6, &QToolButton::clicked, this, [shortcut] { shortcut(true); });
    connect(m_ui->SpeedButton7, &QToolButton::clicked, this, [shortcut] { shortcut(false); });
    connect(m_ui->Link2CondorUpdater, &QPushButton::clicked, this,
            [this] { host()->openInShell(m_settings.updaterPageUrl, ""); });
    connect(m_ui->LinkBuyPlanes, &QPushButton::clicked, this,
            [this] { host()->openInShell(m_settings.shopPageUrl, ""); });
}

void TMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // the style's fonts and margins are final once the window is shown: fit the titles again
    if (!event->spontaneous()) {
        fitTextRows();
        fitShownLists();
    }
}

void TMain::fitShownLists() {
    // a list on a page not shown is fitted when its page is
    for (auto& entry : m_layoutWidths)
        if (entry.first->isVisible())
            fitColumns(entry.first);
        else
            m_unfitted.insert(entry.first);
}

bool TMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_ui->ListScenes && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        if (QTreeWidgetItem* row = m_ui->ListScenes->currentItem())
            row->setCheckState(0, row->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return true;
    }
    if (watched == m_ui->Image10 && event->type() == QEvent::MouseButtonRelease) {
        // the host is the action's while one runs
        if (Host* h = host(WhileBusy::Refuse)) h->openInShell(m_settings.updaterPageUrl, "");
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Start-up

void TMain::FormCreate() {
    prepareStartUp();
    const StartUpOutcome outcome = startUp(*host(), m_session, *m_report, m_prefixes.placesLookedIn);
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
}

void TMain::setIndicator(const char* name, bool valid) {
    auto* button = findChild<QToolButton*>(name);
    button->setIcon(pictures::icon(valid ? "tick" : "cross"));
    button->setProperty("valid", valid);
}

void TMain::showReferenceStatus() {
    m_statusPanel0->setText(q(referenceStatusLine(*host(), m_session)));
}

// ---- Interface language

void TMain::applyTexts(bool french) {
    // the window's objects by name, gathered in one walk rather than searched for every text
    QHash<QString, QObject*> byName;
    for (QObject* object : findChildren<QObject*>())
        if (!object->objectName().isEmpty()) byName.insert(object->objectName(), object);
    for (const UiText& t : uiTexts()) {
        const QString text = q(french ? t.french : t.english);
        const QString name = q(t.control);
        QObject* object = byName.value(name);
        switch (t.property) {
        case UiProperty::Caption:
            // the menu's entries are reached with Alt and their first letter
            if (auto* action = qobject_cast<QAction*>(object))
                action->setText("&" + text);
            else if (auto* menu = qobject_cast<QMenu*>(object))
                menu->setTitle("&" + text);
            else if (auto* group = qobject_cast<QGroupBox*>(object))
                group->setTitle(text);
            else if (auto* label = qobject_cast<QLabel*>(object))
                label->setText(text);
            else if (auto* button = qobject_cast<QAbstractButton*>(object))
                button->setText(text);
            break;
        case UiProperty::Hint:
            if (auto* w = qobject_cast<QWidget*>(object)) w->setToolTip(text);
            break;
        case UiProperty::TabCaption:
            if (auto* page = qobject_cast<QWidget*>(object))
                m_ui->PageOnglets->setTabText(m_ui->PageOnglets->indexOf(page), text);
            break;
        case UiProperty::Column:
            if (auto* list = qobject_cast<QTreeWidget*>(object)) list->headerItem()->setText(t.column, text);
            break;
        case UiProperty::ChartTitle:
            m_ui->OccupationDisks->setTitle(text);
            break;
        case UiProperty::AxisTitle:
            m_ui->OccupationDisks->setAxisTitle(text);
            break;
        case UiProperty::SeriesTitle:
            // OccupationDisksBarSeries1 to 3: simulator, used, capacity
            m_ui->OccupationDisks->setSeriesTitle(
                static_cast<DiskChartView::Series>(name.back().digitValue() - 1), text);
            break;
        case UiProperty::Directory:
            static_cast<DirectoryEdit*>(m_ui->DirExportReg)->setText(text);
            break;
        case UiProperty::Filter:
            setProperty("saveFilter", text);
            break;
        }
    }
    fitTextRows();
    // before the window is first shown, its show event fits them with the final fonts
    if (isVisible()) fitShownLists();
}

namespace {
// The width a control needs to show its text whole.
int textWidth(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() + 2;
    return w->sizeHint().width();
}
} // namespace

void TMain::fitTextRows() {
    // Controls side by side on one row keep their designed places and widths while their texts
    // fit; one that needs more grows, and those after it move along (fonts differ from one
    // desktop to another, and French texts are longer).
    const std::initializer_list<std::initializer_list<QWidget*>> rows = {
        {m_ui->StaticText1, m_ui->vcc2, m_ui->NLS},
        {m_ui->Label6, m_ui->ValidCndr1, m_ui->lienCndr},
        {m_ui->EffSpeed, m_ui->SaveSpeed, m_ui->PPSpeed},
        {m_ui->SpeedButton1, m_ui->SpeedButton2, m_ui->SpeedButton3, m_ui->LevelDetail, m_ui->CheckContents},
    };
    for (const auto& row : rows) {
        int shift = 0;
        for (QWidget* w : row) {
            if (!m_designedRows.contains(w)) m_designedRows.insert(w, w->geometry());
            // across only: a row that closed up on a short screen stays where it is
            QRect r = m_designedRows.value(w).translated(shift, 0);
            r.moveTop(w->y());
            if (!qobject_cast<QGroupBox*>(w)) {
                const int grow = std::max(0, textWidth(w) - r.width());
                r.setWidth(r.width() + grow);
                shift += grow;
            }
            w->setGeometry(r);
        }
    }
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
    if (!referenceFile(*host(), m_session).empty()) showReferenceStatus();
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
    for (const auto& row : rows) {
        auto* item = new QTreeWidgetItem();
        for (size_t c = 0; c < row.size(); ++c)
            item->setText(static_cast<int>(c + 1), q(row[c]));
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

namespace {
// The widest cell of a column, as the list's delegate would draw it.
int cellsWidth(QTreeWidget* list, int column) {
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.font = list->font();
    option.fontMetrics = list->fontMetrics();
    QAbstractItemDelegate* delegate = list->itemDelegateForColumn(column);
    if (!delegate) delegate = list->itemDelegate();
    QAbstractItemModel* model = list->model();
    int widest = 0;
    for (int r = 0; r < model->rowCount(); ++r)
        widest = std::max(widest, delegate->sizeHint(option, model->index(r, column)).width());
    return widest;
}
} // namespace

void TMain::fitColumns(QTreeWidget* list) {
    const std::vector<int>& layout = m_layoutWidths.at(list);
    QHeaderView* header = list->header();
    const int columns = static_cast<int>(layout.size());
    // what each column needs to show its title and cells uncut, and what it would like
    std::vector<int> need(layout.size()), want(layout.size());
    int total = 0, slack = 0;
    for (int c = 0; c < columns; ++c) {
        const size_t i = static_cast<size_t>(c);
        need[i] = c == 0 ? layout[0] : std::max(header->sectionSizeHint(c), cellsWidth(list, c));
        want[i] = std::max(layout[i], need[i]);
        total += want[i];
        slack += want[i] - need[i];
    }
    int room = list->width() - 2 * list->frameWidth();
    const int rowHeight = list->topLevelItemCount() ? list->sizeHintForRow(0) : 0;
    if (rowHeight * list->topLevelItemCount() >
        list->height() - header->sizeHint().height() - 2 * list->frameWidth())
        room -= list->verticalScrollBar()->sizeHint().width();
    // too wide: give back what columns hold beyond their need, in proportion
    const int excess = std::min(total - room, slack);
    int given = 0;
    for (int c = 0; c < columns; ++c) {
        const size_t i = static_cast<size_t>(c);
        int width = want[i];
        if (excess > 0 && slack > 0) {
            const int share =
                c == columns - 1
                    ? excess - given
                    : static_cast<int>(static_cast<long long>(excess) * (want[i] - need[i]) / slack);
            width -= std::min(share, want[i] - need[i]);
            given += share;
        }
        list->setColumnWidth(c, width);
    }
}

// Each action works on its own copy of the session and hands back what it found; the window
// takes it over only when the action has run to its end. A stopped or failed action changes
// nothing but the report.

void TMain::DirectoryLoad() {
    if (actionRunning()) return;
    m_ui->RepertUtil->setText(q(m_session.UserDir));
    m_ui->RepertInst->setText(q(m_session.InstallDir));
    auto rows = std::make_shared<std::vector<Row>>();
    startAction([rows, session = m_session](Host& host, Report&,
                                            Interaction&) { *rows = directoryRows(host, session); },
                [this, rows] {
                    fillList(m_ui->ListRepertoires, *rows);
                    for (int i = 0; i < m_ui->ListRepertoires->topLevelItemCount(); ++i) {
                        QTreeWidgetItem* item = m_ui->ListRepertoires->topLevelItem(i);
                        for (int c : {1, 3, 4, 7})
                            item->setTextAlignment(c, Qt::AlignCenter);
                        for (int c : {5, 6})
                            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
                    }
                    fitColumns(m_ui->ListRepertoires);
                });
}

void TMain::FillPlanes() {
    auto rows = std::make_shared<std::vector<Row>>();
    startAction(
        [rows, session = m_session](Host& host, Report&, Interaction&) { *rows = planeRows(host, session); },
        [this, rows] {
            fillList(m_ui->ListPlanes, *rows);
            for (int i = 0; i < m_ui->ListPlanes->topLevelItemCount(); ++i)
                m_ui->ListPlanes->topLevelItem(i)->setTextAlignment(6, Qt::AlignCenter);
            m_ui->ListPlanes->setSortingEnabled(true);
            // kept sorted by the blank item column: no arrow to show
            m_ui->ListPlanes->header()->setSortIndicatorShown(false);
            fitColumns(m_ui->ListPlanes);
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
                    for (int i = 0; i < m_ui->ListScenes->topLevelItemCount(); ++i) {
                        QTreeWidgetItem* item = m_ui->ListScenes->topLevelItem(i);
                        for (int c : {3, 4, 5, 6, 7, 9})
                            item->setTextAlignment(c, Qt::AlignCenter);
                        item->setTextAlignment(8, Qt::AlignRight | Qt::AlignVCenter);
                    }
                    m_ui->ListScenes->setSortingEnabled(true);
                    m_ui->ListScenes->header()->setSortIndicatorShown(false);
                    fitColumns(m_ui->ListScenes);
                });
}

void TMain::SpeedButton2Click() {
    // whether the page was downloaded and written, and the table read from it
    auto found = std::make_shared<std::pair<bool, Session>>(false, m_session);
    startAction(
        [found, url = m_settings.referenceListUrl()](Host& host, Report&, Interaction& ui) {
            found->first = downloadReference(host, found->second, ui, url);
        },
        [this, found] {
            if (!found->first) return;
            m_session.AllScenesRef = std::move(found->second.AllScenesRef);
            showReferenceStatus();
        });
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
    m_report->flush();
    QPlainTextEdit* pane = m_ui->MemoReport;
    pane->clear();
    m_paneStartsBlank = false;
    // five tab stops of 80, 124, 168, 212 and 256 dialog units (a unit is a quarter of the
    // average character width)
    const qreal unit = pane->fontMetrics().averageCharWidth() / 4.0;
    QTextOption option = pane->document()->defaultTextOption();
    QList<QTextOption::Tab> tabs;
    for (int du : {80, 124, 168, 212, 256})
        tabs.append(QTextOption::Tab(du * unit, QTextOption::LeftTab));
    option.setTabs(tabs);
    pane->document()->setDefaultTextOption(option);
}

void TMain::SaveSpeedClick() {
    if (actionRunning()) return;
    m_report->flush();
    const QString filter = property("saveFilter")
                               .toString()
                               .replace("|*.txt|", " (*.txt);;")
                               .replace(QRegularExpression("\\|(\\*\\.\\*)$"), " (\\1)");
    const QString name = m_dialogs.saveFileName(q(host()->toNativePath(m_session.UserDir)), filter);
    if (name.isEmpty()) return;
    QStringList lines;
    for (QTextBlock block = m_ui->MemoReport->document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    QString text = m_ui->MemoReport->document()->isEmpty() ? QString() : lines.join("\r\n");
    // Written beside the target, which is replaced only when every byte was written (a full
    // disk must not leave a cut report in place of an earlier file).
    const std::string windowsName = host()->fromNativePath(s(name));
    auto error = std::make_shared<int>(0); // errno of the failed write, on the worker's thread
    auto saved = std::make_shared<bool>(false);
    startAction(
        [windowsName, text = s(text), error, saved](Host& host, Report&, Interaction&) {
            errno = 0;
            *saved = !windowsName.empty() && host.replaceFile(windowsName, text);
            *error = errno;
        },
        [this, name, error, saved] {
            if (*saved) return;
            const QString reason =
                *error ? QString::fromLocal8Bit(std::strerror(*error)) : QString("cannot be written");
            m_dialogs.message(QString("%1: %2").arg(name, reason));
        });
}

void TMain::PPSpeedClick() {
    m_report->flush();
    QPlainTextEdit* pane = m_ui->MemoReport;
    // from now on the selection is not shown while the pane has no focus
    QPalette palette = pane->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Inactive, QPalette::Base));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Inactive, QPalette::Text));
    pane->setPalette(palette);
    pane->selectAll();
    pane->copy();
}

// ---- Long actions

bool TMain::startAction(Worker::Action action, std::function<void()> done) {
    if (actionRunning()) return false;
    m_done = std::move(done);
    m_progress = {};
    m_pageToRebuild = nullptr;
    setActionControlsEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_progressLabel->setText(q(progressText(m_session.french(), m_progress, 0)));
    m_lastProgressText.start();
    m_statusPanel1->hide(); // its room goes to the progress text
    m_progressLabel->show();
    m_cancelButton->show();
    m_worker->start(*m_host, std::move(action));
    m_lastPump.start();
    m_pumpTimer->start();
    if (m_waitForActions) waitForAction();
    return true;
}

void TMain::waitForAction() {
    while (actionRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TMain::cancelAction() {
    if (actionRunning()) m_worker->cancel();
}

void TMain::pumpSoon() {
    // a frame after the last pump at the earliest; the timer comes back for what waits
    if (m_lastPump.elapsed() >= kFrameMs) pump();
}

void TMain::pump() {
    if (m_pumping || !actionRunning()) return;
    m_pumping = true;
    m_lastPump.restart();
    std::vector<WorkerEvent> events = m_worker->take();
    for (WorkerEvent& event : events)
        apply(event);
    m_report->flush();
    // a status text changes ten times a second at most: every change costs a layout and a paint
    if (actionRunning() && m_lastProgressText.elapsed() >= kProgressMs) {
        m_lastProgressText.restart();
        m_progressLabel->setText(q(progressText(m_session.french(), m_progress, m_worker->filesSeen())));
    }
    m_pumping = false;
    // the action's end, after this pump is done with the pane
    if (!events.empty() && events.back().kind == WorkerEvent::Kind::Finished) endAction(events.back());
}

void TMain::apply(WorkerEvent& event) {
    using Kind = WorkerEvent::Kind;
    switch (event.kind) {
    case Kind::Line:
        m_report->appendLine(event.text);
        break;
    case Kind::Red:
        m_report->setRed(event.number != 0);
        break;
    case Kind::ShowReportPage:
        m_interaction->showReportPage();
        break;
    case Kind::ProgressMaximum:
        m_interaction->setProgressMaximum(event.number);
        break;
    case Kind::ProgressPosition:
        m_interaction->setProgressPosition(event.number);
        break;
    case Kind::Item:
        m_progress = {event.number, event.count, event.text, {}};
        break;
    case Kind::Check:
        m_progress.check = event.text;
        break;
    case Kind::MessageBox:
        m_report->flush(); // what came before the box is shown with it
        m_dialogs.message(q(event.text));
        m_worker->answerMessageBox();
        break;
    case Kind::Finished:
        break;
    }
}

void TMain::endAction(const WorkerEvent& finished) {
    m_pumpTimer->stop();
    m_progressLabel->hide();
    m_progressLabel->clear(); // nothing of this action is left to read
    m_cancelButton->hide();
    m_statusPanel1->show();
    QApplication::restoreOverrideCursor();
    setActionControlsEnabled(true);
    if (finished.outcome == WorkerEvent::Outcome::Cancelled) {
        m_report->appendLine(interruptedLine(m_session.french()));
        m_report->flush();
    }
    if (finished.outcome == WorkerEvent::Outcome::Failed) {
        // the window stays as it was before the action, and says what stopped it
        const std::string line = failedLine(m_session.french(), finished.failureText);
        m_report->appendLine(line);
        m_report->flush();
        m_dialogs.message(q(line));
    }
    // what the action found is taken over only when it ran to its end
    if (auto done = std::exchange(m_done, nullptr); done && finished.outcome == WorkerEvent::Outcome::Done)
        done();
    QWidget* page = std::exchange(m_pageToRebuild, nullptr);
    if (page && page == m_ui->PageOnglets->currentWidget()) pageShown(page);
}

Host* TMain::host(WhileBusy whileBusy) {
    if (!actionRunning()) return m_host;
    Q_ASSERT_X(whileBusy == WhileBusy::Refuse, "TMain::host",
               "a control that reaches the host is enabled during an action");
    return nullptr;
}

void TMain::setActionControlsEnabled(bool enabled) {
    if (!enabled) {
        // every control that would start another action, reach the host or change what the
        // action reads; each gets back the state it had
        m_actionControls.clear();
        auto keep = [this](QObject* object, bool wasEnabled) {
            m_actionControls.emplace_back(object, wasEnabled);
        };
        for (QWidget* w : std::initializer_list<QWidget*>{
                 m_ui->SpeedButton1, m_ui->SpeedButton2, m_ui->SpeedButton3, m_ui->BitBtn1, m_ui->EffSpeed,
                 m_ui->SaveSpeed, m_ui->FRbtn, m_ui->ENbtn1, m_ui->LevelMinimum, m_ui->LevelStandard,
                 m_ui->LevelMaximum, m_ui->CheckContents, m_ui->SpeedButton4, m_ui->SpeedButton5,
                 m_ui->SpeedButton6, m_ui->SpeedButton7, m_ui->LinkBuyPlanes, m_ui->Link2CondorUpdater,
                 m_ui->DirExportReg}) {
            keep(w, w->isEnabled());
            w->setEnabled(false);
        }
        if (auto* menu = findChild<QMenu*>("MenuPrefix")) {
            keep(menu->menuAction(), menu->menuAction()->isEnabled());
            menu->menuAction()->setEnabled(false);
        }
        return;
    }
    for (auto& [object, wasEnabled] : m_actionControls) {
        if (auto* w = qobject_cast<QWidget*>(object.data()))
            w->setEnabled(wasEnabled);
        else if (auto* a = qobject_cast<QAction*>(object.data()))
            a->setEnabled(wasEnabled);
    }
    m_actionControls.clear();
}

void TMain::closeEvent(QCloseEvent* event) {
    if (actionRunning()) {
        // gone from the screen at once; the action stops at its next file and the program
        // ends when it has (the destructor waits for it)
        m_worker->cancel();
        hide();
    }
    QMainWindow::closeEvent(event);
}

// ---- Menu

void TMain::MenuItem2Click() {
    m_dialogs.information(q(aboutText(m_session)));
}

void TMain::MenuItem3Click() {
    QApplication::quit();
}

void TMain::fillPrefixMenu() {
    auto* menu = findChild<QMenu*>("MenuPrefix");
    if (!menu || !m_prefixes.find) return;
    for (QAction* action : menu->actions())
        if (action->property("prefix").isValid()) delete action;
    QAction* before = menu->actions().value(0);
    for (const FoundPrefix& p : m_prefixes.find()) {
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
    dir->setRootDirectory(q(host()->toNativePath("c:\\")));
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
