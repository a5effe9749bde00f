/*
 * Passes the areas' long actions to the one shared runner, each started with the host that the
 * gate gives for actions.
 */
#include "app/gui/WindowParts.h"

#include "app/gui/ActionRunner.h"

using namespace voltisk;

bool WindowParts::startAction(Worker::Action action, std::function<void()> done) const {
    return actions.start(hosts.forAction(), std::move(action), std::move(done));
}

bool WindowParts::actionRunning() const {
    return actions.running();
}

void WindowParts::afterAction(std::function<void()> step) const {
    actions.afterEnd(std::move(step));
}
