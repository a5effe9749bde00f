/*
 * Records each child's designed geometry once and works out placements from that record, so
 * repeated resizes don't add up rounding errors. The container's Resize events reach apply()
 * through the event filter; it closes up the rows first, then places the anchored children.
 * Children must be registered while they still have their designed geometry, and closeUpRows()
 * belongs after the anchor calls, since it takes the direct children not yet listed.
 */
#include "app/gui/Anchors.h"

#include <QEvent>

#include <algorithm>
#include <map>

Anchors::Anchors(QWidget* container, QSize designed)
    : QObject(container), m_container(container), m_designed(designed) {
    container->installEventFilter(this);
}

void Anchors::anchor(QWidget* child, Qt::Edges edges) {
    m_items.push_back({child, child->geometry(), edges});
}

void Anchors::yieldWhenNarrower(QWidget* child, bool shrink) {
    m_items.push_back({child, child->geometry(),
                       shrink ? Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge : Qt::TopEdge | Qt::RightEdge,
                       true});
}

void Anchors::closeUpRows() {
    for (QWidget* child : m_container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const bool anchored = std::any_of(m_items.begin(), m_items.end(),
                                          [child](const Item& item) { return item.widget == child; });
        if (!anchored) m_rows.push_back({child, child->geometry(), Qt::LeftEdge | Qt::TopEdge});
    }
}

void Anchors::apply() {
    const int wide = m_container->width() - m_designed.width();
    const int dh = m_container->height() - m_designed.height();
    if (!m_rows.empty()) {
        // rows by their designed top, each with its lowest bottom
        std::map<int, int> rows;
        for (const Item& item : m_rows)
            rows[item.designed.top()] = std::max(rows[item.designed.top()], item.designed.bottom() + 1);
        constexpr int kMargin = 2;
        std::vector<std::pair<int, int>> list(rows.begin(), rows.end());
        std::vector<int> slack(list.size(), 0); // room that row i's gap to the next can give
        int total = 0;
        for (size_t i = 0; i + 1 < list.size(); ++i) {
            // The bottom is one past the row's last pixel: a bottom of 30 and a next top of 42
            // give 42 - 30 - 2 = 10. Overlapping rows give 0 and so move up together.
            slack[i] = std::max(0, list[i + 1].first - list[i].second - kMargin);
            total += slack[i];
        }
        int lowest = 0;
        for (const auto& row : list)
            lowest = std::max(lowest, row.second);
        // Only what the room below the lowest row can't absorb: 20 too short, with a designed
        // height of 200 and a lowest bottom of 190, needs 20 - 8 = 12. A taller container needs 0,
        // which puts the rows back at their designed tops.
        int needed = std::max(0, -dh - std::max(0, m_designed.height() - lowest - kMargin));
        needed = std::min(needed, total);
        std::map<int, int> shift; // designed top of a row -> how far it moves up
        int moved = 0, given = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            shift[list[i].first] = moved;
            if (i + 1 < list.size() && total > 0) {
                // Differences of running totals make the rounded shares add up to exactly
                // `needed`: for 12 over gaps of 10 and 20 they are 12 * 10 / 30 = 4 and 12 * 30 /
                // 30 - 4 = 8.
                const int share =
                    static_cast<int>(static_cast<long long>(needed) * (given + slack[i]) / total) -
                    static_cast<int>(static_cast<long long>(needed) * given / total);
                given += slack[i];
                moved += share;
            }
        }
        for (const Item& item : m_rows)
            if (item.widget)
                item.widget->move(item.designed.topLeft() - QPoint(0, shift[item.designed.top()]));
    }
    for (const Item& item : m_items) {
        if (!item.widget) continue;
        QRect r = item.designed;
        const int dw = item.narrowerOnly ? std::min(0, wide) : wide;
        const bool left = item.edges & Qt::LeftEdge, right = item.edges & Qt::RightEdge;
        const bool top = item.edges & Qt::TopEdge, bottom = item.edges & Qt::BottomEdge;
        if (left && right)
            r.setWidth(r.width() + dw);
        else if (right)
            r.translate(dw, 0);
        if (top && bottom)
            r.setHeight(r.height() + dh);
        else if (bottom)
            r.translate(0, dh);
        item.widget->setGeometry(r);
    }
}

bool Anchors::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_container && event->type() == QEvent::Resize) apply();
    return QObject::eventFilter(watched, event);
}
