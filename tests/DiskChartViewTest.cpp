// The disks page's chart, drawn offscreen: bars where their values put them, marks apart.
#include "app/gui/DiskChartView.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

using Series = DiskChartView::Series;
constexpr Series AllSeries[] = {DiskChartView::Simulator, DiskChartView::Used, DiskChartView::Capacity};

// Drives of every awkward kind, repeated: a simulator share larger than the used space (a
// sparse file, a landscape counted on two drives), bars too small to hold their value, a
// drive whose size query failed, a large disk.
std::vector<DiskChartView::Drive> drives(int count) {
    // The numbers are the simulator's share, the used space and the capacity; the root is filled
    // in below. The first drive holds 46 for the simulator against 22 used, the fourth has no
    // sizes at all.
    const DiskChartView::Drive kinds[] = {
        {46, 22, 931, ""}, {0, 17, 465, ""},      {2, 17, 251, ""},
        {0, 0, 0, ""},     {120, 1500, 1863, ""}, {17, 17, 17, ""},
    };
    std::vector<DiskChartView::Drive> out;
    for (int k = 0; k < count; ++k) {
        DiskChartView::Drive d = kinds[k % 6];
        // Letters run from C, so the largest count used here, 24, ends at Z.
        d.root = QString("%1:\\").arg(QChar('C' + k));
        out.push_back(d);
    }
    return out;
}

// Any index other than the first two series gives the capacity.
double valueOf(const DiskChartView::Drive& d, int series) {
    return series == DiskChartView::Simulator ? d.simulator
           : series == DiskChartView::Used    ? d.used
                                              : d.capacity;
}

} // namespace

TEST(DiskChartView, BarsOfADriveStandTogetherWithTheHeightsOfTheirValues) {
    DiskChartView view;
    view.resize(894, 462);
    view.setDrives(drives(3));
    const auto layout = view.layout();
    ASSERT_EQ(layout.drives.size(), 3u);
    // The three bars of a drive share centre, width and foot and differ in height alone, so they
    // cover one another. With an axis up to 1000 and a plot 300 high, a value of 931 would stand
    // 279.3 high.
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const auto& parts = layout.drives[k];
        for (Series s : AllSeries) {
            const QRectF bar = parts.bars[s];
            EXPECT_DOUBLE_EQ(bar.center().x(), parts.bars[DiskChartView::Capacity].center().x());
            EXPECT_DOUBLE_EQ(bar.width(), parts.bars[DiskChartView::Capacity].width());
            EXPECT_DOUBLE_EQ(bar.bottom(), layout.plot.bottom());
            EXPECT_NEAR(bar.height(), valueOf(view.drives()[k], s) / layout.axisTop * layout.plot.height(),
                        0.01);
        }
        if (k > 0) {
            EXPECT_GT(parts.bars[0].left(), layout.drives[k - 1].bars[0].right());
        }
    }
    EXPECT_GE(layout.axisTop, 931);
    EXPECT_EQ(layout.drives[0].texts[DiskChartView::Capacity], "C:\\ = 931");
    EXPECT_EQ(layout.drives[0].texts[DiskChartView::Simulator], "46");

    // what is drawn: the simulator's bar in front, whole even where it is taller than the used one
    QImage image(view.size(), QImage::Format_ARGB32);
    view.render(&image);
    // Samples three pixels in from the bar's left edge, so that the point lies inside the bar and
    // not on its border.
    auto colourAt = [&](const QRectF& bar, qreal y) { return image.pixelColor(int(bar.left()) + 3, int(y)); };
    const auto& c = layout.drives[0];
    // Halfway between the tops for 46 and 22, about the height of 34: above the used bar but still
    // within the simulator's, which has to show there.
    const qreal aboveUsed = (c.bars[DiskChartView::Simulator].top() + c.bars[DiskChartView::Used].top()) / 2;
    EXPECT_EQ(colourAt(c.bars[0], aboveUsed), view.seriesColor(DiskChartView::Simulator));
    // About the height of 488, above both smaller bars, where only the capacity is left to show.
    const qreal aboveSimulator =
        (c.bars[DiskChartView::Simulator].top() + c.bars[DiskChartView::Capacity].top()) / 2;
    EXPECT_EQ(colourAt(c.bars[0], aboveSimulator), view.seriesColor(DiskChartView::Capacity));
    const auto& d = layout.drives[1]; // used 17 over a simulator share of 0
    EXPECT_EQ(colourAt(d.bars[0], d.bars[DiskChartView::Used].center().y()),
              view.seriesColor(DiskChartView::Used));
    // Qt counts y downwards, so adding 20 goes down into the bar.
    EXPECT_EQ(colourAt(d.bars[0], d.bars[DiskChartView::Capacity].top() + 20),
              view.seriesColor(DiskChartView::Capacity));
}

TEST(DiskChartView, MarksNeverOverlapFromOneTo24Drives) {
    DiskChartView view;
    view.resize(894, 462);
    // Each further drive adds three marks to the same width, up to 72 marks, and each pair of them
    // is compared. Marks that merely share an edge do not count as overlapping for QRectF.
    for (int n = 1; n <= 24; ++n) {
        SCOPED_TRACE(n);
        view.setDrives(drives(n));
        const auto layout = view.layout();
        std::vector<QRectF> marks;
        for (size_t k = 0; k < layout.drives.size(); ++k) {
            const auto& parts = layout.drives[k];
            for (Series s : AllSeries) {
                EXPECT_TRUE(QRectF(view.rect()).contains(parts.marks[s])) << "drive " << k << " series " << s;
                marks.push_back(parts.marks[s]);
            }
            // With y growing downwards, standing above means that the mark's bottom is not greater
            // than the bar's top.
            EXPECT_LE(parts.marks[DiskChartView::Capacity].bottom(),
                      parts.bars[DiskChartView::Capacity].top())
                << "a capacity stands above its bar";
            EXPECT_GE(parts.marks[DiskChartView::Capacity].top(), layout.title.bottom()) << "under the title";
        }
        for (size_t i = 0; i < marks.size(); ++i)
            for (size_t j = i + 1; j < marks.size(); ++j)
                EXPECT_FALSE(marks[i].intersects(marks[j])) << "marks " << i << " and " << j;
    }
}

TEST(DiskChartView, NoDrivesDrawsAnEmptyChart) {
    DiskChartView view;
    view.resize(894, 462);
    view.setDrives({});
    EXPECT_TRUE(view.layout().drives.empty());
    QImage image(view.size(), QImage::Format_ARGB32);
    view.render(&image); // must not divide by zero or loop
    // With no value to scale the axis by, the plot area must still keep a usable height.
    EXPECT_GT(view.layout().plot.height(), 100);
}
