// Saves a picture of every page of the window on the prefix in WINEPREFIX, with the
// landscapes listed, all of them verified and the report shown: for the documentation.
#include "app/Settings.h"
#include "app/gui/TMain.h"
#include "host/wine/WinePrefixHost.h"
#include "ui_TMain.h"

#include <QApplication>
#include <QDir>
#include <QTreeWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // a second argument "both" also saves every page in English, for a review of the layout
    if (argc != 2 && !(argc == 3 && QString(argv[2]) == "both")) return 2;
    const bool both = argc == 3;
    QDir out(argv[1]);
    voltisk::WinePrefixHost host({});
    TMain::Dialogs quiet;
    quiet.message = [](const QString&) {};
    TMain window(host, voltisk::Settings::fromEnvironment(), quiet);
    window.show();
    auto& ui = window.form();
    auto shoot = [&](QWidget* page, const char* name) {
        ui.PageOnglets->setCurrentWidget(page);
        QApplication::processEvents();
        window.grab().save(out.filePath(name));
    };
    shoot(ui.classesE, "page-condor.png");
    shoot(ui.Registry, "page-registry.png");
    shoot(ui.Disks, "page-disks.png");
    shoot(ui.Directories, "page-directories.png");
    shoot(ui.Planes, "page-planes.png");
    window.LoadClick();
    for (int i = 0; i < ui.ListScenes->topLevelItemCount(); ++i)
        ui.ListScenes->topLevelItem(i)->setCheckState(0, Qt::Checked);
    shoot(ui.Scenery, "page-landscapes.png");
    ui.LevelMaximum->click();
    window.VerifClick();
    shoot(ui.Reports, "page-reports.png");
    window.ENbtn1Click();
    shoot(ui.Planes, "page-planes-en.png");
    if (both) {
        shoot(ui.classesE, "page-condor-en.png");
        shoot(ui.Registry, "page-registry-en.png");
        shoot(ui.Disks, "page-disks-en.png");
        shoot(ui.Directories, "page-directories-en.png");
        shoot(ui.Scenery, "page-landscapes-en.png");
        shoot(ui.Reports, "page-reports-en.png");
    }
    return 0;
}
