// Shows the window on the prefix of the platform's host (WINEPREFIX on Linux, the system itself
// on Windows), lists the landscapes, verifies all of them at level Maximum, and then
//   voltisk-screenshots DIR          saves a picture of every page, for the documentation;
//   voltisk-screenshots DIR both     also every page in English, for a review of the layout,
//                                    the verification's options open, the demo's flight plans
//                                    and its two race plans checked in both languages, the
//                                    summary for a forum in both, a
//                                    focused switch, the smallest and the maximised window;
//   voltisk-screenshots --dump DIR   writes the text of every page in French and in English
//                                    (dump-FR.txt, dump-EN.txt) and a picture (window.png),
//                                    so that two platforms can be compared line by line.
#include "app/gui/DiskChartView.h"
#include "app/gui/FlightPlanChecks.h"
#include "app/gui/LandscapesPage.h"
#include "app/gui/PlatformDialogs.h"
#include "app/gui/ReportPage.h"
#include "app/gui/ReportPane.h"
#include "app/gui/TMain.h"
#include "app/startup/Settings.h"
#include "host/platform/PlatformHost.h"
#include "ui_TMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTreeWidget>

namespace {

// Every page is refilled: the lists' cells keep the language they were written in.
void runActions(TMain& window) {
    auto& ui = window.form();
    for (QWidget* page : {ui.Disks, ui.Directories, ui.Planes, ui.Scenery})
        ui.PageOnglets->setCurrentWidget(page);
    window.landscapes().LoadClick();
    for (int i = 0; i < ui.ListScenes->topLevelItemCount(); ++i)
        ui.ListScenes->topLevelItem(i)->setCheckState(0, Qt::Checked);
    ui.LevelMaximum->click();
    window.landscapes().VerifClick();
    // once more reading the tiles' contents
    ui.CheckContents->trigger();
    window.landscapes().VerifClick();
    ui.CheckContents->trigger();
}

// One line per text a pilot reads, page by page in the window's own order.
QString dump(TMain& window) {
    QStringList out;
    auto& ui = window.form();
    out << "title\t" + window.windowTitle();
    for (auto* label : window.findChildren<QLabel*>())
        if (!label->text().isEmpty() && label->parent() != window.statusBar())
            out << label->objectName() + "\t" + label->text();
    for (auto* button : window.findChildren<QAbstractButton*>())
        if (!button->text().isEmpty()) out << button->objectName() + "\t" + button->text();
    for (auto* action : window.findChildren<QAction*>())
        if (!action->text().isEmpty() && !action->objectName().isEmpty())
            out << action->objectName() + "\t" + action->text() + (action->isChecked() ? "\tticked" : "");
    for (auto* group : window.findChildren<QGroupBox*>())
        out << group->objectName() + "\t" + group->title();
    for (auto* edit : window.findChildren<QLineEdit*>())
        if (!edit->objectName().startsWith("qt_")) out << edit->objectName() + "\t" + edit->text();
    for (int i = 0; i < ui.PageOnglets->count(); ++i)
        out << "tab " + QString::number(i) + "\t" + ui.PageOnglets->tabText(i);
    const DiskChartView* chart = ui.OccupationDisks;
    out << "OccupationDisks\t" + chart->title() + "\t" + chart->axisTitle();
    for (auto series : {DiskChartView::Simulator, DiskChartView::Used, DiskChartView::Capacity})
        out << "OccupationDisks series\t" + chart->seriesTitle(series);
    for (QTreeWidget* list : {ui.ListRepertoires, ui.ListPlanes, ui.ListScenes}) {
        QStringList titles;
        for (int c = 1; c < list->columnCount(); ++c)
            titles << list->headerItem()->text(c);
        out << list->objectName() + "\t" + titles.join("\t");
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            QStringList cells;
            for (int c = 1; c < list->columnCount(); ++c)
                cells << list->topLevelItem(r)->text(c);
            out << cells.join("\t");
        }
    }
    for (auto* panel : window.statusBar()->findChildren<QLabel*>())
        out << panel->objectName() + "\t" + panel->text();
    out << "MemoReport";
    for (const ReportPane::Line& line : window.report().lines())
        out << line.text;
    return out.join("\n") + "\n";
}

bool save(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const bool dumpMode = args.size() == 2 && args[0] == "--dump";
    const bool both = args.size() == 2 && args[1] == "both";
    if (!(args.size() == 1 || dumpMode || both)) return 2;
    QDir out(dumpMode ? args[1] : args[0]);
    voltisk::PlatformHost::Options options;
    options.clock = voltisk::clockFromEnvironment();
    voltisk::PlatformHost host(options);
    TMain::Dialogs quiet;
    quiet.message = [](const QString&) {};
    TMain window(host, voltisk::Settings::fromEnvironment(), quiet);
    window.setWaitForActions(true); // every page is taken once its action has ended
    window.show();
    auto& ui = window.form();

    if (dumpMode) {
        bool ok = true;
        for (bool french : {true, false}) {
            if (french)
                window.FRbtnClick();
            else
                window.ENbtn1Click();
            window.reportPage().EffSpeedClick();
            runActions(window);
            ui.PageOnglets->setCurrentWidget(ui.classesE);
            QApplication::processEvents();
            ok = save(out.filePath(french ? "dump-FR.txt" : "dump-EN.txt"), dump(window)) && ok;
        }
        ok = window.grab().save(out.filePath("window.png")) && ok;
        return ok ? 0 : 1;
    }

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
    window.landscapes().LoadClick();
    for (int i = 0; i < ui.ListScenes->topLevelItemCount(); ++i)
        ui.ListScenes->topLevelItem(i)->setCheckState(0, Qt::Checked);
    ui.LevelMaximum->click();
    ui.CheckContents->trigger();
    shoot(ui.Scenery, "page-landscapes.png");
    window.landscapes().VerifClick();
    shoot(ui.Reports, "page-reports.png");
    window.ENbtn1Click();
    shoot(ui.Planes, "page-planes-en.png");
    if (both) {
        // the verification's options open on its button's arrow, in French, as the screen shows
        // them (the menu is a window of its own)
        window.FRbtnClick();
        ui.PageOnglets->setCurrentWidget(ui.Scenery);
        QApplication::processEvents();
        QMenu* options = ui.SpeedButton3->menu();
        options->popup(ui.SpeedButton3->mapToGlobal(QPoint(0, ui.SpeedButton3->height())));
        options->setActiveAction(ui.CheckContents);
        QApplication::processEvents();
        const QRect around = QRect(ui.SpeedButton3->mapToGlobal(QPoint(-40, -20)), QSize(460, 140));
        window.screen()
            ->grabWindow(0, around.x(), around.y(), around.width(), around.height())
            .save(out.filePath("landscapes-verify-options.png"));
        options->hide();
        // the demo's two flight plans, and its two races (one ready, one taking off from an
        // airfield the landscape lacks), checked in both languages
        auto checkPlans = [&](const std::vector<std::string>& plans, const char* name) {
            window.reportPage().EffSpeedClick();
            QStringList files;
            for (const std::string& plan : plans)
                files << QString::fromStdString(host.toNativePath(window.session().UserDir + "\\" + plan));
            window.flightPlans().checkFlightPlans(files);
            shoot(ui.Reports, name);
        };
        const std::vector<std::string> saved = {"FlightPlans\\AA3 triangle.fpl",
                                                "FlightPlans\\Slovenia\\Out and return.FPL"};
        const std::vector<std::string> races = {"RaceResults\\Race 729773665 on 2026.06.10.fpl",
                                                "RaceResults\\Race 157438007 on 2026.06.12.fpl"};
        checkPlans(saved, "report-flightplans.png");
        checkPlans(races, "report-race-plans.png");
        // the summary for a forum post, alone in the pane, in both languages
        auto summary = [&](const char* name) {
            window.reportPage().EffSpeedClick();
            window.reportPage().SummarySpeedClick();
            shoot(ui.Reports, name);
        };
        summary("report-forum-summary.png");
        window.ENbtn1Click();
        checkPlans(saved, "report-flightplans-en.png");
        checkPlans(races, "report-race-plans-en.png");
        summary("report-forum-summary-en.png");
        window.FRbtnClick();
        // a switch with the keyboard's focus, the smallest window, and the window maximised
        ui.PageOnglets->setCurrentWidget(ui.Registry);
        window.activateWindow(); // a control shows its focus in the active window only
        QApplication::processEvents();
        ui.Regsw1->setFocus(Qt::TabFocusReason);
        window.setAttribute(Qt::WA_KeyboardFocusChange); // as after Tab: styles show focus marks then
        shoot(ui.Registry, "registry-focused-switch.png");
        window.resize(1, 1); // held at its smallest size
        ui.PageOnglets->setCurrentWidget(ui.classesE);
        QApplication::processEvents();
        if (auto* scroll = window.findChild<QScrollArea*>("ContentScroll")) { // seen from its top left
            scroll->horizontalScrollBar()->setValue(0);
            scroll->verticalScrollBar()->setValue(0);
        }
        QApplication::processEvents();
        window.grab().save(out.filePath("window-smallest.png"));
        window.showMaximized();
        window.resize(window.screen()->availableGeometry().size());
        shoot(ui.classesE, "window-maximised.png");
        window.showNormal();
        window.resize(900, 700); // without a window manager, showing it normal keeps its size
        window.ENbtn1Click();
        shoot(ui.classesE, "page-condor-en.png");
        shoot(ui.Registry, "page-registry-en.png");
        shoot(ui.Disks, "page-disks-en.png");
        shoot(ui.Directories, "page-directories-en.png");
        shoot(ui.Scenery, "page-landscapes-en.png");
        shoot(ui.Reports, "page-reports-en.png");
        // Qt's own dialogs as the French window opens them: a report saved, a Wine prefix chosen
        window.FRbtnClick();
        auto shootDialog = [&](QFileDialog& dialog, const char* name) {
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setViewMode(QFileDialog::Detail);
            dialog.show();
            for (int i = 0; i < 50; ++i) // the folder is read on Qt's file system thread
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            dialog.grab().save(out.filePath(name));
            dialog.close();
        };
        QFileDialog save(
            &window, "Sauvegarder le rapport",
            QString::fromStdString(host.toNativePath(window.session().UserDir + "\\FlightPlans")),
            "Fichiers texte (*.txt)");
        save.setAcceptMode(QFileDialog::AcceptSave);
        prepareFileDialog(save);
        shootDialog(save, "dialog-save-fr.png");
        QFileDialog prefix(&window, "Préfixe Wine : un autre dossier", QDir::homePath());
        prefix.setFileMode(QFileDialog::Directory);
        prefix.setOption(QFileDialog::ShowDirsOnly);
        prepareFileDialog(prefix, true);
        shootDialog(prefix, "dialog-prefix-fr.png");
    }
    return 0;
}
