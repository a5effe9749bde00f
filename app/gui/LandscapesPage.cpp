/*
 * Lists the landscapes with tick boxes, compares each with a reference list and verifies the
 * ticked ones. LoadClick fills the list and m_rows together; a list item leads back to its row
 * through rowOf(), so the two must be replaced or emptied together. Long work runs through
 * startAction on a copy of the session, and a second function brings its results back into the
 * window. On a change of installation, keepTicks must run while the old landscapes are still
 * listed, before clear(); listAgain then loads the new ones and restores ticks by name.
 */
#include "app/gui/LandscapesPage.h"

#include "app/gui/UiTexts.h"
#include "app/gui/WindowTexts.h"

#include "host/Host.h"

#include "app/gui/LayoutFitting.h"
#include "app/gui/ListColumns.h"
#include "app/gui/Pictures.h"
#include "app/gui/QtText.h"
#include "landscapes/Catalogue.h"
#include "landscapes/Reference.h"
#include "landscapes/Verification.h"
#include "ui_TMain.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>

using namespace voltisk;

LandscapesPage::LandscapesPage(WindowParts parts) : QObject(&parts.window), m_parts(parts) {
    Ui::TMain& ui = m_parts.ui;
    // Space on a row ticks it
    ui.ListScenes->installEventFilter(this);
    // tick all, tick none: in the list's context menu, and their keys while it has the focus
    ui.ListScenes->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const auto& [name, keys, state] :
         {std::tuple{"TickAll", QKeySequence("Ctrl+A"), Qt::Checked},
          std::tuple{"TickNone", QKeySequence("Ctrl+Shift+A"), Qt::Unchecked}}) {
        auto* tick = new QAction(ui.ListScenes);
        tick->setObjectName(name);
        tick->setShortcut(keys);
        tick->setShortcutContext(Qt::WidgetShortcut);
        tick->setShortcutVisibleInContextMenu(true);
        // The state is copied into the function, which runs long after the loop's variables are
        // gone.
        connect(tick, &QAction::triggered, this, [this, state = state] { tickAllLandscapes(state); });
        ui.ListScenes->addAction(tick);
    }
    // the verification's option on the arrow of its button: the page's row has no room beside it
    auto* options = new QMenu(ui.SpeedButton3);
    options->setObjectName("VerifyOptions");
    options->setToolTipsVisible(true);
    options->addAction(ui.CheckContents);
    ui.SpeedButton3->setMenu(options);
    // The group's title follows the box at once, as it is chosen from the box itself; the
    // session's setting changes in CheckContentsToggle, after the action under way.
    connect(ui.CheckContents, &QAction::toggled, this,
            [this] { showContentCheck(m_parts.session.french()); });
    ui.SpeedButton3->installEventFilter(this);
    ui.Link2CondorUpdater->setIcon(QIcon(pictures::pixmap("logo-club", {86, 28})));
    ui.SpeedButton1->setIcon(pictures::icon("magnifier-plus"));
    ui.SpeedButton2->setIcon(pictures::icon("download"));
    ui.SpeedButton3->setIcon(pictures::icon("checklist"));
}

bool LandscapesPage::eventFilter(QObject* watched, QEvent* event) {
    Ui::TMain& ui = m_parts.ui;
    if (watched == ui.ListScenes && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        if (QTreeWidgetItem* row = ui.ListScenes->currentItem())
            row->setCheckState(0, row->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        // The key stops here even with no current row: passed on, the list's own handling of Space
        // could turn the tick back again.
        return true;
    }
    if (watched == ui.SpeedButton3 && event->type() == QEvent::KeyPress) {
        // the arrow of a split button opens with Alt+Down or F4, as on Windows
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier) ||
            (key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier)) {
            ui.SpeedButton3->showMenu();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void LandscapesPage::showReferenceStatus() {
    m_parts.referenceStatus.setText(q(referenceStatusLine(m_parts.host(), m_parts.session)));
}

void LandscapesPage::LoadClick() {
    if (m_parts.actionRunning()) return;
    m_parts.ui.ListScenes->setSelectionMode(QAbstractItemView::SingleSelection);
    // the rows, and the landscapes' links and sizes they were made with
    // the rows, and the landscapes' links and sizes they were made with
    struct Found {
        std::vector<CatalogueRow> rows;
        Session session;
    };
    auto found = std::make_shared<Found>(Found{{}, m_parts.session});
    m_parts.startAction([found](Host& host, Report&,
                                Interaction& ui) { found->rows = listLandscapes(host, found->session, ui); },
                        [this, found] {
                            QTreeWidget* list = m_parts.ui.ListScenes;
                            m_parts.session.InfoScenery = std::move(found->session.InfoScenery);
                            m_rows = std::move(found->rows);
                            m_form = {m_parts.session.french()};
                            fillList(list, catalogueColumns(), m_rows, m_form, true);
                            // Ticks are restored by name, since another installation may list
                            // other landscapes: with A and B to tick and only B listed, B is
                            // ticked and A is dropped. The reset keeps a later plain reload from
                            // ticking them again.
                            if (m_toTick) {
                                for (int i = 0; i < list->topLevelItemCount(); ++i)
                                    if (m_toTick->count(s(list->topLevelItem(i)->text(1))))
                                        list->topLevelItem(i)->setCheckState(0, Qt::Checked);
                                m_toTick.reset();
                            }
                            // Marked before the fitting, because bold text can widen a reference
                            // cell.
                            markOutdatedLandscapes();
                            keepSorted(list);
                            m_parts.fitting.fitColumns(list);
                        });
}

void LandscapesPage::SpeedButton2Click() {
    // whether the page was downloaded and written, the table read from it, and the status line
    struct Found {
        bool written = false;
        Session session;
        std::string status;
    };
    auto found = std::make_shared<Found>(Found{false, m_parts.session, {}});
    m_parts.startAction(
        [found, url = m_parts.settings.referenceListUrl()](Host& host, Report&, Interaction& ui) {
            found->written = downloadReference(host, found->session, ui, url, &found->status);
        },
        [this, found] {
            if (!found->written) {
                // a page without a readable row: said in the status line, the old page kept
                if (!found->status.empty()) m_parts.referenceStatus.setText(q(found->status));
                return;
            }
            // The new table goes into the session first, as referenceCell and outdatedReason are
            // given the session; then m_rows is updated, from which showReferenceColumn writes the
            // cells.
            m_parts.session.AllScenesRef = std::move(found->session.AllScenesRef);
            showReferenceStatus();
            // the rows listed already take their reference versions from the new list
            QTreeWidget* list = m_parts.ui.ListScenes;
            for (CatalogueRow& row : m_rows)
                row.reference = referenceCell(m_parts.session, row.name);
            showReferenceColumn();
            markOutdatedLandscapes();
            if (list->topLevelItemCount() > 0) m_parts.fitting.fitColumns(list);
        });
}

// The rows go with the items, so no row number leads to an old landscape. The ticks kept per
// installation remain, for listAgain.
void LandscapesPage::clear() {
    m_parts.ui.ListScenes->clear();
    m_rows.clear();
}

namespace {
// The catalogue's column of the reference versions, and its place in the list (after the tick).
const Column<CatalogueRow>& referenceColumn() {
    const Columns<CatalogueRow> columns = catalogueColumns();
    return *std::find_if(columns.begin(), columns.end(),
                         [](const auto& column) { return column.key == "referenceVersion"; });
}
int referenceColumnInList() {
    // The place in the table, plus one for the tick column: index 3 of the table is column 4 of
    // the list. It is a difference of addresses, so both calls must give the same table in memory.
    return static_cast<int>(&referenceColumn() - catalogueColumns().data()) + 1;
}
} // namespace

void LandscapesPage::showReferenceColumn() {
    QTreeWidget* list = m_parts.ui.ListScenes;
    const int column = referenceColumnInList();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        // The item's own row number is used, not its place i, which changes when the list is
        // sorted; a number past the end of m_rows is skipped.
        if (rowOf(item) < m_rows.size())
            item->setText(column, q(cellText(referenceColumn().cell(m_rows[rowOf(item)], m_form))));
    }
}

std::set<std::string> LandscapesPage::tickedNames() const {
    std::set<std::string> names;
    const QTreeWidget* list = m_parts.ui.ListScenes;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
            names.insert(s(list->topLevelItem(i)->text(1)));
    return names;
}

void LandscapesPage::keepTicks(const std::string& installation) {
    // An unfilled list says nothing of the pilot's choice, so ticks kept earlier are not
    // overwritten by an empty set.
    if (m_parts.ui.ListScenes->topLevelItemCount() == 0) return; // nothing listed, nothing ticked
    m_lastTicked = tickedNames();
    m_kept[installation] = m_lastTicked;
}

void LandscapesPage::listAgain(const std::string& installation) {
    const auto kept = m_kept.find(installation);
    // A kept set wins even when empty. With A and B ticked on the first installation and nothing
    // kept for the second, A and B are to be ticked there; once the second is left with its rows
    // listed and none ticked, it comes back with none ticked.
    m_toTick = kept != m_kept.end() ? kept->second : m_lastTicked;
    // LoadClick returns at once while an action runs, so the call is put off until the action has
    // ended.
    m_parts.afterAction([this] { LoadClick(); });
}

void LandscapesPage::tickAllLandscapes(Qt::CheckState state) {
    QTreeWidget* list = m_parts.ui.ListScenes;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setCheckState(0, state);
}

void LandscapesPage::markOutdatedLandscapes() {
    QTreeWidget* list = m_parts.ui.ListScenes;
    const QBrush plain = list->palette().text();
    const int column = referenceColumnInList();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (rowOf(item) >= m_rows.size()) continue;
        // Without a reason, the properties below are set back to plain, so the marks can be
        // renewed after a new reference list without refilling the rows.
        const std::optional<std::string> reason = outdatedReason(m_parts.session, m_rows[rowOf(item)]);
        QFont font = item->font(column);
        font.setBold(reason.has_value());
        item->setFont(column, font);
        item->setForeground(column, reason ? QBrush(QColor(0xb3, 0x4d, 0x00)) : plain); // a dark orange
        item->setToolTip(column, reason ? q(*reason) : QString());
        item->setData(column, Qt::AccessibleDescriptionRole, reason ? q(*reason) : QString());
    }
}

void LandscapesPage::VerifClick() {
    std::vector<VerifyRow> rows;
    QTreeWidget* list = m_parts.ui.ListScenes;
    // The list is read before the action starts: rows and session are copies from the moment of
    // the click, so later ticks and settings don't reach this verification. Unticked rows go along
    // too, marked false.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        rows.push_back({item->checkState(0) == Qt::Checked, s(item->text(1))});
    }
    m_parts.startAction(
        [rows = std::move(rows), session = m_parts.session](Host& host, Report& report, Interaction& ui) {
            verifyLandscapes(host, session, report, ui, rows);
        });
}

void LandscapesPage::LevelDetailClick(int index) {
    // the verification under way keeps its level
    m_parts.afterAction([this, index] { setDetailLevel(m_parts.session, index + 1); });
}

void LandscapesPage::showContentCheck(bool french) {
    Ui::TMain& ui = m_parts.ui;
    // the details' group, beside the button, has room for it
    ui.LevelDetail->setTitle(ui.CheckContents->isChecked()
                                 ? sayQ(WindowText::DetailsWithContents, french)
                                 : q(voltisk::uiText("LevelDetail", voltisk::UiProperty::Caption, french)));
}

void LandscapesPage::CheckContentsToggle(bool on) {
    // the verification under way keeps its checks
    m_parts.afterAction([this, on] { m_parts.session.CheckContents = on; });
}

void LandscapesPage::Link2CondorUpdaterClick() {
    m_parts.host().openInShell(m_parts.settings.updaterPageUrl, "");
}
