#pragma once

#include "app/gui/LayoutFitting.h"
#include "app/gui/UiTexts.h"
#include "app/model/Interaction.h"
#include "app/model/Progress.h"
#include "app/model/Report.h"
#include "app/model/Session.h"
#include "app/startup/Discovery.h"
#include "app/startup/Settings.h"
#include "app/startup/StartUp.h"
#include "app/worker/Worker.h"
#include "host/FoundPrefix.h"
#include "host/Host.h"
#include "host/InertHost.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace Ui {
class TMain;
}
class ActionRunner;
class QLabel;
class ReportPane;
class QTreeWidget;

// The main window. It owns the session (all state of the run) and hands the work of every
// control to the Qt-free logic, through the host it was given.
class TMain : public QMainWindow {
    Q_OBJECT
  public:
    // What would block or leave the process: replaced by tests.
    struct Dialogs {
        std::function<void(const QString&)> message;     // modal box, one OK button
        std::function<void(const QString&)> information; // the About box
        // each file dialog titled with its action's words, in the interface's language
        std::function<QString(const QString& title, const QString& dir, const QString& filter)>
            saveFileName;                                          // "" on cancel
        std::function<QString(const QString& title)> chooseFolder; // "Other folder…": a folder, "" on cancel
        // files to open, chosen in `dir` among those `filter` shows; none on cancel
        std::function<QStringList(const QString& title, const QString& dir, const QString& filter)>
            openFileNames;
    };

    // The Wine prefixes the window may switch between (Linux). With `find` set, the Info menu
    // gains "Wine prefix…": the prefixes found, the current one ticked, and "Other folder…".
    struct PrefixChoice {
        std::string current;
        std::function<std::vector<voltisk::FoundPrefix>()> find;
        std::function<std::unique_ptr<voltisk::Host>(const std::string& prefix)> open;
        std::function<bool(const std::string&, const std::string&)> same; // one folder?
        std::function<void(const std::string& prefix)> remember;          // the one used last
        std::vector<std::string> placesLookedIn; // the start-up search found nothing: where it looked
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
    // Lets the window work until the action under way has ended.
    void waitForAction();

    voltisk::Session& session() { return m_session; }
    Ui::TMain& form() { return *m_ui; }

    // The start-up sequence, run once before the window is first shown.
    void FormCreate();

    // Page and button handlers, named after their controls.
    void DirectoryLoad();
    void FillPlanes();
    void PageOngletsChange();
    void LoadClick();
    void SpeedButton2Click();
    void VerifClick();
    void LevelDetailClick(int index);
    void BitBtn2Click();
    void RegswChange();
    void EffSpeedClick();
    void SaveSpeedClick();
    void PPSpeedClick();
    void ENbtn1Click();
    void FRbtnClick();
    void MenuFlightPlanClick();
    void PilotPlanClick();
    void MenuItem2Click();
    void MenuItem3Click();
    // Checks each flight plan (paths as the system names them) against the installation, on the
    // worker, into the report pane, which comes to the front.
    void checkFlightPlans(const QStringList& files);
    void checkFlightPlanPaths(const std::vector<std::string>& paths);
    // The prefix menu's entries, made anew each time it opens.
    void fillPrefixMenu();
    void showReportMode();
    void markOutdatedLandscapes();
    void tickAllLandscapes(Qt::CheckState state);
    void focusFirstControlOf(QWidget* page);
    void searchPrefixes();
    // Takes what the search's thread handed over, on the window's thread. Called by name from
    // that thread (Qt then makes the call's event itself) with the result passed under a lock
    // of our own, so that the hand-over is plain to the thread checkers.
    Q_INVOKABLE void takeFoundPrefixes();
    // Runs the start-up again on another prefix, on the worker; the report pane keeps its lines.
    void switchPrefix(const std::string& prefix);
    const std::string& currentPrefix() const { return m_prefixes.current; }
    // Lets the search for Wine prefixes under way end and the menu take what it found.
    void waitForPrefixSearch();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The banner as wide as its label: the picture, then its sky and mountains continued.
    void extendBanner();
    void describeIndicator(QWidget* indicator);
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Flight plans dropped onto the window are checked as if chosen from the menu.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    class WindowInteraction;

    void setUpResizing();
    void setUpDialogs();
    void setUpLooks();
    void setUpStatusBar();
    void setUpControls();
    void setUpListColumns();
    void setUpPrefixMenu();
    void setUpPictures();
    void setUpConnections();
    void applyTexts(bool french);
    void switchLanguage(bool french);
    void applyFirstPage(const voltisk::InstallationFacts& page);
    // The start-up's steps before its readings, and what the window shows of their outcome.
    void prepareStartUp();
    void applyStartUp(const voltisk::StartUpOutcome& outcome);
    void setIndicator(const char* name, bool valid);
    void showReferenceStatus();
    void fitTextRows();
    void pageShown(QWidget* page);

    // Starts `action` on the worker; `done` runs on this thread once it has run to its end (not
    // when it was stopped or failed), to take over what it found. False, and nothing started,
    // while another action runs.
    bool startAction(voltisk::Worker::Action action, std::function<void()> done = {});
    // What an action disables while it runs.
    std::vector<QObject*> actionControls();
    // The window's one way to its host. A running action has the host to itself on the
    // worker's thread: the gate then hands out a host with nothing behind it, whose every call
    // answers "absent" and touches nothing (never a null host, in any build). The controls that
    // reach the host are disabled during actions, so debug builds stop where one asks anyway;
    // Refuse marks the few that stay usable (a click on the banner), which are simply refused.
    enum class WhileBusy { Fault, Refuse };
    voltisk::Host& host(WhileBusy whileBusy = WhileBusy::Fault);
    voltisk::InertHost m_inertHost;

    voltisk::Host* m_host; // the current prefix's host: through host(), or handed to an action
    std::unique_ptr<voltisk::Host> m_ownedHost; // a host made for a prefix chosen from the menu
    voltisk::Settings m_settings;
    voltisk::Session m_session;
    std::vector<std::string> m_lastPilotPlans; // the last pilot's retained plans, found at start
    // The Wine prefixes found, searched on a thread of their own (the search reads other tools'
    // files), never while a menu is open: the menu shows what the last search found.
    std::vector<voltisk::FoundPrefix> m_foundPrefixes;
    std::mutex m_handOverLock;
    std::vector<voltisk::FoundPrefix> m_handedOver; // the last search's result, under the lock
    std::thread m_prefixSearch;
    bool m_searchAgain = false;
    bool m_firstShow = true;
    std::unique_ptr<Ui::TMain> m_ui;
    Dialogs m_dialogs;
    PrefixChoice m_prefixes;
    std::unique_ptr<WindowInteraction> m_interaction;
    std::unique_ptr<ReportPane> m_report;
    QLabel* m_statusPanel0 = nullptr;
    QLabel* m_statusPanel1 = nullptr;
    LayoutFitting m_fitting;
    ActionRunner* m_actions = nullptr;  // the long actions: the worker, their progress and Cancel
    QWidget* m_pageToRebuild = nullptr; // shown during the action: rebuilt once it has ended
};
