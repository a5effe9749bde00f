#pragma once

#include "app/gui/WindowParts.h"

class QWidget;

// The dialogs a test has not given: Qt's own, over `parent`.
void fillInPlatformDialogs(QWidget& parent, WindowDialogs& dialogs);
