#pragma once

#include "app/gui/WindowParts.h"

#include <QObject>

class QWidget;

// The three pages that measure when they are shown: the disks' chart, the base directories and
// the aircraft. Each is measured anew on the worker every time it comes to the front.
class InventoryPages : public QObject {
    Q_OBJECT
  public:
    explicit InventoryPages(WindowParts parts);

    // A page has come to the front: measured now, or once the action under way has ended, as a
    // click would have waited for it.
    void pageShown(QWidget* page);
    // Empties the lists (another prefix).
    void clear();

    void PageOngletsChange(); // the disks
    void DirectoryLoad();
    void FillPlanes();

  private:
    WindowParts m_parts;
    QWidget* m_pageToRebuild = nullptr; // shown during the action: rebuilt once it has ended
};
