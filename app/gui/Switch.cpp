/*
 * Draws a sliding switch by hand on top of Qt's checkable button, which keeps the on/off state. A
 * change of state goes through updateFont, which sets the caption's weight and asks for a repaint;
 * paintEvent then reads the state afresh.
 */
#include "app/gui/Switch.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionFocusRect>

Switch::Switch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // toggled also fires when code calls setChecked, so the weight follows the state without a
    // click.
    connect(this, &QAbstractButton::toggled, this, [this] { updateFont(); });
}

QSize Switch::sizeHint() const {
    // 62 is where paintEvent starts the caption; the two must change together.
    return {50 + 12 + fontMetrics().horizontalAdvance(text()), 24};
}

void Switch::setAlwaysBold(bool bold) {
    m_alwaysBold = bold;
    updateFont();
}

void Switch::updateFont() {
    QFont f = font();
    f.setBold(m_alwaysBold || isChecked());
    setFont(f);
    // Needed even where the font stays the same: an always bold switch still has its knob and
    // colour to change.
    update();
}

void Switch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(1, (height() - 22) / 2.0, 48, 22);
    QPainterPath path;
    path.addRoundedRect(track, 11, 11);
    p.fillPath(path, isChecked() ? QColor(0x2e, 0x9d, 0x3a) : QColor(0xb0, 0xbe, 0xc5));
    p.setPen(QPen(QColor(0x45, 0x5a, 0x64), 1));
    p.drawPath(path);
    // The track spans 1 to 49, so the knob covers 29 to 47 when on and 3 to 21 when off, 2 pixels
    // from the end either way.
    const double knobX = isChecked() ? track.right() - 20 : track.left() + 2;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(knobX, track.top() + 2, 18, 18));
    p.setPen(palette().color(QPalette::WindowText));
    const QRect caption(62, 0, width() - 62, height());
    p.drawText(caption, Qt::AlignVCenter | Qt::AlignLeft, text());
    if (hasFocus()) {
        // the style's own focus mark around the caption, as a check box has it
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = fontMetrics()
                         .boundingRect(caption, Qt::AlignVCenter | Qt::AlignLeft, text())
                         .adjusted(-2, -1, 2, 1)
                         .intersected(rect());
        focus.backgroundColor = palette().color(QPalette::Window);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}
