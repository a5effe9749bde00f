#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <vector>

// Lets a form laid out at one size follow its container at others, as the anchors of its
// designer did: a child keeps its distances to the container's edges it is anchored to, and a
// child anchored to two opposite edges stretches between them. Children not named keep their
// place at the top left. At the designed size every child has its designed geometry.
class Anchors : public QObject {
  public:
    // `container`'s children are laid out for `designed`, the size the form gives it.
    Anchors(QWidget* container, QSize designed);
    // Records the child's geometry now as its designed one.
    void anchor(QWidget* child, Qt::Edges edges);
    // Where the container is narrower than designed, the child keeps its distance to the right
    // edge: it moves left, or with `shrink` its right end does; wider, it keeps its place.
    void yieldWhenNarrower(QWidget* child, bool shrink = false);
    // Where the container is shorter than designed, its other children (those anchored to the top
    // only) close up row by row, first into the room below the lowest row, then into the gaps
    // between rows, each gap giving in proportion to what it holds beyond a small margin.
    void closeUpRows();
    // Lays the children out for the container's size now.
    void apply();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Item {
        QPointer<QWidget> widget;
        QRect designed;
        Qt::Edges edges;
        bool narrowerOnly = false; // the right edge followed only below the designed width
    };
    QWidget* m_container;
    QSize m_designed;
    std::vector<Item> m_items;
    std::vector<Item> m_rows; // children that close up, with their designed geometry
};
