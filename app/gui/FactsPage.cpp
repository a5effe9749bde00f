/*
 * Fills the page's labels, indicators and logos, and turns its clicks into calls on the host.
 * show() writes the facts it is given, while the click handlers take their folders from the
 * session, so the labels are display only and no path is read back from them. An indicator's state
 * is kept on the widget itself, which lets its spoken description be renewed without the facts.
 */
#include "app/gui/FactsPage.h"

#include "app/gui/WindowTexts.h"

#include "host/Host.h"

#include "app/gui/Pictures.h"
#include "app/gui/QtText.h"
#include "app/startup/ShellActions.h"
#include "ui_TMain.h"

using namespace voltisk;

FactsPage::FactsPage(WindowParts parts) : QObject(&parts.window), m_parts(parts) {
    Ui::TMain& ui = m_parts.ui;
    ui.Version->setText("Version");
    ui.Hangar->setText("Hangar");
    // With this policy a right click emits customContextMenuRequested instead of opening a menu of
    // the widget's own.
    ui.classesE->setContextMenuPolicy(Qt::CustomContextMenu);
    // the three indicators only show
    for (QToolButton* indicator : {ui.ValidCndr, ui.ValidUtil, ui.ValidCndr1}) {
        indicator->setFocusPolicy(Qt::NoFocus);
        // Starts as a cross with a matching description, so the indicators are consistent before
        // show() has run.
        setIndicator(indicator, false);
    }
    ui.Image4->setPixmap(pictures::pixmap("logo-sim", {132, 58}));
    ui.Image5->setPixmap(pictures::pixmap("logo-club", {126, 39}));
    ui.LinkBuyPlanes->setIcon(QIcon(pictures::pixmap("logo-sim", {100, 44})));
    ui.LinkBuyPlanes->setStyleSheet("background: white;");
    ui.SpeedButton4->setIcon(pictures::icon("folder-magnifier"));
    ui.SpeedButton5->setIcon(pictures::icon("folder-magnifier"));
    ui.SpeedButton6->setIcon(pictures::icon("link"));
    ui.SpeedButton7->setIcon(pictures::icon("link"));
}

void FactsPage::show(const InstallationFacts& page) {
    Ui::TMain& ui = m_parts.ui;
    // "---" where nothing was found, as for every other fact (the form's own captions are its
    // designer's placeholders, no facts)
    ui.RepCondor2->setText(q(page.installDir.value_or("---")));
    ui.RepUtil->setText(q(page.userDir.value_or("---")));
    ui.Langue->setText(q(page.simulatorLanguage.value_or("---")));
    ui.Pilote->setText(q(page.lastPilot.value_or("---")));
    ui.Vercn->setText(q(page.simulatorVersion));
    ui.VerHangar->setText(q(page.hangarVersion));
    ui.lienCndr->setText(q(page.iconLink));
    setIndicator(ui.ValidCndr, page.installDirFound);
    setIndicator(ui.ValidUtil, page.userDirFound);
    setIndicator(ui.ValidCndr1, page.iconLinkFound);
    // Buttons 4 and 6 act on the installation's folder, 5 and 7 on the pilot's, so each pair
    // follows its own flag: one folder can be missing while the other's buttons stay usable.
    ui.SpeedButton4->setEnabled(page.installActionsEnabled);
    ui.SpeedButton6->setEnabled(page.installActionsEnabled);
    ui.SpeedButton5->setEnabled(page.userActionsEnabled);
    ui.SpeedButton7->setEnabled(page.userActionsEnabled);
}

void FactsPage::showGeneration(const SimulatorProfile& profile) {
    const QString logo = q("logo-sim" + std::string(profile.pictureSuffix));
    m_parts.ui.Image4->setPixmap(pictures::pixmap(logo, {132, 58}));
    m_parts.ui.LinkBuyPlanes->setIcon(QIcon(pictures::pixmap(logo, {100, 44})));
}

void FactsPage::setIndicator(QWidget* indicator, bool valid) {
    // The cast is unchecked: callers must pass a QToolButton, as the three indicators are.
    static_cast<QToolButton*>(indicator)->setIcon(pictures::icon(valid ? "tick" : "cross"));
    // Stored before describeIndicator() runs, which reads this property to choose its text; the
    // other way round it would describe the previous state.
    indicator->setProperty("valid", valid);
    describeIndicator(indicator);
}

// Needed after a change of the interface language: the descriptions are fixed text once set, and
// this words them again from the stored states.
void FactsPage::describeIndicators() {
    for (QWidget* indicator : {m_parts.ui.ValidCndr, m_parts.ui.ValidUtil, m_parts.ui.ValidCndr1})
        describeIndicator(indicator);
}

void FactsPage::describeIndicator(QWidget* indicator) {
    // what the tick or the cross says, for a screen reader
    const bool valid = indicator->property("valid").toBool();
    indicator->setAccessibleDescription(
        sayQ(valid ? WindowText::Found : WindowText::Missing, m_parts.session.french()));
}

void FactsPage::SpeedButton4Click() {
    openInExplorer(m_parts.host(), m_parts.session.InstallDir);
}

void FactsPage::SpeedButton5Click() {
    openInExplorer(m_parts.host(), m_parts.session.UserDir);
}

void FactsPage::ClassesEContextMenu() {
    // the page stays usable while an action runs: the host is the action's then
    openInExplorer(m_parts.host(HostGate::WhileBusy::Refuse), m_parts.session.InstallDir);
}

void FactsPage::SpeedButton6Click() {
    createShortcut(true);
}

void FactsPage::SpeedButton7Click() {
    createShortcut(false);
}

// A result that holds something is the error's text and goes into a message box; success shows
// nothing.
void FactsPage::createShortcut(bool forInstallDir) {
    if (auto error = createDesktopShortcut(m_parts.host(), m_parts.session, forInstallDir))
        m_parts.dialogs.message(q(*error));
}

void FactsPage::LinkBuyPlanesClick() {
    m_parts.host().openInShell(m_parts.settings.shopPageUrl, "");
}
