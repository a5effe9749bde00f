#include "app/gui/InstallationMenu.h"

#include "app/gui/QtText.h"
#include "ui_TMain.h"

#include <QMenu>

using namespace voltisk;

InstallationMenu::InstallationMenu(WindowParts parts, std::function<void(Generation)> switchTo)
    : QObject(&parts.window), m_parts(parts), m_switchTo(std::move(switchTo)) {}

void InstallationMenu::show(const std::vector<FoundInstallation>& found, Generation shown) {
    for (QAction* entry : m_entries)
        delete entry;
    m_entries.clear();
    delete std::exchange(m_separator, nullptr);
    // a machine with Condor 2 alone keeps the menu it always had
    const bool beyondCondor2 = std::any_of(found.begin(), found.end(), [](const FoundInstallation& f) {
        return f.generation != Generation::Condor2;
    });
    if (!beyondCondor2) return;
    QMenu* info = m_parts.ui.MenuItem1;
    QAction* before = m_parts.ui.MenuFlightPlan;
    for (const FoundInstallation& f : found) {
        auto* entry = new QAction(q(installationTitle(f)), info);
        entry->setObjectName(QString("MenuSimulator%1").arg(static_cast<int>(f.generation)));
        entry->setCheckable(true);
        entry->setChecked(f.generation == shown);
        const Generation generation = f.generation;
        connect(entry, &QAction::triggered, this, [this, generation] { MenuSimulatorClick(generation); });
        info->insertAction(before, entry);
        m_entries.push_back(entry);
    }
    m_separator = info->insertSeparator(before);
}

void InstallationMenu::MenuSimulatorClick(Generation generation) {
    if (generation == m_parts.session.Simulator) {
        // the entry stays ticked: it is the one shown
        for (QAction* entry : m_entries)
            entry->setChecked(entry->objectName().endsWith(QString::number(static_cast<int>(generation))));
        return;
    }
    m_switchTo(generation);
}
