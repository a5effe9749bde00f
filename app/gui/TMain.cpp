#include "app/gui/TMain.h"

#include "app/ShellActions.h"
#include "app/UiTexts.h"
#include "app/gui/DirectoryEdit.h"
#include "app/gui/Pictures.h"
#include "app/gui/Switch.h"
#include "inventory/Inventories.h"
#include "landscapes/Catalogue.h"
#include "landscapes/Reference.h"
#include "landscapes/Verification.h"
#include "registry/RegistryExport.h"
#include "ui_TMain.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFileDialog>
#include <QGraphicsSimpleTextItem>
#include <QHeaderView>
#include <QLegend>
#include <QLegendMarker>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStackedBarSeries>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTreeWidget>
#include <QValueAxis>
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
} // namespace

// Message boxes, the busy cursor, the report page and the progress bar, for the logic.
class TMain::WindowInteraction : public Interaction {
  public:
    explicit WindowInteraction(TMain& window) : m_window(window) {}
    void messageBox(std::string_view text) override { m_window.m_dialogs.message(q(text)); }
    void setBusy(bool busy) override {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
    void showReportPage() override { m_window.m_ui->PageOnglets->setCurrentWidget(m_window.m_ui->Reports); }
    void setProgressMaximum(int maximum) override { m_window.m_ui->hvProgressBar1->setRange(0, maximum); }
    void setProgressPosition(int position) override { m_window.m_ui->hvProgressBar1->setValue(position); }

  private:
    TMain& m_window;
};

// Appends whole lines to the report pane. Lines are gathered while an action runs and laid
// out in one go when it ends, so that tens of thousands of lines cost one layout.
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
        pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
    }

  private:
    TMain& m_window;
    QString m_pending;
    bool m_hasPending = false;
    bool m_red = false;
};

TMain::TMain(Host& host, Settings settings, Dialogs dialogs, QWidget* parent)
    : QMainWindow(parent), m_host(host), m_settings(std::move(settings)), m_ui(std::make_unique<Ui::TMain>()),
      m_dialogs(std::move(dialogs)) {
    m_ui->setupUi(this);
    setObjectName("Main");
    setFixedSize(900, 700);
    m_interaction = std::make_unique<WindowInteraction>(*this);
    m_report = std::make_unique<PaneReport>(*this);
    if (!m_dialogs.message)
        m_dialogs.message = [this](const QString& text) { QMessageBox::critical(this, windowTitle(), text); };
    if (!m_dialogs.information)
        m_dialogs.information = [this](const QString& text) {
            QMessageBox::information(this, windowTitle(), text);
        };
    if (!m_dialogs.saveFileName)
        m_dialogs.saveFileName = [this](const QString& dir, const QString& filter) {
            return QFileDialog::getSaveFileName(this, QString(), dir, filter, nullptr,
                                                QFileDialog::DontConfirmOverwrite);
        };

    QPalette sky = palette();
    sky.setColor(QPalette::Window, QColor(0x87, 0xce, 0xeb)); // sky blue
    setPalette(sky);
    setAutoFillBackground(true);

    m_statusPanel0 = new QLabel(q(ShellTexts::referenceNotLoaded), this);
    m_statusPanel0->setObjectName("StatusPanel0");
    m_statusPanel0->setFixedWidth(400);
    m_statusPanel1 = new QLabel("Voltisk team 2026", this);
    m_statusPanel1->setObjectName("StatusPanel1");
    m_statusPanel1->setFixedWidth(150);
    m_statusPanel1->setAlignment(Qt::AlignCenter);
    statusBar()->addWidget(m_statusPanel0);
    statusBar()->addWidget(m_statusPanel1);
    statusBar()->setSizeGripEnabled(false);

    auto* regsw = static_cast<Switch*>(m_ui->Regsw);
    regsw->setAlwaysBold(true);
    m_ui->RenReg->setCheckState(Qt::Checked);
    auto* dir = static_cast<DirectoryEdit*>(m_ui->DirExportReg);
    dir->setRootDirectory(q(m_host.toNativePath("c:\\")));
    dir->setPathConversion([this](QString w) { return q(m_host.toNativePath(s(w))); },
                           [this](QString n) { return q(m_host.fromNativePath(s(n))); });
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
    m_ui->MemoReport->setFont(QFont("Segoe UI", 9));

    for (QTreeWidget* list : {m_ui->ListRepertoires, m_ui->ListPlanes, m_ui->ListScenes}) {
        list->header()->setStretchLastSection(true);
        list->setColumnWidth(0, list == m_ui->ListScenes ? 24 : 1);
    }
    const int dirWidths[] = {1, 90, 90, 200, 200, 86, 80, 125};
    for (int c = 0; c < 8; ++c)
        m_ui->ListRepertoires->setColumnWidth(c, dirWidths[c]);
    const int planeWidths[] = {1, 150, 150, 120, 100, 80, 70, 209};
    for (int c = 0; c < 8; ++c)
        m_ui->ListPlanes->setColumnWidth(c, planeWidths[c]);
    const int sceneWidths[] = {24, 100, 81, 98, 52, 52, 59, 80, 60, 42, 160};
    for (int c = 0; c < 11; ++c)
        m_ui->ListScenes->setColumnWidth(c, sceneWidths[c]);

    setUpPictures();
    setUpChart();
    setUpConnections();
    FormCreate();
}

TMain::~TMain() = default;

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

void TMain::setUpChart() {
    m_chart = new QChart();
    m_chart->setObjectName("OccupationDisksChart");
    QFont titleFont = m_chart->titleFont();
    titleFont.setBold(true);
    m_chart->setTitleFont(titleFont);
    m_chart->setTitle("Occupation Ressources Disques locaux");
    m_chart->setTitleBrush(palette().color(QPalette::WindowText));
    m_chart->setAnimationOptions(QChart::NoAnimation);
    // The three bars of a drive stand at the same place, capacity behind, used space in the
    // middle and the simulator's share in front. Drawn as one stacked bar whose segments are
    // the visible parts of each; the marks show the real values.
    const char* names[] = {"OccupationDisksBarSeries1", "OccupationDisksBarSeries2",
                           "OccupationDisksBarSeries3"};
    const char* titles[] = {"Occupation Condor2", "Occupation totale", "Capacité Disque"};
    const QColor colors[] = {palette().color(QPalette::Highlight), QColor(0xc0, 0xc0, 0xc0),
                             QColor(0x00, 0xff, 0x00)};
    m_axisX = new QBarCategoryAxis(m_chart);
    m_axisX->setVisible(false);
    m_axisY = new QValueAxis(m_chart);
    m_axisY->setTitleText("Tailles (Gb)");
    m_axisY->setLabelFormat("%d");
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_chart->addAxis(m_axisY, Qt::AlignLeft);
    m_bars = new QStackedBarSeries(m_chart);
    m_bars->setObjectName("OccupationDisksBars");
    m_bars->setBarWidth(0.5);
    for (int i = 0; i < 3; ++i) {
        m_sets[i] = new QBarSet(titles[i]);
        m_sets[i]->setObjectName(names[i]);
        m_sets[i]->setColor(colors[i]);
        m_sets[i]->setBorderColor(colors[i].darker(150));
        m_bars->append(m_sets[i]);
    }
    m_chart->addSeries(m_bars);
    m_bars->attachAxis(m_axisX);
    m_bars->attachAxis(m_axisY);
    m_chart->legend()->setVisible(true);
    m_chart->legend()->setAlignment(Qt::AlignLeft);
    m_chart->legend()->setReverseMarkers(true);
    m_chart->legend()->setMarkerShape(QLegend::MarkerShapeRectangle);
    m_ui->OccupationDisks->setChart(m_chart);
    m_ui->OccupationDisks->setRenderHint(QPainter::Antialiasing);
    connect(m_chart, &QChart::plotAreaChanged, this, [this] { placeCapacityMarks(); });
}

void TMain::placeCapacityMarks() {
    // marks[3k] simulator, [3k+1] used, [3k+2] capacity of drive k
    for (size_t m = 0; m < m_marks.size(); ++m) {
        const size_t k = m / 3, which = m % 3;
        const qreal x = static_cast<qreal>(k);
        QGraphicsSimpleTextItem* mark = m_marks[m];
        const QRectF box = mark->boundingRect();
        QPointF at;
        if (which == 2) {
            at = m_chart->mapToPosition(QPointF(x, m_values[m]), m_bars);
            at.ry() -= box.height() + 4;
        } else {
            // centred in the visible part of its bar
            const qreal below = which == 0 ? 0 : m_values[m - 1];
            at = m_chart->mapToPosition(QPointF(x, (below + m_values[m]) / 2), m_bars);
            at.ry() -= box.height() / 2;
        }
        mark->setPos(at.x() - box.width() / 2, at.y());
    }
}

void TMain::setUpConnections() {
    connect(m_ui->PageOnglets, &QTabWidget::currentChanged, this, [this](int) {
        QWidget* page = m_ui->PageOnglets->currentWidget();
        if (page == m_ui->Disks) PageOngletsChange();
        if (page == m_ui->Directories) DirectoryLoad();
        if (page == m_ui->Planes) FillPlanes();
    });
    connect(m_ui->SpeedButton1, &QToolButton::clicked, this, &TMain::LoadClick);
    connect(m_ui->SpeedButton2, &QToolButton::clicked, this, &TMain::SpeedButton2Click);
    connect(m_ui->SpeedButton3, &QToolButton::clicked, this, &TMain::VerifClick);
    int index = 0;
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
            [this] { openInExplorer(m_host, m_session.InstallDir); });
    connect(m_ui->classesE, &QWidget::customContextMenuRequested, this,
            [this] { openInExplorer(m_host, m_session.InstallDir); });
    connect(m_ui->SpeedButton5, &QToolButton::clicked, this,
            [this] { openInExplorer(m_host, m_session.UserDir); });
    auto shortcut = [this](bool install) {
        if (auto error = createDesktopShortcut(m_host, m_session, install)) m_dialogs.message(q(*error));
    };
    connect(m_ui->SpeedButton6, &QToolButton::clicked, this, [shortcut] { shortcut(true); });
    connect(m_ui->SpeedButton7, &QToolButton::clicked, this, [shortcut] { shortcut(false); });
    connect(m_ui->Link2CondorUpdater, &QPushButton::clicked, this,
            [this] { m_host.openInShell(m_settings.updaterPageUrl, ""); });
    connect(m_ui->LinkBuyPlanes, &QPushButton::clicked, this,
            [this] { m_host.openInShell(m_settings.shopPageUrl, ""); });
}

bool TMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_ui->Image10 && event->type() == QEvent::MouseButtonRelease) {
        m_host.openInShell(m_settings.updaterPageUrl, "");
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Start-up

void TMain::FormCreate() {
    m_session.DetailLevel = 2;
    m_ui->LevelStandard->setChecked(true);
    m_ui->vcc2->setText(VOLTISK_VERSION);
    m_ui->PageOnglets->setCurrentWidget(m_ui->classesE);
    m_session.ProgramDir = programDirOf(m_host.executablePath());
    std::optional<std::string> error;
    try {
        FindLANG(m_host, m_session, *m_report);
    } catch (const RegistryError& e) {
        error = e.what();
    }
    m_report->flush();
    if (!error) {
        applyTexts(m_session.french());
        m_ui->ULEDFR->setEnabled(m_session.french());
        m_ui->ULEDUK->setEnabled(!m_session.french());
        m_ui->NLS->setText(q(m_session.UiLanguage));
        if (m_host.fileExists(referenceFile(m_session))) {
            showReferenceStatus();
            fillscenes(m_host, m_session, m_session.ProgramDir);
        }
        setWindowTitle(QString("Voltisk  ") + VOLTISK_VERSION);
        DiscoveryOutcome outcome = discoverInstallation(m_host, m_session);
        applyFirstPage(outcome.page);
        error = outcome.error;
    }
    if (error) m_dialogs.message(q(*error));
}

void TMain::applyFirstPage(const FirstPageValues& page) {
    m_ui->RepCondor2->setText(q(page.RepCondor2));
    m_ui->RepUtil->setText(q(page.RepUtil));
    m_ui->Langue->setText(q(page.Langue));
    m_ui->Pilote->setText(q(page.Pilote));
    m_ui->Vercn->setText(q(page.Vercn));
    m_ui->VerHangar->setText(q(page.VerHangar));
    m_ui->lienCndr->setText(q(page.lienCndr));
    setIndicator("ValidCndr", page.ValidCndr);
    setIndicator("ValidUtil", page.ValidUtil);
    setIndicator("ValidCndr1", page.ValidCndr1);
    m_ui->SpeedButton4->setEnabled(page.installButtonsEnabled);
    m_ui->SpeedButton6->setEnabled(page.installButtonsEnabled);
    m_ui->SpeedButton5->setEnabled(page.userButtonsEnabled);
    m_ui->SpeedButton7->setEnabled(page.userButtonsEnabled);
    if (!page.exportDirectory.empty())
        static_cast<DirectoryEdit*>(m_ui->DirExportReg)->setText(q(page.exportDirectory));
}

void TMain::setIndicator(const char* name, bool valid) {
    auto* button = findChild<QToolButton*>(name);
    button->setIcon(pictures::icon(valid ? "tick" : "cross"));
    button->setProperty("valid", valid);
}

void TMain::showReferenceStatus() {
    m_statusPanel0->setText(q(referenceStatusLine(m_host, m_session)));
}

// ---- Interface language

void TMain::applyTexts(bool french) {
    for (const UiText& t : uiTexts()) {
        const QString text = q(french ? t.french : t.english);
        const QString name = q(t.control);
        switch (t.property) {
        case UiProperty::Caption:
            if (auto* action = findChild<QAction*>(name))
                action->setText(text);
            else if (auto* menu = findChild<QMenu*>(name))
                menu->setTitle(text);
            else if (auto* group = findChild<QGroupBox*>(name))
                group->setTitle(text);
            else if (auto* label = findChild<QLabel*>(name))
                label->setText(text);
            else if (auto* button = findChild<QAbstractButton*>(name))
                button->setText(text);
            break;
        case UiProperty::Hint:
            if (auto* w = findChild<QWidget*>(name)) w->setToolTip(text);
            break;
        case UiProperty::TabCaption:
            if (auto* page = findChild<QWidget*>(name))
                m_ui->PageOnglets->setTabText(m_ui->PageOnglets->indexOf(page), text);
            break;
        case UiProperty::Column:
            if (auto* list = findChild<QTreeWidget*>(name)) list->headerItem()->setText(t.column, text);
            break;
        case UiProperty::ChartTitle:
            m_chart->setTitle(text);
            break;
        case UiProperty::AxisTitle:
            m_axisY->setTitleText(text);
            break;
        case UiProperty::SeriesTitle:
            for (QBarSet* set : m_sets)
                if (set->objectName() == name) set->setLabel(text);
            break;
        case UiProperty::Directory:
            static_cast<DirectoryEdit*>(m_ui->DirExportReg)->setText(text);
            break;
        case UiProperty::Filter:
            setProperty("saveFilter", text);
            break;
        }
    }
}

void TMain::EN() {
    applyTexts(false);
}
void TMain::FR() {
    applyTexts(true);
}

void TMain::ENbtn1Click() {
    switchLanguage(false);
}

void TMain::FRbtnClick() {
    switchLanguage(true);
}

void TMain::switchLanguage(bool french) {
    applyTexts(french);
    m_ui->NLS->setText(french ? "FR" : "EN");
    m_session.UiLanguage = french ? "FR" : "EN";
    if (m_host.fileExists(referenceFile(m_session))) showReferenceStatus();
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

void TMain::DirectoryLoad() {
    BusyCursor busy(*m_interaction);
    m_ui->RepertUtil->setText(q(m_session.UserDir));
    m_ui->RepertInst->setText(q(m_session.InstallDir));
    fillList(m_ui->ListRepertoires, directoryRows(m_host, m_session));
    for (int i = 0; i < m_ui->ListRepertoires->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_ui->ListRepertoires->topLevelItem(i);
        for (int c : {1, 3, 4, 7})
            item->setTextAlignment(c, Qt::AlignCenter);
        for (int c : {5, 6})
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void TMain::FillPlanes() {
    BusyCursor busy(*m_interaction);
    fillList(m_ui->ListPlanes, planeRows(m_host, m_session));
    for (int i = 0; i < m_ui->ListPlanes->topLevelItemCount(); ++i)
        m_ui->ListPlanes->topLevelItem(i)->setTextAlignment(6, Qt::AlignCenter);
    m_ui->ListPlanes->setSortingEnabled(true);
}

void TMain::PageOngletsChange() {
    DiskChart chart = voltisk::PageOngletsChange(m_host, m_session, *m_interaction);
    for (QBarSet* set : m_sets)
        set->remove(0, set->count());
    for (auto* mark : m_marks)
        delete mark;
    m_marks.clear();
    m_values.clear();
    QStringList categories;
    qreal top = 0;
    QFont bold;
    bold.setBold(true);
    auto addMark = [&](const QString& text, qreal value, bool isBold) {
        auto* mark = new QGraphicsSimpleTextItem(text, m_chart);
        if (isBold) mark->setFont(bold);
        mark->setZValue(10);
        m_marks.push_back(mark);
        m_values.push_back(value);
    };
    for (size_t k = 0; k < chart.DriveTable.size(); ++k) {
        categories << QString::number(k + 1);
        const qreal capacity = chart.TotalDisk[k].y;
        const qreal used = std::min(chart.OccupDisk[k].y, capacity);
        const qreal simulator = std::min(chart.Autres[k].y, used);
        m_sets[0]->append(simulator);
        m_sets[1]->append(used - simulator);
        m_sets[2]->append(capacity - used);
        top = qMax(top, capacity);
        addMark(QString::number(chart.Autres[k].y, 'g', 9), simulator, false);
        addMark(QString::number(chart.OccupDisk[k].y, 'g', 9), used, false);
        addMark(QString::fromStdString(chart.TotalDisk[k].label) + " = " + QString::number(capacity, 'g', 9),
                capacity, true);
    }
    m_axisX->clear();
    m_axisX->append(categories);
    m_axisY->setRange(0, top > 0 ? top * 1.15 : 1);
    placeCapacityMarks();
}

// ---- Landscapes page

void TMain::LoadClick() {
    m_ui->ListScenes->setSelectionMode(QAbstractItemView::SingleSelection);
    std::vector<CatalogueRow> rows = voltisk::LoadClick(m_host, m_session, *m_interaction);
    fillList(m_ui->ListScenes, rows, true);
    for (int i = 0; i < m_ui->ListScenes->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_ui->ListScenes->topLevelItem(i);
        for (int c : {3, 4, 5, 6, 7, 9})
            item->setTextAlignment(c, Qt::AlignCenter);
        item->setTextAlignment(8, Qt::AlignRight | Qt::AlignVCenter);
    }
    m_ui->ListScenes->setSortingEnabled(true);
    m_ui->ListScenes->header()->setSortIndicatorShown(false);
}

void TMain::SpeedButton2Click() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = voltisk::SpeedButton2Click(m_host, m_session, *m_interaction, m_settings.referenceListUrl());
    QApplication::restoreOverrideCursor();
    if (ok) showReferenceStatus();
}

void TMain::VerifClick() {
    std::vector<VerifyRow> rows;
    for (int i = 0; i < m_ui->ListScenes->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_ui->ListScenes->topLevelItem(i);
        rows.push_back({item->checkState(0) == Qt::Checked, s(item->text(1))});
    }
    voltisk::VerifClick(m_host, m_session, *m_report, *m_interaction, rows);
    m_report->flush();
}

void TMain::LevelDetailClick(int index) {
    voltisk::LevelDetailClick(m_session, index);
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
    voltisk::BitBtn2Click(m_host, m_session, *m_report, *m_interaction, request);
    m_report->flush();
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
    m_report->flush();
    const QString filter = property("saveFilter")
                               .toString()
                               .replace("|*.txt|", " (*.txt);;")
                               .replace(QRegularExpression("\\|(\\*\\.\\*)$"), " (\\1)");
    const QString name = m_dialogs.saveFileName(q(m_host.toNativePath(m_session.UserDir)), filter);
    if (name.isEmpty()) return;
    QStringList lines;
    for (QTextBlock block = m_ui->MemoReport->document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    QString text = m_ui->MemoReport->document()->isEmpty() ? QString() : lines.join("\r\n");
    // Written beside the target, which is replaced only when every byte was written (a full
    // disk must not leave a cut report in place of an earlier file).
    const std::string windowsName = m_host.fromNativePath(s(name));
    errno = 0;
    if (windowsName.empty() || !m_host.replaceFile(windowsName, s(text))) {
        const QString reason =
            errno ? QString::fromLocal8Bit(std::strerror(errno)) : QString("cannot be written");
        m_dialogs.message(QString("%1: %2").arg(name, reason));
    }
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

// ---- Menu

void TMain::MenuItem2Click() {
    m_dialogs.information(q(aboutText(m_session)));
}

void TMain::MenuItem3Click() {
    QApplication::quit();
}
