#include "app/gui/PrefixMenu.h"

#include "app/gui/WindowTexts.h"

#include "host/Host.h"

#include "app/gui/ActionRunner.h"
#include "app/gui/QtText.h"
#include "ui_TMain.h"

#include <QCoreApplication>
#include <QMenu>

using namespace voltisk;

PrefixMenu::PrefixMenu(WindowParts parts, PrefixChoice& prefixes,
                       std::function<void(std::unique_ptr<Host>)> switchTo)
    : QObject(&parts.window), m_parts(parts), m_prefixes(prefixes), m_switchTo(std::move(switchTo)) {
    if (!m_prefixes.find || !m_prefixes.open) return;
    Ui::TMain& ui = m_parts.ui;
    m_menu = new QMenu("Wine prefix…", &m_parts.window);
    m_menu->setObjectName("MenuPrefix");
    ui.MenuItem1->insertMenu(ui.MenuFlightPlan, m_menu);
    ui.MenuItem1->insertSeparator(ui.MenuFlightPlan);
    m_menu->addSeparator();
    auto* other = m_menu->addAction("Other folder…");
    other->setObjectName("MenuPrefixOther"); // wired with the window's other controls
    // The menu shows what a search found before it opened: a search run while it opens (an
    // event loop inside its aboutToShow) let the release of the opening click, or the Return
    // meant for the entry, land on entries put in under the pointer.
    connect(m_menu, &QMenu::aboutToShow, this, &PrefixMenu::fillPrefixMenu);
    connect(ui.MenuItem1, &QMenu::aboutToHide, this, &PrefixMenu::searchPrefixes); // fresh next time
    searchPrefixes();
}

PrefixMenu::~PrefixMenu() {
    if (m_prefixSearch.joinable()) m_prefixSearch.join(); // what it posts goes with the window
}

void PrefixMenu::MenuPrefixOtherClick() {
    const QString folder =
        m_parts.dialogs.chooseFolder(sayQ(WindowText::AnotherPrefixFolder, m_parts.session.french()));
    if (!folder.isEmpty()) switchPrefix(s(folder));
}

void PrefixMenu::searchPrefixes() {
    if (m_prefixSearch.joinable()) {
        m_searchAgain = true; // once the one under way has ended
        return;
    }
    m_prefixSearch = std::thread([this, find = m_prefixes.find] {
        std::vector<FoundPrefix> found = find();
        {
            std::lock_guard lock(m_handOverLock);
            m_handedOver = std::move(found);
        }
        QMetaObject::invokeMethod(this, "takeFoundPrefixes", Qt::QueuedConnection);
    });
}

void PrefixMenu::takeFoundPrefixes() {
    if (m_prefixSearch.joinable()) m_prefixSearch.join();
    {
        std::lock_guard lock(m_handOverLock);
        m_foundPrefixes = std::move(m_handedOver);
        m_handedOver.clear();
    }
    if (m_menu && !m_menu->isVisible()) fillPrefixMenu(); // an open menu takes them when it opens next
    if (std::exchange(m_searchAgain, false)) searchPrefixes();
}

void PrefixMenu::waitForPrefixSearch() {
    while (m_prefixSearch.joinable() || m_searchAgain) {
        if (m_prefixSearch.joinable()) m_prefixSearch.join();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
}

void PrefixMenu::fillPrefixMenu() {
    if (!m_menu) return;
    for (QAction* action : m_menu->actions())
        if (action->property("prefix").isValid()) delete action;
    QAction* before = m_menu->actions().value(0);
    for (const FoundPrefix& p : m_foundPrefixes) {
        auto* action = new QAction(
            q(p.path + "   (" + p.tool + (p.installDir.empty() ? "" : ", " + p.installDir) + ")"), m_menu);
        action->setProperty("prefix", q(p.path));
        action->setCheckable(true);
        action->setChecked(m_prefixes.same ? m_prefixes.same(p.path, m_prefixes.current)
                                           : p.path == m_prefixes.current);
        const std::string path = p.path;
        connect(action, &QAction::triggered, this, [this, path] { switchPrefix(path); });
        m_menu->insertAction(before, action);
    }
}

void PrefixMenu::switchPrefix(const std::string& prefix) {
    // the action works on the current host until its end
    m_parts.afterAction([this, prefix] {
        std::unique_ptr<Host> opened = m_prefixes.open(prefix);
        if (!opened) return;
        m_prefixes.current = prefix;
        m_prefixes.placesLookedIn.clear();
        if (m_prefixes.remember) m_prefixes.remember(prefix);
        m_switchTo(std::move(opened));
    });
}
