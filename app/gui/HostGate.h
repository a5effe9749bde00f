#pragma once

#include <functional>
#include <memory>

namespace voltisk {
class Host;      // host/Host.h
class InertHost; // host/InertHost.h
} // namespace voltisk

// The window's one way to its host. A running action has the host to itself on the worker's
// thread: the gate then hands the window's controls a host with nothing behind it, whose every
// call answers "absent" and touches nothing (never a null host, in any build). The controls that
// reach the host are disabled during actions, so debug builds stop where one asks anyway;
// Refuse marks the few that stay usable (a click on the banner), which are simply refused.
class HostGate {
  public:
    enum class WhileBusy { Fault, Refuse };

    // `busy` says whether an action holds the host now.
    HostGate(voltisk::Host& host, std::function<bool()> busy);
    ~HostGate();

    // For a control's own call, on the window's thread.
    voltisk::Host& forControl(WhileBusy whileBusy = WhileBusy::Fault);
    // For the action about to start, which takes it to the worker.
    voltisk::Host& forAction() { return *m_host; }
    // A host made for another prefix: the new one first, then the old one goes, so that nothing
    // points to a destroyed host. Only between actions.
    void replace(std::unique_ptr<voltisk::Host> host);

  private:
    voltisk::Host* m_host;                      // the current prefix's host
    std::unique_ptr<voltisk::Host> m_ownedHost; // a host made for a prefix chosen from the menu
    std::function<bool()> m_busy;
    std::unique_ptr<voltisk::InertHost> m_inertHost;
};
