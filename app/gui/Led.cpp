/*
 * Paints a round lamp from the widget's current enabled state, so a change of state need only
 * schedule a repaint.
 */
#include "app/gui/Led.h"

#include <QEvent>
#include <QPainter>
#include <QRadialGradient>

void Led::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pixel stays free at each edge for the outline's outer half.
    const qreal d = qMin(width(), height()) - 2;
    const QRectF r(1, 1, d, d);
    // The highlight sits up and left: for d = 20, (7, 7) instead of (11, 11).
    QRadialGradient g(r.center() - QPointF(d / 5, d / 5), d * 0.7);
    if (isEnabled()) {
        g.setColorAt(0, QColor(0xf4, 0xff, 0xe0));
        g.setColorAt(0.35, QColor(0x76, 0xff, 0x03));
        g.setColorAt(1, QColor(0x33, 0x8a, 0x00));
    } else {
        g.setColorAt(0, QColor(0x9e, 0xa8, 0x90));
        g.setColorAt(1, QColor(0x3e, 0x4a, 0x36));
    }
    p.setBrush(g);
    p.setPen(QPen(QColor(0x26, 0x32, 0x38), 1));
    p.drawEllipse(r);
}

void Led::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(event);
}
