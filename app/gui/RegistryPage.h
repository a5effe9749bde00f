#pragma once

#include "app/gui/WindowParts.h"

#include <QObject>
#include <QString>

#include <string>

// The registry page: which of the simulator's branches are exported, into which folder, and
// whether the files' names carry the date.
class RegistryPage : public QObject {
    Q_OBJECT
  public:
    explicit RegistryPage(WindowParts parts);

    // The folder chooser starts at the host's drive C:, its paths converted by the host.
    void followHost();
    // The export's folder where the pilot has not chosen one: the Documents folder found.
    void showDocumentsFolder(const std::string& folder);

    void RegswChange();  // the switch that sets the three others
    void BitBtn2Click(); // "Exporter"

  private:
    WindowParts m_parts;
    QString m_defaultFolder; // the Documents folder last set by default
};
