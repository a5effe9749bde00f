// The window at its designed size: every control where the layout puts it, to two pixels, in
// both languages; the status bar's height and panels; each list's column widths and alignments.
#include "app/gui/LandscapesPage.h"
#include "app/gui/ListColumns.h"
#include "app/gui/TMain.h"
#include "tests/support/TestPrefix.h"
#include "ui_TMain.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QTreeWidget>

#include <map>
#include <optional>

using namespace voltisk;
using namespace voltisk::testing;

namespace {

constexpr int kTolerance = 2;

bool near(int a, int b) {
    return std::abs(a - b) <= kTolerance;
}

std::string text(const QRect& r) {
    return "(" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + ") " + std::to_string(r.width()) +
           " x " + std::to_string(r.height());
}

// A control's place in its parent (the header band or its page) and, where the layout gives it,
// its size; a label without one takes what its text needs.
struct Place {
    const char* name;
    int x, y;
    std::optional<QSize> size;
};

const Place kPlaces[] = {
    // the header band
    {"Image10", 0, -16, QSize(900, 208)},
    {"Image4", 48, 0, QSize(132, 58)},
    {"Image5", 176, 0, QSize(126, 39)},
    {"StaticText1", 392, 5, {}},
    {"vcc2", 456, 5, {}},
    {"NLS", 504, 5, {}},
    {"FRbtn", 816, 144, QSize(31, 32)},
    {"ENbtn1", 856, 144, QSize(31, 32)},
    {"ULEDFR", 821, 176, QSize(21, 21)},
    {"ULEDUK", 862, 176, QSize(21, 20)},
    // the installation's facts
    {"Image1", 40, 9, QSize(48, 48)},
    {"PrincipalesInformations", 140, 9, {}},
    {"Label1", 24, 104, {}},
    {"RepCondor2", 160, 135, {}},
    {"SpeedButton6", 24, 135, QSize(32, 20)},
    {"SpeedButton4", 64, 135, QSize(32, 20)},
    {"ValidCndr", 104, 136, QSize(32, 20)},
    {"Label2", 24, 170, {}},
    {"RepUtil", 160, 200, {}},
    {"SpeedButton7", 24, 200, QSize(32, 20)},
    {"SpeedButton5", 64, 200, QSize(32, 20)},
    {"ValidUtil", 104, 200, QSize(32, 20)},
    {"Label3", 24, 234, {}},
    {"Langue", 160, 240, {}},
    {"Label4", 24, 264, {}},
    {"Pilote", 160, 270, {}},
    {"Version", 24, 312, {}},
    {"Vercn", 160, 318, {}},
    {"Hangar", 24, 342, {}},
    {"VerHangar", 160, 348, {}},
    {"Label6", 24, 400, {}},
    {"lienCndr", 160, 401, {}},
    {"ValidCndr1", 104, 401, QSize(32, 20)},
    {"LinkBuyPlanes", 776, 41, QSize(110, 45)},
    // the registry export
    {"DirExportReg", 544, 154, QSize(300, 23)},
    // the lists
    {"ListRepertoires", 0, 52, QSize(886, 410)},
    {"ListPlanes", 0, 56, QSize(884, 403)},
    // the landscapes
    {"SpeedButton1", 40, 13, QSize(120, 30)},
    {"SpeedButton2", 168, 13, QSize(120, 30)},
    {"SpeedButton3", 302, 13, QSize(120, 30)},
    {"LevelDetail", 440, 3, QSize(312, 40)},
    {"hvProgressBar1", -4, 57, QSize(26, 407)},
    {"ListScenes", 24, 57, QSize(868, 407)},
    {"Link2CondorUpdater", 800, 10, QSize(92, 40)},
    // the report
    {"SummarySpeed", 120, 8, QSize(200, 39)},
    {"EffSpeed", 336, 8, QSize(88, 40)},
    {"SaveSpeed", 432, 8, QSize(112, 39)},
    {"PPSpeed", 552, 8, QSize(166, 39)},
    {"MemoReport", 0, 55, QSize(892, 407)},
};

// Controls that may be wider than designed, and why: they widen to show their text whole, and
// no wider.
const std::map<std::string, const char*> kWidens = {
    {"PPSpeed", "\"Copie vers Presse-papier\" needs some 185 pixels in the Linux desktops' DejaVu Sans"},
};

// The lists' columns come from the window's own table of them (app/gui/ListColumns): the test
// holds the window to it once the fonts at hand have been fitted.
char letterOf(Qt::Alignment alignment) {
    return (alignment & Qt::AlignHCenter) ? 'C' : (alignment & Qt::AlignRight) ? 'R' : 'L';
}

// A caption's horizontal alignment as the header draws it.
char alignmentOf(QTreeWidget* list, int column) {
    const int a = list->model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
    return a & Qt::AlignHCenter ? 'C' : a & Qt::AlignRight ? 'R' : 'L';
}

int bounded(const LayoutFitting::Column& c, int width) {
    if (c.maximum) width = std::min(width, c.maximum);
    return std::max(width, c.minimum);
}

// Whether a caption is shown whole: on one line, or wrapped onto lines the header is tall enough
// for.
bool captionShown(QTreeWidget* list, int column) {
    QHeaderView* header = list->header();
    const int width = header->sectionSize(column);
    const int oneLine = header->sectionSizeHint(column);
    if (width >= oneLine) return true;
    const int alignment = list->model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
    if (!(alignment & Qt::TextWordWrap)) return false;
    const QString caption = list->headerItem()->text(column);
    const QFontMetrics metrics = header->fontMetrics();
    const int margins = oneLine - metrics.horizontalAdvance(caption);
    const QRect lines = metrics.boundingRect(QRect(0, 0, width - margins, 1000), Qt::TextWordWrap, caption);
    return lines.width() <= width - margins &&
           header->height() >= header->sizeHint().height() + lines.height() - metrics.height();
}

void installationWithARowInEachList(TestPrefix& p) {
    auto& b = p.build();
    b.standardWindows("040C");
    b.dir("C:\\users\\pilot\\Documents\\Condor");
    b.file("C:\\Condor2\\Condor.exe", "x");
    b.setString(RegRoot::CurrentUser, "Software\\Condor2", "InstallDir", "C:\\Condor2");
    b.file("C:\\Condor2\\Landscapes\\Slovenia3\\Slovenia3.ini", "[General]\nVersion=1.4\n");
    b.file("C:\\Condor2\\Planes\\ASK21\\ASK21.cfg", "x");
}

} // namespace

TEST(WindowLayout, EveryControlWhereTheLayoutPutsIt) {
    TestPrefix p;
    installationWithARowInEachList(p);
    TMain window(p.host(), Settings{"https://u.example/", "https://s.example/", "127.0.0.1:9"});
    window.setWaitForActions(true);
    window.resize(900, 700);
    window.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(window.size(), QSize(900, 700));
    auto& ui = window.form();
    window.landscapes().LoadClick();
    ASSERT_EQ(ui.ListScenes->topLevelItemCount(), 1);
    for (bool french : {true, false}) {
        SCOPED_TRACE(french ? "French" : "English");
        if (french)
            window.FRbtnClick();
        else
            window.ENbtn1Click();
        // each page shown once, as a pilot would: a list is fitted when its page is shown
        for (int page = 0; page < ui.PageOnglets->count(); ++page) {
            ui.PageOnglets->setCurrentIndex(page);
            QCoreApplication::processEvents();
        }
        for (const Place& place : kPlaces) {
            auto* w = window.findChild<QWidget*>(place.name);
            ASSERT_NE(w, nullptr) << place.name;
            const QRect at = w->geometry();
            QRect designed(QPoint(place.x, place.y), place.size.value_or(at.size()));
            if (kWidens.count(place.name))
                designed.setWidth(std::max(designed.width(), w->sizeHint().width()));
            EXPECT_TRUE(near(at.x(), designed.x()) && near(at.y(), designed.y()) &&
                        near(at.width(), designed.width()) && near(at.height(), designed.height()))
                << place.name << " is at " << text(at) << ", designed " << text(designed);
        }
        // the tab widget reaches down to the status bar, which lies across the bottom
        QStatusBar* bar = window.statusBar();
        EXPECT_EQ(ui.PageOnglets->geometry().topLeft(), QPoint(0, 166));
        EXPECT_EQ(ui.PageOnglets->width(), 900);
        EXPECT_EQ(ui.PageOnglets->mapTo(&window, QPoint(0, ui.PageOnglets->height())).y(), bar->y());
        EXPECT_EQ(bar->height(), 23);
        EXPECT_EQ(bar->geometry().bottom(), window.height() - 1);
        auto* panel0 = window.findChild<QLabel*>("StatusPanel0");
        auto* panel1 = window.findChild<QLabel*>("StatusPanel1");
        const QRect p0(panel0->mapTo(bar, QPoint()), panel0->size());
        const QRect p1(panel1->mapTo(bar, QPoint()), panel1->size());
        EXPECT_TRUE(near(p0.x(), 0) && near(p0.right() + 1, 400)) << "panel 0 " << text(p0);
        EXPECT_TRUE(near(p1.x(), 400) && near(p1.width(), 150)) << "panel 1 " << text(p1);

        ASSERT_EQ(listLayouts().size(), 3u);
        for (const ListLayout& place : listLayouts()) {
            auto* list = window.findChild<QTreeWidget*>(place.list);
            ASSERT_NE(list, nullptr) << place.list;
            SCOPED_TRACE(place.list);
            QHeaderView* header = list->header();
            ASSERT_EQ(header->count(), static_cast<int>(place.columns.size()));
            const int last = header->count() - 1;
            for (int c = 0; c < last; ++c) {
                const LayoutFitting::Column& column = place.columns[static_cast<size_t>(c)].fit;
                const int width = header->sectionSize(c);
                const int caption = header->sectionSizeHint(c);
                const int wraps =
                    list->model()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt() &
                    Qt::TextWordWrap;
                // sized to caption and cells; else as designed, or as wide as its caption on one
                // line where the fonts at hand draw it wider (and it did not wrap)
                int expected =
                    column.sized
                        ? std::max(caption, static_cast<QAbstractItemView*>(list)->sizeHintForColumn(c))
                        : (wraps ? column.width : std::max(column.width, caption));
                if (c == 0 && !column.sized) expected = column.width; // the hidden item column
                expected = bounded(column, expected);
                EXPECT_TRUE(near(width, expected))
                    << "column " << c << " is " << width << ", expected " << expected;
                EXPECT_GE(width, column.minimum) << "column " << c;
                if (column.maximum) {
                    EXPECT_LE(width, column.maximum) << "column " << c;
                }
                if (c > 0) {
                    EXPECT_TRUE(captionShown(list, c)) << "the caption of column " << c << " is cut";
                }
                EXPECT_EQ(alignmentOf(list, c), letterOf(place.columns[static_cast<size_t>(c)].alignment))
                    << "column " << c;
            }
            EXPECT_EQ(alignmentOf(list, last), letterOf(place.columns.back().alignment)) << "the last column";
            // every cell as its caption: the cells of a filled list keep their column's alignment
            for (int r = 0; r < list->topLevelItemCount(); ++r)
                for (int c = 1; c < header->count(); ++c)
                    EXPECT_EQ(letterOf(Qt::Alignment::fromInt(list->topLevelItem(r)->textAlignment(c))),
                              letterOf(place.columns[static_cast<size_t>(c)].alignment))
                        << "row " << r << ", column " << c;
            // the last column takes what remains, and no column is cut by the list's edge
            EXPECT_EQ(header->length(), list->viewport()->width());
            EXPECT_TRUE(captionShown(list, last)) << "the caption of the last column is cut";
        }
    }
}

// The lists' captions are readable in both languages, before any listing and after, and no list
// scrolls sideways.
TEST(WindowLayout, ListCaptionsAreReadableInBothLanguages) {
    TestPrefix p;
    installationWithARowInEachList(p);
    TMain window(p.host(), Settings{"https://u.example/", "https://s.example/", "127.0.0.1:9"});
    window.setWaitForActions(true);
    auto& ui = window.form();
    window.show();
    const int box = window.style()->pixelMetric(QStyle::PM_IndicatorWidth);
    auto readable = [&](QTreeWidget* list) {
        SCOPED_TRACE(list->objectName().toStdString());
        QApplication::processEvents();
        QHeaderView* header = list->header();
        for (int c = 1; c < header->count(); ++c)
            EXPECT_TRUE(captionShown(list, c))
                << "column " << c << " \"" << list->headerItem()->text(c).toStdString() << "\" is cut";
        EXPECT_LE(header->length(), list->viewport()->width()) << "a horizontal scroll bar";
    };
    // titles only, before any listing; a list is fitted when its page is shown
    ui.PageOnglets->setCurrentWidget(ui.Scenery);
    readable(ui.ListScenes);
    for (bool french : {true, false}) {
        SCOPED_TRACE(french ? "French" : "English");
        if (french)
            window.FRbtnClick();
        else
            window.ENbtn1Click();
        ui.PageOnglets->setCurrentWidget(ui.Directories);
        ui.PageOnglets->setCurrentWidget(ui.Planes);
        ui.PageOnglets->setCurrentWidget(ui.Scenery);
        window.landscapes().LoadClick();
        ASSERT_EQ(ui.ListScenes->topLevelItemCount(), 1);
        for (QTreeWidget* list : {ui.ListRepertoires, ui.ListPlanes, ui.ListScenes})
            readable(list);
        // the blank item column is practically hidden; the check boxes keep their room only
        EXPECT_EQ(ui.ListRepertoires->header()->sectionSize(0), 1);
        EXPECT_EQ(ui.ListPlanes->header()->sectionSize(0), 1);
        EXPECT_GE(ui.ListScenes->header()->sectionSize(0), box);
        EXPECT_LE(ui.ListScenes->header()->sectionSize(0), box + 12);
    }
}
