#include "app/gui/Pictures.h"

#include <QFile>
#include <QGuiApplication>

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
    const QString base = QString(":/pictures/%1-%2x%3").arg(name).arg(size.width()).arg(size.height());
    // the 2x rendering on screens that have more pixels than the layout's units
    if (qGuiApp && qGuiApp->devicePixelRatio() > 1.0 && QFile::exists(base + "@2x.png")) {
        QPixmap pm(base + "@2x.png");
        pm.setDevicePixelRatio(2.0);
        return pm;
    }
    QPixmap pm(base + ".png");
    Q_ASSERT_X(!pm.isNull(), "pictures::pixmap", qPrintable(base + ".png is not rendered"));
    return pm;
}

QIcon icon(const QString& name) {
    QIcon icon;
    for (int side : {16, 32})
        icon.addPixmap(pixmap(name, QSize(side, side)));
    return icon;
}

} // namespace pictures
