#pragma once

#include "app/gui/HostGate.h"
#include "app/gui/LayoutFitting.h"
#include "app/gui/PrefixMenu.h"
#include "app/gui/WindowParts.h"
#include "app/model/Session.h"
#include "app/startup/Settings.h"
#include "app/startup/StartUp.h"
#include "host/HostTypes.h"

#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace Ui {
class TMain;
}
class ActionRunner;
class Banner;
class FactsPage;
class FlightPlanChecks;
class InstallationMenu;
class InventoryPages;
class LandscapesPage;
class QLabel;
class RegistryPage;
class ReportPage;
class ReportPane;

// The main window's frame: the form, its menu, status bar and language, the start-up, and the
// wiring of every control to the area of the window that owns its behaviour. The work of every
// control is the Qt-free logic's, reached through the host the window was given.
class TMain : public QMainWindow {
    Q_OBJECT
  public:
    using Dialogs = WindowDialogs;
    using PrefixChoice = ::PrefixChoice;

    // One control of the window and what it does: the handler named after it and its event,
    // and the call of the Qt-free logic the handler hands the work to. The wiring connects each
    // control from this table (a button's click, a menu entry's trigger, a tick's toggle, a page
    // coming to the front); tests drive every action from it.
    struct ControlAction {
        QObject* control;
        std::string_view handler;
        std::string_view coreCall; // "" where the window does it alone
        std::function<void()> handle;
        bool reachesHost; // the handler reaches the host (on the worker or at once)
    };

    // Empty dialog functions are the platform's dialogs. Long actions run on a worker thread;
    // with `waitForActions` each handler returns only once its action has ended (the window
    // answering meanwhile), as tools and tests that read the result right after want.
    TMain(voltisk::Host& host, voltisk::Settings settings, Dialogs dialogs = {}, PrefixChoice prefixes = {},
          QWidget* parent = nullptr);
    ~TMain() override;

    void setWaitForActions(bool wait);
    // Sizes and centres the window in the screen's available area: at the form's size where the
    // area holds it with the window's frame, else at the largest size that fits.
    void placeOn(const QRect& available);
    // Around the window's contents: the frame once the window is on the screen, an allowance
    // before.
    QMargins frameAllowance() const;
    // Whether a long action is under way (its controls disabled meanwhile).
    bool actionRunning() const;
    // Stops the action under way at its next file; its report line follows when it has ended.
    void cancelAction();
    // Lets the window work until the action under way has ended (tools and tests).
    void waitForAction();

    voltisk::Session& session() { return m_session; }
    Ui::TMain& form() { return *m_ui; }
    const std::vector<ControlAction>& controlActions() const { return m_controlActions; }

    // The areas of the window, each owning its controls' behaviour.
    FactsPage& facts() { return *m_facts; }
    InventoryPages& inventories() { return *m_inventories; }
    LandscapesPage& landscapes() { return *m_landscapes; }
    RegistryPage& registry() { return *m_registry; }
    ReportPage& reportPage() { return *m_reportPage; }
    // the report's lines as the pane holds them, for tools and tests
    ReportPane& report() { return *m_report; }
    FlightPlanChecks& flightPlans() { return *m_flightPlans; }
    PrefixMenu& prefixMenu() { return *m_prefixMenu; }
    InstallationMenu& installationMenu() { return *m_installationMenu; }
    const std::string& currentPrefix() const { return m_prefixes.current; }

    // The start-up sequence, run once before the window is first shown.
    void FormCreate();
    void ENbtn1Click();
    void FRbtnClick();
    void MenuItem2Click(); // About
    void MenuItem3Click(); // Quit

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Flight plans dropped onto the window are checked as if chosen from the menu.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // Tabs without their icons where the tab bar has no room for them all.
    void fitTabs();
    QSize m_tabIconSize; // the tabs' icons' own size
    // the designed left of the control each page's row of buttons ends before
    std::map<QWidget*, int> m_rowEnds;
    class WindowInteraction;

    void setUpResizing();
    void setUpStatusBar();
    void setUpFrameControls();
    std::vector<ControlAction> makeControlActions();
    void connectControls();
    void applyTexts(bool french);
    void switchLanguage(bool french);
    // The start-up's steps before its readings, and what the window shows of their outcome.
    void prepareStartUp();
    // The controls that show the pilot's choices (the detail level, the content checks) as the
    // session holds them.
    void showChoices();
    // The prefix and generation shown, for what is kept per installation.
    std::string installationShown() const;
    void applyStartUp(const voltisk::StartUpOutcome& outcome);
    void showFacts(const voltisk::InstallationFacts& facts);
    // Runs the start-up again, on the worker: on another prefix's host where one is given, and
    // on the generation asked for (by default the one the program starts on). The report pane
    // keeps its lines.
    void restart(std::unique_ptr<voltisk::Host> host, std::optional<voltisk::Generation> generation);
    void switchGeneration(voltisk::Generation generation);
    void fitTextRows();
    void focusFirstControlOf(QWidget* page);
    // What an action disables while it runs.
    std::vector<QObject*> actionControls();

    voltisk::Settings m_settings;
    voltisk::Session m_session;
    std::unique_ptr<Ui::TMain> m_ui;
    Dialogs m_dialogs;
    PrefixChoice m_prefixes;
    std::unique_ptr<WindowInteraction> m_interaction;
    std::unique_ptr<ReportPane> m_report;
    QLabel* m_statusPanel0 = nullptr;
    QLabel* m_statusPanel1 = nullptr;
    LayoutFitting m_fitting;
    ActionRunner* m_actions = nullptr; // the long actions: the worker, their progress and Cancel
    HostGate m_hosts;
    bool m_firstShow = true;
    FactsPage* m_facts = nullptr;
    InventoryPages* m_inventories = nullptr;
    LandscapesPage* m_landscapes = nullptr;
    RegistryPage* m_registry = nullptr;
    ReportPage* m_reportPage = nullptr;
    FlightPlanChecks* m_flightPlans = nullptr;
    PrefixMenu* m_prefixMenu = nullptr;
    InstallationMenu* m_installationMenu = nullptr;
    Banner* m_banner = nullptr;
    std::vector<ControlAction> m_controlActions;
    std::string m_installationShown; // installationShown() when the start-up last ended
};
