// The window on real fixture prefixes, on Qt's offscreen platform.
#include "app/gui/DirectoryEdit.h"
#include "app/gui/InventoryPages.h"
#include "app/gui/LandscapesPage.h"
#include "app/gui/ListColumns.h"
#include "app/gui/Pictures.h"
#include "app/gui/PlatformDialogs.h"
#include "app/gui/PrefixMenu.h"
#include "app/gui/RegistryPage.h"
#include "app/gui/ReportPage.h"
#include "app/gui/ReportPane.h"
#include "app/gui/ReportView.h"
#include "app/gui/TMain.h"
#include "app/gui/UiTexts.h"
#include "app/gui/WindowTexts.h"
#include "app/summary/ForumSummary.h"
#include "host/wine/PrefixSearch.h"
#include "landscapes/Catalogue.h"
#include "tests/support/TestPrefix.h"
#include "tests/support/TextCatalogue.h"
#include "tools/demo/DemoPrefix.h"
#include "ui_TMain.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTreeView>
#include <QTreeWidget>
#include <QWindow>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

using namespace voltisk;
using namespace voltisk::testing;
namespace fs = std::filesystem;

namespace {

// The report pane's lines.
QStringList paneOf(TMain& window) {
    // Colours are dropped here, so whole panes can be compared as plain string lists. A test that
    // cares about red reads Line::red itself, or uses paneLines below, which marks it.
    QStringList lines;
    for (const ReportPane::Line& line : window.report().lines())
        lines << line.text;
    return lines;
}

// A TMain whose dialogs are answered by recordings. What each dialog was asked is appended to the
// lists, and its answer is read from saveAnswer or openAnswer at the moment of the call, so a test
// sets the answer before it triggers the action. The handlers hold `this`: a Window must stay
// where it was built, and must not be moved or returned from a function that moves it.
struct Window {
    explicit Window(TestPrefix& prefix) {
        TMain::Dialogs dialogs;
        // Messages and information boxes share one list, so an empty `messages` says that neither
        // kind appeared. The list already exists when the constructor's body runs, which is why
        // what start-up reports while TMain is being built is recorded too.
        dialogs.message = [this](const QString& t) { messages << t; };
        dialogs.information = [this](const QString& t) { messages << t; };
        dialogs.saveFileName = [this](const QString& title, const QString& dir, const QString& filter) {
            dialogTitles << title;
            saveDirs << dir;
            saveFilters << filter;
            return saveAnswer;
        };
        dialogs.openFileNames = [this](const QString& title, const QString& dir, const QString& filter) {
            dialogTitles << title;
            openDirs << dir;
            openFilters << filter;
            return openAnswer;
        };
        window = std::make_unique<TMain>(prefix.host(),
                                         Settings{"https://updater.example/generic/240/",
                                                  "https://shop.example/edd-store/", "127.0.0.1:9"},
                                         dialogs);
        // each handler returns once its action has ended, so that what it showed can be read
        window->setWaitForActions(true);
    }
    Ui::TMain& ui() { return window->form(); }
    QStringList paneLines() { return paneOf(*window); }
    QString status0() { return window->findChild<QLabel*>("StatusPanel0")->text(); }
    // The name has to be that of an existing QToolButton, since the pointer is used unchecked. A
    // button without the "valid" property reads as false, because an invalid QVariant converts to
    // false.
    bool indicator(const char* name) {
        return window->findChild<QToolButton*>(name)->property("valid").toBool();
    }

    std::unique_ptr<TMain> window;
    QStringList messages, saveDirs, saveFilters, openDirs, openFilters, openAnswer, dialogTitles;
    QString saveAnswer;
};

// The fixture most tests here start from: folders, Condor.exe and the registry values that the
// first page shows. `language` is the Windows install language as the registry writes it: "040C"
// gives a French window, "0409" an English one, and with "" the key is reported as not found.
// Tests add their own files and values before they construct Window, because start-up reads the
// prefix in the constructor.
void installation(TestPrefix& p, const char* language = "040C") {
    auto& b = p.build();
    b.standardWindows(language);
    b.dir("C:\\Condor2\\Landscapes");
    b.dir("C:\\users\\pilot\\Documents\\Condor");
    b.file("C:\\Condor2\\Condor.exe", "x");
    b.setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", "C:\\Condor2");
    b.setString(RegRoot::CurrentUser, "Software\\Condor2", "Language", "French");
    b.setString(RegRoot::CurrentUser, "Software\\Condor2", "LastPlayer", "Ann");
    b.setString(RegRoot::ClassesRoot, "cndr2\\Version", "", "2.2.0");
    b.setString(RegRoot::ClassesRoot, "cndr2\\HangarVersion", "", "1.0.6");
    b.setString(RegRoot::ClassesRoot, "cndr2\\DefaultIcon", "", "C:\\Condor2\\Condor.exe");
}

// The installation with one landscape and one aircraft, so that each list has a row.
void installationWithARowInEachList(TestPrefix& p) {
    // On top of the plain installation only the landscape list needs something to show: the
    // aircraft and folder lists have rows without these two files, as PagesRebuildOnEveryShowing
    // counts.
    installation(p);
    p.build().file("C:\\Condor2\\Landscapes\\Slovenia3\\Slovenia3.ini", "[General]\nVersion=1.4\n");
    p.build().file("C:\\Condor2\\Planes\\ASK21\\ASK21.cfg", "x");
}
} // namespace

TEST(Window, StartUpShowsTheInstallation) {
    TestPrefix p;
    installation(p);
    Window w(p);
    auto& ui = w.ui();
    EXPECT_EQ(w.window->windowTitle(), "Voltisk  " VOLTISK_VERSION);
    EXPECT_EQ(w.window->size(), QSize(900, 700));
    EXPECT_NE(w.window->minimumSize(), w.window->maximumSize()) << "the pilot can resize it";
    EXPECT_EQ(ui.vcc2->text(), VOLTISK_VERSION);
    EXPECT_EQ(ui.NLS->text(), "FR");
    // The two lamps show the language by being enabled, and exactly one of them is enabled at a
    // time. The label NLS shows the language code apart from them, and it can be empty while a
    // lamp is lit, as the next test has it.
    EXPECT_TRUE(ui.ULEDFR->isEnabled());
    EXPECT_FALSE(ui.ULEDUK->isEnabled());
    EXPECT_EQ(ui.PageOnglets->currentWidget(), ui.classesE);
    EXPECT_EQ(ui.Label1->text(), "Répertoire Installation Condor2");
    EXPECT_EQ(ui.RepCondor2->text(), "C:\\Condor2");
    EXPECT_EQ(ui.RepUtil->text(), "C:\\users\\pilot\\Documents\\Condor");
    EXPECT_EQ(ui.Langue->text(), "French");
    EXPECT_EQ(ui.Pilote->text(), "Ann");
    EXPECT_EQ(ui.Vercn->text(), "2.2.0");
    EXPECT_EQ(ui.VerHangar->text(), "1.0.6");
    EXPECT_EQ(ui.lienCndr->text(), "C:\\Condor2\\Condor.exe");
    EXPECT_TRUE(w.indicator("ValidCndr"));
    EXPECT_TRUE(w.indicator("ValidUtil"));
    EXPECT_TRUE(w.indicator("ValidCndr1"));
    EXPECT_TRUE(ui.SpeedButton4->isEnabled());
    // The default export folder is the pilot's Documents folder, one level above the simulator's
    // own folder in RepUtil. Registry exports land there unless the pilot types another folder.
    EXPECT_EQ(static_cast<DirectoryEdit*>(ui.DirExportReg)->text(), "C:\\users\\pilot\\Documents");
    EXPECT_EQ(w.status0(), "Référentiel AerhubFr non chargé");
    EXPECT_EQ(w.paneLines(), (QStringList{"", "Determine avec Registry: 040C = FR"}));
    // The session keeps the detail level as a number and the page as radio buttons, and the two
    // must agree. 2 goes with LevelStandard here; other tests in this file pair 1 with
    // LevelMinimum and 3 with LevelMaximum.
    EXPECT_EQ(w.window->session().DetailLevel, 2);
    EXPECT_TRUE(ui.LevelStandard->isChecked());
    EXPECT_TRUE(w.messages.isEmpty());
}

// Without the registry's language the window falls back to English captions but leaves the code
// label empty, so the two must not be derived from each other. The line in the pane that tells of
// the missing key is French even so.
TEST(Window, NoLanguageKeyMeansEnglishAndEmptyCode) {
    TestPrefix p;
    installation(p, "");
    Window w(p);
    auto& ui = w.ui();
    EXPECT_EQ(ui.NLS->text(), "");
    EXPECT_EQ(ui.Label1->text(), "Install Directory Condor2");
    EXPECT_EQ(ui.PageOnglets->tabText(1), "Registry Database");
    EXPECT_EQ(ui.PageOnglets->tabText(0), "Condor");
    EXPECT_FALSE(ui.ULEDFR->isEnabled());
    EXPECT_TRUE(ui.ULEDUK->isEnabled());
    EXPECT_EQ(w.paneLines().last(),
              "Clé HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Nls\\Language non trouvée");
}

// The list of reference versions is read during start-up, without a click, from a file in the
// program's own folder. The page holds one name cell and one version cell in brackets, which makes
// one entry in AllScenesRef.
TEST(Window, ReferenceFileBesideTheProgram) {
    TestPrefix p;
    installation(p, "0409");
    p.build().file(
        "C:\\Tools\\Voltisk\\scenery.html",
        "<td style=\"background: #89CE7E; border: 1px dotted ; font-family: Verdana; font-size: 10px; color: "
        "#000000;\">AA3</td><td style=\"background: #DEE3E7; border: 1px dotted ; font-family: Verdana; "
        "font-size: 10px; color: #006699;\">[2.1.3]</td></body>\n");
    Window w(p);
    EXPECT_TRUE(w.status0().startsWith("Aerhub landscapes repository loaded: ")) << w.status0().toStdString();
    ASSERT_EQ(w.window->session().AllScenesRef.size(), 1u);
    // The status line about a loaded list is written again in the new language on a switch. The
    // "non chargé" line keeps its French words, as LanguageSwitchChangesCaptionsNotLines checks.
    w.window->FRbtnClick();
    EXPECT_TRUE(w.status0().startsWith("Référentiel scènes Aerhub chargé: "));
}

// After "Mise à jour" the rows listed already show the new list's versions; a page in which no
// landscape row can be read keeps the list there was, and the status line says so.
TEST(Window, AnUpdateRefreshesTheReferenceColumnOfTheListedRows) {
    // Three cases in one listing. AA3 is installed at 2.1.3 and the page has 2.2, so its cell must
    // change. Alps is a folder without an .ini and is absent from the page, so it stays "Réf.
    // absente". Slovenia3 is in the page but not installed, so it must not become a row: two rows
    // are expected.
    TestPrefix p;
    installation(p, "0409");
    p.build().file("C:\\Condor2\\Landscapes\\AA3\\AA3.ini", "[General]\nVersion=2.1.3\n");
    p.build().dir("C:\\Condor2\\Landscapes\\Alps");
    auto row = [](const std::string& name, const std::string& version) {
        return "<td style=\"background: #89CE7E; border: 1px dotted ; font-family: Verdana; font-size: 10px; "
               "color: #000000;\">" +
               name +
               "</td><td style=\"background: #DEE3E7; border: 1px dotted ; font-family: Verdana; font-size: "
               "10px; color: #006699;\">[" +
               version + "]</td>";
    };
    std::string page = row("AA3", "2.2") + row("Slovenia3", "1.4") + "</body>\n";
    // The handler holds `page` by reference, so assigning a new text to `page` further down
    // changes what the next download returns. `page` must therefore outlive every request the
    // window makes.
    p.options().http = [&page](std::string_view) { return HttpAnswer{true, 200, true, page}; };
    Window w(p);
    w.window->landscapes().LoadClick();
    QTreeWidget* list = w.ui().ListScenes;
    // Rows are looked up by name because the list is sorted and an index would tie the test to
    // that order. "(no row)" differs from "Réf. absente", so a row that vanished is not taken for
    // one without a reference.
    auto reference = [list](const QString& name) {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(1) == name) return list->topLevelItem(i)->text(3);
        return QString("(no row)");
    };
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(reference("AA3"), "Réf. absente");

    w.window->landscapes().SpeedButton2Click();
    EXPECT_EQ(reference("AA3"), "2.2") << "without pressing \"Explorer\" again";
    EXPECT_EQ(reference("Alps"), "Réf. absente");
    EXPECT_TRUE(w.status0().startsWith("Aerhub landscapes repository loaded: ")) << w.status0().toStdString();

    // The request still succeeds with status 200, so only the reading of the page can find that it
    // is no list. That is the case in which a replacement would otherwise wipe the references
    // already held. The outcome goes to the status line and not to a message box.
    page = "<html><body>Database unavailable</body></html>";
    w.window->landscapes().SpeedButton2Click();
    EXPECT_EQ(w.status0(), "Aerhub landscapes repository: no landscape could be read in the downloaded page, "
                           "the previous one is kept");
    EXPECT_TRUE(w.messages.isEmpty());
    EXPECT_EQ(reference("AA3"), "2.2");
    // Listing again builds the rows anew from the session. If the old list had been dropped and
    // only the cells left as they were, the reference would now read "Réf. absente".
    w.window->landscapes().LoadClick();
    EXPECT_EQ(reference("AA3"), "2.2") << "the page kept is the one read";
}

TEST(Window, NonStringValueShowsTheErrorAndOpens) {
    struct Case {
        RegRoot root;
        const char* key;
        const char* value;
        const char* langue; // what the first page shows when the window opens
    };
    // one value read before the window's texts are applied, one after
    const Case cases[] = {
        {RegRoot::LocalMachine, "System\\CurrentControlSet\\Control\\Nls\\Language", "InstallLanguage", "-"},
        {RegRoot::CurrentUser, "Software\\Condor2", "LastPlayer", "French"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        TestPrefix p;
        installation(p);
        // This comes after installation(), which writes LastPlayer as a string: the number 7 has
        // to be what is left in the registry when the window starts.
        p.build().setDword(c.root, c.key, c.value, 7);
        Window w(p);
        // Exactly one message: the start-up step that meets the wrong type ends the reading, so
        // the later steps cannot report the same trouble again. The window itself must still open,
        // with its title set.
        ASSERT_EQ(w.messages.size(), 1);
        EXPECT_TRUE(w.messages[0].contains(c.value));
        EXPECT_EQ(w.window->windowTitle(), "Voltisk  " VOLTISK_VERSION);
        // "-" marks the case in which Langue is not checked, as the error comes before the first
        // page is filled. In the other case the language was read before LastPlayer, so it must
        // still be shown.
        if (std::string_view(c.langue) != "-") {
            EXPECT_EQ(w.ui().Langue->text(), c.langue) << "steps before the error are done";
        }
        EXPECT_EQ(w.ui().Vercn->text(), "---") << "later steps are skipped";
    }
}

TEST(Window, ProgressBarAtRestIsEmptyAndStill) {
    TestPrefix p;
    installation(p); // an empty landscapes folder
    Window w(p);
    QProgressBar* bar = w.ui().hvProgressBar1;
    // a bar whose range is empty is Qt's endless busy animation
    auto still = [bar] { return bar->maximum() > bar->minimum() && bar->value() <= bar->minimum(); };
    // QProgressBar::reset() puts the value one below the minimum, so still() accepts any value up
    // to the minimum, not just the minimum itself. The range has to be real all the same: 0 to 0
    // would be the busy animation, and a listing of no landscapes could easily set a maximum of 0.
    EXPECT_TRUE(still()) << "before any listing";
    w.window->landscapes().LoadClick();
    EXPECT_EQ(w.ui().ListScenes->topLevelItemCount(), 0);
    EXPECT_TRUE(still()) << "after a listing that found no landscape";
}

// A column's caption is aligned as its cells: centred, right or left as the layout says.
TEST(Window, CaptionsAreAlignedAsTheirColumns) {
    TestPrefix p;
    installationWithARowInEachList(p);
    Window w(p);
    auto& ui = w.ui();
    // These two lists are filled when their page is shown, while the landscapes are listed by
    // their button. Without these steps there would be no first row to read the cells from.
    ui.PageOnglets->setCurrentWidget(ui.Directories);
    ui.PageOnglets->setCurrentWidget(ui.Planes);
    w.window->landscapes().LoadClick();
    // The expected values are whole flag sets, vertical flag included, because they are compared
    // as integers. A bare Qt::AlignLeft in the table would not equal the value an item holds.
    const int left = Qt::AlignLeft | Qt::AlignVCenter, centre = Qt::AlignCenter,
              right = Qt::AlignRight | Qt::AlignVCenter;
    struct Case {
        QTreeWidget* list;
        std::vector<int> alignments; // from column 1
    };
    const Case cases[] = {
        {ui.ListRepertoires, {centre, left, centre, centre, right, right, centre}},
        {ui.ListPlanes, {left, left, left, left, left, centre, left}},
        {ui.ListScenes, {left, left, centre, centre, centre, centre, centre, right, centre, left}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list->objectName().toStdString());
        ASSERT_GT(c.list->topLevelItemCount(), 0);
        for (size_t k = 0; k < c.alignments.size(); ++k) {
            // Column 0 is the blank item column, or the check boxes in the landscape list, and has
            // no entry in the tables. Entry k therefore describes column k + 1.
            const int column = static_cast<int>(k + 1);
            // what the header view draws with, and what the first row's cell has (0 is the default, left)
            // (a long caption may also wrap)
            const int caption =
                c.list->model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt() &
                ~Qt::TextWordWrap;
            const int cell = c.list->topLevelItem(0)->textAlignment(column);
            EXPECT_EQ(caption ? caption : left, c.alignments[k]) << "caption of column " << column;
            EXPECT_EQ(cell ? cell : left, c.alignments[k]) << "cells of column " << column;
        }
    }
}

// Each list shows the captions of its table's columns, in the language chosen, and the same
// rows the companion lists (the same cells, from the same table).
TEST(Window, ListsShowTheirTablesCaptionsAndCells) {
    TestPrefix p;
    installation(p);
    p.build().file("C:\\Condor2\\Landscapes\\AA3\\AA3.ini", "[General]\nVersion=2.0\n");
    Window w(p);
    auto& ui = w.ui();
    // The rows are listed while the window is English, and the loop below ends on English as well,
    // so the cells compared at the end belong to the language the window is left in.
    w.window->ENbtn1Click();
    w.window->landscapes().LoadClick();
    for (bool french : {true, false}) {
        SCOPED_TRACE(french ? "French" : "English");
        french ? w.window->FRbtnClick() : w.window->ENbtn1Click();
        for (const ListLayout& layout : listLayouts()) {
            auto* list = w.window->findChild<QTreeWidget*>(layout.list);
            ASSERT_NE(list, nullptr) << layout.list;
            // The captions in the table leave out the blank first column, hence one more column in
            // the widget than captions in the layout, and the offset of one wherever a caption or
            // a cell is looked up.
            ASSERT_EQ(list->columnCount(), static_cast<int>(layout.captions.size()) + 1) << layout.list;
            EXPECT_EQ(list->headerItem()->text(0), "") << layout.list;
            for (size_t c = 0; c < layout.captions.size(); ++c)
                EXPECT_EQ(list->headerItem()->text(static_cast<int>(c + 1)).toStdString(),
                          std::string(layout.captions[c].in(french)))
                    << layout.list << " column " << c + 1;
        }
    }
    ASSERT_EQ(ui.ListScenes->topLevelItemCount(), 1);
    // The listing is made a second time, outside the window and on a copy of its session, so
    // nothing done here can reach the window's own state. Its rows then serve as the expected text
    // for each cell.
    Session s = w.window->session();
    RecordingInteraction recorded;
    const auto rows = shownRows(catalogueColumns(), listLandscapes(p.host(), s, recorded), CellForm{false});
    ASSERT_EQ(rows.size(), 1u);
    for (size_t c = 0; c < rows[0].size(); ++c)
        EXPECT_EQ(ui.ListScenes->topLevelItem(0)->text(static_cast<int>(c + 1)).toStdString(), rows[0][c])
            << "column " << c + 1;
}

TEST(Window, LanguageSwitchChangesCaptionsNotLines) {
    TestPrefix p;
    installation(p);
    Window w(p);
    auto& ui = w.ui();
    w.window->landscapes().LoadClick(); // empty landscapes folder: no rows
    // Lines already in the pane are a record: they stay in the language they were written in. Only
    // captions, headers and prompts follow the switch, which the comparison with `before` checks
    // further down.
    const QStringList before = w.paneLines();
    w.window->ENbtn1Click();
    EXPECT_EQ(ui.NLS->text(), "EN");
    EXPECT_EQ(w.window->session().UiLanguage, "EN");
    EXPECT_EQ(ui.Label1->text(), "Install Directory Condor2");
    EXPECT_EQ(ui.ListScenes->headerItem()->text(1), "Name");
    EXPECT_EQ(ui.SpeedButton3->text(), "Check");
    EXPECT_EQ(ui.MenuItem2->text().remove('&'), "About...");
    EXPECT_EQ(ui.PageOnglets->tabText(6), "Reports");
    // the export folder set at start stays; the prompt shows only where none is set
    auto* exportDir = static_cast<DirectoryEdit*>(ui.DirExportReg);
    EXPECT_EQ(exportDir->text(), "C:\\users\\pilot\\Documents");
    EXPECT_EQ(exportDir->prompt(), "Choose export directory");
    EXPECT_EQ(w.paneLines(), before);
    EXPECT_EQ(w.status0(), "Référentiel AerhubFr non chargé");
    EXPECT_TRUE(ui.ULEDUK->isEnabled());
    exportDir->setText("D:\\Backups");
    w.window->FRbtnClick();
    EXPECT_EQ(ui.Label1->text(), "Répertoire Installation Condor2");
    EXPECT_EQ(exportDir->text(), "D:\\Backups") << "the pilot's choice survives a switch";
    EXPECT_EQ(exportDir->prompt(), "Choisir  répertoire export");
    // An emptied folder has to stay empty through a switch. Putting the default back, or writing
    // the prompt in as text, would make the next export go to a place the pilot did not choose.
    exportDir->setText("");
    w.window->ENbtn1Click();
    EXPECT_EQ(exportDir->text(), "");
    EXPECT_EQ(exportDir->prompt(), "Choose export directory");
}

// The report pane shows a name's control characters as the companion does, and a saved report
// keeps them so: nothing in the file drives the terminal it is later shown in.
TEST(Window, ControlCharactersShowInThePaneAndTheSavedReport) {
    // Control characters are shown in caret notation, the code plus 0x40 as a letter: ESC 0x1B
    // becomes ^[ (0x5B) and BEL 0x07 becomes ^G (0x47). The folder's name holds both, in the form
    // of a sequence that sets a terminal's title.
    TestPrefix p;
    installation(p);
    p.build().dir("C:\\Out");
    p.build().file("C:\\Condor2\\Landscapes\\\x1b]0;PWNED\a\\x.ini", "[General]\nVersion=1\n");
    Window w(p);
    auto& ui = w.ui();
    w.window->landscapes().LoadClick();
    ASSERT_EQ(ui.ListScenes->topLevelItemCount(), 1);
    ui.ListScenes->topLevelItem(0)->setCheckState(0, Qt::Checked);
    w.window->landscapes().VerifClick();
    EXPECT_TRUE(paneOf(*w.window).contains("Scène sélectionnée : ^[]0;PWNED^G"))
        << paneOf(*w.window).join("\n").toStdString();
    // A file dialog answers with a path of the machine running the program, so the test hands over
    // the native path of the prefix's folder and not C:\Out.
    w.saveAnswer = QString::fromStdString(p.build().native("C:\\Out\\report").string());
    w.window->reportPage().SaveSpeedClick();
    const std::string saved = readNative(p.build().native("C:\\Out\\report"));
    EXPECT_NE(saved.find("^[]0;PWNED^G"), std::string::npos) << saved;
    // The saved file is searched for the raw bytes as well. Finding the readable form alone would
    // not prove that the escape bytes were replaced rather than written beside it.
    EXPECT_EQ(saved.find_first_of("\x1b\a"), std::string::npos) << saved;
}

// Every row of the language table names an object of the window of the kind its text goes to:
// a renamed or removed control would otherwise lose its text in silence.
TEST(Window, EveryTextOfTheLanguageTableHasItsControl) {
    TestPrefix p;
    installation(p);
    // with the prefix menu, which is made where Wine prefixes are searched
    TMain::PrefixChoice choice;
    // Giving a search function is enough for the window to make its prefix menu, whose own texts
    // are rows of the table too. Nothing is to be found or opened here, so both functions return
    // empty results.
    choice.find = [] { return std::vector<FoundPrefix>{}; };
    choice.open = [](const std::string&) { return std::unique_ptr<Host>(); };
    TMain window(p.host(), Settings{"https://u.example/", "https://s.example/", "127.0.0.1:9"}, {}, choice);
    window.prefixMenu().waitForPrefixSearch();
    auto& ui = window.form();
    // A name that no object has gives a null pointer below. qobject_cast of null is null and
    // indexOf of null is -1, so a missing control fails its own case without a separate check.
    QHash<QString, QObject*> byName;
    for (QObject* object : window.findChildren<QObject*>())
        if (!object->objectName().isEmpty()) byName.insert(object->objectName(), object);
    for (const UiText& t : uiTexts()) {
        // The table holds string views, which need not end in a zero byte. The length is passed
        // along for that reason.
        const QString name = QString::fromUtf8(t.control.data(), static_cast<int>(t.control.size()));
        const std::string what = std::string(t.control) + ": " + std::string(t.english);
        EXPECT_FALSE(t.english.empty() || t.french.empty()) << what;
        QObject* object = byName.value(name);
        // Each kind of text demands the class that can take it, so a row pointing at an object of
        // the wrong kind fails as well as one pointing at nothing. Series titles and the dialog's
        // filter have no named object to look up, so only their names are checked. A new property
        // needs its own case here: without one its rows would pass unchecked.
        switch (t.property) {
        case UiProperty::Caption:
            EXPECT_TRUE(qobject_cast<QAction*>(object) || qobject_cast<QMenu*>(object) ||
                        qobject_cast<QGroupBox*>(object) || qobject_cast<QLabel*>(object) ||
                        qobject_cast<QAbstractButton*>(object))
                << what;
            break;
        case UiProperty::Hint:
            EXPECT_TRUE(qobject_cast<QWidget*>(object) || qobject_cast<QAction*>(object)) << what;
            break;
        case UiProperty::AccessibleName:
            EXPECT_TRUE(qobject_cast<QWidget*>(object)) << what;
            break;
        case UiProperty::TabCaption:
            EXPECT_GE(ui.PageOnglets->indexOf(qobject_cast<QWidget*>(object)), 0) << what;
            break;
        case UiProperty::ChartTitle:
        case UiProperty::AxisTitle:
            EXPECT_EQ(object, ui.OccupationDisks) << what;
            break;
        case UiProperty::SeriesTitle: // the chart's three series, by their number
            EXPECT_TRUE(QRegularExpression("^OccupationDisksBarSeries[123]$").match(name).hasMatch()) << what;
            break;
        case UiProperty::Directory:
            EXPECT_TRUE(qobject_cast<DirectoryEdit*>(object)) << what;
            break;
        case UiProperty::Filter: // the save dialog's, made when it opens
            EXPECT_EQ(name, "SaveDialog1") << what;
            break;
        }
    }
}

namespace {
// The pane's lines with their colour: "red:" before a red one.
QStringList paneLines(ReportPane& pane) {
    // An empty red line comes out as a bare "red:", so the colour of blank lines is compared as
    // well as that of written ones.
    QStringList out;
    for (const ReportPane::Line& line : pane.lines())
        out << (line.red ? "red:" : "") + line.text;
    return out;
}
} // namespace

TEST(ReportPane, LinesOfBothColoursGoInAsTheyCameWhateverTheFlushes) {
    // the same lines flushed once, and after every line
    ReportView once, often;
    ReportPane a(&once), b(&often);
    a.clear();
    b.clear();
    // The colours come in five runs: one black line, two red, two black, one red, one black. A
    // pane that kept a single colour for all its waiting lines would mix them up when it is
    // flushed once. The last line holds a bell, shown as ^G, and the two bytes of the control
    // character U+0085, shown as hexadecimal; the tab in another line stays a tab.
    const std::vector<std::pair<bool, std::string>> lines = {
        {false, "Nombre de scènes sélectionnées: 2"}, {true, "Scène: \"AA3\""}, {true, ""},
        {false, "   -- File t0001.dds missing"},      {false, "tab\there"},     {true, "Scène: \"Alps\""},
        {false, "bell\a and \xc2\x85 shown"},
    };
    for (const auto& [red, line] : lines) {
        // setRed applies to the lines appended after it, and not to those still waiting for a
        // flush. Pane `a` depends on that, as it changes colour several times before its only
        // flush.
        a.setRed(red);
        a.appendLine(line);
        b.setRed(red);
        b.appendLine(line);
        b.flush();
    }
    a.flush();
    const QStringList expected = {
        "Nombre de scènes sélectionnées: 2", "red:Scène: \"AA3\"", "red:",
        "   -- File t0001.dds missing",      "tab\there",          "red:Scène: \"Alps\"",
        "bell^G and \\xC2\\x85 shown"};
    EXPECT_EQ(paneLines(a), expected);
    EXPECT_EQ(paneLines(b), expected);
    EXPECT_EQ(a.text(), b.text());
    // The pane's text leaves the colours out and joins the lines with \r\n, with none after the
    // last. Saving and copying expect the same shape elsewhere in this file.
    EXPECT_EQ(a.text(), QStringList(expected).replaceInStrings("red:", "").join("\r\n"));
}

// Editing takes the lines, their colours and the caret into the editor, and what the pilot typed
// back into the view; lines that come meanwhile go in after it; both follow the end unless the
// pilot scrolled up.
// A report too long to lay into the editor at once is prepared a slice at a time while the view
// stays as it was: lines that come meanwhile are taken too, the editor takes over with the view's
// caret and selection once it holds every line, and Escape or a clear gives the preparation up
// (here every report is prepared so, whatever the machine's speed).
TEST(ReportPane, ALongReportIsPreparedASliceAtATime) {
    for (const char* ending : {"finished", "given up with Escape", "given up by a clear"}) {
        SCOPED_TRACE(ending);
        ReportView view;
        view.resize(300, 120);
        ReportPane pane(&view);
        pane.setFillSlices(0, 0);
        std::vector<bool> modes;
        pane.onModeChange([&](bool editing) { modes.push_back(editing); });
        pane.clear();
        view.show();
        QStringList want;
        for (int i = 0; i < 5000; ++i) {
            const bool red = i % 1000 == 0;
            pane.setRed(red);
            pane.appendLine(i % 700 == 0 ? "" : "line " + std::to_string(i));
            want << (red ? "red:" : "") + (i % 700 == 0 ? QString() : "line " + QString::number(i));
        }
        pane.flush();
        view.placeCaret({10, 2});
        view.placeCaret({11, 3}, true);
        view.setFocus();
        // The request returns at once with the pane in a third state, neither reading nor editing:
        // preparing() is true, editing() is still false and the view stays on screen. Code that
        // waits for the editor has to let events run until preparing() ends.
        pane.setEditing(true);
        EXPECT_TRUE(pane.preparing());
        EXPECT_FALSE(pane.editing());
        EXPECT_TRUE(view.isVisible());
        EXPECT_NE(QApplication::overrideCursor(), nullptr) << "the pilot sees it works";
        pane.setRed(true);
        // This line comes after the preparation began and is not flushed here. It must turn up
        // last in the editor, and also in the view when the preparation is given up, so neither
        // way may work from a copy of the lines taken at the start.
        pane.appendLine("while preparing");
        want << "red:while preparing";
        QCoreApplication::processEvents(); // a slice or two
        if (std::string(ending) == "given up with Escape") {
            QTest::keyClick(&view, Qt::Key_Escape);
            EXPECT_FALSE(pane.preparing());
            EXPECT_FALSE(pane.editing());
            EXPECT_FALSE(pane.editor()->isVisible());
            EXPECT_EQ(paneLines(pane), want) << "the view holds every line still";
        } else if (std::string(ending) == "given up by a clear") {
            pane.clear();
            EXPECT_FALSE(pane.preparing());
            EXPECT_FALSE(pane.editing());
            EXPECT_EQ(view.lineCount(), 0);
        } else {
            // The slices run from the event loop, so the loop has to be turned for the preparation
            // to go on; waiting without processing events would not end.
            while (pane.preparing())
                QCoreApplication::processEvents();
            ASSERT_TRUE(pane.editing());
            EXPECT_TRUE(pane.editor()->isVisible());
            EXPECT_EQ(pane.editor()->geometry(), view.rect());
            EXPECT_TRUE(pane.editor()->hasFocus());
            EXPECT_EQ(paneLines(pane), want);
            // QTextCursor gives the end of a block as U+2029 and not as a newline, so the expected
            // text is put together with that character.
            EXPECT_EQ(pane.editor()->textCursor().selectedText(),
                      QString("ne 10") + QChar::ParagraphSeparator + "lin");
            // The listener is told of reading and then of editing, one report each. Preparing is
            // not reported as a mode, so what the page says stays "read only" until the editor is
            // really there.
            EXPECT_EQ(modes, (std::vector<bool>{false, true}));
        }
        // The busy cursor belongs to the whole application and is kept as a stack, so each way out
        // has to take off what the start put on. One left behind would stay over every window, and
        // over the tests that follow.
        EXPECT_EQ(QApplication::overrideCursor() != nullptr, false) << "no busy cursor left";
    }
}

// A line of millions of characters would take the editor seconds to lay out: such a report stays
// read only, and the pane says which line.
TEST(ReportPane, ALineTooLongToEditLeavesTheReportReadOnly) {
    ReportView view;
    view.resize(300, 120);
    ReportPane pane(&view);
    std::pair<int, int> refused{-1, -1};
    // The listener gets the line's index, counted from 0, and its length in characters. The long
    // line is the second of three, so 1 is expected; with the long line first, a wrong count would
    // be harder to notice.
    pane.onEditingRefused([&](int line, int length) { refused = {line, length}; });
    pane.clear();
    pane.appendLine("first");
    pane.appendLine(std::string(ReportPane::kLongestEditedLine + 1, 'x'));
    pane.appendLine("last");
    pane.setEditing(true);
    EXPECT_FALSE(pane.editing());
    EXPECT_FALSE(pane.preparing());
    EXPECT_EQ(refused, std::make_pair(1, ReportPane::kLongestEditedLine + 1));
    // The limit itself is allowed: a line of exactly kLongestEditedLine characters is edited, one
    // more is refused. A second pane is used so that the refusal above leaves no trace in this
    // check.
    ReportView plain;
    ReportPane fits(&plain);
    fits.clear();
    fits.appendLine(std::string(ReportPane::kLongestEditedLine, 'x'));
    fits.setEditing(true);
    EXPECT_TRUE(fits.editing()) << "a line as long as allowed is edited";
}

TEST(ReportPane, WhatThePilotEditedIsKeptAndMoreLinesComeAfterIt) {
    ReportView view;
    view.resize(300, 120);
    ReportPane pane(&view);
    pane.clear();
    view.show();
    pane.setRed(true);
    pane.appendLine("Scène: \"AA3\"");
    pane.setRed(false);
    for (int i = 0; i < 50; ++i)
        pane.appendLine("line " + std::to_string(i));
    pane.flush();
    // The bar counts in lines, not pixels, which lets its value be compared with a line number
    // below. The 51 lines do not fit into 120 pixels, so there is something to scroll.
    QScrollBar* bar = view.verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum()) << "the view follows the end";
    view.placeCaret({3, 2});
    view.placeCaret({4, 3}, true);
    EXPECT_EQ(bar->value(), 3) << "the view scrolled to the caret";
    // The view is put back at its end before editing starts, because following the end is decided
    // by where the pilot is. The editor takes that over and must scroll to the line that comes
    // while it is open.
    bar->setValue(bar->maximum());

    pane.setEditing(true);
    QPlainTextEdit* editor = pane.editor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->geometry(), view.rect());
    EXPECT_EQ(paneLines(pane).first(), "red:Scène: \"AA3\"");
    EXPECT_EQ(editor->textCursor().selectedText(), QString("ne 2") + QChar::ParagraphSeparator + "lin");
    QTextCursor cursor(editor->document()->firstBlock());
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(" (vu)");
    pane.setRed(true);
    pane.appendLine("while editing");
    pane.flush();
    EXPECT_EQ(editor->verticalScrollBar()->value(), editor->verticalScrollBar()->maximum());

    pane.setEditing(false);
    EXPECT_FALSE(editor->isVisible());
    QStringList want = {"red:Scène: \"AA3\" (vu)"};
    for (int i = 0; i < 50; ++i)
        want << "line " + QString::number(i);
    want << "red:while editing";
    EXPECT_EQ(paneLines(pane), want);
    EXPECT_EQ(view.selectedText(), "ne 2\nlin") << "the caret and selection came back";
    // Three places of the bar give three answers: at the top a new line must not move it, and once
    // it is back at its maximum the next line must carry it along again. The maximum is read anew,
    // since it grows with each line.
    bar->setValue(0);
    pane.setRed(false);
    pane.appendLine("one more");
    pane.flush();
    EXPECT_EQ(bar->value(), 0) << "a reader who scrolled up stays where they are";
    EXPECT_EQ(paneLines(pane).last(), "one more");
    bar->setValue(bar->maximum());
    pane.appendLine("and another");
    pane.flush();
    EXPECT_EQ(bar->value(), bar->maximum());
}

// The view's places, offsets and selections agree with its text, lines beyond ASCII included.
TEST(ReportView, PlacesOffsetsAndSelectionsAgreeWithTheText) {
    ReportView view;
    EXPECT_EQ(view.text(u"\n"), "");
    EXPECT_EQ(view.characterCount(), 0);
    view.selectAll();
    EXPECT_FALSE(view.hasSelection());
    // The fourth line starts with U+1F6E9, four bytes in UTF-8 but two units in a QString. Columns
    // count those units, so the sign spans columns 0 to 2, as one of the cases below selects it.
    const QStringList lines = {"Scène \"Été\"", "", "tab\there", "\xf0\x9f\x9b\xa9 high", "end"};
    for (const QString& line : lines)
        view.appendLine(line.toStdString(), false);
    view.showAppended();
    const QString all = lines.join('\n');
    EXPECT_EQ(view.caret(), (ReportView::Spot{4, 3})) << "a caret at the end stays there as lines come";
    view.placeCaret({0, 1});
    view.appendLine("more", false);
    EXPECT_EQ(view.caret(), (ReportView::Spot{0, 1})) << "and anywhere else it stays where it is";
    view.clear();
    for (const QString& line : lines)
        view.appendLine(line.toStdString(), false);
    view.showAppended();
    EXPECT_EQ(view.text(u"\n"), all);
    EXPECT_EQ(view.text(u"\r\n"), lines.join("\r\n"));
    EXPECT_EQ(view.characterCount(), all.size());
    // Each offset must turn into a place and back into itself, with a line end counting as one
    // character. The first line has 11 characters, so offset 11 is its end, 12 is the empty second
    // line and 13 the start of the third. The number of newlines before the offset gives the line
    // independently of the view.
    for (int offset = 0; offset <= all.size(); ++offset) {
        const ReportView::Spot spot = view.spotOf(offset);
        EXPECT_EQ(view.offsetOf(spot), offset);
        // the place's line is the text's line holding the offset
        EXPECT_EQ(spot.line, QStringView(all).left(offset).count(u'\n')) << offset;
    }
    struct Case {
        ReportView::Spot from, to;
        QString selected;
    };
    const std::vector<Case> cases = {
        {{0, 2}, {0, 5}, "ène"},
        {{0, 6}, {2, 3}, "\"Été\"\n\ntab"},
        {{2, 3}, {0, 6}, "\"Été\"\n\ntab"}, // selected backwards
        {{3, 0}, {3, 2}, "\xf0\x9f\x9b\xa9"},
        {{0, 0}, {4, 3}, all},
        {{4, 3}, {9, 9}, ""}, // beyond the end: the end
    };
    // The first call drops any selection and sets the anchor, the second moves the caret away from
    // it. Places are clamped to the text: from {4, 3}, the end, to {9, 9} nothing is selected.
    for (const Case& c : cases) {
        view.placeCaret(c.from);
        view.placeCaret(c.to, true);
        EXPECT_EQ(view.selectedText(), c.selected) << c.selected.toStdString();
    }
    view.selectAll();
    EXPECT_EQ(view.selectedText(), all);
    // a separator inside a line (a file name may hold one) hides nothing after it
    view.appendLine("ab\u2028cd\u2029ef", false);
    view.showAppended();
    // The line stays one line of eight characters, separators included. The caret's position must
    // then grow at every column from 1 to 8: had a separator broken the drawn line, the caret
    // would have jumped back to the left.
    EXPECT_EQ(view.line(5), QString("ab") + QChar::LineSeparator + "cd" + QChar::ParagraphSeparator + "ef");
    for (int column = 1; column <= 8; ++column)
        EXPECT_GT(view.cursorRectAt({5, column}).left(), view.cursorRectAt({5, column - 1}).left()) << column;
    view.clear();
    for (const QString& line : lines)
        view.appendLine(line.toStdString(), false);
    view.showAppended();

    // as a screen reader reads it
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(face, nullptr);
    QAccessibleTextInterface* read = face->textInterface();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(face->role(), QAccessible::EditableText);
    EXPECT_TRUE(face->state().readOnly);
    EXPECT_EQ(read->characterCount(), all.size());
    EXPECT_EQ(read->text(0, read->characterCount()), all);
    // The end offset is exclusive, so 3 to 9 is six characters. Every offset in the accessibility
    // interface is one into the whole text with single newlines, the same numbering as offsetOf().
    EXPECT_EQ(read->text(3, 9), all.mid(3, 6));
    int start = 0, end = 0;
    // With the text above this is offset 14: 12 for the first line and its newline, 1 for the
    // empty line's newline, and 1 for the column. The line before it is therefore a lone newline,
    // and the line at it includes its own.
    const int inTab = view.offsetOf({2, 1});
    EXPECT_EQ(read->textAtOffset(inTab, QAccessible::LineBoundary, &start, &end), "tab\there\n");
    EXPECT_EQ(all.mid(start, end - start), "tab\there\n");
    EXPECT_EQ(read->textBeforeOffset(inTab, QAccessible::LineBoundary, &start, &end), "\n");
    EXPECT_EQ(read->textAfterOffset(inTab, QAccessible::LineBoundary, &start, &end), lines[3] + "\n");
    // The last line has no newline after it, so the text at a line boundary ends with the text
    // itself. The start and end written back must agree with the string returned, as the check
    // with mid() does for the tabbed line.
    EXPECT_EQ(read->textAtOffset(view.offsetOf({4, 1}), QAccessible::LineBoundary, &start, &end), "end");
    EXPECT_EQ(read->textAtOffset(2, QAccessible::WordBoundary, &start, &end), "Scène");
    EXPECT_EQ(read->textAtOffset(inTab, QAccessible::CharBoundary, &start, &end), "a");
    view.placeCaret({2, 3});
    EXPECT_EQ(read->cursorPosition(), inTab + 2);
    read->setSelection(0, 2, 5);
    EXPECT_EQ(view.selectedText(), all.mid(2, 3));
    EXPECT_EQ(read->selectionCount(), 1);
    read->removeSelection(0);
    EXPECT_EQ(read->selectionCount(), 0);
    view.clear();
    EXPECT_EQ(view.lineCount(), 0);
    EXPECT_FALSE(view.hasSelection());

    // a report of a few megabytes, its lines kept in several blocks: read across them
    QStringList big;
    // 40 lines of just over 100,000 characters. Each is one longer than the one before, so lines
    // that share a letter, which comes round again after 26, still differ in length. The é at the
    // end makes the byte count differ from the character count in every line.
    for (int i = 0; i < 40; ++i)
        big << QString(100000 + i, QChar(u'a' + i % 26)) + "é";
    for (int i = 0; i < big.size(); ++i)
        view.appendLine(big[i].toStdString(), i % 2 != 0);
    view.showAppended();
    EXPECT_EQ(view.text(u"\n"), big.join('\n'));
    EXPECT_EQ(view.line(39), big[39]);
    EXPECT_TRUE(view.isRed(39));
    EXPECT_FALSE(view.isRed(38));
    view.placeCaret({3, 5});
    view.placeCaret({30, 7}, true);
    EXPECT_EQ(view.selectedText(), big.mid(3, 28).join('\n').mid(5).chopped(big[30].size() - 7));
}

// The report page's "Summary for a forum": the summary's lines go into the pane after what was
// there, and the clipboard holds them alone, in the window's language.
TEST(Window, TheForumSummaryGoesIntoThePaneAndAloneToTheClipboard) {
    TestPrefix p;
    installationWithARowInEachList(p);
    Window w(p);
    auto& ui = w.ui();
    EXPECT_EQ(ui.SummarySpeed->text(), "Résumé pour un forum");
    const QStringList before = w.paneLines();
    // A known text goes onto the clipboard first, which the click has to replace entirely. Had the
    // clipboard been added to or left alone, the exact comparison below would fail.
    QApplication::clipboard()->setText("before");
    w.window->reportPage().SummarySpeedClick();
    const QStringList pane = w.paneLines();
    ASSERT_GT(pane.size(), before.size());
    EXPECT_EQ(pane.mid(0, before.size()), before) << "what the pane held stays";
    // The summary is whatever the click added after the lines there before, so the clipboard is
    // checked against the pane rather than against a fixed text. The clipboard has one newline
    // more, after its last line.
    const QStringList summary = pane.mid(before.size());
    EXPECT_EQ(QApplication::clipboard()->text(), summary.join('\n') + '\n');
    EXPECT_EQ(summary.front(), "Résumé Voltisk " VOLTISK_VERSION " pour un forum");
    EXPECT_TRUE(
        summary.contains("Dossier utilisateur de Condor 2 : %USERPROFILE%\\Documents\\Condor (trouvé)"))
        << summary.join('\n').toStdString();
    // The single landscape consists of an .ini alone and so counts as faulty. The words in
    // brackets tell the reader how thorough the check was: the window's defaults, the standard
    // level with contents unread.
    EXPECT_TRUE(
        summary.contains("Scènes : 1, 1 en défaut (vérification standard, contenu des tuiles non lu) :"));
    EXPECT_LE(static_cast<size_t>(summary.size()), kMostSummaryLines);

    // in English once the window speaks it
    w.window->ENbtn1Click();
    EXPECT_EQ(ui.SummarySpeed->text(), "Summary for a forum");
    w.window->reportPage().SummarySpeedClick();
    EXPECT_TRUE(
        QApplication::clipboard()->text().startsWith("Voltisk " VOLTISK_VERSION " summary for a forum\n"))
        << QApplication::clipboard()->text().toStdString();
}

TEST(Window, ReportPaneClearSaveAndCopy) {
    TestPrefix p;
    installation(p);
    p.build().dir("C:\\Out");
    p.build().file("C:\\Out\\keep.txt", "precious");
    Window w(p);
    auto& ui = w.ui();

    // save after clear: an empty file, in the user directory first
    w.window->reportPage().EffSpeedClick();
    // The first of three saves, of a pane just cleared: an empty report still makes a file, of 0
    // bytes, rather than being refused. Copying an empty pane is treated the other way round, and
    // the clipboard keeps what it had.
    w.saveAnswer = QString::fromStdString(p.build().native("C:\\Out\\empty").string());
    w.window->reportPage().SaveSpeedClick();
    EXPECT_EQ(w.saveDirs.last(),
              QString::fromStdString(p.host().toNativePath("C:\\users\\pilot\\Documents\\Condor")));
    EXPECT_EQ(w.saveFilters.last(), "Texte (*.txt);;Tous (*.*)");
    EXPECT_EQ(w.dialogTitles.last(), "Sauvegarder le rapport");
    EXPECT_TRUE(fs::exists(p.build().native("C:\\Out\\empty")));
    EXPECT_EQ(fs::file_size(p.build().native("C:\\Out\\empty")), 0u);

    // copy of an empty pane leaves the clipboard alone
    QApplication::clipboard()->setText("before");
    w.window->reportPage().PPSpeedClick();
    EXPECT_EQ(QApplication::clipboard()->text(), "before");

    // a verification's lines, saved and copied; header lines in red
    w.window->landscapes().VerifClick();
    EXPECT_EQ(ui.PageOnglets->currentWidget(), ui.Reports);
    w.saveAnswer = QString::fromStdString(p.build().native("C:\\Out\\report").string());
    w.window->reportPage().SaveSpeedClick();
    // The file is the pane's text and nothing more, with no newline after its last line. With no
    // landscape ticked the verification still runs, writes its count of 0 and brings the report
    // page to the front.
    EXPECT_EQ(readNative(p.build().native("C:\\Out\\report")), "Nombre de scènes sélectionnées: 0");
    w.window->reportPage().PPSpeedClick();
    EXPECT_EQ(QApplication::clipboard()->text(), "Nombre de scènes sélectionnées: 0");

    // a failed save reports and keeps the existing file: a file-size limit makes the write
    // fail whoever runs the test, root included
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered and the hard one stays, so the old value can be set again
    // without privileges. At 8 bytes the limit is shorter than the one-line report, so the write
    // is bound to fail.
    struct rlimit tiny = old;
    tiny.rlim_cur = 8;
    // By default, going over the file-size limit ends the process with SIGXFSZ. With the signal
    // ignored the write returns an error instead, which is the path to be tested, so this has to
    // come before the limit is set.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    w.saveAnswer = QString::fromStdString(p.build().native("C:\\Out\\keep.txt").string());
    w.window->reportPage().SaveSpeedClick();
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The limit and the signal are put back before any result is checked. The limit covers the
    // whole process, so a file that the test program writes while it is in force would be cut off
    // too.
    std::signal(SIGXFSZ, previous);
    ASSERT_EQ(w.messages.size(), 1);
    EXPECT_TRUE(w.messages[0].contains("keep.txt")) << w.messages[0].toStdString();
    // The old content surviving a write that failed part way means the report must not be written
    // straight over the file. The listing below then asks that whatever was written on the way is
    // removed again.
    EXPECT_EQ(readNative(p.build().native("C:\\Out\\keep.txt")), "precious");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(p.build().native("C:\\Out")))
        left.push_back(e.path().filename());
    // directory_iterator gives its entries in no particular order, so they are sorted before being
    // compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"empty", "keep.txt", "report"}))
        << "no temporary file left behind";
}

TEST(Window, VerificationWritesItsHeaderInRed) {
    TestPrefix p;
    installation(p);
    p.build().file("C:\\Condor2\\Landscapes\\AA3\\AA3.ini", "[General]\nVersion=1\n");
    Window w(p);
    auto& ui = w.ui();
    w.window->landscapes().LoadClick();
    ASSERT_EQ(ui.ListScenes->topLevelItemCount(), 1);
    EXPECT_EQ(ui.ListScenes->topLevelItem(0)->text(1), "AA3");
    EXPECT_EQ(ui.ListScenes->topLevelItem(0)->text(2), "1");
    ui.ListScenes->topLevelItem(0)->setCheckState(0, Qt::Checked);
    ui.LevelMaximum->click();
    EXPECT_EQ(w.window->session().DetailLevel, 3);
    w.window->landscapes().VerifClick();
    // Blank red lines are left out, so the test fixes which headings are red and not the spacing
    // around them. Level 3 is chosen, yet the red lines are just the basic level's heading with
    // its rule, and the landscape's name.
    QStringList red;
    for (const ReportPane::Line& line : w.window->report().lines())
        if (line.red && !line.text.isEmpty()) red << line.text;
    EXPECT_EQ(red, (QStringList{"Niveau Basique", "===========================================",
                                "Scène: \"AA3\" sélectionnée"}));
}

TEST(Window, CheckContentsFindsADamagedTexture) {
    TestPrefix p;
    installation(p);
    const std::string d = "C:\\Condor2\\Landscapes\\AA3";
    p.build().file(d + "\\AA3.ini", "[General]\nVersion=1\n");
    p.build().bmp(d + "\\AA3.bmp", 64, 64);
    // "DDS cut short" is 13 bytes, the number in the expected line. It starts like a real texture,
    // but a DDS file has a 4-byte mark and a 124-byte header before any pixels, so the header
    // cannot be read.
    p.build().file(d + "\\Textures\\t0000.dds", "DDS cut short");
    Window w(p);
    auto& ui = w.ui();
    EXPECT_FALSE(ui.CheckContents->isChecked()) << "off at start";
    EXPECT_EQ(ui.CheckContents->text().remove('&'), "Contrôle du contenu");
    // on the arrow of the verification's button
    ASSERT_NE(ui.SpeedButton3->menu(), nullptr);
    EXPECT_TRUE(ui.SpeedButton3->menu()->actions().contains(ui.CheckContents));
    EXPECT_EQ(ui.SpeedButton3->popupMode(), QToolButton::MenuButtonPopup);
    w.window->landscapes().LoadClick();
    ASSERT_EQ(ui.ListScenes->topLevelItemCount(), 1);
    ui.ListScenes->topLevelItem(0)->setCheckState(0, Qt::Checked);
    const QString damaged = "   - Fichier AA3\\Textures\\t0000.dds endommagé : en-tête illisible (13 octets)";
    // The same landscape is verified twice, with the contents check off and then on. The first
    // round shows that the damaged texture passes unnoticed while only names are looked at, so the
    // line in the second round can come from nothing but the switch.
    w.window->landscapes().VerifClick();
    EXPECT_FALSE(w.paneLines().contains(damaged));
    ui.CheckContents->trigger();
    EXPECT_TRUE(w.window->session().CheckContents);
    w.window->landscapes().VerifClick();
    EXPECT_TRUE(w.paneLines().contains(damaged)) << w.paneLines().join('\n').toStdString();
    ui.ENbtn1->click();
    EXPECT_EQ(ui.CheckContents->text().remove('&'), "Check contents");
}

TEST(Window, RegistrySwitchesSelectAll) {
    TestPrefix p;
    installation(p);
    Window w(p);
    auto& ui = w.ui();
    // The first switch governs the other three in one direction: turning it on turns them all on,
    // but turning one of them off leaves it on. Bold type marks a switch that is on and has to
    // follow each change, whether it came from a click or from the first switch.
    ui.Regsw->click();
    EXPECT_TRUE(ui.Regsw1->isChecked() && ui.Regsw2->isChecked() && ui.Regsw3->isChecked());
    EXPECT_TRUE(ui.Regsw2->font().bold());
    ui.Regsw2->click();
    EXPECT_FALSE(ui.Regsw2->font().bold());
    EXPECT_TRUE(ui.Regsw->isChecked());
    ui.BitBtn1->click();
    const QStringList lines = w.paneLines();
    EXPECT_TRUE(lines.contains(
        "Clé HKEY_CLASSES_ROOT\\Cndr2 sauvegardée dans C:\\users\\pilot\\Documents\\cndr2R.reg.txt"))
        << lines.join("\n").toStdString();
}

TEST(Window, PagesRebuildOnEveryShowing) {
    TestPrefix p;
    installation(p);
    Window w(p);
    auto& ui = w.ui();
    // Each page is shown twice, with another page in between, since filling happens on the change
    // of page. Had the rows been added without clearing the lists, the counts of 7 and 41 below
    // would have doubled.
    std::vector<size_t> drives;
    for (int round = 0; round < 2; ++round) {
        ui.PageOnglets->setCurrentWidget(ui.Directories);
        ui.PageOnglets->setCurrentWidget(ui.Planes);
        ui.PageOnglets->setCurrentWidget(ui.Disks);
        ui.PageOnglets->setCurrentWidget(ui.classesE);
        drives.push_back(ui.OccupationDisks->drives().size());
    }
    EXPECT_EQ(ui.ListRepertoires->topLevelItemCount(), 7);
    EXPECT_EQ(ui.ListPlanes->topLevelItemCount(), 41);
    EXPECT_EQ(ui.RepertInst->text(), "C:\\Condor2");
    EXPECT_EQ(ui.OccupationDisks->title(), "Occupation Ressources Disques locaux");
    // The drives are those the machine running the test offers, so the number cannot be fixed: at
    // least one, and the same in both rounds.
    EXPECT_GE(drives[0], 1u);
    EXPECT_EQ(drives[1], drives[0]) << "the chart holds the last showing's drives only";
}

TEST(Window, ShellActionsGoThroughTheHost) {
    TestPrefix p;
    installation(p);
    Window w(p);
    auto& ui = w.ui();
    ui.SpeedButton4->click();
    ui.Link2CondorUpdater->click();
    ui.LinkBuyPlanes->click();
    // Instead of starting programs the fixture's host records each command as its list of
    // arguments, so [0] is the program and [1] what it is to open. A folder is handed over as a
    // native path, since the program opening it runs outside the prefix; the two links are the
    // settings given to Window, unchanged.
    ASSERT_EQ(p.launches.size(), 3u);
    EXPECT_EQ(p.launches[0][1], p.host().toNativePath("C:\\Condor2"));
    EXPECT_EQ(p.launches[1][1], "https://updater.example/generic/240/");
    EXPECT_EQ(p.launches[2][1], "https://shop.example/edd-store/");
    w.window->MenuItem2Click();
    ASSERT_EQ(w.messages.size(), 1);
    EXPECT_EQ(w.messages[0].split("\r\n").size(), 3);
}

int main(int argc, char** argv) {
    // The platform is chosen while QApplication is constructed, so the variable has to be set
    // first; it replaces whatever the environment had. QApplication in turn must exist before any
    // test creates a widget. The tests defined below this function run too, because they register
    // themselves before main starts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

namespace {

// A prefix with the simulator at `root`, in the given install language.
void simulatorAt(const fs::path& root, const char* language, const char* installDir) {
    // Makes a prefix in a folder the caller names, for tests that need several side by side;
    // TestPrefix stands for just one. It has no Condor.exe and no pilot, so little more than the
    // install folder can be told from it.
    PrefixBuilder b(root);
    b.standardWindows(language);
    b.dir(std::string(installDir) + "\\Landscapes");
    b.setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", installDir);
    b.write();
}

// A host on a prefix already on disk, with everything outside the prefix replaced: no download, no
// program started, no waiting, a fixed clock. It also serves as the window's `open` function,
// called with the path of the prefix the pilot picked. The user's name has to match the one the
// prefix was built for, as it leads to the documents folder.
std::unique_ptr<Host> hostOn(const std::string& prefix) {
    WinePrefixHost::Options o;
    o.prefix = prefix;
    o.dataHome = prefix + "/../data"; // never the tester's own
    o.userName = "pilot";
    o.locale = "en_US.UTF-8";
    o.executablePath = "C:\\Tools\\Voltisk\\voltisk.exe";
    o.http = [](std::string_view) { return HttpAnswer{}; };
    o.launch = [](const std::vector<std::string>&) {};
    o.pause = [](int) {};
    o.clock = [] { return DateTime{2026, 12, 15, 13, 45, 10}; }; // reports of two runs compare
    return std::make_unique<WinePrefixHost>(o);
}

} // namespace

TEST(Window, SwitchesPrefixFromTheInfoMenu) {
    TempDir dir;
    const fs::path home = dir.path() / "home";
    // The folders are placed where the search looks for prefixes, below a home made for the test.
    // Where a prefix was found decides the name shown beside its path in the menu, so the two lie
    // in different places on purpose.
    const std::string a = (home / ".PlayOnLinux/wineprefix/A").string(), b = (home / ".cxoffice/B").string();
    simulatorAt(a, "040C", "C:\\Condor2");
    simulatorAt(b, "0409", "C:\\Other");
    fs::create_directories(dir.path() / "plain");
    const PrefixSearchHome searchHome = PrefixSearchHome::at(home.string());

    TMain::Dialogs dialogs;
    QStringList messages;
    dialogs.message = [&messages](const QString& t) { messages << t; };
    QStringList folderTitles;
    dialogs.chooseFolder = [&dir, &folderTitles](const QString& title) {
        folderTitles << title;
        return QString::fromStdString((dir.path() / "plain").string());
    };
    TMain::PrefixChoice choice;
    choice.current = a;
    // searchHome is copied into both functions, so they depend on nothing that may go out of
    // scope, the search running on a thread of its own. It also keeps the remembered choice below
    // the test's home instead of the tester's.
    choice.find = [searchHome] { return findSimulatorPrefixes(searchHome); };
    choice.open = hostOn;
    choice.same = samePrefix;
    choice.remember = [searchHome](const std::string& p) { rememberPrefix(searchHome, p); };
    std::unique_ptr<Host> first = hostOn(a);
    TMain window(*first, Settings{"https://u.example/", "https://s.example/", "127.0.0.1:9"}, dialogs,
                 choice);
    auto& ui = window.form();
    EXPECT_EQ(ui.RepCondor2->text(), "C:\\Condor2");

    window.prefixMenu().waitForPrefixSearch();
    auto* menu = window.findChild<QMenu*>("MenuPrefix");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(ui.MenuItem1->actions().contains(menu->menuAction())) << "an entry of the Info menu";
    EXPECT_EQ(menu->title().remove('&'), "Préfixe Wine…");
    // The menu's entries are brought up to date when it is about to open. Sending the signal does
    // that without opening it, so no menu has to be closed again.
    emit menu->aboutToShow();
    // Only entries that stand for a prefix carry the "prefix" property. It separates them from the
    // last entry, which asks for a folder, and from anything else the menu holds.
    QList<QAction*> entries;
    for (QAction* action : menu->actions())
        if (action->property("prefix").isValid()) entries << action;
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text().toStdString(), a + "   (PlayOnLinux, C:\\Condor2)");
    EXPECT_TRUE(entries[0]->isChecked());
    EXPECT_EQ(entries[1]->text().toStdString(), b + "   (CrossOver, C:\\Other)");
    EXPECT_FALSE(entries[1]->isChecked());
    EXPECT_EQ(menu->actions().last()->text().remove('&'), "Autre dossier…");

    ui.PageOnglets->setCurrentWidget(ui.Planes);
    ui.PageOnglets->setCurrentWidget(ui.classesE);
    // what the pilot chose, which the other prefix keeps (once the page's measurement has ended)
    window.waitForAction();
    ui.LevelMinimum->click();
    ui.CheckContents->trigger();
    ui.DirExportReg->setText("C:\\Mine");
    // Run after both switches, to show that these choices belong to the pilot and not to a prefix.
    // It looks at the session and at the controls, since either could be reset while the other is
    // kept.
    auto chosen = [&] {
        EXPECT_EQ(window.session().DetailLevel, 1);
        EXPECT_TRUE(ui.LevelMinimum->isChecked());
        EXPECT_TRUE(window.session().CheckContents);
        EXPECT_TRUE(ui.CheckContents->isChecked());
        EXPECT_EQ(ui.DirExportReg->text(), "C:\\Mine");
    };
    const QStringList before = paneOf(window);
    entries[1]->trigger();
    // This window was not told to wait for its actions, so a trigger may return while the work is
    // still going on. Each switch is followed by this wait before anything is read.
    window.waitForAction(); // the start-up reads the new prefix on the worker
    chosen();
    EXPECT_EQ(window.currentPrefix(), b);
    EXPECT_EQ(ui.RepCondor2->text(), "C:\\Other");
    // the pilot's language stays, whatever the other prefix's Windows speaks
    EXPECT_EQ(ui.NLS->text(), "FR");
    EXPECT_EQ(ui.Label1->text(), "Répertoire Installation Condor2");
    EXPECT_EQ(menu->title().remove('&'), "Préfixe Wine…");
    EXPECT_EQ(ui.ListPlanes->topLevelItemCount(), 0);
    const QStringList after = paneOf(window);
    // A switch adds one line to the pane, about the new prefix's language, and removes none. That
    // language, 0409, is reported but not applied: the captions stay in the French the pilot has
    // been using.
    ASSERT_EQ(after.size(), before.size() + 1) << "the pane keeps its lines";
    EXPECT_EQ(after.mid(0, before.size()), before);
    EXPECT_EQ(after.last(), "Determine avec Registry: 0409 = EN");
    EXPECT_EQ(rememberedPrefix(searchHome), b);
    emit menu->aboutToShow();
    // The entries are collected again from the menu rather than through `entries`, as what it
    // holds may have been made anew. Exactly one may be ticked, and it must be the prefix now
    // shown.
    int ticked = 0;
    for (QAction* action : menu->actions())
        if (action->property("prefix").isValid() && action->isChecked()) {
            ++ticked;
            EXPECT_EQ(action->property("prefix").toString().toStdString(), b);
        }
    EXPECT_EQ(ticked, 1);

    // any folder: the start-up as on a prefix without the simulator, nothing left of the last one
    menu->actions().last()->trigger();
    window.waitForAction();
    EXPECT_EQ(folderTitles, QStringList{"Préfixe Wine : un autre dossier"}) << "its action's words";
    const std::string plain = (dir.path() / "plain").string();
    EXPECT_EQ(window.currentPrefix(), plain);
    // no placeholder of the form where nothing was found, and a line that says why
    for (const QLabel* fact : {ui.RepCondor2, ui.RepUtil, ui.Langue, ui.Pilote, ui.Vercn})
        EXPECT_EQ(fact->text(), "---") << fact->objectName().toStdString();
    EXPECT_FALSE(window.findChild<QToolButton*>("ValidCndr")->property("valid").toBool());
    EXPECT_EQ(ui.NLS->text(), "FR");
    chosen();
    const QStringList pane = paneOf(window);
    ASSERT_GE(pane.size(), 2);
    EXPECT_EQ(pane[pane.size() - 2],
              "Clé HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Nls\\Language non trouvée");
    EXPECT_EQ(pane.last().toStdString(), "Aucun simulateur dans le préfixe Wine " + plain +
                                             " : son registre n'a ni HKEY_CURRENT_USER\\Software\\Condor2 ni "
                                             "HKEY_CURRENT_USER\\Software\\Condor3");
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

namespace {
// The ticked landscapes of the list.
QStringList tickedOf(Ui::TMain& ui) {
    // The names are sorted, so the result does not depend on how the list is sorted at the moment.
    // An empty list and a list without ticks give the same answer, so check the row count where
    // that matters.
    QStringList names;
    for (int i = 0; i < ui.ListScenes->topLevelItemCount(); ++i)
        if (ui.ListScenes->topLevelItem(i)->checkState(0) == Qt::Checked)
            names << ui.ListScenes->topLevelItem(i)->text(1);
    names.sort();
    return names;
}
// A name that is not in the list ticks nothing and raises no failure. The mistake shows up later,
// when the ticked landscapes are compared or the verification's lines are read.
void tick(Ui::TMain& ui, const QString& name) {
    for (int i = 0; i < ui.ListScenes->topLevelItemCount(); ++i)
        if (ui.ListScenes->topLevelItem(i)->text(1) == name)
            ui.ListScenes->topLevelItem(i)->setCheckState(0, Qt::Checked);
}
} // namespace

// What the pilot chose (the content checks, the detail level, the language, the export folder,
// the landscapes ticked) survives a switch of generation and back: the controls show it, and the
// verification uses it (a texture cut short is damaged, as a fresh start with the same choices
// says).
TEST(Window, WhatThePilotChoseSurvivesASwitchOfGeneration) {
    TempDir dir;
    const std::string prefix = (dir.path() / "demo").string();
    // The demonstration prefix holds both generations of the simulator, each with landscapes of
    // its own, so one window can go back and forth between them.
    buildDemoPrefix(prefix, "pilot");
    std::unique_ptr<Host> host = hostOn(prefix);
    TMain::Dialogs dialogs;
    dialogs.message = [](const QString&) {};
    TMain window(*host, Settings{"https://u.example/", "https://s.example/", "127.0.0.1:9"}, dialogs);
    window.setWaitForActions(true);
    auto& ui = window.form();
    ASSERT_EQ(window.session().Simulator, Generation::Condor2);
    window.ENbtn1Click();
    ui.LevelMaximum->click();
    ui.CheckContents->trigger();
    ui.DirExportReg->setText("C:\\Mine");
    window.landscapes().LoadClick();
    tick(ui, "Slovenia3");
    auto chosen = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(window.session().UiLanguage, "EN");
        EXPECT_EQ(ui.NLS->text(), "EN");
        EXPECT_EQ(window.session().DetailLevel, 3);
        EXPECT_TRUE(ui.LevelMaximum->isChecked());
        EXPECT_TRUE(window.session().CheckContents);
        EXPECT_TRUE(ui.CheckContents->isChecked());
        EXPECT_EQ(ui.DirExportReg->text(), "C:\\Mine");
    };
    // The menu's entries are looked up by name for every switch instead of being kept in a
    // variable, so the test does not hold on to an action that a switch may replace.
    window.findChild<QAction*>("MenuSimulator3")->trigger();
    window.waitForAction();
    ASSERT_EQ(window.session().Simulator, Generation::Condor3);
    chosen("on Condor 3");
    EXPECT_EQ(ui.ListScenes->topLevelItemCount(), 3) << "listed again: Condor 3's";
    EXPECT_EQ(tickedOf(ui), QStringList{}) << "none of Condor 3's was ticked";
    // A landscape of the other generation is ticked as well, so the returns below check both ways:
    // each generation must bring back its own ticks, Slovenia3 on one side and Kalmit on the
    // other, and not the last set made.
    tick(ui, "Kalmit");
    window.findChild<QAction*>("MenuSimulator2")->trigger();
    window.waitForAction();
    chosen("back on Condor 2");
    EXPECT_EQ(tickedOf(ui), QStringList{"Slovenia3"});
    window.findChild<QAction*>("MenuSimulator3")->trigger();
    window.waitForAction();
    EXPECT_EQ(tickedOf(ui), QStringList{"Kalmit"});
    window.findChild<QAction*>("MenuSimulator2")->trigger();
    window.waitForAction();

    // the verification as a fresh start with the same choices makes it
    window.reportPage().EffSpeedClick();
    window.landscapes().VerifClick();
    const QStringList switched = paneOf(window);
    EXPECT_TRUE(switched.contains("Maximum detail ")) << switched.join("\n").toStdString();
    EXPECT_TRUE(switched.contains("   - File Slovenia3\\Textures\\t0201.dds damaged: 132 of 136 bytes"))
        << switched.join("\n").toStdString();
    // A second window is opened on the same prefix and given the same choices by hand, with no
    // switch in between. Both panes are cleared before the verification, so what is compared is
    // its lines alone. The fixed clock in hostOn keeps dates from making them differ.
    std::unique_ptr<Host> again = hostOn(prefix);
    TMain fresh(*again, Settings{"https://u.example/", "https://s.example/", "127.0.0.1:9"}, dialogs);
    fresh.setWaitForActions(true);
    fresh.ENbtn1Click();
    fresh.form().LevelMaximum->click();
    fresh.form().CheckContents->trigger();
    fresh.landscapes().LoadClick();
    tick(fresh.form(), "Slovenia3");
    fresh.reportPage().EffSpeedClick();
    fresh.landscapes().VerifClick();
    EXPECT_EQ(paneOf(fresh), switched);
}

// Opening the Info menu, by a click or by the keyboard, switches nothing: the prefixes were
// searched before, on a thread of their own, and no entry comes under the pointer while the
// menu opens. The first Return on "Wine prefix…" opens it.
TEST(Window, OpeningTheInfoMenuSwitchesNothing) {
    TempDir dir;
    const fs::path home = dir.path() / "home";
    const std::string a = (home / ".PlayOnLinux/wineprefix/A").string(), b = (home / ".cxoffice/B").string();
    simulatorAt(a, "040C", "C:\\Condor2");
    simulatorAt(b, "0409", "C:\\Other");
    const PrefixSearchHome searchHome = PrefixSearchHome::at(home.string());
    // The search function runs on another thread while the test reads the counters, so they have
    // to be atomic. The second one counts searches that ran on the window's own thread, where a
    // slow disk would freeze the menu.
    std::atomic<int> searches = 0, onTheWindowsThread = 0;
    const std::thread::id windowThread = std::this_thread::get_id();
    TMain::PrefixChoice choice;
    choice.current = a;
    choice.find = [&, searchHome] {
        ++searches;
        if (std::this_thread::get_id() == windowThread) ++onTheWindowsThread;
        return findSimulatorPrefixes(searchHome);
    };
    choice.open = hostOn;
    choice.same = samePrefix;
    std::vector<std::string> remembered;
    // The choice is only noted down here and not stored, so an empty list at the end proves that
    // no opening of the menu was taken for a choice.
    choice.remember = [&remembered](const std::string& p) { remembered.push_back(p); };
    std::unique_ptr<Host> first = hostOn(a);
    TMain window(*first, Settings{"https://u.example/", "https://s.example/", "127.0.0.1:9"}, {}, choice);
    window.show();
    window.prefixMenu().waitForPrefixSearch();
    EXPECT_EQ(searches, 1);
    auto& ui = window.form();
    auto* prefixes = window.findChild<QMenu*>("MenuPrefix");
    ASSERT_NE(prefixes, nullptr);
    const QRect info = ui.MainMenu1->actionGeometry(ui.MenuItem1->menuAction());
    // Each round opens the menu and closes it with a second click on the same spot. An entry that
    // slipped under the pointer meanwhile would be hit by that click. The wait at the end lets the
    // search that follows the closing finish before the next round begins.
    for (int round = 0; round < 3; ++round) {
        QTest::mouseClick(ui.MainMenu1, Qt::LeftButton, Qt::NoModifier, info.center());
        QApplication::processEvents();
        EXPECT_TRUE(ui.MenuItem1->isVisible()) << "round " << round;
        QTest::mouseClick(ui.MainMenu1, Qt::LeftButton, Qt::NoModifier, info.center()); // closes it
        QApplication::processEvents();
        window.prefixMenu().waitForPrefixSearch();
    }
    // the keyboard: Alt+I, Down to "Wine prefix…", Return opens it at the first press
    QApplication::setActiveWindow(&window); // shortcuts go to the active window
    QTest::keyClick(&window, Qt::Key_I, Qt::AltModifier);
    QApplication::processEvents();
    ASSERT_TRUE(ui.MenuItem1->isVisible());
    // a menu opened by the keyboard may start on its first entry: Down until "Wine prefix…"
    for (int k = 0; k < 8 && ui.MenuItem1->activeAction() != prefixes->menuAction(); ++k)
        QTest::keyClick(ui.MenuItem1, Qt::Key_Down);
    ASSERT_EQ(ui.MenuItem1->activeAction(), prefixes->menuAction());
    QTest::keyClick(ui.MenuItem1, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(prefixes->isVisible()) << "the first Return opens the prefixes";
    int entries = 0;
    for (QAction* action : prefixes->actions())
        entries += action->property("prefix").isValid();
    EXPECT_EQ(entries, 2) << "what the search found before the menu opened";
    // Two presses, one for each menu that is open: the prefixes first, then Info. A new search
    // follows the closing, so it is waited for before the counters are read.
    QTest::keyClick(prefixes, Qt::Key_Escape);
    QTest::keyClick(ui.MenuItem1, Qt::Key_Escape);
    QApplication::processEvents();
    window.prefixMenu().waitForPrefixSearch();

    EXPECT_EQ(window.currentPrefix(), a);
    EXPECT_TRUE(remembered.empty());
    EXPECT_EQ(ui.RepCondor2->text(), "C:\\Condor2");
    EXPECT_GT(searches, 1) << "searched again after the menu closed";
    EXPECT_EQ(onTheWindowsThread, 0) << "never on the window's thread";
}

TEST(Window, NoPrefixFoundNamesThePlacesAfterTheLanguageLine) {
    TestPrefix p;
    installation(p, "0409");
    TMain::PrefixChoice choice;
    choice.current = p.build().root().string();
    // The search finds nothing although the window's own prefix does hold the simulator, so the
    // line in the pane goes by the search's result and not by what the window shows. The places
    // are printed as given, joined by commas, after the empty first line and the line about the
    // language.
    choice.find = [] { return std::vector<FoundPrefix>{}; };
    choice.open = hostOn;
    choice.placesLookedIn = {"~/.wine", "~/.cxoffice/*"};
    TMain::Dialogs quiet;
    quiet.message = [](const QString&) {};
    TMain window(p.host(), Settings{}, quiet, choice);
    const QStringList lines = paneOf(window);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[1], "Determine avec Registry: 0409 = EN");
    EXPECT_EQ(lines[2], "No Wine prefix holds Condor 2; looked in: ~/.wine, ~/.cxoffice/*");
}

TEST(Pictures, PackedPixelsAreTheRenderings) {
    // every picture the window shows, at its listed sizes, against the committed PNG rendering
    QFile list(VOLTISK_SOURCE_DIR "/app/gui/pictures/sizes.txt");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text));
    int compared = 0;
    for (const QByteArray& raw : list.readAll().split('\n')) {
        // Each line of the list is a picture's name followed by its sizes as width x height. A
        // blank line splits into a single empty word, so the test for fewer than two words skips
        // it, along with names that have no size.
        const QList<QByteArray> words = raw.simplified().split(' ');
        if (words.size() < 2 || words[0].startsWith('#')) continue;
        for (int k = 1; k < words.size(); ++k) {
            const QList<QByteArray> wh = words[k].split('x');
            const QSize size(wh[0].toInt(), wh[1].toInt());
            const QString name = QString::fromUtf8(words[0]);
            for (qreal scale : {1.0, 2.0}) {
                SCOPED_TRACE(
                    (name + " " + QString::fromUtf8(words[k]) + (scale > 1 ? "@2x" : "")).toStdString());
                // `size` is in logical pixels and `scale` multiplies it: 32x20 at 2.0 is an image
                // of 64 by 40 that still measures 32 by 20 on screen. The PNG with the suffix @2x
                // has that larger size, which the size comparison below relies on.
                const QPixmap pixmap = pictures::pixmap(name, size, scale);
                EXPECT_EQ(pixmap.devicePixelRatio(), scale);
                // Both images are brought to the same format before they are compared. Their
                // channel values, alpha included, then mean the same thing, and a difference of 1
                // can be put down to rounding.
                const QImage shown = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
                const QImage png = QImage(QString(VOLTISK_SOURCE_DIR "/app/gui/pictures/png/%1-%2%3.png")
                                              .arg(name, QString::fromUtf8(words[k]), scale > 1 ? "@2x" : ""))
                                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
                ASSERT_FALSE(png.isNull());
                ASSERT_EQ(shown.size(), png.size());
                int worst = 0;
                for (int y = 0; y < png.height(); ++y)
                    for (int x = 0; x < png.width(); ++x) {
                        const QRgb a = shown.pixel(x, y), b = png.pixel(x, y);
                        worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                          std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                    }
                EXPECT_LE(worst, 1) << "beyond rounding";
                ++compared;
            }
        }
    }
    // With a list that was read as empty the loops would compare nothing and pass. Every size
    // counts twice, once for each scale, so more than 80 comparisons need at least 41 sizes.
    EXPECT_GT(compared, 80) << "the size list was read";
}

// Every control that takes the focus has a name a screen reader can say, in the interface's
// language: read through Qt's accessibility interface on every page, in both languages.
TEST(Window, EveryFocusableControlHasAnAccessibleName) {
    TestPrefix p;
    installation(p);
    Window w(p);
    w.window->show();
    for (bool french : {true, false}) {
        if (french)
            w.window->FRbtnClick();
        else
            w.window->ENbtn1Click();
        QStringList nameless;
        // A widget on a page that is not in front is not visible, so every page has to be brought
        // up in turn for its controls to be examined. The window must have been shown for the same
        // reason. Controls outside the pages are looked at again each time.
        for (int page = 0; page < w.ui().PageOnglets->count(); ++page) {
            w.ui().PageOnglets->setCurrentIndex(page);
            QApplication::processEvents();
            for (QWidget* control : w.window->findChildren<QWidget*>()) {
                if (!control->isVisible() || control->focusPolicy() == Qt::NoFocus || !control->isEnabled())
                    continue;
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control);
                // A control for which Qt has no accessibility interface counts as nameless, and so
                // does one whose name is only blanks. The failure then lists name, class and page,
                // as such a control may have no object name to find it by.
                if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
                    nameless << QString("%1 (%2) on page %3")
                                    .arg(control->objectName(), control->metaObject()->className())
                                    .arg(page);
            }
        }
        nameless.removeDuplicates();
        EXPECT_TRUE(nameless.isEmpty()) << (french ? "FR: " : "EN: ") << nameless.join(", ").toStdString();
    }
}

// "Vérifier un plan de vol…" opens the pilot's FlightPlans folder; the plans chosen, or dropped
// onto the window, are checked into the report pane, which comes to the front.
TEST(Window, FlightPlansFromTheMenuOrDropped) {
    TestPrefix p;
    installation(p);
    const std::string plans = "C:\\users\\pilot\\Documents\\Condor\\FlightPlans";
    p.build().file(plans + "\\Race.fpl", "[Task]\r\nLandscape=AA3\r\n[Plane]\r\nName=ASK21\r\n");
    p.build().file(plans + "\\notes.txt", "x");
    Window w(p);
    auto& ui = w.ui();
    EXPECT_EQ(ui.MenuFlightPlan->text(), "&Vérifier un plan de vol…");
    EXPECT_TRUE(ui.MenuItem1->actions().contains(ui.MenuFlightPlan));
    const QString race = QString::fromStdString(p.build().native(plans + "\\Race.fpl").string());
    w.openAnswer = QStringList{race};
    // Another page is brought to the front first, so that finding the report page in front
    // afterwards is due to the check.
    ui.PageOnglets->setCurrentWidget(ui.Scenery);
    ui.MenuFlightPlan->trigger();
    EXPECT_EQ(w.openDirs.join('|').toStdString(), p.host().toNativePath(plans));
    EXPECT_EQ(w.openFilters, QStringList{"Plans de vol (*.fpl *.FPL)"});
    EXPECT_EQ(w.dialogTitles, QStringList{"Vérifier un plan de vol"})
        << "its action's words, not the window's";
    EXPECT_EQ(ui.PageOnglets->currentWidget(), ui.Reports);
    const QStringList lines = w.paneLines();
    // The heading goes on with the file's date, which differs with each run, so only its start is
    // matched. indexOf gives -1 where no line fits.
    const qsizetype header = lines.indexOf(QRegularExpression("^Plan de vol : Race\\.fpl du .*"));
    ASSERT_GE(header, 0) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("   - Scène AA3 non installée")) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.last(), "   - Pas prêt : scène absente, planeur absent");

    // dropped: a plan is taken, another file is not
    auto drop = [&](const QString& file) {
        // The data lives on the stack and is only pointed to by the events, which is enough
        // because sendEvent returns after they are handled. As with a real drag, the drop is sent
        // only when the window accepted the entry, so a refused file cannot reach the drop
        // handler.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.window.get(), &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.window.get(), &dropped);
        return true;
    };
    w.window->ENbtn1Click();
    EXPECT_EQ(ui.MenuFlightPlan->text(), "&Check a flight plan…");
    EXPECT_FALSE(drop(QString::fromStdString(p.build().native(plans + "\\notes.txt").string())));
    // The refused text file must leave the pane exactly as it was. The comparison also shows that
    // the switch to English just before did not rewrite the French findings.
    EXPECT_EQ(w.paneLines(), lines);
    ASSERT_TRUE(drop(race));
    EXPECT_EQ(w.paneLines().last(), "   - Not ready: landscape missing, glider missing");
}

// The plan the simulator starts from, beside its pilot on the first page: one click checks it.
TEST(Window, TheLastPilotsPlanIsOneClickAway) {
    {
        TestPrefix p;
        installation(p); // the last pilot is "Ann", who has no plan
        Window w(p);
        // isHidden() asks whether the button itself was hidden. isVisible() would be false in both
        // halves of this test, since the window is never shown.
        EXPECT_TRUE(w.ui().PilotPlan->isHidden());
    }
    TestPrefix p;
    installation(p);
    const std::string plan = "C:\\users\\pilot\\Documents\\Condor\\Pilots\\Ann\\Flightplan.fpl";
    p.build().file(
        plan, "[Version]\r\nCondor version=2200\r\n[Task]\r\nLandscape=AA3\r\n[Plane]\r\nName=ASK21\r\n");
    Window w(p);
    auto& ui = w.ui();
    EXPECT_FALSE(ui.PilotPlan->isHidden());
    EXPECT_EQ(ui.PilotPlan->text(), "Vérifier son dernier plan de vol");
    // The tool tip ends with the plan's path as Windows writes it, so the pilot can see which file
    // will be checked before clicking. The same path then appears in the report.
    EXPECT_TRUE(ui.PilotPlan->toolTip().endsWith(QString::fromStdString(plan)))
        << ui.PilotPlan->toolTip().toStdString();
    ui.PilotPlan->click();
    EXPECT_EQ(ui.PageOnglets->currentWidget(), ui.Reports);
    const QStringList lines = w.paneLines();
    EXPECT_TRUE(lines.contains(QString::fromStdString("Fichier : " + plan)))
        << lines.join('\n').toStdString();
    EXPECT_EQ(lines.last(), "   - Pas prêt : scène absente, planeur absent");
    w.window->ENbtn1Click();
    EXPECT_EQ(ui.PilotPlan->text(), "Check their last flight plan");
}

// After a check the report pane has the keyboard's focus and reads: keys meant for the list a
// moment before move and select, and change nothing. F2 or a click into the text makes it an
// editor, Escape or the next check makes it read again; the page says which.
TEST(Window, KeysAfterACheckLeaveTheReportAsItWas) {
    TestPrefix p;
    installation(p);
    p.build().file("C:\\users\\pilot\\Documents\\Condor\\FlightPlans\\Race.fpl",
                   "[Task]\r\nLandscape=AA3\r\n[Plane]\r\nName=ASK21\r\n");
    Window w(p);
    w.window->show();
    QApplication::setActiveWindow(w.window.get());
    auto& ui = w.ui();
    // Used twice, at the start and again while the editor is open. The dialog's answer is set
    // here, so triggering the menu entry runs the check straight away and brings the focus to the
    // report.
    const auto checkThePlan = [&] {
        w.openAnswer = QStringList{QString::fromStdString(
            p.build().native("C:\\users\\pilot\\Documents\\Condor\\FlightPlans\\Race.fpl").string())};
        ui.MenuFlightPlan->trigger();
    };
    checkThePlan();
    ReportView* pane = ui.MemoReport;
    QPlainTextEdit* editor = w.window->report().editor();
    ASSERT_EQ(QApplication::focusWidget(), pane);
    const auto text = [&] { return w.window->report().text(); };
    const QString findings = text();
    EXPECT_EQ(ui.ReportMode->text(), "Lecture seule : un clic ou F2 pour modifier");
    EXPECT_EQ(pane->accessibleDescription(), ui.ReportMode->text());
    // what a pilot presses, thinking the list still has the focus
    for (int k = 0; k < 40; ++k) {
        QTest::keyClick(pane, Qt::Key_Down);
        QTest::keyClick(pane, Qt::Key_Return);
    }
    // QTest sends each key to the widget it is given, wherever the focus is. The keys after Tab
    // therefore reach the pane too, even if Tab moved the focus elsewhere.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_A, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Tab})
        QTest::keyClick(pane, key);
    QTest::keyClick(pane, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(pane, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(text(), findings) << "no key changed the report";
    EXPECT_TRUE(editor->isHidden());
    // and reading by keyboard works: to the start, a line selected, copied
    QTest::keyClick(pane, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(pane->caret(), (ReportView::Spot{0, 0}));
    // Shift and Down from the very start go to column 0 of the next line, so the selection
    // includes the first line's newline. Shift and End then extend the same selection to the end
    // of the second line, which is what gets copied.
    QTest::keyClick(pane, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(pane->selectedText(), pane->line(0) + "\n");
    QTest::keyClick(pane, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), pane->line(0) + "\n" + pane->line(1));
    QTest::keyClick(pane, Qt::Key_End, Qt::ControlModifier);
    const int last = pane->lineCount() - 1;
    EXPECT_EQ(pane->caret(), (ReportView::Spot{last, static_cast<int>(pane->line(last).size())}));
    EXPECT_FALSE(pane->hasSelection());
    QTest::keyClick(pane, Qt::Key_A, Qt::ControlModifier);
    // The view separates selected lines with \n while the pane's own text uses \r\n, so one is
    // converted before they are compared.
    EXPECT_EQ(pane->selectedText(), text().replace("\r\n", "\n"));

    // F2: an editor, as the pilot chose, where the caret was
    QTest::keyClick(pane, Qt::Key_End, Qt::ControlModifier);
    // The caret was sent to the end just before, and the editor takes it over from the view. That
    // is why the typed "ok" is expected after the last finding and not at the start.
    QTest::keyClick(pane, Qt::Key_F2);
    EXPECT_EQ(ui.ReportMode->text(), "Modification : Échap pour revenir à la lecture");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(editor->accessibleDescription(), ui.ReportMode->text());
    QTest::keyClicks(editor, "ok");
    EXPECT_EQ(text(), findings + "ok");
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(ui.ReportMode->text(), "Lecture seule : un clic ou F2 pour modifier");
    EXPECT_TRUE(editor->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), pane);
    QTest::keyClicks(pane, "zz");
    EXPECT_EQ(text(), findings + "ok");
    // a click into the text: an editor too, its caret where the click was; the next check reads
    // again
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->isReadOnly());
    // A point 10 pixels below the top lies in the first line shown, whose number is the scroll
    // bar's value. The column must be the one the view itself finds under that point, so the text
    // may not shift when the editor takes its place.
    EXPECT_EQ(editor->textCursor().blockNumber(), pane->verticalScrollBar()->value());
    EXPECT_EQ(editor->textCursor().positionInBlock(), pane->spotAt(QPoint(20, 10)).column);
    checkThePlan();
    EXPECT_TRUE(editor->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), pane);
    w.window->ENbtn1Click();
    EXPECT_EQ(ui.ReportMode->text(), "Read-only: click or F2 to edit");
}

// A plan dropped onto the report pane, in front after every check, is checked like one dropped
// anywhere else; its address never goes into the report.
TEST(Window, APlanDroppedOnTheReportPaneIsChecked) {
    TestPrefix p;
    installation(p);
    const std::string plan = "C:\\users\\pilot\\Documents\\Condor\\FlightPlans\\Race.fpl";
    p.build().file(plan, "[Task]\r\nLandscape=AA3\r\n[Plane]\r\nName=ASK21\r\n");
    Window w(p);
    w.window->show();
    auto& ui = w.ui();
    ui.PageOnglets->setCurrentWidget(ui.Reports);
    QApplication::processEvents();
    for (bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "editing" : "reading");
        // F2 lays the editor over the view, so the same point of the window then belongs to
        // another widget. Both have to pass the drop on, which is why the test runs once in each
        // state.
        if (editing) QTest::keyClick(ui.MemoReport, Qt::Key_F2);
        w.window->report().clear();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(p.build().native(plan).string()))});
        // through the window's own routing, to the widget under the drop
        const QPointF at = ui.MemoReport->viewport()->mapTo(w.window.get(), QPointF(40, 40));
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The events go to the native window and not to the TMain widget, so Qt finds the widget
        // below the point by itself, as in a real drag. Sent to the widget directly, as in the
        // test of the menu and drops, they would pass the report pane by.
        QApplication::sendEvent(w.window->windowHandle(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.window->windowHandle(), &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.window->windowHandle(), &drop);
        QApplication::processEvents();
        const QString text = w.window->report().text();
        // A text widget's usual answer to a dropped file is to insert its address. Any "file:" in
        // the report means the pane kept the drop for itself.
        EXPECT_FALSE(text.contains("file:")) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromStdString("Fichier : " + plan))) << text.toStdString();
    }
}

// A list's scroll bar reads the right way up: its handle stands out darker than its track, as
// Fusion draws them in the application's palette (in the window's sky it drew them the other
// way round).
TEST(Window, ScrollHandlesAreDarkerThanTheirTracks) {
    TestPrefix p;
    installation(p);
    Window w(p);
    w.window->show();
    auto& ui = w.ui();
    ui.PageOnglets->setCurrentWidget(ui.Planes);
    w.window->inventories().FillPlanes(); // 41 rows: more than the list shows
    QApplication::processEvents();
    QScrollBar* bar = ui.ListPlanes->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    bar->setValue(bar->minimum()); // the handle at the top, the track below it
    const QImage picture = bar->grab().toImage();
    const int x = picture.width() / 2;
    auto lightness = [&](int y) { return picture.pixelColor(x, y).lightness(); };
    // QScrollBar keeps its own filling of the style option protected, so the option is put
    // together by hand from the bar's values. Every field that bears on the handle's length or
    // place must be set, or the rectangle would not match the one drawn.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    const QRect handle =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    // The track is sampled halfway between the handle's lower end and the bottom of the picture:
    // with the handle ending at 300 in a bar 400 high, at 350. This works because the bar was
    // moved to its top first, which leaves the track free below the handle.
    const int handleY = handle.center().y(), trackY = (handle.bottom() + picture.height()) / 2;
    EXPECT_LT(lightness(handleY), lightness(trackY)) << "handle at " << handleY << ", track at " << trackY;
}

// A landscape at another version than the community list's is marked in its reference cell, its
// reason as the cell's tool tip and accessible description; "Tout cocher" and "Tout décocher"
// in the list's context menu, and their keys.
TEST(Window, OutdatedLandscapesMarkedAndAllTickedAtOnce) {
    TestPrefix p;
    installation(p);
    p.build().file("C:\\Condor2\\Landscapes\\AA3\\AA3.ini", "[General]\r\nVersion=2.1.3\r\n");
    p.build().file("C:\\Condor2\\Landscapes\\Alps\\Alps.ini", "[General]\r\nVersion=3.0\r\n");
    Window w(p);
    auto& ui = w.ui();
    // The reference list is put into the session directly, so no download is needed. It must be
    // there before the listing, which compares each version with it: 2.1.3 against 2.1.4 differs
    // and is marked, 3.0 against 3.0 is not.
    w.window->session().AllScenesRef = {{"AA3", "2.1.4"}, {"Alps", "3.0"}};
    ui.PageOnglets->setCurrentWidget(ui.Scenery);
    w.window->landscapes().LoadClick();
    QTreeWidget* list = ui.ListScenes;
    ASSERT_EQ(list->topLevelItemCount(), 2);
    auto row = [&](const char* name) {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(1) == name) return list->topLevelItem(i);
        return static_cast<QTreeWidgetItem*>(nullptr);
    };
    EXPECT_EQ(row("AA3")->toolTip(3), "Version du référentiel Aerhub : 2.1.4, installée : 2.1.3");
    EXPECT_EQ(row("AA3")->data(3, Qt::AccessibleDescriptionRole).toString(), row("AA3")->toolTip(3));
    EXPECT_TRUE(row("AA3")->font(3).bold());
    EXPECT_NE(row("AA3")->foreground(3), row("Alps")->foreground(3));
    EXPECT_TRUE(row("Alps")->toolTip(3).isEmpty());
    EXPECT_FALSE(row("Alps")->font(3).bold());
    w.window->ENbtn1Click();
    // The tool tip changes its language on the switch alone, without a new listing, although it
    // belongs to a row made while the window was French.
    EXPECT_EQ(row("AA3")->toolTip(3), "Aerhub repository version: 2.1.4, installed: 2.1.3");

    // tick all, tick none: the context menu's entries, and Ctrl+A, Ctrl+Shift+A on the list
    ASSERT_EQ(list->contextMenuPolicy(), Qt::ActionsContextMenu);
    // With this menu policy Qt builds the context menu from the list's own actions, in their
    // order. Checking the actions therefore checks the menu, and actions()[0] further down is
    // "Tick all".
    QStringList entries;
    for (QAction* action : list->actions())
        entries << action->text().remove('&') + " " + action->shortcut().toString();
    EXPECT_EQ(entries, (QStringList{"Tick all Ctrl+A", "Tick none Ctrl+Shift+A"}));
    w.window->show();
    QApplication::setActiveWindow(w.window.get());
    list->setFocus();
    auto ticked = [&] {
        int n = 0;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            n += list->topLevelItem(i)->checkState(0) == Qt::Checked;
        return n;
    };
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(ticked(), 2);
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ticked(), 0);
    list->actions()[0]->trigger();
    EXPECT_EQ(ticked(), 2);
}

// Condor 3 beside Condor 2: the window starts on Condor 2, lists both in the Info menu and shows
// the other when chosen, its captions, banner and pages naming it; alone, it starts on Condor 3.
TEST(Window, ShowsEitherGenerationFromTheInfoMenu) {
    TestPrefix p;
    installation(p);
    buildCondor3Installation(p.build(), "C:\\Condor3", "pilot");
    Window w(p);
    auto& ui = w.ui();
    auto* condor2 = w.window->findChild<QAction*>("MenuSimulator2");
    auto* condor3 = w.window->findChild<QAction*>("MenuSimulator3");
    ASSERT_TRUE(condor2 && condor3);
    EXPECT_EQ(condor2->text(), "Condor 2 — C:\\Condor2");
    EXPECT_EQ(condor3->text(), "Condor 3 — C:\\Condor3");
    EXPECT_TRUE(condor2->isChecked());
    EXPECT_FALSE(condor3->isChecked());
    EXPECT_EQ(ui.RepCondor2->text(), "C:\\Condor2");
    EXPECT_EQ(ui.Label1->text(), "Répertoire Installation Condor2");
    // The picture of the banner is kept for two comparisons: it must differ on the other
    // generation and be the same again after the return. By then the window is English, so the
    // second one also says that the banner does not depend on the language.
    const QImage banner2 = ui.Image10->pixmap().toImage();

    condor3->trigger();
    w.window->waitForAction();
    EXPECT_EQ(w.window->session().Simulator, Generation::Condor3);
    EXPECT_EQ(ui.RepCondor2->text(), "C:\\Condor3");
    EXPECT_EQ(ui.RepUtil->text(), "C:\\users\\pilot\\Documents\\Condor3");
    EXPECT_EQ(ui.Vercn->text(), "3.1.0.0") << "from Condor.exe's version resource";
    // The fixture of this generation gives no language, so the value of the other one, "French",
    // must not be left standing.
    EXPECT_EQ(ui.Langue->text(), "---");
    // its LastPlayer names the pilot's folder, whose retained plan Free Flight opens
    EXPECT_EQ(ui.Pilote->text(), "Lefèvre_Ann");
    EXPECT_FALSE(ui.PilotPlan->isHidden());
    EXPECT_TRUE(ui.PilotPlan->toolTip().endsWith("Documents\\Condor3\\Pilots\\Lefèvre_Ann\\Flightplan.fpl"))
        << ui.PilotPlan->toolTip().toStdString();
    EXPECT_EQ(ui.Label1->text(), "Répertoire Installation Condor3");
    EXPECT_NE(ui.Image10->pixmap().toImage(), banner2) << "the banner names Condor 3";
    EXPECT_TRUE(w.window->findChild<QAction*>("MenuSimulator3")->isChecked());
    w.window->ENbtn1Click();
    EXPECT_EQ(ui.Label1->text(), "Install Directory Condor3");
    w.window->landscapes().LoadClick();
    QStringList names;
    for (int i = 0; i < ui.ListScenes->topLevelItemCount(); ++i)
        names << ui.ListScenes->topLevelItem(i)->text(1);
    // The names are sorted here, so the check is about which landscapes are listed. Their order in
    // the window has a test of its own.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Brandenburg", "Kalmit", "Rhön"}));

    // and back
    w.window->findChild<QAction*>("MenuSimulator2")->trigger();
    w.window->waitForAction();
    EXPECT_EQ(ui.RepCondor2->text(), "C:\\Condor2");
    EXPECT_EQ(ui.Label1->text(), "Install Directory Condor2");
    EXPECT_EQ(ui.Image10->pixmap().toImage(), banner2);
}

TEST(Window, StartsOnCondor3WhereItIsTheOnlyOne) {
    TestPrefix p;
    p.build().standardWindows("0409");
    buildCondor3Installation(p.build(), "C:\\Condor3", "pilot");
    Window w(p);
    EXPECT_EQ(w.window->session().Simulator, Generation::Condor3);
    EXPECT_EQ(w.ui().RepCondor2->text(), "C:\\Condor3");
    EXPECT_EQ(w.ui().Label1->text(), "Install Directory Condor3");
    EXPECT_TRUE(w.window->findChild<QAction*>("MenuSimulator3")->isChecked());
    // The entry for the generation present is there even though it is alone, and none is made for
    // the absent one. With only the older generation there are no such entries at all, as
    // Condor2AloneHasNoInstallationEntries has it.
    EXPECT_EQ(w.window->findChild<QAction*>("MenuSimulator2"), nullptr);
}

// A Condor.exe cut short before its PE header (a copy that stopped part way) used to end the
// window at every start: it starts, and the version is "---".
TEST(Window, StartsWhereCondorExeIsCutShort) {
    TestPrefix p;
    p.build().standardWindows("0409");
    buildCondor3Installation(p.build(), "C:\\Condor3", "pilot");
    // A Windows program starts with "MZ" and keeps the offset of its PE header at 0x3C, low byte
    // first. The offset here is 272, stored as 0x10 and 0x01, while the file is 256 bytes long, so
    // the header would begin 16 bytes past the end. This replaces the whole Condor.exe that the
    // fixture wrote.
    std::string cut(256, '\0');
    cut[0] = 'M';
    cut[1] = 'Z';
    cut[0x3C] = static_cast<char>(272 & 0xFF);
    cut[0x3D] = static_cast<char>(272 >> 8);
    p.build().file("C:\\Condor3\\Condor.exe", cut);
    Window w(p);
    EXPECT_EQ(w.ui().RepCondor2->text(), "C:\\Condor3");
    EXPECT_EQ(w.ui().Vercn->text(), "---");
}

// Where Condor 2 is alone, the menu is the one it always was.
TEST(Window, Condor2AloneHasNoInstallationEntries) {
    TestPrefix p;
    installation(p);
    Window w(p);
    EXPECT_EQ(w.window->findChild<QAction*>("MenuSimulator2"), nullptr);
}

// The window's own catalogue, held to what every catalogue is.
TEST(Window, ItsTextsHaveBothLanguagesAndTheSamePlaces) {
    size_t entries = 0;
// The catalogue is a list of VOLTISK_TEXT lines, which become whatever the macro says where the
// file is included. Here each turns into one check and one count, with the entry's key as text for
// the failure message. The macro must be defined just before the include and is removed after it,
// so another use can define it afresh.
#define VOLTISK_TEXT(key, french, english)                                                                   \
    expectBothLanguagesAndTheSamePlaces("window", #key, french, english);                                    \
    ++entries;
#include "app/gui/WindowTexts.def"
#undef VOLTISK_TEXT
    // The count ties the checked entries to the array the program uses, so the two cannot drift
    // apart in number.
    EXPECT_EQ(entries, std::size(kWindowTexts));
}

// The catalogue opens sorted by name as French sorts names (accented capitals among their
// letters, not after "Z"), and a caption clicked sorts by that column's values: sizes by bytes,
// versions by their numbers, dates by time; the arrow is shown on the column sorted by.
TEST(Window, ListsSortAsTheLanguageAndTheValuesDo) {
    TestPrefix p;
    installation(p);
    struct Landscape {
        const char* name;
        const char* version;
        size_t bytes;
        int day;
    };
    // The values are chosen so that a plain text sort fails: as text "10.1" comes before "2.9" and
    // "2.10" before "2.9", and by character code É, Î and Ö come after W while the small "alps"
    // comes after every unaccented capital. Each column also puts the five in an order of its own,
    // so sorting by the wrong one is noticed.
    const Landscape landscapes[] = {{"West&Wales", "2.10", 3000, 5},
                                    {"Österreich", "2.9", 2'000'000, 1},
                                    {"Écrins", "1.0", 400, 9},
                                    {"alps", "10.1", 90'000, 3},
                                    {"Île-de-France", "2.1.3", 20'000'000, 7}};
    for (const Landscape& l : landscapes) {
        const std::string dir = std::string("C:\\Condor2\\Landscapes\\") + l.name + "\\";
        p.build().file(dir + l.name + ".ini", std::string("[General]\nVersion=") + l.version + "\n");
        // Sparse files have the stated length without the bytes being written, so 20 MB cost
        // nothing. The sizes lie far enough apart that the few bytes of each .ini do not change
        // their order.
        p.build().sparseFile(dir + l.name + ".trn", static_cast<int64_t>(l.bytes));
        // The file's age is 10 less `day` in days: day 9 is one day old, day 1 is nine days old. A
        // higher number is thus a later date, and ascending order starts with Österreich at 1.
        fs::last_write_time(p.build().native(dir + l.name + ".ini"),
                            fs::file_time_type::clock::now() - std::chrono::hours(24 * (10 - l.day)));
    }
    Window w(p);
    w.window->landscapes().LoadClick();
    QTreeWidget* list = w.ui().ListScenes;
    ASSERT_EQ(list->topLevelItemCount(), 5);
    auto names = [list] {
        QStringList shown;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            shown << list->topLevelItem(i)->text(1);
        return shown.join(", ").toStdString();
    };
    EXPECT_EQ(names(), "alps, Écrins, Île-de-France, Österreich, West&Wales");
    EXPECT_TRUE(list->header()->isSortIndicatorShown());
    struct Sort {
        int column;
        Qt::SortOrder order;
        std::string names;
    };
    const Sort sorts[] = {
        {2, Qt::AscendingOrder,
         "Écrins, Île-de-France, Österreich, West&Wales, alps"}, // 1.0 2.1.3 2.9 2.10 10.1
        {8, Qt::AscendingOrder, "Écrins, West&Wales, alps, Österreich, Île-de-France"}, // bytes
        {8, Qt::DescendingOrder, "Île-de-France, Österreich, alps, West&Wales, Écrins"},
        {7, Qt::AscendingOrder, "Österreich, alps, West&Wales, Île-de-France, Écrins"}, // the .ini's day
        {1, Qt::DescendingOrder, "West&Wales, Österreich, Île-de-France, Écrins, alps"},
    };
    for (const Sort& s : sorts) {
        list->header()->setSortIndicator(s.column, s.order); // what a click on the caption does
        EXPECT_EQ(names(), s.names) << "column " << s.column;
        EXPECT_TRUE(list->header()->isSortIndicatorShown()) << s.column;
    }
    // the same rows come back in the order chosen
    w.window->landscapes().LoadClick();
    // The last sort of the loop was by name, descending. Listing again fills the rows anew but
    // must keep that order instead of going back to the one the list opened with.
    EXPECT_EQ(names(), "West&Wales, Österreich, Île-de-France, Écrins, alps");
}

// A row holds the whole of what its font draws: the accents of capitals above the line and the
// tails below it, at 100, 150 and 200 % scaling, in every list.
TEST(Window, RowsHoldAccentedCapitalsWhole) {
    TestPrefix p;
    installation(p);
    for (const char* name : {"Österreich", "Île-de-France", "Ålesund"})
        p.build().file(std::string("C:\\Condor2\\Landscapes\\") + name + "\\" + name + ".ini",
                       "[General]\nVersion=1.0\n");
    Window w(p);
    w.window->landscapes().LoadClick();
    w.window->inventories().FillPlanes();
    for (QTreeWidget* list : {w.ui().ListScenes, w.ui().ListPlanes}) {
        ASSERT_GT(list->topLevelItemCount(), 0) << list->objectName().toStdString();
        const QFont base = list->font();
        for (double scale : {1.0, 1.5, 2.0}) {
            QFont font = base;
            // Scaling is imitated by a larger font, in points, rather than by another screen. The
            // rows have to follow the font, since a height fixed in pixels would cut the larger
            // letters.
            font.setPointSizeF(base.pointSizeF() * scale);
            list->setFont(font);
            // The view puts off its layout after a change of font. Running it now makes the height
            // read below belong to the new font.
            list->doItemsLayout();
            const QFontMetrics metrics(font);
            QTreeWidgetItem* item = list->topLevelItem(0);
            const int row = list->visualItemRect(item).height();
            // the line centred in the row, its ink about its baseline
            const int baseline = (row - metrics.height()) / 2 + metrics.ascent();
            // The tight rectangle is measured from the baseline, so its top is negative. In a row
            // of 24 with a line height of 18 and an ascent of 14 the baseline is at 3 + 14 = 17:
            // ink from -16 to 4 then covers pixels 1 to 21 and fits. The added letters bring the
            // highest accents and the lowest tails into every list, whatever its first row says.
            const QRect ink = metrics.tightBoundingRect(item->text(1) + "ÉÎÖÅgjpq");
            SCOPED_TRACE(list->objectName().toStdString() + " at " + std::to_string(scale));
            EXPECT_GE(baseline + ink.top(), 0) << "the accents cut at the top of a " << row << "-pixel row";
            EXPECT_LE(baseline + ink.bottom(), row - 1) << "the tails cut at its bottom";
        }
        list->setFont(base);
    }
}

// While a message box of an action is open the action waits for the pilot: the status bar says
// nothing runs, and offers nothing to stop; once the box is closed it is back until the end.
TEST(Window, TheStatusBarSaysNothingRunsWhileAMessageIsOpen) {
    TestPrefix p;
    installation(p);
    TMain::Dialogs dialogs;
    // Declared before the handler that uses it and filled afterwards, since the handler must look
    // into the very window that calls it. It can do so only once the constructor has returned, so
    // no message may come during this start-up.
    std::unique_ptr<TMain> window;
    std::vector<std::pair<bool, bool>> shownAtTheMessage; // the progress, the stop button
    dialogs.message = [&](const QString&) {
        // The state has to be noted while the message is open, because after the action it would
        // be gone. isVisibleTo() asks whether the label would show if the window did; the window
        // is not shown here, so isVisible() would be false whatever the status bar says.
        shownAtTheMessage.emplace_back(
            window->findChild<QLabel*>("ActionProgress")->isVisibleTo(window.get()),
            window->findChild<QToolButton*>("CancelAction")->isVisibleTo(window.get()));
    };
    window = std::make_unique<TMain>(
        p.host(), Settings{"https://u.example/", "https://s.example/", "127.0.0.1:9"}, dialogs);
    window->setWaitForActions(true);
    // A folder that does not exist makes the export stop with a message, which gives the test an
    // action that is still running while a box is open.
    static_cast<DirectoryEdit*>(window->form().DirExportReg)->setText("C:\\NoSuchFolder");
    window->registry().BitBtn2Click();
    ASSERT_EQ(shownAtTheMessage.size(), 1u) << "the folder is said to be missing";
    EXPECT_EQ(shownAtTheMessage[0], std::make_pair(false, false));
    EXPECT_FALSE(window->findChild<QToolButton*>("CancelAction")->isVisibleTo(window.get()))
        << "after the end";
}

// Qt's own dialogs speak the interface's language: French with the French flag, English again
// with the other.
TEST(Window, QtsOwnWordsFollowTheInterfaceLanguage) {
    TestPrefix p;
    installation(p);
    Window w(p);
    const char* const words[][2] = {
        {"QFileDialog", "Look in:"}, {"QFileSystemModel", "Date Modified"}, {"QPlatformTheme", "Cancel"}};
    w.window->FRbtnClick();
    // translate() gives the source text back where no translation is loaded, so any other answer
    // is a translated one. The three words belong to different parts of Qt, and the return to
    // English shows that the French is taken out again.
    for (const auto& [context, english] : words)
        EXPECT_NE(QCoreApplication::translate(context, english).toStdString(), english)
            << english << ": no French (is qt6-translations-l10n installed?)";
    w.window->ENbtn1Click();
    for (const auto& [context, english] : words)
        EXPECT_EQ(QCoreApplication::translate(context, english).toStdString(), english);
}

// Qt's own file dialog, in French, shows whole names, sizes and dates, and the folder picker of
// Wine prefixes lists hidden folders (~/.wine).
TEST(Window, FileDialogsShowWholeColumnsAndHiddenPrefixes) {
    TempDir home;
    fs::create_directories(home.path() / ".wine" / "drive_c");
    fs::create_directories(home.path() / "Games");
    // A long name and a size of three digits give the columns something to cut. With .wine and
    // Games this makes three entries, or two where hidden ones are left out, and the wait below
    // counts on those numbers.
    std::ofstream(home.path() / "Race 157438007 on 2026.06.12.fpl") << std::string(512, 'x');
    ASSERT_TRUE(speakQtIn(true)); // French, whose words are longer
    for (bool hidden : {false, true}) {
        QFileDialog dialog(nullptr, "Voltisk", QString::fromStdString(home.path().string()));
        // Only Qt's own dialog is made of widgets that can be looked into: the tree view searched
        // for below does not exist in a native one.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setViewMode(QFileDialog::Detail);
        prepareFileDialog(dialog, hidden);
        dialog.show();
        auto* view = dialog.findChild<QTreeView*>("treeView");
        ASSERT_NE(view, nullptr);
        // the folder is read on Qt's file system thread: its rows come as events
        QElapsedTimer bound;
        bound.start();
        // The wait ends when the expected number of rows is there, or after 30 seconds at the
        // latest. If they do not all come, the checks that follow work with what has arrived
        // instead of hanging.
        while (view->model()->rowCount(view->rootIndex()) < (hidden ? 3 : 2) && bound.elapsed() < 30'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QStringList names;
        for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
            names << view->model()->index(r, 0, view->rootIndex()).data().toString();
        EXPECT_EQ(names.contains(".wine"), hidden) << names.join(", ").toStdString();
        for (int column = 0; column < view->header()->count(); ++column) {
            if (view->header()->isSectionHidden(column)) continue;
            for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r) {
                const QString text = view->model()->index(r, column, view->rootIndex()).data().toString();
                // The column has to be wider than the text, not just equal, since a cell needs
                // some margin. Hidden columns are passed over, as their width is 0.
                EXPECT_GT(view->header()->sectionSize(column), view->fontMetrics().horizontalAdvance(text))
                    << "column " << column << " cuts " << text.toStdString();
            }
        }
        dialog.close();
    }
    // The translation applies to the whole application and would otherwise stay in force for what
    // runs after this test.
    speakQtIn(false);
}
