#pragma once

#include "app/gui/WindowParts.h"
#include "host/FoundPrefix.h"

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QMenu;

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

// The Info menu's "Wine prefix…": the prefixes holding the simulator, searched on a thread of
// their own (the search reads other tools' files), never while a menu is open: the menu shows
// what the last search found.
class PrefixMenu : public QObject {
    Q_OBJECT
  public:
    // `switchTo` runs the window on the host made for the prefix chosen.
    PrefixMenu(WindowParts parts, PrefixChoice& prefixes,
               std::function<void(std::unique_ptr<voltisk::Host>)> switchTo);
    ~PrefixMenu() override;

    // Opens the prefix, once the action under way has ended, and runs the window on it.
    void switchPrefix(const std::string& prefix);
    // The menu's entries, made anew each time it opens.
    void fillPrefixMenu();
    void searchPrefixes();
    // Takes what the search's thread handed over, on the window's thread. Called by name from
    // that thread (Qt then makes the call's event itself) with the result passed under a lock
    // of our own, so that the hand-over is plain to the thread checkers.
    Q_INVOKABLE void takeFoundPrefixes();
    // Lets the search under way end and the menu take what it found.
    void waitForPrefixSearch();

    void MenuPrefixOtherClick();

  private:
    WindowParts m_parts;
    PrefixChoice& m_prefixes;
    std::function<void(std::unique_ptr<voltisk::Host>)> m_switchTo;
    QMenu* m_menu = nullptr;
    std::vector<voltisk::FoundPrefix> m_foundPrefixes;
    std::mutex m_handOverLock;
    std::vector<voltisk::FoundPrefix> m_handedOver; // the last search's result, under the lock
    std::thread m_prefixSearch;
    bool m_searchAgain = false;
};
