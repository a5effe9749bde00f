#include "app/gui/WindowLooks.h"

#include "app/gui/Pictures.h"
#include "ui_TMain.h"

#include <QScrollBar>

void applyWindowLooks(QMainWindow& window, Ui::TMain& ui) {
    QPalette sky = window.palette();
    sky.setColor(QPalette::Window, QColor(0x87, 0xce, 0xeb)); // sky blue
    window.setPalette(sky);
    window.setAutoFillBackground(true);
    // scroll bars with a handle darker than its track, as on the pilots' desktops: Fusion draws
    // its handle lighter than the track (it reads upside down). A native style (Windows) draws
    // its own. Same width as the style's, so that nothing else moves.
    if (window.style()->name().compare("fusion", Qt::CaseInsensitive) == 0) {
        const int extent = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const QString sheet =
            QString("QScrollBar:vertical { width: %1px; } QScrollBar:horizontal { height: %1px; }"
                    "QScrollBar { background: #f4f4f4; border: none; margin: 0; }"
                    "QScrollBar::handle { background: #a3a3a3; border-radius: 3px; margin: 2px; }"
                    "QScrollBar::handle:vertical { min-height: 24px; }"
                    "QScrollBar::handle:horizontal { min-width: 24px; }"
                    "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: #7d7d7d; }"
                    "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }"
                    "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
                .arg(extent);
        for (QScrollBar* bar : window.findChildren<QScrollBar*>())
            bar->setStyleSheet(sheet);
    }
    // headings in the highlight colour, the version and language white on the banner
    // (palettes and fonts, not style sheets: those cost every label a parse and a polish)
    for (QLabel* heading :
         {ui.PrincipalesInformations, ui.Label1, ui.Label2, ui.Label3, ui.Label4, ui.Version, ui.Hangar,
          ui.Label6, ui.PrincipalesInformations1, ui.Label10, ui.Label8, ui.RepNames, ui.RepNames1}) {
        QPalette colours = heading->palette();
        colours.setColor(QPalette::WindowText, colours.color(QPalette::Highlight));
        heading->setPalette(colours);
    }
    for (QLabel* onBanner : {ui.StaticText1, ui.vcc2, ui.NLS}) {
        QPalette colours = onBanner->palette();
        colours.setColor(QPalette::WindowText, Qt::white);
        onBanner->setPalette(colours);
    }
    ui.Image1->setPixmap(pictures::pixmap("voltisk", {48, 48}));
    for (QLabel* l : {ui.Image2, ui.Image6, ui.Image7, ui.Image9})
        l->setPixmap(pictures::pixmap("voltisk", l->size().boundedTo(QSize(48, 48))));
    ui.FRbtn->setIcon(QIcon(pictures::pixmap("flag-fr", {27, 18})));
    ui.ENbtn1->setIcon(QIcon(pictures::pixmap("flag-uk", {27, 18})));
    const char* tabIcons[] = {"tab-info",  "tab-cubes", "tab-pie", "tab-folder",
                              "tab-plane", "tab-globe", "tab-note"};
    for (int i = 0; i < 7; ++i)
        ui.PageOnglets->setTabIcon(i, pictures::icon(tabIcons[i]));
    window.setWindowIcon(pictures::icon("voltisk"));
}
