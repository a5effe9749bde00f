#pragma once

#include "app/gui/WindowParts.h"

#include <QFileDialog>

class QWidget;

// The dialogs a test has not given: Qt's own, over `parent`.
void fillInPlatformDialogs(QWidget& parent, WindowDialogs& dialogs);

// A file or folder dialog as the window opens it: the system's where there is one (Windows, but
// under Wine), else Qt's own, wide enough for its columns' names, sizes and dates, in the interface's
// language (see speakQtIn). `hidden`: hidden folders listed too, as Wine prefixes are.
void prepareFileDialog(QFileDialog& dialog, bool hidden = false);

// Qt's own words (the dialogs' "Look in:", "File name:", "Cancel") in the interface's language:
// the French translations of the system's Qt (Debian's qt6-translations-l10n), or those the
// Windows build carries. Returns whether French was found where asked.
bool speakQtIn(bool french);
