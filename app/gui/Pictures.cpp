#include "app/gui/Pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>

// The pictures live in a static library, whose resources are not registered by themselves.
static void registerPictures() {
    static const bool done = [] {
        Q_INIT_RESOURCE(pictures);
        return true;
    }();
    (void)done;
}

namespace pictures {

namespace {
QPixmap load(const QString& base) {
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
} // namespace

QPixmap pixmap(const QString& name, QSize size) {
    registerPictures();
    // the same picture is shown in several places (indicators, icons): decoded once
    static QHash<QString, QPixmap> decoded;
    const QString base = QString(":/pictures/%1-%2x%3").arg(name).arg(size.width()).arg(size.height());
    if (auto it = decoded.constFind(base); it != decoded.constEnd()) return *it;
    QPixmap pm = load(base);
    decoded.insert(base, pm);
    return pm;
}

QIcon icon(const QString& name) {
    QIcon icon;
    for (int side : {16, 32})
        icon.addPixmap(pixmap(name, QSize(side, side)));
    return icon;
}

} // namespace pictures
