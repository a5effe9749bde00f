// Long actions of the window on its worker thread: the window answers while they run, shows
// their lines as they come, and stops them cleanly.
#include "app/gui/FlightPlanChecks.h"
#include "app/gui/InventoryPages.h"
#include "app/gui/LandscapesPage.h"
#include "app/gui/RegistryPage.h"
#include "app/gui/ReportPane.h"
#include "app/gui/TMain.h"
#include "landscapes/Verification.h"
#include "tests/support/BlockingHost.h"
#include "tests/support/FailingHost.h"
#include "tests/support/LookCount.h"
#include "tests/support/SmallInstallation.h"
#include "tests/support/TestPrefix.h"
#include "ui_TMain.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <map>

using namespace voltisk;
using namespace voltisk::testing;
namespace fs = std::filesystem;

namespace {

void slowInstallation(TestPrefix& p) {
    auto& b = p.build();
    b.standardWindows("040C");
    b.dir("C:\\users\\pilot\\Documents\\Condor");
    b.file("C:\\Condor2\\Condor.exe", "x");
    b.setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", "C:\\Condor2");
    b.setString(RegRoot::ClassesRoot, "cndr2\\Version", "", "2.2.0");
    const std::string l = "C:\\Condor2\\Landscapes\\Slow\\";
    b.file(l + "Slow.ini", "[General]\nVersion=3\n");
    b.bmp(l + "Slow.bmp", 128, 128);
    for (const char* tile : {"t0000.dds", "t0001.dds", "t0100.dds"})
        b.file(l + "Textures\\" + tile, "dds");
    b.file(l + "ForestMaps\\0000.for", "f");
    b.dir(l + "HeightMaps");
    b.dir(l + "Airports");
}

QStringList paneOf(TMain& window) {
    QStringList lines;
    for (const ReportPane::Line& line : window.report().lines())
        lines << line.text;
    return lines;
}

// Lets the window work until `done` holds; false when it never did (a failing test, not a slow
// one: the bound only keeps a broken window from hanging the run).
bool workUntil(const std::function<bool()>& done) {
    QElapsedTimer bound;
    bound.start();
    while (!done()) {
        if (bound.elapsed() > 60'000) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

struct ActionWindow {
    explicit ActionWindow(TestPrefix& p) : blocking(p.host()) {
        TMain::Dialogs dialogs;
        dialogs.message = [this](const QString& t) { messages << t; };
        window = std::make_unique<TMain>(
            blocking, Settings{"https://u.example/", "https://s.example/", "127.0.0.1:9"}, dialogs);
        // the catalogue is listed as before any test starts its own action
        window->setWaitForActions(true);
        window->landscapes().LoadClick();
        window->setWaitForActions(false);
    }
    Ui::TMain& ui() { return window->form(); }
    void tickAll() {
        for (int i = 0; i < ui().ListScenes->topLevelItemCount(); ++i)
            ui().ListScenes->topLevelItem(i)->setCheckState(0, Qt::Checked);
    }
    // Ticks every landscape and starts "Vérifier", whose walk then waits in the textures folder;
    // false when it never got there.
    bool startBlockedVerification() {
        tickAll();
        blocking.blockAt("Slow\\Textures");
        window->landscapes().VerifClick();
        return blocking.waitUntilBlocked();
    }
    QToolButton* cancelButton() { return window->findChild<QToolButton*>("CancelAction"); }
    QLabel* progress() { return window->findChild<QLabel*>("ActionProgress"); }

    BlockingHost blocking;
    QStringList messages;
    std::unique_ptr<TMain> window;
};

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

} // namespace

TEST(WindowAction, TheWindowAnswersAndShowsLinesWhileAVerificationRuns) {
    TestPrefix p;
    slowInstallation(p);
    ActionWindow w(p);
    auto& ui = w.ui();
    w.window->show();
    ASSERT_EQ(ui.ListScenes->topLevelItemCount(), 1);
    w.tickAll();
    ui.LevelMaximum->click();
    // what the same verification writes when run to its end in one go
    Session copy = w.window->session();
    LinesReport expected;
    RecordingInteraction quiet;
    voltisk::verifyLandscapes(p.host(), copy, expected, quiet, {{true, "Slow"}});
    const QStringList before = paneOf(*w.window);

    w.blocking.blockAt("Slow\\Textures");
    w.window->landscapes().VerifClick(); // returns at once: the walk waits on the worker's thread
    ASSERT_TRUE(w.blocking.waitUntilBlocked());
    EXPECT_TRUE(w.window->actionRunning());

    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(1);
    PaintCounter painted;
    ui.MemoReport->viewport()->installEventFilter(&painted);
    ASSERT_TRUE(workUntil([&] {
        return ticks >= 3 && painted.paints > 0 && paneOf(*w.window).contains("Scène sélectionnée : Slow");
    })) << "timers fire, the pane paints and the lines written so far are shown";
    EXPECT_TRUE(w.window->actionRunning());
    EXPECT_EQ(ui.PageOnglets->currentWidget(), ui.Reports);
    EXPECT_FALSE(ui.SpeedButton3->isEnabled()) << "no second action meanwhile";
    EXPECT_FALSE(ui.FRbtn->isEnabled());
    EXPECT_FALSE(ui.LevelMinimum->isEnabled());
    EXPECT_TRUE(ui.PPSpeed->isEnabled()) << "the pane can be copied from";
    EXPECT_TRUE(w.cancelButton()->isVisible());
    // the status text follows a tenth of a second behind at most
    EXPECT_TRUE(workUntil([&] { return w.progress()->text().startsWith("Scène 1/1 : Slow — "); }))
        << w.progress()->text().toStdString();

    w.blocking.release();
    w.window->waitForAction();
    QStringList after = paneOf(*w.window);
    after.erase(after.begin(), after.begin() + before.size());
    QStringList want;
    for (const std::string& line : expected.lines)
        want << QString::fromStdString(line);
    EXPECT_EQ(after, want) << "the same lines in the same order as in one go";
    EXPECT_TRUE(ui.SpeedButton3->isEnabled());
    EXPECT_TRUE(ui.FRbtn->isEnabled());
    EXPECT_FALSE(w.cancelButton()->isVisible());
    EXPECT_FALSE(w.progress()->isVisible());
    EXPECT_TRUE(w.messages.isEmpty());
}

// A report of thirty thousand lines (a 100 x 100 grid without tiles, at Maximum) reaches the
// pane whole and in order, a share of it each frame, and the action ends once all of it is shown.
TEST(WindowAction, AReportOfThirtyThousandLinesIsShownWholeAndInOrder) {
    TestPrefix p;
    slowInstallation(p);
    const std::string g = "C:\\Condor2\\Landscapes\\Grid\\";
    for (const char* sub : {"Textures", "ForestMaps", "HeightMaps", "Airports"})
        p.build().dir(g + sub);
    // a 6400 x 6400 map image: its header, the pixels a hole in the file
    fs::resize_file(p.build().file(g + "Grid.bmp", mapImageHeader(6400, 6400)), 62 + 800 * 6400);
    ActionWindow w(p);
    ASSERT_EQ(w.ui().ListScenes->topLevelItemCount(), 2);
    w.tickAll();
    w.ui().LevelMaximum->click();
    Session copy = w.window->session();
    LinesReport expected;
    RecordingInteraction quiet;
    voltisk::verifyLandscapes(p.host(), copy, expected, quiet, {{true, "Grid"}, {true, "Slow"}});
    ASSERT_GT(expected.lines.size(), 30000u);
    const QStringList before = paneOf(*w.window);

    w.window->landscapes().VerifClick();
    w.window->waitForAction();
    EXPECT_FALSE(w.window->actionRunning());
    QStringList after = paneOf(*w.window);
    after.erase(after.begin(), after.begin() + before.size());
    QStringList want;
    for (const std::string& line : expected.lines)
        want << QString::fromStdString(line);
    ASSERT_EQ(after.size(), want.size()) << "every line is shown before the action ends";
    const auto differ = std::mismatch(after.begin(), after.end(), want.begin());
    EXPECT_TRUE(differ.first == after.end())
        << "line " << (differ.first - after.begin())
        << " differs: " << (differ.first == after.end() ? std::string() : differ.first->toStdString());
    EXPECT_TRUE(w.ui().SpeedButton3->isEnabled());
}

TEST(WindowAction, CancelStopsTheActionWithOneLine) {
    struct Case {
        const char* how;
        std::function<void(ActionWindow&)> cancel;
    };
    const Case cases[] = {
        {"the status bar's button", [](ActionWindow& w) { w.cancelButton()->click(); }},
        {"Escape",
         [](ActionWindow& w) {
             for (QShortcut* s : w.window->findChildren<QShortcut*>())
                 if (s->key() == QKeySequence(Qt::Key_Escape)) emit s->activated();
         }},
    };
    for (const Case& c : cases) {
        TestPrefix p;
        slowInstallation(p);
        ActionWindow w(p);
        auto& ui = w.ui();
        ASSERT_TRUE(w.startBlockedVerification()) << c.how;
        c.cancel(w);
        w.blocking.release();
        w.window->waitForAction();
        const QStringList pane = paneOf(*w.window);
        EXPECT_EQ(pane.last(), "Action interrompue par l'utilisateur") << c.how;
        EXPECT_EQ(pane.count("Action interrompue par l'utilisateur"), 1) << c.how;
        EXPECT_FALSE(pane.contains("* Vérification des textures")) << c.how << ": nothing after the stop";
        EXPECT_TRUE(ui.SpeedButton3->isEnabled()) << c.how;
        EXPECT_EQ(ui.ListScenes->topLevelItemCount(), 1) << c.how << ": the list keeps its rows";

        // the window takes the next action as usual
        w.window->setWaitForActions(true);
        w.window->landscapes().VerifClick();
        EXPECT_TRUE(paneOf(*w.window).contains("* Vérification des textures")) << c.how;
    }
}

// While an action has the host, the few controls left usable (a click on the banner, the
// install folder's context menu) reach a host with nothing behind it: nothing is started, and
// nothing dereferences a missing host in a build without assertions. Afterwards they work again.
TEST(WindowAction, ControlsLeftUsableDuringAnActionTouchNothing) {
    TestPrefix p;
    slowInstallation(p);
    ActionWindow w(p);
    auto& ui = w.ui();
    auto clickBanner = [&] {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(ui.Image10, &release);
    };
    ASSERT_TRUE(w.startBlockedVerification());
    clickBanner();
    emit ui.classesE->customContextMenuRequested(QPoint(1, 1));
    EXPECT_TRUE(p.launches.empty()) << "started while the action had the host";
    w.blocking.release();
    w.window->waitForAction();
    clickBanner();
    ASSERT_EQ(p.launches.size(), 1u);
    EXPECT_EQ(p.launches[0][1], "https://u.example/");
}

TEST(WindowAction, AStoppedExportLeavesOnlyWholeFiles) {
    TestPrefix p;
    slowInstallation(p);
    p.build().setString(RegRoot::LocalMachine, "SOFTWARE\\Classes\\cndr2\\Version", "", "2.2.0");
    ActionWindow w(p);
    auto& ui = w.ui();
    const fs::path documents = p.build().native("C:\\users\\pilot\\Documents");
    ui.Regsw->click();                 // the three branches
    w.blocking.blockAt("Condor2.reg"); // the second branch's regedit
    ui.BitBtn1->click();
    ASSERT_TRUE(w.blocking.waitUntilBlocked());
    w.window->cancelAction();
    w.blocking.release();
    w.window->waitForAction();

    std::set<std::string> files;
    for (const auto& e : fs::directory_iterator(documents))
        if (e.is_regular_file()) files.insert(e.path().filename().string());
    // the export under way when the stop came is finished; nothing was started after it, and
    // no temporary file is left
    EXPECT_EQ(files, (std::set<std::string>{"cndr2R.reg.txt", "Condor2.reg.txt"}));
    for (const auto& name : files)
        EXPECT_EQ(readNative(documents / name).substr(0, 2), "\xff\xfe") << name << " is a whole UTF-16 file";
    const QStringList pane = paneOf(*w.window);
    EXPECT_EQ(pane.last(), "Action interrompue par l'utilisateur");
    EXPECT_TRUE(pane.contains(
        "Clé HKEY_CLASSES_ROOT\\Cndr2 sauvegardée dans C:\\users\\pilot\\Documents\\cndr2R.reg.txt"));
}

TEST(WindowAction, APageShownDuringAnActionIsRebuiltAfterIt) {
    TestPrefix p;
    slowInstallation(p);
    ActionWindow w(p);
    auto& ui = w.ui();
    ASSERT_TRUE(w.startBlockedVerification());
    ASSERT_TRUE(workUntil([&] { return ui.PageOnglets->currentWidget() == ui.Reports; }));
    ui.PageOnglets->setCurrentWidget(ui.Directories);
    EXPECT_EQ(ui.PageOnglets->currentWidget(), ui.Directories) << "pages can be looked at";
    EXPECT_EQ(ui.ListRepertoires->topLevelItemCount(), 0) << "rebuilt only once the action has ended";
    w.blocking.release();
    w.window->waitForAction(); // the verification
    w.window->waitForAction(); // the page's own rebuild, started when the verification ended
    EXPECT_EQ(ui.ListRepertoires->topLevelItemCount(), 7);
}

TEST(WindowAction, ClosingDuringAnActionEndsCleanly) {
    for (bool destroyAtOnce : {false, true}) {
        TestPrefix p;
        slowInstallation(p);
        auto w = std::make_unique<ActionWindow>(p);
        w->window->show();
        ASSERT_TRUE(w->startBlockedVerification());
        w->window->close();
        EXPECT_FALSE(w->window->isVisible()) << "gone from the screen at once";
        w->blocking.release();
        if (!destroyAtOnce) {
            w->window->waitForAction();
            EXPECT_EQ(paneOf(*w->window).last(), "Action interrompue par l'utilisateur")
                << "the close stopped it";
        }
        // with the action still under way, the destructor stops it and waits for its thread
        w.reset();
    }
}

// Every host call of every long action failed once, as the host's failure table says that call
// fails: the action ends, the window stays usable, and a failure that ended the action is named
// in the report and in a message box.
TEST(WindowFaults, EveryCallOfEveryActionFailedOnce) {
    TestPrefix p;
    buildSmallInstallation(p.build());
    const std::string plan = "C:\\users\\pilot\\Documents\\Condor\\FlightPlans\\ready.fpl";
    const std::string planText = "[Version]\r\nCondor version=2200\r\n[Task]\r\nLandscape=AA3\r\nCount=2\r\n"
                                 "TPName0=Alpha\r\nTPAirport0=1\r\nTPName1=Beta\r\n[Plane]\r\nName=ASW28\r\n";
    p.build().file(plan, planText);
    // the last pilot's retained plan, for the button beside the pilot's name
    p.build().setString(RegRoot::CurrentUser, "Software\\Condor2", "LastPlayer", "Ann Pilot");
    p.build().file("C:\\users\\pilot\\Documents\\Condor\\Pilots\\Ann_Pilot\\Flightplan.fpl", planText);
    p.options().http = [](std::string_view) { return HttpAnswer{true, 200, true, smallReferencePage()}; };
    const QString nativePlan = QString::fromStdString(p.host().toNativePath(plan));
    const QString savedReport = QString::fromStdString(p.host().toNativePath("C:\\export\\report.txt"));
    FailingHost host(p.host());
    QStringList messages;
    TMain::Dialogs dialogs;
    dialogs.message = [&messages](const QString& t) { messages << t; };
    dialogs.information = [&messages](const QString& t) { messages << t; };
    dialogs.openFileNames = [&](const QString&, const QString&, const QString&) {
        return QStringList{nativePlan};
    };
    dialogs.saveFileName = [&](const QString&, const QString&, const QString&) { return savedReport; };
    TMain window(host, Settings{"https://u.example/", "https://s.example/", "127.0.0.1:9"}, dialogs);
    window.setWaitForActions(true);
    Ui::TMain& ui = window.form();
    ui.CheckContents->setChecked(true);
    for (QAbstractButton* sw : {ui.Regsw1, ui.Regsw2, ui.Regsw3})
        sw->setChecked(true);
    // what a handler needs before it has something to work on, run with no failure
    const std::map<std::string_view, std::function<void()>> preparations = {
        {"VerifClick",
         [&] {
             window.landscapes().LoadClick();
             window.landscapes().tickAllLandscapes(Qt::Checked);
         }},
        {"SaveSpeedClick", [&] { window.landscapes().LoadClick(); }}, // something in the report
    };
    int runs = 0, failures = 0, rows = 0;
    for (const TMain::ControlAction& row : window.controlActions()) {
        // what leaves the program or only changes the window's own state has no host call to fail
        if (!row.reachesHost) continue;
        ++rows;
        const std::string what =
            std::string(row.handler) + " (" + row.control->objectName().toStdString() + ")";
        const auto prepared = preparations.find(row.handler);
        const std::function<void()> prepare = prepared != preparations.end() ? prepared->second : [] {};
        host.failAt(0);
        prepare();
        host.failAt(0);
        row.handle();
        const int64_t calls = host.calls();
        // the shell's open has no failure to give: nothing happens
        if (row.coreCall == "Host::openInShell" || row.coreCall == "openInExplorer") {
            EXPECT_EQ(calls, 0) << what;
            continue;
        }
        ASSERT_GT(calls, 0) << what << " reaches the host";
        for (int64_t n = 1; n <= calls; ++n) {
            host.failAt(0);
            prepare();
            messages.clear();
            host.failAt(n);
            row.handle();
            ++runs;
            const std::string where = what + ", call " + std::to_string(n);
            EXPECT_TRUE(host.failed()) << where;
            EXPECT_FALSE(window.actionRunning()) << where;
            const QStringList pane = paneOf(window);
            if (!pane.isEmpty() && pane.back().startsWith("Action échouée : ")) {
                ++failures;
                EXPECT_TRUE(pane.back().contains("injected failure")) << where;
                EXPECT_EQ(messages.value(0), pane.back()) << where;
            }
            EXPECT_TRUE(ui.SpeedButton1->isEnabled()) << where << ": the controls are back";
        }
    }
    // every long action of the window is in its table
    EXPECT_GE(rows, 14);
    // usable afterwards: an action runs to its end and fills its list
    host.failAt(0);
    window.landscapes().LoadClick();
    EXPECT_EQ(ui.ListScenes->topLevelItemCount(), 1);
    // the registry export meets a registry file it cannot read: that ends the action
    EXPECT_GT(failures, 0);
    std::cout << "fault injection: " << runs << " window runs over " << rows
              << " controls, one failed call each; " << failures << " ended by the failure\n";
}

// An action works on a copy of the session: one that is stopped half-way leaves the window's
// as it was, and one that runs to its end hands over what it found.
TEST(WindowAction, AStoppedActionChangesNothingButTheReport) {
    TestPrefix p;
    slowInstallation(p);
    ActionWindow w(p);
    const std::vector<InfoSceneryEntry> listed = w.window->session().InfoScenery;
    ASSERT_EQ(listed.size(), 1u);
    ASSERT_GT(listed[0].Size, 0) << "the catalogue measured the landscape";

    // the disks page measures the landscapes again: stopped while it walks one
    w.blocking.blockAt("Slow\\Textures");
    w.window->inventories().PageOngletsChange();
    ASSERT_TRUE(w.blocking.waitUntilBlocked());
    w.window->cancelAction();
    w.blocking.release();
    w.window->waitForAction();
    EXPECT_EQ(paneOf(*w.window).last(), "Action interrompue par l'utilisateur");
    const std::vector<InfoSceneryEntry>& after = w.window->session().InfoScenery;
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].Size, listed[0].Size) << "the half-measured copy was not taken over";

    // run to its end, the same action's findings are the window's
    w.window->session().InfoScenery.clear();
    w.window->setWaitForActions(true);
    w.window->inventories().PageOngletsChange();
    ASSERT_EQ(w.window->session().InfoScenery.size(), 1u);
    EXPECT_EQ(w.window->session().InfoScenery[0].Size, listed[0].Size);
}

// What would change what the action under way reads waits for its end without a wait of its
// own: the handler returns at once, the change comes once the action has ended, in the order
// asked, and each before the next action.
TEST(WindowAction, ChangesAskedDuringAnActionComeAfterItInOrder) {
    TestPrefix p;
    slowInstallation(p);
    ActionWindow w(p);
    ASSERT_EQ(w.window->session().UiLanguage, "FR");
    ASSERT_TRUE(w.startBlockedVerification());
    const int levelBefore = w.window->session().DetailLevel;
    w.window->ENbtn1Click();
    w.window->landscapes().LevelDetailClick(2);
    w.window->landscapes().CheckContentsToggle(true);
    w.window->FRbtnClick();
    // still the action's: returned at once, nothing changed
    EXPECT_TRUE(w.window->actionRunning());
    EXPECT_EQ(w.window->session().UiLanguage, "FR");
    EXPECT_EQ(w.window->session().DetailLevel, levelBefore);
    EXPECT_FALSE(w.window->session().CheckContents);
    EXPECT_EQ(w.ui().SpeedButton1->text().remove('&'), "Explorer");
    w.blocking.release();
    ASSERT_TRUE(workUntil([&] { return !w.window->actionRunning(); }));
    EXPECT_EQ(w.window->session().DetailLevel, 3);
    EXPECT_TRUE(w.window->session().CheckContents);
    // English, then French again: the last one asked holds
    EXPECT_EQ(w.window->session().UiLanguage, "FR");
    EXPECT_TRUE(w.ui().ULEDFR->isEnabled());
}
