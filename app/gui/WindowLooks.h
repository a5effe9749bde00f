#pragma once

class QMainWindow;
namespace Ui {
class TMain;
}

// The sky-blue form's colours, its scroll bars, and the pictures of its frame (the logo, the
// flags, the tabs' icons and the window's own).
void applyWindowLooks(QMainWindow& window, Ui::TMain& ui);
