/*
 * Turns the drives' sizes into rectangles and texts, then paints them. The setters only store a
 * value and ask for a repaint; paintEvent() computes the layout afresh, so nothing cached can go
 * stale after a change of size or font. layout() picks the value at the top of the axis and has
 * layoutWithTop() place everything for it, trying higher values while marks reach into the title.
 * Painting decides no bar or mark position itself, so layout() tells where they appear.
 */
#include "app/gui/DiskChartView.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal Frame = 10;      // sky-blue border around the white chart
constexpr qreal Margin = 8;      // inside the white area
constexpr qreal ArrowLength = 9; // from a capacity mark to its bar
constexpr qreal MarkGap = 2;     // between two marks moved apart
constexpr qreal Shadow = 3;      // offset of a bar's shadow
constexpr int MaxRescales = 40;  // enlargements of the value range to make room for the marks

// 1, 2 or 5 times a power of ten: the grid step for about five lines up to `top`.
double niceStep(double top) {
    // `top` must be above zero for the logarithm. For 1024.1, raw is 204.82 and power 100; 100 and
    // 200 are too small, so the step is 500.
    const double raw = top / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * power >= raw) return m * power;
    // Reached when raw lies above five times the power: a top of 300 gives raw 60 and power 10,
    // hence a step of 100.
    return 10 * power;
}

QString valueText(double v) {
    // Nine significant digits hide the rounding errors that build up while grid values are added,
    // and whole numbers show no decimals.
    return QString::number(v, 'g', 9);
}

QFont boldOf(QFont font) {
    font.setBold(true);
    return font;
}

} // namespace

DiskChartView::DiskChartView(QWidget* parent) : QWidget(parent) {
    m_title = "Occupation Ressources Disques locaux";
    m_axisTitle = "Tailles (Gb)";
    // In the order of the Series values, which index this array.
    m_seriesTitles = {"Occupation Condor2", "Occupation totale", "Capacité Disque"};
}

void DiskChartView::setDrives(std::vector<Drive> drives) {
    m_drives = std::move(drives);
    update();
}

void DiskChartView::setTitle(const QString& title) {
    m_title = title;
    update();
}

void DiskChartView::setAxisTitle(const QString& title) {
    m_axisTitle = title;
    update();
}

void DiskChartView::setSeriesTitle(Series series, const QString& title) {
    m_seriesTitles[series] = title;
    update();
}

QColor DiskChartView::seriesColor(Series series) const {
    switch (series) {
    case Simulator:
        // The Active group keeps the colour the same when the window loses the focus.
        return palette().color(QPalette::Active, QPalette::Highlight);
    case Used:
        return QColor(0xc0, 0xc0, 0xc0); // silver
    case Capacity:
        break;
    }
    return QColor(0x00, 0xff, 0x00); // lime
}

DiskChartView::Layout DiskChartView::layout() const {
    double highest = 0;
    for (const Drive& d : m_drives)
        highest = std::max({highest, d.capacity, d.used, d.simulator});
    // With no drives, or no value above zero, there is no scale to derive, and niceStep() could
    // not take the logarithm; an axis up to 1 stands in.
    if (!(highest > 0)) return layoutWithTop(1);
    // a little room above the highest bar, on a grid line
    const double step = niceStep(highest * 1.1);
    // A highest value of 931 becomes 1024.1 with the added room; at a step of 500 the axis then
    // ends at 1500.
    double top = std::ceil(highest * 1.1 / step) * step;
    Layout best = layoutWithTop(top);
    const qreal ceiling = best.title.bottom() + MarkGap;
    // In a very small widget the marks may never fit, so the number of tries is bounded and the
    // last layout is used as it is.
    for (int i = 0; i < MaxRescales; ++i) {
        qreal highestMark = best.plot.top();
        for (const auto& d : best.drives)
            for (const QRectF& m : d.marks)
                highestMark = std::min(highestMark, m.top());
        if (highestMark >= ceiling) break;
        // The new top need not lie on a grid line: 1500 becomes 1725, where the step is still 500
        // and the highest line stays at 1500.
        top *= 1.15; // shorter bars leave the marks more room above them
        best = layoutWithTop(top);
    }
    return best;
}

// `axisTop` must be above zero, since values are divided by it and the grid step is derived from
// it.
DiskChartView::Layout DiskChartView::layoutWithTop(double axisTop) const {
    Layout out;
    const QFont plain = font();
    const QFont bold = boldOf(plain);
    const QFontMetricsF fm(plain), bfm(bold);
    const QRectF area =
        QRectF(rect()).adjusted(Frame + Margin, Frame + Margin, -Frame - Margin, -Frame - Margin);

    out.title = QRectF(area.left(), area.top(), area.width(), bfm.height());

    // legend, centred on the left: capacity, used, simulator from the top
    qreal legendText = 0;
    for (const QString& t : m_seriesTitles)
        legendText = std::max(legendText, fm.horizontalAdvance(t));
    const qreal legendWidth = 10 + 5 + legendText + Margin;
    const qreal row = fm.height() + 6;
    const qreal legendTop = area.center().y() - row * 1.5;
    for (int i = 0; i < 3; ++i)
        out.legend.push_back(QRectF(area.left(), legendTop + i * row + (row - 10) / 2, 10, 10));

    // vertical axis: its title, then the values of the grid lines
    out.axisTop = axisTop;
    out.tickStep = niceStep(axisTop);
    // The extra thousandth of a step keeps the last line when rounding puts it just above the axis
    // top. paintEvent() runs the same loop, so the width measured here covers each label it draws;
    // change both together.
    for (double v = 0; v <= axisTop + out.tickStep / 1000; v += out.tickStep)
        out.tickLabelWidth = std::max(out.tickLabelWidth, fm.horizontalAdvance(valueText(v)));
    // From the left: the legend, the axis title turned on its side (so its height counts), the
    // grid values and a gap of 6.
    const qreal plotLeft = area.left() + legendWidth + bfm.height() + Margin + out.tickLabelWidth + 6;
    const qreal markHeight = bfm.height() + 6;
    // Leaves room below the title for a capacity mark and its arrow even over a bar that reaches
    // the plot's top.
    const qreal plotTop = out.title.bottom() + markHeight + ArrowLength + 2;
    const qreal plotBottom = area.bottom() - fm.height() / 2;
    out.plot = QRectF(QPointF(plotLeft, plotTop), QPointF(area.right(), plotBottom));

    const size_t n = m_drives.size();
    // The title, legend and axes are already set, so a chart without drives still draws; the
    // spacing below divides by n.
    if (n == 0) return out;
    const qreal spacing = out.plot.width() / static_cast<qreal>(n);
    const qreal barWidth = spacing * 0.5;
    // Zero lands on the plot's bottom and axisTop on its top edge; negative values count as zero.
    auto yOf = [&](double v) { return out.plot.bottom() - std::max(0.0, v) / axisTop * out.plot.height(); };
    // Only the left, right and bottom are limited. A mark may stick out at the top, which is what
    // layout() looks for when it raises the axis. For a mark too wide for the room the right limit
    // wins, as it is applied after the left.
    auto keepInside = [&](QRectF r) {
        if (r.left() < out.plot.left()) r.moveLeft(out.plot.left());
        if (r.right() > area.right() + Margin) r.moveRight(area.right() + Margin);
        if (r.bottom() > out.plot.bottom()) r.moveBottom(out.plot.bottom());
        return r;
    };

    out.drives.resize(n);
    for (size_t k = 0; k < n; ++k) {
        const Drive& d = m_drives[k];
        auto& parts = out.drives[k];
        const qreal cx = out.plot.left() + spacing * (static_cast<qreal>(k) + 0.5);
        const double values[3] = {d.simulator, d.used, d.capacity};
        for (int s = 0; s < 3; ++s) {
            const qreal top = yOf(values[s]);
            parts.bars[s] =
                QRectF(QPointF(cx - barWidth / 2, top), QPointF(cx + barWidth / 2, out.plot.bottom()));
        }
        parts.texts = {valueText(d.simulator), valueText(d.used), d.root + " = " + valueText(d.capacity)};
    }

    // Every mark starts where it belongs and is moved up past any mark placed before it.
    std::vector<QRectF> placed;
    auto place = [&](QRectF r) {
        // A move can push the mark onto one already checked, so the marks are gone through again
        // until a pass moves nothing. Each move goes upwards, which is why this ends; marks placed
        // earlier stay where they are, so the order of the calls decides who gives way.
        for (bool moved = true; moved;) {
            moved = false;
            for (const QRectF& other : placed)
                if (r.intersects(other)) {
                    r.moveBottom(other.top() - MarkGap);
                    moved = true;
                }
        }
        placed.push_back(r);
        return r;
    };
    // the values, in the visible part of their bar: first the simulator's, which stands in front
    for (int s : {Simulator, Used}) {
        for (size_t k = 0; k < n; ++k) {
            auto& parts = out.drives[k];
            const QRectF& bar = parts.bars[s];
            // The simulator's bar covers the lower part of the used one. With the used bar from
            // 100 to 300 and the simulator's top at 200, the visible part ends at 200 and the mark
            // is centred at 150.
            const qreal visibleBottom =
                s == Used ? std::min(bar.bottom(), parts.bars[Simulator].top()) : bar.bottom();
            // When the simulator's bar is the taller one, nothing of the used bar shows and its
            // mark goes to the bar's top edge.
            const qreal centre = bar.top() <= visibleBottom ? (bar.top() + visibleBottom) / 2 : bar.top();
            QRectF r(0, 0, fm.horizontalAdvance(parts.texts[s]) + 4, fm.height());
            r.moveCenter(QPointF(bar.center().x(), centre));
            parts.marks[s] = place(keepInside(r));
        }
    }
    // the capacities above their bar (and above the drive's own values)
    for (size_t k = 0; k < n; ++k) {
        auto& parts = out.drives[k];
        QRectF r(0, 0, bfm.horizontalAdvance(parts.texts[Capacity]) + 10, markHeight);
        r.moveCenter(QPointF(parts.bars[Capacity].center().x(), 0));
        // y grows downwards, so the minimum is the highest of the three edges. The two value marks
        // must have been placed by now.
        r.moveBottom(
            std::min({parts.bars[Capacity].top(), parts.marks[Simulator].top(), parts.marks[Used].top()}) -
            ArrowLength);
        parts.marks[Capacity] = place(keepInside(r));
    }
    return out;
}

void DiskChartView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Layout l = layout();
    const QFont plain = font();
    const QFont bold = boldOf(plain);

    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(Frame, Frame, -Frame, -Frame), 5, 5);

    const QColor text = palette().color(QPalette::WindowText);
    p.setFont(bold);
    p.setPen(text);
    p.drawText(l.title, Qt::AlignLeft | Qt::AlignVCenter, m_title);

    // legend: capacity, used, simulator
    p.setFont(plain);
    const Series legendOrder[3] = {Capacity, Used, Simulator};
    for (int i = 0; i < 3; ++i) {
        const QRectF box = l.legend[static_cast<size_t>(i)];
        p.setPen(seriesColor(legendOrder[i]).darker(150));
        p.setBrush(seriesColor(legendOrder[i]));
        p.drawRect(box);
        p.setPen(text);
        p.drawText(QRectF(box.right() + 5, box.center().y() - 20, 400, 40), Qt::AlignLeft | Qt::AlignVCenter,
                   m_seriesTitles[legendOrder[i]]);
    }

    // grid and value axis
    const QFontMetricsF fm(plain);
    for (double v = 0; v <= l.axisTop + l.tickStep / 1000; v += l.tickStep) {
        const qreal y = l.plot.bottom() - v / l.axisTop * l.plot.height();
        p.setPen(QColor(0xe0, 0xe0, 0xe0));
        p.drawLine(QPointF(l.plot.left(), y), QPointF(l.plot.right(), y));
        p.setPen(text);
        p.drawText(QRectF(l.plot.left() - 206, y - fm.height() / 2, 200, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, valueText(v));
    }
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawLine(l.plot.bottomLeft(), l.plot.topLeft());
    p.drawLine(l.plot.bottomLeft(), l.plot.bottomRight());
    p.save();
    p.setFont(bold);
    p.setPen(text);
    // The origin moves to the middle of the axis title before the turn, so the text reads upwards
    // and its rectangle is as wide as the plot is high.
    p.translate(l.plot.left() - l.tickLabelWidth - 6 - QFontMetricsF(bold).height() / 2, l.plot.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-l.plot.height() / 2, -QFontMetricsF(bold).height() / 2, l.plot.height(),
                      QFontMetricsF(bold).height()),
               Qt::AlignCenter, m_axisTitle);
    p.restore();

    // bars, back to front, each with its shadow
    for (const auto& d : l.drives)
        for (int s : {Capacity, Used, Simulator}) {
            const QRectF bar = d.bars[s];
            // A bar for zero has no height and would still leave a line from its outline.
            if (bar.height() <= 0) continue;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 60));
            // Clipping to the plot keeps the shadow from falling below the value axis's zero line.
            p.drawRect(bar.translated(Shadow, Shadow).intersected(l.plot));
            const QColor c = seriesColor(static_cast<Series>(s));
            p.setPen(c.darker(150));
            p.setBrush(c);
            p.drawRect(bar);
        }

    // marks
    for (const auto& d : l.drives) {
        p.setFont(plain);
        p.setPen(text);
        for (int s : {Simulator, Used})
            p.drawText(d.marks[s], Qt::AlignCenter, d.texts[s]);
        const QRectF frame = d.marks[Capacity];
        const QPointF tip(d.bars[Capacity].center().x(), d.bars[Capacity].top());
        // The arrow starts under the frame, at least 4 from its ends, even when the mark was
        // shifted sideways: with a frame from 100 to 160 and a tip at 180 it starts at 156. The
        // capacity text's width plus 10 keeps the lower limit below the upper one.
        const QPointF foot(std::clamp(tip.x(), frame.left() + 4, frame.right() - 4), frame.bottom());
        p.setPen(QPen(text, 1));
        p.drawLine(foot, tip);
        QPainterPath head;
        head.moveTo(tip);
        head.lineTo(tip + QPointF(-3, -5));
        head.lineTo(tip + QPointF(3, -5));
        head.closeSubpath();
        p.fillPath(head, text);
        p.setBrush(QColor(0xff, 0xff, 0xe1));
        p.drawRoundedRect(frame, 4, 4);
        p.setFont(bold);
        p.drawText(frame, Qt::AlignCenter, d.texts[Capacity]);
    }
}
