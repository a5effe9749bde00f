/*
 * Rebuilds the Info menu's entries from the installations found, and passes a click on another
 * generation to the callback given at construction. The action group is the entries' parent, so
 * deleting it also takes them out of the menu.
 */
#include "app/gui/InstallationMenu.h"

#include "app/gui/QtText.h"
#include "ui_TMain.h"

#include <QActionGroup>
#include <QMenu>

using namespace voltisk;

InstallationMenu::InstallationMenu(WindowParts parts, std::function<void(Generation)> switchTo)
    : QObject(&parts.window), m_parts(parts), m_switchTo(std::move(switchTo)) {}

void InstallationMenu::show(const std::vector<FoundInstallation>& found, Generation shown) {
    // the entries and their group go together; the one shown stays ticked when clicked again
    delete std::exchange(m_group, nullptr);
    // These pointers died with the group; left here, entries() would hand them out.
    m_entries.clear();
    delete std::exchange(m_separator, nullptr);
    if (!listsGenerations(found)) return;
    QMenu* info = m_parts.ui.MenuItem1;
    QAction* before = m_parts.ui.MenuFlightPlan;
    m_group = new QActionGroup(info);
    for (const FoundInstallation& f : found) {
        auto* entry = new QAction(q(installationTitle(f)), m_group);
        entry->setObjectName(QString("MenuSimulator%1").arg(static_cast<int>(f.generation)));
        entry->setCheckable(true);
        entry->setChecked(f.generation == shown);
        // Copied because f refers to the caller's list, which need not outlive this call, while
        // the click comes later.
        const Generation generation = f.generation;
        connect(entry, &QAction::triggered, this, [this, generation] { MenuSimulatorClick(generation); });
        info->insertAction(before, entry);
        m_entries.push_back(entry);
    }
    m_separator = info->insertSeparator(before);
}

void InstallationMenu::MenuSimulatorClick(Generation generation) {
    if (generation != m_parts.session.Simulator) m_switchTo(generation);
}
