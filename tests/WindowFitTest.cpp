// The window on the screens pilots have: it fits their available area at every usual scaling,
// and no control of any page is cut or lies over another.
#include "app/gui/TMain.h"
#include "tests/support/TestPrefix.h"
#include "ui_TMain.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

#include <cmath>

using namespace voltisk;
using namespace voltisk::testing;

namespace {

// What the form's controls are: the named widgets of the form, not the parts Qt builds inside
// them (a list's scroll bars, a tab widget's bar, the line edit inside the folder field).
bool isFormControl(QWidget* w) {
    const QString name = w->objectName();
    if (name.isEmpty() || name.startsWith("qt_")) return false;
    QWidget* parent = w->parentWidget();
    return parent &&
           (parent->objectName() == "centralwidget" || parent->parentWidget() == nullptr ||
            qobject_cast<QGroupBox*>(parent) ||
            (parent->parentWidget() && parent->parentWidget()->objectName() == "qt_tabwidget_stackedwidget"));
}

// The banner's pictures lie over each other and under the title texts by design.
bool isBannerPicture(QWidget* w) {
    return w->objectName() == "Image10" || w->objectName() == "Image4" || w->objectName() == "Image5";
}

// Whether the control's text is shown whole.
bool textFits(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty() || label->wordWrap()) return true;
        return label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() <=
               label->contentsRect().width();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (button->text().isEmpty()) return true;
        return button->sizeHint().width() <= button->width();
    }
    return true;
}

struct Screen {
    int width, height;
    double scale;
};

} // namespace

TEST(WindowFit, EveryPageFitsTheScreensPilotsHave) {
    TestPrefix p;
    p.build().standardWindows("040C");
    p.build().setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", "C:\\Condor2");
    const Screen screens[] = {{1366, 768, 1},    {1366, 768, 1.25},  {1366, 768, 1.5},  {1366, 768, 2},
                              {1920, 1080, 1},   {1920, 1080, 1.25}, {1920, 1080, 1.5}, {1920, 1080, 2},
                              {1280, 1024, 1.5}, {1280, 698, 1}};
    for (const Screen& s : screens) {
        // the screen in logical pixels, less a 48-pixel taskbar
        const QRect available(0, 0, static_cast<int>(std::floor(s.width / s.scale)),
                              static_cast<int>(std::floor((s.height - 48) / s.scale)));
        const std::string what = std::to_string(s.width) + "x" + std::to_string(s.height) + " at " +
                                 std::to_string(static_cast<int>(s.scale * 100)) + " %";
        TMain window(p.host(), Settings{"https://u.example/", "https://s.example/", "127.0.0.1:9"});
        window.setWaitForActions(true);
        window.placeOn(available);
        const QMargins frame = window.frameAllowance(); // what the placement allowed for
        window.show();
        QCoreApplication::processEvents();
        // a top-level window's position is its frame's
        const QRect outer(window.pos(), window.size().grownBy(frame));
        EXPECT_TRUE(available.contains(outer)) << what;
        if (available.contains(QRect(outer.topLeft(), QSize(900, 700).grownBy(frame))))
            EXPECT_EQ(window.size(), QSize(900, 700)) << what << ": the form's size where it fits";
        else
            EXPECT_TRUE(window.width() == available.width() - 16 ||
                        window.height() == available.height() - 39)
                << what << ": the largest size that fits";

        // the flags over the tab bar's right end leave every tab whole
        {
            auto& form = window.form();
            QTabBar* tabs = form.PageOnglets->tabBar();
            for (QWidget* flag : {static_cast<QWidget*>(form.FRbtn), static_cast<QWidget*>(form.ENbtn1)})
                for (int t = 0; t < tabs->count(); ++t) {
                    const QRect tab(tabs->mapTo(flag->parentWidget(), tabs->tabRect(t).topLeft()),
                                    tabs->tabRect(t).size());
                    EXPECT_FALSE(tab.intersects(flag->geometry()))
                        << what << ": " << flag->objectName().toStdString() << " lies over the tab "
                        << tabs->tabText(t).toStdString();
                }
        }
        auto* scroll = window.findChild<QScrollArea*>("ContentScroll");
        ASSERT_NE(scroll, nullptr);
        // every control reachable without scrolling down to 1280 x 650, and to 853 x 650 (1280 x
        // 1024 at 150 %, where a tab clicked would else scroll the page sideways)
        const bool roomy = available.height() >= 650 && available.width() >= 853;
        auto& ui = window.form();
        for (int page = 0; page < ui.PageOnglets->count(); ++page) {
            ui.PageOnglets->setCurrentIndex(page);
            QCoreApplication::processEvents();
            const std::string where =
                what + ", page " + ui.PageOnglets->widget(page)->objectName().toStdString();
            if (roomy) {
                EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << where;
                EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << where;
            }
            QList<QWidget*> controls;
            for (QWidget* w : scroll->widget()->findChildren<QWidget*>())
                if (w->isVisible() && isFormControl(w)) controls << w;
            for (QWidget* w : controls) {
                const std::string name = w->objectName().toStdString();
                // the landscapes' progress bar starts 4 pixels left of its page: its own frame
                // is hidden there, as designed
                if (!isBannerPicture(w) && w->objectName() != "hvProgressBar1") {
                    EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()))
                        << where << ": " << name << " is cut";
                }
                EXPECT_TRUE(textFits(w)) << where << ": the text of " << name << " is cut";
                for (QWidget* other : controls) {
                    if (other <= w || other->parentWidget() != w->parentWidget()) continue;
                    if (isBannerPicture(w) || isBannerPicture(other)) continue;
                    // the flags and their lights stand over the right end of the tab bar
                    if (w == ui.PageOnglets || other == ui.PageOnglets) continue;
                    EXPECT_FALSE(w->geometry().intersects(other->geometry()))
                        << where << ": " << name << " and " << other->objectName().toStdString()
                        << " overlap";
                }
            }
        }
    }
}
