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
    // One column of a list as the layout gives it.
    struct Column {
        int width = 0;   // its designed width
        int minimum = 0; // the bounds it is kept within, 0 where none
        int maximum = 0;
        bool sized = false;  // sized to its caption and cells rather than kept at its width
        bool hidden = false; // the item column a list hides: its width and nothing else
    };
    // A list's columns as the layout gives them, from column 0: set on the list at once, and
    // the basis of every later fitting.
    void setColumns(QTreeWidget* list, std::vector<Column> columns);
    // Each column keeps its designed width, widened where its caption or cells need more, or
    // takes what they need where it is sized so; always within its bounds. Where that is wider
    // than the list, long captions wrap onto two lines, their columns back at their designed
    // widths (and once the header has two lines, every caption wider than its column takes
    // them); then columns give back what they hold beyond their need, in proportion. The last
    // column takes what remains.
    void fitColumns(QTreeWidget* list);
    // Fits the lists that are shown; one on a page not shown is fitted when its page is.
    void fitShownLists();
    // Fits the lists left unfitted whose page is now shown.
    void fitListsNowShown();
    // Controls side by side on one row keep their designed places and widths while their texts
    // fit; one that needs more grows, and those after it move along. Across only: a row that
    // closed up on a short screen stays where it is.
    void fitRows(std::initializer_list<std::initializer_list<QWidget*>> rows);
    // One such row, which must end at `limit` (0: anywhere): where it would go past, its
    // controls close up from the right, each keeping a few pixels from the next.
    void fitRow(std::initializer_list<QWidget*> row, int limit);

  private:
    std::map<QTreeWidget*, std::vector<Column>> m_columns; // per list, from column 0
    std::set<QTreeWidget*> m_unfitted;     // on pages not shown since the fonts or texts changed
    QHash<QWidget*, QRect> m_designedRows; // controls on rows fitted to their texts, as designed
};
