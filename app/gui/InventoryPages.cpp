/*
 * Fills three pages with what is measured when they come to the front. Showing a page either
 * starts its measurement or, while an action runs, leaves the page waiting in m_pageToRebuild
 * until that action ends. A measurement goes through startAction as two functions: the first
 * gathers results through the host from a copy of the session, the second puts them into the
 * widgets. A shared pointer held by both carries the results across.
 */
#include "app/gui/InventoryPages.h"

#include "host/Host.h"

#include "app/gui/ActionRunner.h"
#include "app/gui/DiskChartView.h"
#include "app/gui/LayoutFitting.h"
#include "app/gui/ListColumns.h"
#include "app/gui/QtText.h"
#include "inventory/Inventories.h"
#include "ui_TMain.h"

#include <QHeaderView>

using namespace voltisk;

InventoryPages::InventoryPages(WindowParts parts) : QObject(&parts.window), m_parts(parts) {
    // Each action begins with no page waiting, so what its end finds was shown during that same
    // action.
    connect(&m_parts.actions, &ActionRunner::started, this, [this] { m_pageToRebuild = nullptr; });
    connect(&m_parts.actions, &ActionRunner::ended, this, [this] {
        // a page shown during the action is rebuilt now, as a click on it would have waited
        QWidget* page = std::exchange(m_pageToRebuild, nullptr);
        // Rebuilt only if still in front: with Disks and then Planes shown during one action,
        // Planes is the one remembered, and if the pilot has since gone to a page not measured
        // here, nothing starts.
        if (page && page == m_parts.ui.PageOnglets->currentWidget()) pageShown(page);
    });
}

void InventoryPages::pageShown(QWidget* page) {
    Ui::TMain& ui = m_parts.ui;
    if (page != ui.Disks && page != ui.Directories && page != ui.Planes) return;
    if (m_parts.actionRunning()) {
        m_pageToRebuild = page;
        return;
    }
    if (page == ui.Disks) PageOngletsChange();
    if (page == ui.Directories) DirectoryLoad();
    if (page == ui.Planes) FillPlanes();
}

void InventoryPages::clear() {
    m_parts.ui.ListRepertoires->clear();
    m_parts.ui.ListPlanes->clear();
}

void InventoryPages::DirectoryLoad() {
    if (m_parts.actionRunning()) return;
    // The paths are already in the session, so they are shown before the rows are gathered.
    m_parts.ui.RepertUtil->setText(q(m_parts.session.UserDir));
    m_parts.ui.RepertInst->setText(q(m_parts.session.InstallDir));
    // the rows, and the form their cells are written in (the regional separator is the host's)
    auto found = std::make_shared<std::pair<std::vector<DirectoryRow>, CellForm>>();
    m_parts.startAction(
        [found, session = m_parts.session](Host& host, Report&, Interaction&) {
            found->first = directoryRows(host, session);
            found->second = {session.french(), host.regional().decimalSeparator};
        },
        [this, found] {
            fillList(m_parts.ui.ListRepertoires, directoryColumns(), found->first, found->second);
            // Fitted after the filling, since the widths depend on the cells.
            m_parts.fitting.fitColumns(m_parts.ui.ListRepertoires);
        });
}

void InventoryPages::FillPlanes() {
    auto found = std::make_shared<std::pair<std::vector<AircraftRow>, CellForm>>();
    m_parts.startAction(
        [found, session = m_parts.session](Host& host, Report&, Interaction&) {
            found->first = planeRows(host, session);
            found->second = {session.french(), host.regional().decimalSeparator};
        },
        [this, found] {
            QTreeWidget* list = m_parts.ui.ListPlanes;
            fillList(list, aircraftColumns(), found->first, found->second);
            // kept in the table's order (the blank item column) until the pilot sorts by another
            keepSorted(list);
            m_parts.fitting.fitColumns(list);
        });
}

void InventoryPages::PageOngletsChange() {
    // the chart, and the landscapes' links and sizes it measured them with
    auto found = std::make_shared<std::pair<DiskChart, Session>>(DiskChart{}, m_parts.session);
    m_parts.startAction([found](Host& host, Report&,
                                Interaction& ui) { found->first = measureDisks(host, found->second, ui); },
                        [this, found] {
                            // Just this field returns from the copy, so whatever else changed in
                            // the window's session meanwhile stands.
                            m_parts.session.InfoScenery = std::move(found->second.InfoScenery);
                            const DiskChart& chart = found->first;
                            std::vector<DiskChartView::Drive> drives;
                            // The chart's lists run in parallel: entry k of each concerns the same
                            // drive, so each needs at least as many entries as DriveTable.
                            for (size_t k = 0; k < chart.DriveTable.size(); ++k)
                                drives.push_back({chart.simulatorUse[k].y, chart.usedSpace[k].y,
                                                  chart.capacity[k].y,
                                                  QString::fromStdString(chart.capacity[k].label)});
                            m_parts.ui.OccupationDisks->setDrives(std::move(drives));
                        });
}
