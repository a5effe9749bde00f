/*
 * Asks `busy` afresh at each forControl() call, so a control should fetch its host for each use
 * and not keep the reference.
 */
#include "app/gui/HostGate.h"

#include "host/InertHost.h"

#include <QtGlobal>

using namespace voltisk;

HostGate::HostGate(Host& host, std::function<bool()> busy)
    : m_host(&host), m_busy(std::move(busy)), m_inertHost(std::make_unique<InertHost>()) {}

HostGate::~HostGate() = default;

Host& HostGate::forControl(WhileBusy whileBusy) {
    if (!m_busy()) return *m_host;
    Q_ASSERT_X(whileBusy == WhileBusy::Refuse, "HostGate::forControl",
               "a control that reaches the host is enabled during an action");
    (void)whileBusy;
    return *m_inertHost;
}

void HostGate::replace(std::unique_ptr<Host> host) {
    // Taken before the move, which leaves `host` null.
    m_host = host.get();
    m_ownedHost = std::move(host);
}
