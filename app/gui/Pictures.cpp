#include "app/gui/Pictures.h"

#include <QPainter>
#include <QSvgRenderer>

// The pictures live in a static library, whose resources are not registered by themselves.
static void registerPictures() {
    static const bool done = [] {
        Q_INIT_RESOURCE(pictures);
        return true;
    }();
    (void)done;
}

namespace pictures {

QPixmap pixmap(const QString& name, QSize size) {
    registerPictures();
    QSvgRenderer renderer(":/pictures/pictures/" + name + ".svg");
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter painter(&pm);
    renderer.render(&painter);
    return pm;
}

QIcon icon(const QString& name) {
    QIcon icon;
    for (int side : {16, 32})
        icon.addPixmap(pixmap(name, QSize(side, side)));
    return icon;
}

} // namespace pictures
