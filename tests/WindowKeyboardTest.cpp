// The window without a mouse: what takes the keyboard focus, in which order, and what keys do.
#include "app/gui/LandscapesPage.h"
#include "app/gui/Switch.h"
#include "app/gui/TMain.h"
#include "tests/support/TestPrefix.h"
#include "ui_TMain.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace voltisk;
using namespace voltisk::testing;

namespace {

void twoLandscapes(TestPrefix& p) {
    auto& b = p.build();
    b.standardWindows("040C");
    b.setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", "C:\\Condor2");
    b.file("C:\\Condor2\\Condor.exe", "x");
    b.dir("C:\\users\\pilot\\Documents\\Condor");
    b.file("C:\\Condor2\\Landscapes\\AA3\\AA3.ini", "[General]\nVersion=1\n");
    b.file("C:\\Condor2\\Landscapes\\Slovenia3\\Slovenia3.ini", "[General]\nVersion=2\n");
}

std::unique_ptr<TMain> windowOn(TestPrefix& p) {
    TMain::Dialogs quiet;
    quiet.message = [](const QString&) {};
    auto window = std::make_unique<TMain>(
        p.host(), Settings{"https://u.example/", "https://s.example/", "127.0.0.1:9"}, quiet);
    window->setWaitForActions(true);
    return window;
}

// Shows the window and makes it the active one: a control shows its focus, and Tab moves it, in
// the active window only.
void showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    for (int i = 0; i < 100 && !window.isActiveWindow(); ++i)
        QApplication::processEvents();
}

// The names of the controls of `page` that Tab reaches, in the order it reaches them (of a group
// of radio buttons, Tab stops at the chosen one).
QStringList tabOrder(TMain& window, QWidget* page) {
    QStringList names;
    QWidget* start = page;
    for (QWidget* w = start->nextInFocusChain(); w != start; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || w->isHidden())
            continue;
        if (auto* radio = qobject_cast<QRadioButton*>(w); radio && !radio->isChecked()) continue;
        names << (w->objectName().isEmpty() ? w->parentWidget()->objectName() : w->objectName());
    }
    (void)window;
    return names;
}

} // namespace

TEST(WindowKeyboard, AfterAVerificationTheFocusIsOnThePaneNotOnClear) {
    TestPrefix p;
    twoLandscapes(p);
    auto window = windowOn(p);
    window->show();
    auto& ui = window->form();
    window->landscapes().LoadClick();
    ASSERT_EQ(ui.ListScenes->topLevelItemCount(), 2);
    ui.ListScenes->topLevelItem(0)->setCheckState(0, Qt::Checked);
    ui.SpeedButton3->setFocus();
    window->landscapes().VerifClick();
    EXPECT_EQ(ui.PageOnglets->currentWidget(), ui.Reports);
    EXPECT_EQ(window->focusWidget(), ui.MemoReport) << "a Space next must not clear the report";
}

TEST(WindowKeyboard, SpaceTicksTheCurrentLandscape) {
    TestPrefix p;
    twoLandscapes(p);
    auto window = windowOn(p);
    auto& ui = window->form();
    window->landscapes().LoadClick();
    ASSERT_EQ(ui.ListScenes->topLevelItemCount(), 2);
    QTreeWidgetItem* second = ui.ListScenes->topLevelItem(1);
    ui.ListScenes->setCurrentItem(second);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(ui.ListScenes, &space);
    EXPECT_EQ(second->checkState(0), Qt::Checked);
    EXPECT_EQ(ui.ListScenes->topLevelItem(0)->checkState(0), Qt::Unchecked);
    QApplication::sendEvent(ui.ListScenes, &space);
    EXPECT_EQ(second->checkState(0), Qt::Unchecked) << "a second Space unticks it";
}

TEST(WindowKeyboard, MenuMnemonicsIndicatorsAndTabOrder) {
    TestPrefix p;
    twoLandscapes(p);
    // a last pilot with a retained plan: its button joins the first page's order
    p.build().setString(RegRoot::CurrentUser, "Software\\Condor2", "LastPlayer", "Ann Lefèvre");
    p.build().file("C:\\users\\pilot\\Documents\\Condor\\Pilots\\Lefèvre_Ann\\Flightplan.fpl", "[Task]\r\n");
    auto window = windowOn(p);
    auto& ui = window->form();
    // the first focus: the first page's first control, not the French flag first in the window
    window->show();
    EXPECT_EQ(window->focusWidget(), ui.SpeedButton6);
    // Alt and the first letter: Info, then About and Quit
    EXPECT_EQ(ui.MenuItem1->title(), "&Info");
    EXPECT_EQ(ui.MenuItem2->text(), "&A propos...");
    EXPECT_EQ(ui.MenuItem3->text(), "&Quitter");
    bool f10 = false;
    for (QShortcut* s : window->findChildren<QShortcut*>())
        f10 = f10 || s->key() == QKeySequence(Qt::Key_F10);
    EXPECT_TRUE(f10) << "F10 opens the menu";
    for (QWidget* indicator : {ui.ValidCndr, ui.ValidUtil, ui.ValidCndr1})
        EXPECT_EQ(indicator->focusPolicy(), Qt::NoFocus) << indicator->objectName().toStdString();

    struct Page {
        QWidget* page;
        QStringList order;
    };
    const Page pages[] = {
        // the last pilot's plan beside the pilot's line, in reading order
        {ui.classesE,
         {"SpeedButton6", "SpeedButton4", "SpeedButton7", "SpeedButton5", "PilotPlan", "LinkBuyPlanes"}},
        {ui.Registry,
         {"Regsw", "Regsw1", "Regsw2", "Regsw3", "RenReg", "DirExportRegEdit", "DirExportRegBrowse",
          "BitBtn1"}},
        {ui.Directories, {"ListRepertoires"}},
        {ui.Planes, {"ListPlanes"}},
        {ui.Scenery,
         {"SpeedButton1", "SpeedButton2", "SpeedButton3", "LevelStandard", "ListScenes",
          "Link2CondorUpdater"}},
        {ui.Reports, {"SummarySpeed", "EffSpeed", "SaveSpeed", "PPSpeed", "MemoReport"}},
    };
    for (const Page& page : pages)
        EXPECT_EQ(tabOrder(*window, page.page).join(' ').toStdString(), page.order.join(' ').toStdString())
            << page.page->objectName().toStdString();
}

// A switch reached with the keyboard shows the style's focus mark around its caption, as a
// check box does; without the focus it shows none.
TEST(WindowKeyboard, ASwitchWithTheFocusShowsAFocusMark) {
    QWidget window;
    auto* focused = new Switch(&window);
    auto* other = new Switch(&window);
    focused->setText("HKEY_CLASSES_ROOT");
    other->setText("HKEY_LOCAL_MACHINE");
    focused->setGeometry(0, 0, 240, 24);
    other->setGeometry(0, 30, 240, 24);
    window.resize(240, 60);
    showActive(window);
    ASSERT_TRUE(window.isActiveWindow());
    window.setAttribute(Qt::WA_KeyboardFocusChange); // as after Tab
    other->setFocus(Qt::TabFocusReason);
    const QImage without = focused->grab().toImage();
    focused->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(focused->hasFocus());
    const QImage with = focused->grab().toImage();
    EXPECT_NE(with, without);
    // the mark is around the caption, not on the track
    EXPECT_EQ(with.copy(0, 0, 56, 24), without.copy(0, 0, 56, 24));
}

// The content check lies on the arrow of the verification's button: Alt+Down and F4 open its
// menu there, Return ticks it, and the next verification reads the tiles' contents.
TEST(WindowKeyboard, TheVerificationsArrowOpensWithTheKeyboard) {
    TestPrefix p;
    twoLandscapes(p);
    auto window = windowOn(p);
    window->show();
    auto& ui = window->form();
    QMenu* options = ui.SpeedButton3->menu();
    ASSERT_NE(options, nullptr);
    for (const QKeyCombination& key :
         {QKeyCombination(Qt::AltModifier, Qt::Key_Down), QKeyCombination(Qt::Key_F4)}) {
        const bool before = ui.CheckContents->isChecked();
        bool shown = false;
        // the menu runs its own loop: what it shows is read, and a key answered, from inside it
        QTimer::singleShot(0, options, [&] {
            shown = options->isVisible();
            options->setActiveAction(ui.CheckContents);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(options, &enter);
        });
        ui.SpeedButton3->setFocus();
        QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
        QApplication::sendEvent(ui.SpeedButton3, &press);
        EXPECT_TRUE(shown) << QKeySequence(key).toString().toStdString();
        EXPECT_NE(ui.CheckContents->isChecked(), before) << QKeySequence(key).toString().toStdString();
        EXPECT_EQ(window->session().CheckContents, ui.CheckContents->isChecked());
        // the details beside the button say whether the contents are checked
        EXPECT_EQ(ui.LevelDetail->title().toStdString(),
                  ui.CheckContents->isChecked() ? "Détails + contenu" : "Détails");
    }
    ui.CheckContents->setChecked(true);
    window->ENbtn1Click();
    EXPECT_EQ(ui.LevelDetail->title().toStdString(), "Details + contents");
}

// Tab into the detail level's group lands on the level that is checked, whichever it is, and
// Tab again leaves the group: one stop for the three levels, as a group of options is.
TEST(WindowKeyboard, TabIntoTheDetailLevelsLandsOnTheCheckedOne) {
    TestPrefix p;
    twoLandscapes(p);
    auto window = windowOn(p);
    showActive(*window);
    auto& ui = window->form();
    ui.PageOnglets->setCurrentWidget(ui.Scenery);
    for (QRadioButton* level : {ui.LevelMaximum, ui.LevelStandard, ui.LevelMinimum}) {
        level->setChecked(true);
        ui.SpeedButton3->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), level)
            << level->objectName().toStdString() << " checked, "
            << QApplication::focusWidget()->objectName().toStdString() << " has the focus";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), ui.ListScenes) << level->objectName().toStdString();
    }
}

// Tab into a list shows where the arrows start: a row is selected (the first where none was),
// and Down moves to the one below it.
TEST(WindowKeyboard, ATabbedListShowsItsRow) {
    TestPrefix p;
    twoLandscapes(p);
    auto window = windowOn(p);
    showActive(*window);
    auto& ui = window->form();
    window->landscapes().LoadClick();
    ui.PageOnglets->setCurrentWidget(ui.Scenery);
    QTreeWidget* list = ui.ListScenes;
    ASSERT_EQ(list->topLevelItemCount(), 2);
    ui.LevelStandard->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ui.LevelStandard, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), list);
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(list->selectedItems().front(), list->topLevelItem(0));
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentItem(), list->topLevelItem(1)) << "Down goes to the second row, not the third";
    EXPECT_EQ(list->selectedItems().front(), list->topLevelItem(1));
    // a row the pilot chose stays chosen when the list is left and reached again
    QTest::keyClick(list, Qt::Key_Tab);
    list->setFocus(Qt::BacktabFocusReason);
    EXPECT_EQ(list->selectedItems().front(), list->topLevelItem(1));
}
