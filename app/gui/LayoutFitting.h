#pragma once

#include <QHash>
#include <QRect>

#include <initializer_list>
#include <map>
#include <set>
#include <vector>

class QTreeWidget;
class QWidget;

// Fits the window's rows and lists to the texts the fonts at hand draw (fonts differ from one
// desktop to another, and French texts are longer), keeping the layout's places and widths
// wherever the texts fit.
class LayoutFitting {
  public:
    // A list's column widths as the layout gives them, from column 0: set on the list at once,
    // and the floor of every later fitting.
    void setColumnWidths(QTreeWidget* list, std::vector<int> widths);
    // Each column gets what its title and cells need, at least its layout width; when that is
    // wider than the list, columns give back what they hold beyond their need, in proportion.
    void fitColumns(QTreeWidget* list);
    // Fits the lists that are shown; one on a page not shown is fitted when its page is.
    void fitShownLists();
    // Fits the lists left unfitted whose page is now shown.
    void fitListsNowShown();
    // Controls side by side on one row keep their designed places and widths while their texts
    // fit; one that needs more grows, and those after it move along. Across only: a row that
    // closed up on a short screen stays where it is.
    void fitRows(std::initializer_list<std::initializer_list<QWidget*>> rows);

  private:
    std::map<QTreeWidget*, std::vector<int>> m_layoutWidths; // per list, from column 0
    std::set<QTreeWidget*> m_unfitted;     // on pages not shown since the fonts or texts changed
    QHash<QWidget*, QRect> m_designedRows; // controls on rows fitted to their texts, as designed
};
